#include "planning/route_planner.h"

namespace chipplan {

namespace {

// Start value of a step's running minimum, above every possible distance.
constexpr double INITIAL_MINIMUM = 10000;

// Column j of the travel matrix summed over rows 0..n: the chip's total
// distance from every planning point.
double columnSum(const PlacementJob& job, int n, int j) {
  double sum = 0;
  for (int row = 0; row <= n; ++row) sum += job.travel[row][j];
  return sum;
}

}  // namespace

void planRoute(PlacementJob& job) {
  const Int16 n = job.chipCount;
  Int16 current = 0;
  Int16 best = 0;
  job.optimisedLength = 0;

  // A zeroed column marks a chosen chip, but it also hides a chip lying at
  // the current point; this mark is what tells the two apart.
  IndexedArray<bool, MAX_CHIPS> onRoute;

  for (int step = 1; step <= n; ++step) {
    double minimum = INITIAL_MINIMUM;
    double bestSum = 0;
    bool found = false;
    for (Int16 j = 1; j <= n; ++j) {
      const double d = job.travel[current][j];
      if (d == 0) continue;
      if (d < minimum) {
        minimum = d;
        best = j;
        bestSum = columnSum(job, n, j);
        found = true;
      } else if (d == minimum) {
        const double sum = columnSum(job, n, j);
        if (bestSum < sum) {
          best = j;
          bestSum = sum;
        }
      }
    }
    // No candidate: every chip left lies at the current point. Take the
    // first of them, a leg of length 0, so that no chip is dropped.
    if (!found)
      for (best = 1; onRoute[best]; ++best) {
      }

    job.optimisedLength += job.travel[current][best];
    for (int row = 0; row <= n; ++row) job.travel[row][best] = 0;
    job.route[step] = best;
    onRoute[best] = true;
    current = best;
  }
}

}  // namespace chipplan
