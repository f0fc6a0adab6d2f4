/*
 * Holds splitBoard against answers found another way: on small boards the least total over every
 * possible split, on two distant clusters the split that keeps them whole, and for a single job
 * its plain shortest tour. The reference totals come from findShortestTour directly, not from the
 * tours the split keeps. Seeds are fixed, so a failing board comes back on the next run with the
 * same standard library.
 */
#include "split/board_split.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "split/split_bound.h"
#include "split/sweep_split.h"
#include "tour/shortest_tour.h"

namespace chipplan {
namespace {

double travelOfSet(const SitePoint& base, const std::vector<SitePoint>& chips, const std::vector<int>& set) {
  std::vector<SitePoint> points;
  for (const int chip : set) points.push_back(chips[static_cast<std::size_t>(chip)]);
  return findShortestTour(base, points).length;
}

// The least total of every split of the chips into the fewest jobs of `size`.
double bestSplitByTrial(const SitePoint& base, const std::vector<SitePoint>& chips, int size) {
  // The number of labellings grows exponentially with the chips, and each complete one that fits
  // solves a tour per job, so this suits only boards of about the size used here.
  const int count = static_cast<int>(chips.size());
  const int jobs = jobsFor(count, size);
  std::vector<int> label(static_cast<std::size_t>(count), 0);
  double best = std::numeric_limits<double>::max();
  // Every labelling in which job j's first chip comes before job j+1's.
  const auto next = [&](auto&& self, int chip, int used) -> void {
    if (chip == count) {
      // A labelling that opened fewer jobs than needed is no split into `jobs` jobs and is
      // dropped.
      if (used != jobs) return;
      std::vector<std::vector<int>> split(static_cast<std::size_t>(jobs));
      for (int c = 0; c < count; ++c) split[static_cast<std::size_t>(label[static_cast<std::size_t>(c)])].push_back(c);
      double total = 0;
      for (const auto& job : split) {
        // One job over the size rules out the whole labelling, so this leaves without touching
        // `best`.
        if (static_cast<int>(job.size()) > size) return;
        total += travelOfSet(base, chips, job);
      }
      best = std::min(best, total);
      return;
    }
    // A chip joins a job already opened or opens the next one, so splits that differ only in their
    // numbering are tried once. Three chips and two jobs give 000, 001, 010 and 011, of which 000
    // is then dropped.
    for (int j = 0; j <= std::min(used, jobs - 1); ++j) {
      label[static_cast<std::size_t>(chip)] = j;
      self(self, chip + 1, std::max(used, j + 1));
    }
  };
  // The lambda is handed to itself because it cannot call itself by name while its type is being
  // deduced.
  next(next, 0, 0);
  return best;
}

void expectEveryChipOnce(const BoardSplit& split, int count, int size) {
  std::vector<int> seen(static_cast<std::size_t>(count), 0);
  for (const SplitJob& job : split.jobs) {
    EXPECT_LE(static_cast<int>(job.chips.size()), size);
    EXPECT_TRUE(std::is_sorted(job.chips.begin(), job.chips.end()));
    std::vector<int> visited = job.order;
    std::sort(visited.begin(), visited.end());
    // Comparing the sorted visiting order with the chips works only because the chips themselves
    // are sorted, as checked just before.
    EXPECT_EQ(visited, job.chips);
    for (const int chip : job.chips) ++seen[static_cast<std::size_t>(chip)];
  }
  EXPECT_EQ(static_cast<int>(split.jobs.size()), jobsFor(count, size));
  // A chip left out counts 0 and one placed twice counts 2, so either makes the number of ones
  // fall short of `count`.
  EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), count);
}

TEST(BoardSplit, FindsTheBestSplitOfSmallBoardsWithSmallJobs) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> coordinate(0, 250);
  // A corner of the chips' area, its middle, a point outside it and one off the whole-number grid.
  const std::vector<SitePoint> bases = {{0, 0}, {125, 125}, {300, -40}, {10.5, 240.25}};
  for (int board = 0; board < 60; ++board) {
    // Sizes of 3 and 4 with 5 to 9 chips need two or three jobs, few enough to try every split.
    const int size = 3 + board % 2;
    const int count = 5 + board % 5;
    std::vector<SitePoint> chips;
    for (int k = 0; k < count; ++k) chips.push_back({double(coordinate(random)), double(coordinate(random))});
    const SitePoint base = bases[static_cast<std::size_t>(board) % bases.size()];
    SCOPED_TRACE("board " + std::to_string(board));
    const BoardSplit split = splitBoard(base, chips, size);
    expectEveryChipOnce(split, count, size);
    const double best = bestSplitByTrial(base, chips, size);
    EXPECT_NEAR(split.total, best, 1e-6);
    EXPECT_LE(split.bound, best + 1e-6);
    // Each of the bounds on its own, whichever is the greatest here.
    const BoardMeasure measure(base, chips);
    const int jobs = jobsFor(count, size);
    // Goes back from the total to whole millionths, taking off two shifts per job first, so four
    // for two jobs. Rounding matters, as a cast alone would cut a product just under a whole
    // number down by one.
    const auto upper = static_cast<detail::Units>(std::llround((split.total - 2 * jobs * measure.nearer.shift) * 1e6));
    for (const detail::Units bound :
         {radialBound(measure, size, jobs), routeBound(measure, size, jobs, upper, SPLIT_BOUND_WORK),
          tourBound(measure, upper, SPLIT_BOUND_WORK)})
      EXPECT_LE(measure.travelOf(bound, jobs), best + 1e-6);
    // The best sweep is among the starts or gives way to shorter ones, and a search keeps only
    // exchanges that shorten the travel.
    EXPECT_LE(split.total, split.sweepTotal + 1e-6);
    double sum = 0;
    for (const SplitJob& job : split.jobs) sum += job.travel;
    EXPECT_NEAR(sum, split.total, 1e-6);
  }
}

// Two clusters farther apart than either's own tour: the best split keeps
// each whole.
TEST(BoardSplit, KeepsClustersSetApartWhole) {
  std::mt19937 random(31);
  std::uniform_int_distribution<int> within(0, 2000);
  for (const int count : {31, 33, 36, 40}) {
    std::vector<SitePoint> chips;
    std::vector<int> farChips;
    for (int k = 0; k < count; ++k) {
      // Every third chip goes to the far cluster until it holds count - 30.
      const bool far = static_cast<int>(farChips.size()) < count - 30 && k % 3 == 1;
      // Far chips are spread through the board's order, so cutting that order into full jobs would
      // mix the clusters. The near cluster always ends with 30 chips, the far one with 1, 3, 6 or
      // 10.
      if (far) farChips.push_back(k);
      const SitePoint corner = far ? SitePoint{230, 225} : SitePoint{5, 20};
      chips.push_back({corner.x + within(random) / 100.0, corner.y + within(random) / 100.0});
    }
    SCOPED_TRACE("chips " + std::to_string(count));
    const BoardSplit split = splitBoard({120, 120}, chips, MAX_CHIPS);
    expectEveryChipOnce(split, count, MAX_CHIPS);
    ASSERT_EQ(split.jobs.size(), 2u);
    // Either numbering of the two jobs is accepted; if neither is the far cluster, the next check
    // fails.
    const bool farFirst = split.jobs[0].chips.size() == farChips.size() && split.jobs[0].chips == farChips;
    EXPECT_EQ(split.jobs[farFirst ? 0 : 1].chips, farChips);
    EXPECT_LE(split.bound, split.total);
  }
}

TEST(BoardSplit, OneJobIsItsShortestTourAndItsOwnBound) {
  const std::vector<SitePoint> chips = {{10, 10}, {50, 20}, {30, 80}, {90, 90}};
  const BoardSplit split = splitBoard({0, 0}, chips);
  ASSERT_EQ(split.jobs.size(), 1u);
  EXPECT_EQ(split.jobs[0].chips, (std::vector<int>{0, 1, 2, 3}));
  // Compared without a tolerance, since with one job nothing is summed over several tours.
  EXPECT_EQ(split.total, findShortestTour({0, 0}, chips).length);
  EXPECT_EQ(split.bound, split.total);
  EXPECT_EQ(split.simplestTotal, split.total);
}

}  // namespace
}  // namespace chipplan
