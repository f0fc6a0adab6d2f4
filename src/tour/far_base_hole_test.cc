// A base hole far off the table: orders as exact arithmetic on the entered
// values gives them, whichever method finds them.
#include "tour/far_base_hole.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "tour/shortest_tour.h"

namespace chipplan {
namespace {

// Chips (1,6) (4,3) (5,0) (5,6) (0,1), base hole (10^30, 10^30): each leg to
// the base hole is 10^30 less the smaller coordinate of its chip, so the
// legs home differ by a few units in 10^30, which doubles cannot hold.
TEST(FarBaseHole, LegsHomeThatDifferByUnitsIn10To30AreComparedExactly) {
  const SitePoint baseHole{1e30, 1e30};
  const std::vector<SitePoint> chips = {{1, 6}, {4, 3}, {5, 0}, {5, 6}, {0, 1}};
  const std::vector<int> order = {2, 3, 5, 1, 4};  // 2·10^30 + 9; 1 2 3 5 4 travels 2·10^30 + 10
  EXPECT_EQ(findShortestTour(baseHole, chips).order, order);
  EXPECT_EQ(shortestTourBySearch(baseHole, chips, SHORTEST_TOUR_BUDGET).order, order);
}

// Exhaustive search in exact arithmetic: coordinates in whole millionths,
// the base hole's integral doubles converted without rounding, every leg and
// sum in 128 bits; the first order of least travel.
std::vector<int> exactlyShortest(const SitePoint& baseHole, const std::vector<std::array<std::int64_t, 2>>& chips) {
  __extension__ typedef __int128 Exact;
  const Exact base[] = {static_cast<Exact>(baseHole.x) * 1000000, static_cast<Exact>(baseHole.y) * 1000000};
  const auto leg = [](Exact ax, Exact ay, Exact bx, Exact by) {
    const Exact dx = ax > bx ? ax - bx : bx - ax, dy = ay > by ? ay - by : by - ay;
    return dx > dy ? dx : dy;
  };
  std::vector<int> order(chips.size()), best;
  std::iota(order.begin(), order.end(), 1);
  Exact least = 0;
  do {
    Exact x = base[0], y = base[1], sum = 0;
    for (const int k : order) {
      const auto& chip = chips[static_cast<std::size_t>(k - 1)];
      sum += leg(x, y, chip[0], chip[1]);
      x = chip[0];
      y = chip[1];
    }
    sum += leg(x, y, base[0], base[1]);
    if (best.empty() || sum < least) {
      least = sum;
      best = order;
    }
  } while (std::next_permutation(order.begin(), order.end()));
  return best;
}

TEST(FarBaseHole, EveryDirectionAgreesWithExactArithmetic) {
  std::mt19937 random(1030);
  std::vector<SitePoint> bases;
  for (const double far : {1e4 + 3, 1e6, 123456789.0, 1e12 + 7, 1e20, 3e25, 1e30, 5e31})
    for (const int dx : {-1, 0, 1})
      for (const int dy : {-1, 0, 1}) {
        if (dx == 0 && dy == 0) continue;
        // The next integral double: one more, or one ulp more where that is more.
        const double nextX = std::max(far + 1, std::nextafter(far, 2 * far));
        bases.push_back({dx * far, dy * far + 120});
        bases.push_back({dx * far, dy * far});
        bases.push_back({dx * nextX, dy * far});
        bases.push_back({dx * far + 2, dy * (far - 3)});
      }
  for (int round = 0; round < 4; ++round) {
    const std::size_t n = round % 2 ? 6 : 4;
    const std::int64_t step = round < 2 ? 1000000 : 1;  // whole units, then millionths
    std::vector<std::array<std::int64_t, 2>> exact;
    std::vector<SitePoint> chips;
    for (std::size_t k = 0; k < n; ++k) {
      const auto coordinate = [&] { return std::uniform_int_distribution<std::int64_t>(0, 6)(random) * step; };
      exact.push_back({coordinate(), coordinate()});
      chips.push_back({static_cast<double>(exact.back()[0]) / 1e6, static_cast<double>(exact.back()[1]) / 1e6});
    }
    for (const SitePoint& base : bases) {
      const std::vector<int> expected = exactlyShortest(base, exact);
      const std::string what = std::to_string(n) + " chips, base hole " + std::to_string(base.x) + " " +
                               std::to_string(base.y) + ", round " + std::to_string(round);
      EXPECT_EQ(findShortestTour(base, chips).order, expected) << what;
      EXPECT_EQ(shortestTourBySearch(base, chips, SHORTEST_TOUR_BUDGET).order, expected) << what << " (search)";
    }
  }
}

}  // namespace
}  // namespace chipplan
