#include "planning/route_planner.h"

#include <gtest/gtest.h>

#include <span>
#include <vector>

#include "planning/travel.h"
#include "support/job_builder.h"

namespace chipplan {
namespace {

using support::ChipAt;

struct Planned {
  std::vector<int> route;
  double length;
};

Planned plan(std::initializer_list<ChipAt> chips) {
  PlacementJob job = support::jobWithChips(chips);
  measureTravel(job);
  planRoute(job);
  Planned result{{}, job.optimisedLength};
  for (int s = 1; s <= job.chipCount; ++s) result.route.push_back(job.route[s]);
  return result;
}

struct RouteCase {
  std::initializer_list<ChipAt> chips;
  std::vector<int> route;
  double length;
};

void expectRoutes(std::span<const RouteCase> cases) {
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Planned p = plan(cases[i].chips);
    EXPECT_EQ(p.route, cases[i].route) << "case " << i;
    EXPECT_EQ(p.length, cases[i].length) << "case " << i;
  }
}

TEST(PlanRoute, TakesTheNearestChipAndBreaksTiesByColumnSum) {
  const RouteCase cases[] = {
      {{{40, 40}, {0, 10}, {5, 50}, {10, 0}}, {4, 2, 3, 1}, 95},  // chip 4 wins by its larger sum
      {{{30, 40}}, {1}, 40},
      {{{10, 0}, {0, 10}}, {1, 2}, 20},                  // equal sums: the chip entered first
      {{{0, 0}, {20, 5}}, {2, 1}, 40},                   // a chip at the origin is no candidate at first
      {{{50, 40}, {30, 40}, {10, 50}}, {2, 1, 3}, 100},  // used even when longer than entry order
      {{{10, 10}, {10, 10}, {50, 50}}, {1, 3, 2}, 90},
  };
  expectRoutes(cases);
}

// When every chip left lies where the table stands, the first of them is
// taken with a leg of 0, so every chip is still placed exactly once.
TEST(PlanRoute, ChipsAtTheCurrentPointAreNotLost) {
  const RouteCase cases[] = {
      {{{0, 0}}, {1}, 0},
      {{{5, 5}, {5, 5}}, {1, 2}, 5},
      {{{0, 0}, {0, 0}, {0, 0}}, {1, 2, 3}, 0},
      {{{5, 5}, {5, 5}, {5, 5}}, {1, 2, 3}, 5},
      {{{1, 1}, {9, 9}, {9, 9}}, {1, 2, 3}, 9},
  };
  expectRoutes(cases);
}

TEST(PlanRoute, NoStepsWithoutChips) {
  PlacementJob job;
  job.chipCount = -3;
  measureTravel(job);
  planRoute(job);
  EXPECT_EQ(job.optimisedLength, 0);
}

}  // namespace
}  // namespace chipplan
