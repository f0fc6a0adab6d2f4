#include "planning/greedy_table_travel.h"

#include <gtest/gtest.h>

#include "planning/shortest_route.h"
#include "planning/travel.h"
#include "support/job_builder.h"

namespace chipplan {
namespace {

using support::jobWithChips;

// Base hole (0, 100); chips 1 (100, 200), 2 (200, 200), 3 (100, 100). From
// the origin the greedy route takes chip 3 first, then 1 and 2: 300 without
// the return, less than the shortest tour's 400 by that measure, yet the
// table travels 100 + 100 + 100 + 200 = 500 on it against the tour's 400.
TEST(MeasureGreedyTableTravel, IsTheTablesTravelOnTheGreedyRouteAndLeavesTheJobsPlanAlone) {
  PlacementJob job = jobWithChips({{100, 200}, {200, 200}, {100, 100}}, {0, 100});
  measureTravel(job);
  const PlacementJob before = job;
  measureGreedyTableTravel(job);
  EXPECT_EQ(job.greedyTableTravelLength, 500);
  for (Int16 i = 0; i <= 3; ++i) {
    EXPECT_EQ(job.route[i], before.route[i]);
    for (Int16 j = 0; j <= 3; ++j) EXPECT_EQ(job.travel[i][j], before.travel[i][j]);
  }
}

TEST(MeasureGreedyTableTravel, WithoutChipsTheTableStaysAtTheBaseHole) {
  PlacementJob job = jobWithChips({}, {30, 40});
  measureTravel(job);
  measureGreedyTableTravel(job);
  EXPECT_EQ(job.greedyTableTravelLength, 0);
}

// Where the greedy route is the shortest tour the two lengths must be equal,
// or the sheet would show a saving of -0 on decimal coordinates: tenths have
// no exact double, and the solver counts in whole millionths.
TEST(MeasureGreedyTableTravel, OnTheShortestTourItIsTheShortestLengthExactly) {
  PlacementJob job = jobWithChips({{0.1, 0.7}, {0.3, 0.7}, {0.6, 0.7}, {1.7, 0.7}}, {0, 0.7});
  measureTravel(job);
  measureGreedyTableTravel(job);
  planShortestRoute(job);
  for (Int16 step = 1; step <= 4; ++step) EXPECT_EQ(job.greedyRoute[step], job.route[step]);
  EXPECT_EQ(job.greedyTableTravelLength, job.tableTravelLength);
}

}  // namespace
}  // namespace chipplan
