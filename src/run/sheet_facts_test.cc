#include "run/sheet_facts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "planning/travel.h"
#include "support/job_builder.h"

namespace chipplan {
namespace {

using ::testing::ElementsAre;

TEST(GreedyComparison, TheGreedyRouteAndItsTableTravelWhileTheJobKeepsItsOwn) {
  PlacementJob job = support::jobWithChips({{200, 10}, {40, 30}}, {35, 16});
  measureTravel(job);
  job.route[1] = 1;
  job.route[2] = 2;
  const GreedyComparison greedy = greedyComparison(job);
  EXPECT_THAT(greedy.route, ElementsAre(2, 1));
  EXPECT_EQ(greedy.tableTravel, 14 + 160 + 165);
  EXPECT_EQ(job.route[1], 1);
  EXPECT_EQ(job.travel[0][2], 40) << "the greedy planner zeroes the columns of its copy only";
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
