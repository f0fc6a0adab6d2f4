// Solve times (processor time of the solving thread), work and peak memory
// of the shortest tour on the benchmark boards (bench/tour_boards.h), one
// line per family, and the table travel of the greedy route that a run plans
// from the origin against the shortest, each closed at the base hole.
//   tour_stats [--boards] [--markdown]
//     --boards: one line per board as well; --markdown: the family table as
//     a Markdown table, for bench/README.md
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "support/greedy_route.h"
#include "tour/shortest_tour.h"
#include "tour_boards.h"

namespace {

using chipplan::bench::TourBoard;
using chipplan::bench::TourFamily;

// What one board yields. `proved` is false when the search ran out of its budget, and `shortest`
// is then the length the search returned, not a proven minimum. Both lengths include the legs from
// and to the base hole, so they can be compared directly.
struct Outcome {
  double milliseconds;
  bool proved;
  long work;
  double greedy;
  double shortest;
};

// The processor time of this thread: on a machine that others share it
// moves far less from run to run than the wall time.
double threadMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

Outcome solve(const TourBoard& board) {
  // The clock brackets the search alone; the greedy route and its travel are worked out after the
  // second reading and so don't count in the solve time.
  const double start = threadMilliseconds();
  const chipplan::ShortestTour tour = chipplan::findShortestTour(board.baseHole, board.chips);
  const double spent = threadMilliseconds() - start;
  const std::vector<int> greedy = chipplan::support::greedyRoute(board.chips);
  return {spent, tour.proved, tour.work, chipplan::tableTravel(board.baseHole, board.chips, greedy), tour.length};
}

// The smallest value that `share` of the values do not exceed (nearest rank).
double quantile(std::vector<double> values, double share) {
  // The vector is taken by value, so sorting it leaves the caller's order alone.
  std::sort(values.begin(), values.end());
  // No interpolation: for 4 values a share of 0.5 gives rank 2, the lower of the two middle ones,
  // and for 50 values 0.99 gives ceil(49.5) = 50, the largest. A share of 0 gives rank 0, which is
  // raised to 1 and so yields the smallest. The values must not be empty, since index 0 is read
  // even then.
  const auto rank = static_cast<std::size_t>(std::ceil(share * static_cast<double>(values.size())));
  return values[std::max<std::size_t>(rank, 1) - 1];
}

// Needs at least one value, as the sum is divided by the count.
double mean(const std::vector<double>& values) {
  double sum = 0;
  for (const double v : values) sum += v;
  return sum / static_cast<double>(values.size());
}

void printFamily(const std::string& name, const std::vector<Outcome>& outcomes, bool markdown) {
  std::vector<double> times;
  long most = 0;
  long spent = 0;
  for (const Outcome& o : outcomes) {
    times.push_back(o.milliseconds);
    most = std::max(most, o.work);
    // Here `spent` counts boards whose budget ran out, not time.
    spent += o.proved ? 0 : 1;
  }
  // Both formats take the same seven arguments in the same order; a column added to one must go
  // into the other and into both headings in main.
  const char* format =
      markdown ? "| %s | %zu | %.2f | %.2f | %.2f | %ld | %ld |\n" : "  %-34s %6zu %8.2f %8.2f %8.2f %9ld %6ld\n";
  std::printf(format, name.c_str(), times.size(), quantile(times, 0.5), quantile(times, 0.99), quantile(times, 1), most,
              spent);
}

}  // namespace

int main(int argc, char** argv) {
  bool perBoard = false, markdown = false;
  for (int k = 1; k < argc; ++k) {
    perBoard = perBoard || std::strcmp(argv[k], "--boards") == 0;
    markdown = markdown || std::strcmp(argv[k], "--markdown") == 0;
  }
  std::vector<TourFamily> families;
  std::vector<TourBoard> wholeUnits, hundredths;
  const std::vector<TourBoard> random = chipplan::bench::randomBoards();
  // Relies on randomBoards() alternating the two kinds, whole units at even indices and hundredths
  // at odd ones, as the split in bench/tour_benchmark.cc does.
  for (std::size_t k = 0; k < random.size(); ++k) (k % 2 ? hundredths : wholeUnits).push_back(random[k]);
  // The two random families must stay first: the travel table at the end picks them by index 0 and
  // 1.
  families.push_back({"random, whole units", wholeUnits});
  families.push_back({"random, hundredths", hundredths});
  families.push_back({"hard families", chipplan::bench::hardBoards()});
  for (TourFamily& family : chipplan::bench::degenerateFamilies()) families.push_back(std::move(family));

  std::vector<std::vector<Outcome>> outcomes;
  std::vector<Outcome> all;
  for (const TourFamily& family : families) {
    // One entry per family, in the same order, so that outcomes[k] belongs to families[k].
    outcomes.emplace_back();
    for (const TourBoard& board : family.boards) {
      const Outcome o = solve(board);
      outcomes.back().push_back(o);
      all.push_back(o);
      if (perBoard)
        std::printf("%-50s %9.3f ms %7ld work  greedy %8.2f  shortest %12.6f%s\n", board.name.c_str(), o.milliseconds,
                    o.work, o.greedy, o.shortest, o.proved ? "" : "  (budget spent)");
    }
  }

  rusage usage{};
  // Read after the last solve, so the high-water mark covers every search, but also the boards and
  // outcomes held by this process. Linux gives ru_maxrss in KiB.
  getrusage(RUSAGE_SELF, &usage);
  std::printf("Shortest tour of %d chips: %zu boards in %zu families; work budget %ld\n", chipplan::bench::BOARD_CHIPS,
              all.size(), families.size(), chipplan::SHORTEST_TOUR_BUDGET);
  if (markdown) {
    std::printf("\n| family | boards | p50 | p99 | slowest | most work | budget spent |\n");
    std::printf("|---|---:|---:|---:|---:|---:|---:|\n");
  } else {
    std::printf("  %-34s %6s %8s %8s %8s %9s %6s\n", "family (solve, CPU ms)", "boards", "p50", "p99", "slowest",
                "most work", "spent");
  }
  for (std::size_t k = 0; k < families.size(); ++k) printFamily(families[k].name, outcomes[k], markdown);
  printFamily("all", all, markdown);
  std::printf("\npeak memory of the whole run: %ld KiB\n", usage.ru_maxrss);

  std::vector<double> greedy, shortest, saving, excess;
  for (const std::size_t k : {0u, 1u})
    for (const Outcome& o : outcomes[k]) {
      greedy.push_back(o.greedy);
      shortest.push_back(o.shortest);
      // The same difference on two bases: a greedy route of 1250 against a shortest of 1000 is a
      // saving of 20% but an excess of 25%.
      saving.push_back(100 * (o.greedy - o.shortest) / o.greedy);
      excess.push_back(100 * (o.greedy - o.shortest) / o.shortest);
    }
  std::printf("\nTable travel on the random boards, base hole -> route -> base hole\n");
  std::printf("  %-32s %9s %9s %9s %9s\n", "", "mean", "median", "least", "most");
  std::printf("  %-32s %9.1f %9.1f %9.1f %9.1f\n", "greedy route", mean(greedy), quantile(greedy, 0.5),
              quantile(greedy, 0), quantile(greedy, 1));
  std::printf("  %-32s %9.1f %9.1f %9.1f %9.1f\n", "shortest route", mean(shortest), quantile(shortest, 0.5),
              quantile(shortest, 0), quantile(shortest, 1));
  std::printf("  %-32s %8.1f%% %8.1f%% %8.1f%% %8.1f%%\n", "saving of the shortest route", mean(saving),
              quantile(saving, 0.5), quantile(saving, 0), quantile(saving, 1));
  std::printf("  %-32s %+8.1f%% %+8.1f%% %+8.1f%% %+8.1f%%\n", "greedy route above the shortest", mean(excess),
              quantile(excess, 0.5), quantile(excess, 0), quantile(excess, 1));
  // One unproved board in any family makes the exit status 1, though the full report has been
  // printed by then.
  const auto unproved = std::count_if(all.begin(), all.end(), [](const Outcome& o) { return !o.proved; });
  return unproved == 0 ? 0 : 1;
}
