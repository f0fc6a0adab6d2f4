/*
 * Pins what the driver tells the sheet: greedyComparison stays empty until
 * measureGreedyTableTravel has run on the job, even after measureTravel, and sheetFacts names the
 * greedy method when no option is set.
 */
#include "run/sheet_facts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "planning/greedy_table_travel.h"
#include "planning/travel.h"
#include "support/job_builder.h"

namespace chipplan {
namespace {

using ::testing::ElementsAre;

TEST(GreedyComparison, TheGreedyRouteAndItsTableTravelAsThePlanningLeftThem) {
  PlacementJob job = support::jobWithChips({{200, 10}, {40, 30}}, {35, 16});
  measureTravel(job);
  EXPECT_FALSE(greedyComparison(job)) << "no comparison under the greedy route";
  measureGreedyTableTravel(job);
  const std::optional<GreedyComparison> greedy = greedyComparison(job);
  ASSERT_TRUE(greedy);
  EXPECT_THAT(greedy->route, ElementsAre(2, 1));
  // A leg counts its longer axis: (35, 16) to (40, 30) gives 14, on to (200, 10) gives 160, and
  // back to the base hole 165, 339 in all.
  EXPECT_EQ(greedy->tableTravel, 14 + 160 + 165);
}

TEST(SheetFacts, VersionRouteMethodAndMoment) {
  RunOptions options;
  options.route = RouteChoice::SHORTEST;
  const SheetFacts facts = sheetFacts(options, 1766670000);
  EXPECT_EQ(facts.version, CHIPPLAN_VERSION);
  EXPECT_EQ(facts.routeMethod, "shortest");
  EXPECT_EQ(facts.runTime, 1766670000);
  EXPECT_EQ(sheetFacts({}, 0).routeMethod, "greedy");
}

}  // namespace
}  // namespace chipplan
