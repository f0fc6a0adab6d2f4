/*
 * Splits the chips into jobs, in index order or by angle around the base hole. The plain sweep
 * fills jobs to a fixed size from each starting chip and takes exact totals from SetTours. The cut
 * sweep first estimates the travel of every arc of neighbouring chips, then chooses the arc
 * lengths by a table over jobs and chips, solving no set exactly. Both sort the chips in each job
 * and the jobs in each split, so a split reached from two starts is kept once.
 */
#include "split/sweep_split.h"

#include "tour/first_tour.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <set>
#include <utility>

namespace chipplan {

using detail::UnitPoint;
using detail::Units;
using detail::WideUnits;

// Rounds up: 7 chips at 3 a job give 9 / 3 = 3 jobs. No chips still give one, empty, job.
int jobsFor(int count, int jobSize) { return count <= 0 ? 1 : (count + jobSize - 1) / jobSize; }

bool angleBefore(const UnitPoint& a, const UnitPoint& b) {
  // 0 for no direction, 1 for the upper half with +X, 2 for the lower half with -X.
  const auto half = [](const UnitPoint& v) {
    return v.x == 0 && v.y == 0 ? 0 : v.y > 0 || (v.y == 0 && v.x > 0) ? 1 : 2;
  };
  if (half(a) != half(b)) return half(a) < half(b);
  // Within one half the directions are less than half a turn apart, so a positive cross product
  // means b lies counterclockwise of a. For (1, 0) and (0, 1) it is 1 - 0, so a comes first. The
  // products are taken in the wider type to stay exact.
  return WideUnits{a.x} * b.y > WideUnits{a.y} * b.x;
}

std::vector<int> chipsByAngle(const BoardMeasure& measure) {
  const UnitPoint base = measure.points[0];
  const auto direction = [&](int chip) {
    const UnitPoint& p = measure.points[static_cast<std::size_t>(chip + 1)];
    return UnitPoint{p.x - base.x, p.y - base.y};
  };
  std::vector<int> chips(static_cast<std::size_t>(measure.chipCount()));
  std::iota(chips.begin(), chips.end(), 0);
  // The indices start ascending and the sort is stable, so chips equal in angle and distance stay
  // in index order.
  std::stable_sort(chips.begin(), chips.end(), [&](int a, int b) {
    const UnitPoint da = direction(a), db = direction(b);
    if (angleBefore(da, db)) return true;
    if (angleBefore(db, da)) return false;
    return measure.leg(0, a + 1) < measure.leg(0, b + 1);
  });
  return chips;
}

Split simplestSplit(int count, int jobSize) {
  Split split(static_cast<std::size_t>(jobsFor(count, jobSize)));
  for (int chip = 0; chip < count; ++chip) split[static_cast<std::size_t>(chip / jobSize)].push_back(chip);
  return split;
}

namespace {

// The estimated travel of every arc: arc (first, length) at
// first * jobSize + length - 1.
std::vector<Units> arcEstimates(const BoardMeasure& measure, const std::vector<int>& around, int jobSize) {
  const int count = static_cast<int>(around.size());
  std::vector<Units> estimate(static_cast<std::size_t>(count) * static_cast<std::size_t>(jobSize));
  std::vector<int> chips;
  for (int first = 0; first < count; ++first) {
    chips.clear();
    // The arc grows by one chip a step and wraps past the last one. When jobSize exceeds count,
    // the longer lengths keep 0 and must not be read.
    for (int length = 1; length <= std::min(jobSize, count); ++length) {
      chips.push_back(around[static_cast<std::size_t>((first + length - 1) % count)]);
      estimate[static_cast<std::size_t>(first) * static_cast<std::size_t>(jobSize) +
               static_cast<std::size_t>(length - 1)] = shortenedTour(measure, chips);
    }
  }
  return estimate;
}

// The `most` splits of least total, the least first; of equal totals the
// one found first.
std::vector<Split> leastFirst(std::vector<std::pair<Units, Split>> found, std::size_t most) {
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Split> best;
  for (std::size_t k = 0; k < std::min(most, found.size()); ++k) best.push_back(std::move(found[k].second));
  return best;
}

}  // namespace

Units shortenedTour(const BoardMeasure& measure, const std::vector<int>& chips) {
  const int size = static_cast<int>(chips.size()) + 1;
  const auto node = [&](int i) { return i == 0 ? 0 : chips[static_cast<std::size_t>(i - 1)] + 1; };
  // Copies the legs into a small table where node 0 is the base hole and node i the i-th given
  // chip, so the starting tour 0, 1, 2, ... is the given order.
  detail::Costs costs(size);
  for (int i = 0; i < size; ++i)
    for (int j = i + 1; j < size; ++j) costs.set(i, j, measure.leg(node(i), node(j)));
  std::vector<int> tour(static_cast<std::size_t>(size));
  std::iota(tour.begin(), tour.end(), 0);
  // With two chips or fewer every closed order has the same length, so there is nothing to
  // shorten.
  if (size > 3) detail::shorten(costs, tour, 0);
  return detail::tourCost(costs, tour);
}

std::vector<Split> bestCutSweeps(const BoardMeasure& measure, int jobSize, std::size_t most) {
  const int count = measure.chipCount();
  const int jobs = jobsFor(count, jobSize);
  if (jobs == 1) return {};
  const std::vector<int> around = chipsByAngle(measure);
  const std::vector<Units> estimate = arcEstimates(measure, around, jobSize);
  const auto arc = [&](int first, int length) {
    return estimate[static_cast<std::size_t>(first % count) * static_cast<std::size_t>(jobSize) +
                    static_cast<std::size_t>(length - 1)];
  };
  constexpr Units NONE = std::numeric_limits<Units>::max() / 4;
  const auto row = static_cast<std::size_t>(count + 1);
  // least[k][i]: the least estimate of k arcs over the first i chips from the start; cut the last arc's length.
  std::vector<Units> least(static_cast<std::size_t>(jobs + 1) * row);
  std::vector<int> cut(least.size());
  std::vector<std::pair<Units, Split>> found;
  std::set<Split> seen;
  const int tries = std::min(count, CUT_STARTS);
  for (int t = 0; t < tries; ++t) {
    // Spreads the starts evenly: with 400 chips and 150 tries they are 0, 2, 5, 8 and so on. With
    // no more chips than tries, every chip is a start.
    const int start = static_cast<int>(static_cast<long>(t) * count / tries);
    std::fill(least.begin(), least.end(), NONE);
    least[0] = 0;
    // Each arc holds at least one chip, so entries with fewer chips than arcs stay NONE. For 7
    // chips in 3 jobs of at most 3, lengths 3, 1, 3 compete with 3, 3, 1.
    for (int k = 1; k <= jobs; ++k)
      for (int i = 1; i <= count; ++i) {
        const std::size_t at = static_cast<std::size_t>(k) * row + static_cast<std::size_t>(i);
        for (int length = 1; length <= std::min(jobSize, i); ++length) {
          const Units before = least[static_cast<std::size_t>(k - 1) * row + static_cast<std::size_t>(i - length)];
          if (before >= NONE) continue;
          const Units total = before + arc(start + i - length, length);
          if (total < least[at]) {
            least[at] = total;
            cut[at] = length;
          }
        }
      }
    Split split;
    // Reads the arcs back from the last to the first. Only entries reached in this round lie on
    // the path, so lengths left in cut by earlier starts do no harm.
    for (int k = jobs, i = count; k > 0; --k) {
      const int length = cut[static_cast<std::size_t>(k) * row + static_cast<std::size_t>(i)];
      std::vector<int> job;
      for (int c = i - length; c < i; ++c) job.push_back(around[static_cast<std::size_t>((start + c) % count)]);
      // SetTours looks sets up by their ascending indices, and equal splits compare equal only in
      // one fixed order.
      std::sort(job.begin(), job.end());
      split.push_back(std::move(job));
      i -= length;
    }
    std::sort(split.begin(), split.end());
    const Units total = least[static_cast<std::size_t>(jobs) * row + static_cast<std::size_t>(count)];
    if (seen.insert(split).second) found.emplace_back(total, std::move(split));
  }
  return leastFirst(std::move(found), most);
}

Units splitUnits(const Split& split, SetTours& tours) {
  Units total = 0;
  for (const std::vector<int>& job : split) total += tours.of(job).units;
  return total;
}

std::vector<Split> bestSweepSplits(const BoardMeasure& measure, SetTours& tours, int jobSize, std::size_t most) {
  const int count = measure.chipCount();
  const std::vector<int> around = chipsByAngle(measure);
  const int jobs = jobsFor(count, jobSize);
  std::vector<std::pair<Units, Split>> sweeps;
  std::set<Split> seen;
  // An empty board still takes one round and gives a split of one empty job.
  for (int start = 0; start < std::max(count, 1); ++start) {
    Split split(static_cast<std::size_t>(jobs));
    for (int k = 0; k < count; ++k)
      split[static_cast<std::size_t>(k / jobSize)].push_back(around[static_cast<std::size_t>((start + k) % count)]);
    for (std::vector<int>& job : split) std::sort(job.begin(), job.end());
    std::sort(split.begin(), split.end());
    // A repeated split is skipped before its total is asked for. std::move here only casts, so
    // splitUnits still reads the full split before the new entry takes it over.
    if (seen.insert(split).second) sweeps.emplace_back(splitUnits(split, tours), std::move(split));
    if (jobs == 1) break;
  }
  return leastFirst(std::move(sweeps), most);
}

}  // namespace chipplan
