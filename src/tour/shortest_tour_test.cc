#include "tour/shortest_tour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "support/greedy_route.h"
#include "tour/tour_costs.h"
#include "tour/tour_on_a_line.h"

namespace chipplan {
namespace {

struct Board {
  std::string name;
  SitePoint baseHole;
  std::vector<SitePoint> chips;
};

std::vector<int> entryOrder(std::size_t n) {
  std::vector<int> order(n);
  std::iota(order.begin(), order.end(), 1);
  return order;
}

// Every order, in lexicographic order; the first of least travel stays.
ShortestTour exhaustive(const Board& b) {
  std::vector<int> order = entryOrder(b.chips.size());
  ShortestTour best{order, tableTravel(b.baseHole, b.chips, order), true};
  while (std::next_permutation(order.begin(), order.end())) {
    const double length = tableTravel(b.baseHole, b.chips, order);
    if (length < best.length) best = {order, length, true};
  }
  return best;
}

// Held-Karp over subsets of chips, on legs in whole millionths as
// tableTravel measures them; the order is built chip by chip, each time the
// lowest chip that keeps the least travel.
ShortestTour bySubsets(const Board& b) {
  const std::size_t n = b.chips.size();
  const auto point = [&](std::size_t k) { return k == 0 ? b.baseHole : b.chips[k - 1]; };
  std::vector<std::vector<std::int64_t>> leg(n + 1, std::vector<std::int64_t>(n + 1));
  for (std::size_t i = 0; i <= n; ++i)
    for (std::size_t j = 0; j <= n; ++j)
      leg[i][j] = std::llround(tableTravel(point(i), std::vector<SitePoint>{point(j)}, std::vector<int>{1}) * 5e5);
  const std::size_t all = (std::size_t{1} << n) - 1;
  // onward[S][j]: from chip j + 1, the chips of S visited, the least travel
  // through the others and back to the base hole.
  std::vector<std::vector<std::int64_t>> onward(all + 1, std::vector<std::int64_t>(n));
  for (std::size_t visited = all + 1; visited-- > 1;)
    for (std::size_t j = 0; j < n; ++j) {
      std::int64_t least = visited == all ? leg[j + 1][0] : std::numeric_limits<std::int64_t>::max();
      for (std::size_t k = 0; k < n; ++k)
        if (!(visited >> k & 1)) least = std::min(least, leg[j + 1][k + 1] + onward[visited | std::size_t{1} << k][k]);
      onward[visited][j] = least;
    }
  std::vector<int> order;
  std::int64_t left = std::numeric_limits<std::int64_t>::max();
  for (std::size_t k = 0; k < n; ++k) left = std::min(left, leg[0][k + 1] + onward[std::size_t{1} << k][k]);
  std::size_t visited = 0, at = 0;
  while (order.size() < n)
    for (std::size_t k = 0; k < n; ++k) {
      const std::size_t next = visited | std::size_t{1} << k;
      if (next == visited || leg[at][k + 1] + onward[next][k] != left) continue;
      left -= leg[at][k + 1];
      visited = next;
      at = k + 1;
      order.push_back(static_cast<int>(at));
      break;
    }
  return {order, tableTravel(b.baseHole, b.chips, order), true};
}

ShortestTour reference(const Board& b) { return b.chips.size() <= 8 ? exhaustive(b) : bySubsets(b); }

void expectSame(const ShortestTour& found, const ShortestTour& expected, const std::string& what) {
  EXPECT_EQ(found.order, expected.order) << what;
  EXPECT_EQ(found.length, expected.length) << what;
  EXPECT_TRUE(found.proved) << what;
}

void expectBothMethods(const Board& b, const ShortestTour& expected) {
  expectSame(findShortestTour(b.baseHole, b.chips), expected, b.name);
  expectSame(shortestTourBySearch(b.baseHole, b.chips, SHORTEST_TOUR_BUDGET), expected, b.name + " (search)");
}

// Boards of 0 to 10 chips whose orders and lengths are derived by hand.
TEST(ShortestTour, SmallBoardsWorkedByHand) {
  struct Case {
    Board board;
    std::vector<int> order;
    double length;
  };
  const Case cases[] = {
      {{"no chips", {5, 5}, {}}, {}, 0},
      {{"no chips, the base hole far out", {1e35, -1e35}, {}}, {}, 0},
      {{"one chip", {100, 100}, {{30, 40}}}, {1}, 140},
      {{"one chip at the base hole", {7, 7}, {{7, 7}}}, {1}, 0},
      {{"two chips at one place", {0, 0}, {{9, 3}, {9, 3}}}, {1, 2}, 18},
      // Out and back along a line: every order that turns once at x = 3 is
      // shortest; 1, 2, 3 and 3, 2, 1 turn twice.
      {{"three on a line", {0, 0}, {{3, 0}, {1, 0}, {2, 0}}}, {1, 3, 2}, 6},
      {{"three at the base hole", {4, 4}, {{4, 4}, {4, 4}, {4, 4}}}, {1, 2, 3}, 0},
      // Every leg between corners is 10, from the centre 5: each order that
      // keeps the two chips of a corner together is shortest.
      {{"square corners twice", {5, 5}, {{10, 10}, {0, 0}, {0, 10}, {10, 0}, {0, 0}, {10, 10}, {10, 0}, {0, 10}}},
       {1, 6, 2, 5, 3, 8, 4, 7},
       40},
      // Decimal lengths that doubles would add unevenly tie exactly.
      {{"tenths", {0, 0}, {{0.3, 0}, {0.1, 0}, {0.2, 0}}}, {1, 3, 2}, 0.6},
      {{"ten at two places",
        {0, 0},
        {{50, 0}, {0, 50}, {50, 0}, {0, 50}, {50, 0}, {0, 50}, {50, 0}, {0, 50}, {0, 0}, {50, 0}}},
       {1, 3, 5, 7, 10, 2, 4, 6, 8, 9},
       150},
  };
  for (const Case& c : cases) {
    const ShortestTour expected{c.order, c.length, true};
    expectSame(reference(c.board), expected, c.board.name + " (reference)");
    expectBothMethods(c.board, expected);
  }
}

// Seeded boards of few places, so that duplicates, ties and chips at the
// base hole abound, in whole units and in tenths; each against exhaustive
// search or the subset table of the test.
TEST(ShortestTour, AgreesWithReferenceOnTiedBoards) {
  std::mt19937 random(2024);
  for (const std::size_t n : {2u, 3u, 8u, 10u})
    for (const double unit : {1.0, 0.1, 25.0})
      for (int round = 0; round < 6; ++round) {
        const auto coordinate = [&] { return unit * std::uniform_int_distribution<int>(0, round % 3 + 1)(random); };
        Board b{std::to_string(n) + " chips in steps of " + std::to_string(unit), {coordinate(), coordinate()}, {}};
        for (std::size_t k = 0; k < n; ++k) b.chips.push_back({coordinate(), coordinate()});
        expectBothMethods(b, reference(b));
      }
}

TEST(ShortestTour, AgreesWithReferenceOnSpreadBoards) {
  std::mt19937 random(866);
  for (const std::size_t n : {8u, 10u})
    for (int round = 0; round < 6; ++round) {
      const auto coordinate = [&] { return std::uniform_int_distribution<int>(0, 250000)(random) / 1000.0; };
      Board b{std::to_string(n) + " spread chips", {coordinate(), coordinate()}, {}};
      for (std::size_t k = 0; k < n; ++k) b.chips.push_back({coordinate(), coordinate()});
      expectBothMethods(b, reference(b));
    }
}

// Thirty chips in the hard shapes, with the least travel argued by hand.
TEST(ShortestTour, KnownToursOfHardFamilies) {
  std::mt19937 random(30);
  const auto shuffled = [&](std::vector<SitePoint> chips) {
    std::shuffle(chips.begin(), chips.end(), random);
    return chips;
  };
  std::vector<SitePoint> grid;  // 5 x 6 points 10 apart, a cycle of 30 legs of 10 through them
  for (int row = 0; row < 6; ++row)
    for (int column = 0; column < 5; ++column) grid.push_back({10.0 * column, 10.0 * row});
  std::vector<SitePoint> line;  // 30 points 8 apart: out to 232 and back
  for (int k = 0; k < 30; ++k) line.push_back({8.0 * k, 50});
  // Odd chips at one place, even ones at another; neither lies on a
  // shortest way from the base hole to the other, so each is visited once.
  std::vector<SitePoint> twoPoints;
  for (int k = 1; k <= 30; ++k) twoPoints.push_back(k % 2 ? SitePoint{20, 200} : SitePoint{230, 30});
  struct Case {
    Board board;
    double length;
    std::vector<int> order;  // when known
  };
  std::vector<int> oddsThenEvens;
  for (int k = 1; k <= 30; k += 2) oddsThenEvens.push_back(k);
  for (int k = 2; k <= 30; k += 2) oddsThenEvens.push_back(k);
  const Case cases[] = {
      {{"grid from a corner", {0, 0}, grid}, 300, {}},
      {{"shuffled grid from a corner", {0, 0}, shuffled(grid)}, 300, {}},
      // In 210 to (40, 40), every point by legs of 10 to (40, 50), 210 back.
      {{"shuffled grid from afar", {250, 250}, shuffled(grid)}, 710, {}},
      {{"line from its end", {0, 50}, shuffled(line)}, 464, {}},
      // Off the line at (100, 100): leaving at x = 48 and coming back at
      // x = 152 costs 52 + 52 instead of 104 along it.
      {{"line from aside", {100, 100}, shuffled(line)}, 464, {}},
      {{"two places far apart", {0, 0}, twoPoints}, 640, oddsThenEvens},
      {{"all at one place", {0, 0}, std::vector<SitePoint>(30, {100, 60})}, 200, entryOrder(30)},
      {{"all at the base hole", {77, 33}, std::vector<SitePoint>(30, {77, 33})}, 0, entryOrder(30)},
  };
  for (const Case& c : cases) {
    const ShortestTour found = findShortestTour(c.board.baseHole, c.board.chips);
    EXPECT_EQ(found.length, c.length) << c.board.name;
    EXPECT_TRUE(found.proved) << c.board.name;
    EXPECT_EQ(tableTravel(c.board.baseHole, c.board.chips, found.order), found.length) << c.board.name;
    std::vector<int> sorted = found.order;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, entryOrder(30)) << c.board.name;
    if (!c.order.empty()) {
      EXPECT_EQ(found.order, c.order) << c.board.name;
    }
  }
}

TEST(ShortestTour, NeverLongerThanTheGreedyRouteOrTheEntryOrder) {
  std::mt19937 random(250);
  for (int round = 0; round < 12; ++round) {
    const auto coordinate = [&] {
      const int c = std::uniform_int_distribution<int>(0, 250)(random);
      return round % 2 ? c : c + std::uniform_int_distribution<int>(0, 99)(random) / 100.0;
    };
    const SitePoint baseHole{coordinate(), coordinate()};
    std::vector<SitePoint> chips;
    for (int k = 0; k < 30; ++k) chips.push_back({coordinate(), coordinate()});
    const ShortestTour found = findShortestTour(baseHole, chips);
    EXPECT_TRUE(found.proved) << round;
    EXPECT_EQ(tableTravel(baseHole, chips, found.order), found.length) << round;
    EXPECT_LE(found.length, tableTravel(baseHole, chips, support::greedyRoute(chips))) << round;
    EXPECT_LE(found.length, tableTravel(baseHole, chips, entryOrder(30))) << round;
  }
}

TEST(ShortestTour, ASpentBudgetLeavesAWholeTourUnproved) {
  std::mt19937 random(7);
  std::vector<SitePoint> chips;
  for (int k = 0; k < 30; ++k)
    chips.push_back({1.0 * std::uniform_int_distribution<int>(0, 250)(random),
                     1.0 * std::uniform_int_distribution<int>(0, 250)(random)});
  for (const long budget : {0L, 1L, 20L}) {
    const ShortestTour found = findShortestTour({10, 10}, chips, budget);
    EXPECT_FALSE(found.proved) << budget;
    std::vector<int> sorted = found.order;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, entryOrder(30)) << budget;
    EXPECT_EQ(tableTravel({10, 10}, chips, found.order), found.length) << budget;
  }
}

// A base hole far off the board gives the order of one moved in along the
// axis (or the diagonal) that decides its legs, its travel longer by twice
// the move.
TEST(ShortestTour, AFarBaseHoleKeepsTheOrderOfANearerOne) {
  std::mt19937 random(99);
  for (const std::size_t n : {std::size_t{6}, std::size_t{20}}) {
    std::vector<SitePoint> chips;
    for (std::size_t k = 0; k < n; ++k)
      chips.push_back({1.0 * std::uniform_int_distribution<int>(0, 250)(random),
                       1.0 * std::uniform_int_distribution<int>(0, 250)(random)});
    struct Far {
      SitePoint base, near;
      double move;
    };
    const Far cases[] = {
        {{1e30, 100}, {1000, 100}, 1e30 - 1000},
        {{-5e6, -5e6 + 30}, {-1000, -1000 + 30}, 5e6 - 1000},
        {{40, 3e4}, {40, 1000}, 3e4 - 1000},
    };
    for (const Far& c : cases) {
      const ShortestTour far = findShortestTour(c.base, chips);
      const ShortestTour near = findShortestTour(c.near, chips);
      EXPECT_TRUE(far.proved);
      EXPECT_EQ(far.order, near.order) << n << " chips, base " << c.base.x << "," << c.base.y;
      EXPECT_DOUBLE_EQ(far.length, near.length + 2 * c.move);
      EXPECT_EQ(tableTravel(c.base, chips, far.order), far.length);
    }
  }
}

// Boards an operator lays out, of up to 11 chips: lines of the metric
// (which have a method of their own), rows, repeated points, fine grids and
// clusters, in whole units and to six decimals, base holes whole and to six
// decimals. Every method gives the subset table's order.
TEST(ShortestTour, DegenerateBoardsGetTheFirstShortestOrder) {
  std::mt19937 random(11);
  // A whole number of units in 0..top.
  const auto draw = [&](double unit, double top) {
    return std::uniform_int_distribution<int>(0, static_cast<int>(std::lround(top / unit)))(random) * unit;
  };
  struct Shape {
    const char* name;
    bool onALine;
    SitePoint (*chip)(std::size_t k, double unit, double drawn, double drawnToo);
  };
  const Shape shapes[] = {
      {"diagonal", true,
       [](std::size_t k, double unit, double, double) {
         const double t = 8.0 * static_cast<double>(k) + unit;
         return SitePoint{t, t};
       }},
      {"anti-diagonal", true,
       [](std::size_t, double, double t, double) {
         return SitePoint{t, 250 - t};
       }},
      {"line", true,
       [](std::size_t, double, double t, double) {
         return SitePoint{t, 120};
       }},
      {"two rows", false,
       [](std::size_t k, double unit, double, double) {
         const std::size_t column = k / 2;
         return SitePoint{16.0 * static_cast<double>(column) + static_cast<double>(k % 2) * unit, k % 2 ? 60.0 : 40.0};
       }},
      {"fine grid", false,
       [](std::size_t k, double unit, double, double) {
         const std::size_t row = k / 3;
         return SitePoint{100 + unit * static_cast<double>(k % 3), 100 + unit * static_cast<double>(row)};
       }},
      {"tight cluster", false,
       [](std::size_t, double, double t, double u) {
         return SitePoint{50 + std::fmod(t, 3), 70 + std::fmod(u, 3)};
       }},
  };
  for (const Shape& shape : shapes)
    for (const std::size_t n : {5u, 9u, 11u})
      for (const double unit : {1.0, 0.000001})
        for (const double baseUnit : {1.0, 0.000001}) {
          Board b{std::string(shape.name) + ", " + std::to_string(n) + " chips in steps of " + std::to_string(unit) +
                      ", base hole in steps of " + std::to_string(baseUnit),
                  {draw(baseUnit, 250), draw(baseUnit, 250)},
                  {}};
          for (std::size_t k = 0; k < n; ++k) b.chips.push_back(shape.chip(k, unit, draw(unit, 250), draw(unit, 250)));
          std::shuffle(b.chips.begin(), b.chips.end(), random);
          // Points three times: every third chip again twice, at random places.
          Board repeated{b.name + ", each place thrice", b.baseHole, {}};
          for (std::size_t k = 0; k < n; ++k) repeated.chips.push_back(b.chips[k / 3]);
          std::shuffle(repeated.chips.begin(), repeated.chips.end(), random);
          for (const Board* board : {&b, &repeated}) {
            const ShortestTour expected = bySubsets(*board);
            expectBothMethods(*board, expected);
            std::vector<int> tour{0};
            tour.insert(tour.end(), expected.order.begin(), expected.order.end());
            const auto line =
                detail::shortestTourOnALine(detail::boardCosts(detail::inUnits(board->baseHole), board->chips));
            if (board == &b && shape.onALine) {
              EXPECT_TRUE(line.has_value()) << board->name;
            }
            if (line) {
              EXPECT_EQ(line->tour, tour) << board->name << " (on a line)";
            }
          }
        }
}

// Coordinates count to the nearest millionth, and legs add up exactly.
TEST(TableTravel, SumsLegsBetweenCoordinatesInMillionths) {
  // Added up in doubles leg by leg, both ways would miss 0.6.
  const std::vector<SitePoint> chips = {{0.1, 0}, {0.2, 0}, {0.3, 0}};
  EXPECT_EQ(tableTravel({0, 0}, chips, std::vector<int>{1, 2, 3}), 0.6);
  EXPECT_EQ(tableTravel({0, 0}, chips, std::vector<int>{3, 2, 1}), 0.6);
  EXPECT_EQ(tableTravel({0, 0}, chips, std::vector<int>{2, 1, 3}), 0.8);
  EXPECT_EQ(tableTravel({30, 40}, std::vector<SitePoint>{{0.0000004, 0}}, std::vector<int>{1}), 80);
  EXPECT_EQ(tableTravel({0, 0}, std::vector<SitePoint>{{0.0000004, 0.0000006}}, std::vector<int>{1}), 0.000002);
  EXPECT_EQ(tableTravel({5, 5}, {}, {}), 0);
}

}  // namespace
}  // namespace chipplan
