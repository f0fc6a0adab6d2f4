/*
 * Checks that the facts follow the job and the options, and that the greedy comparison appears
 * only once its travel has been measured.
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
  // Measuring the travel alone leaves the greedy length unset, and that is what decides.
  EXPECT_FALSE(greedyComparison(job)) << "no comparison under the greedy route";
  measureGreedyTableTravel(job);
  const std::optional<GreedyComparison> greedy = greedyComparison(job);
  ASSERT_TRUE(greedy);
  EXPECT_THAT(greedy->route, ElementsAre(2, 1));
  // Each leg costs the larger of its two axis distances: from (35, 16) to chip 2 max(5, 14) = 14,
  // on to chip 1 max(160, 20) = 160, and back max(165, 6) = 165.
  EXPECT_EQ(greedy->tableTravel, 14 + 160 + 165);
}

TEST(SheetFacts, VersionRouteMethodMomentJobFileAndWarnings) {
  const PlacementJob job = support::jobWithChips({{200, 10}}, {35, 16});
  RunOptions options;
  options.route = RouteChoice::SHORTEST;
  options.files[RunFile::JOB] = "board.pos";
  const ProgramWarning warnings[] = {{.line = 2,
                                      .kind = "chip 1",
                                      .what = "the X count 9142 does not fit its three digits",
                                      .russian = "Число шагов по X, 9142, не помещается в три цифры строки."}};
  const SheetFacts facts = sheetFacts(job, options, 1766670000, warnings);
  EXPECT_EQ(facts.version, CHIPPLAN_VERSION);
  EXPECT_EQ(facts.routeMethod, "shortest");
  EXPECT_EQ(facts.runTime, 1766670000);
  EXPECT_EQ(facts.jobFileName, "board.pos");
  ASSERT_EQ(facts.warnings.size(), 1u);
  EXPECT_EQ(facts.warnings[0].line, 2);
  // The sheet gets the Russian text, not the English one.
  EXPECT_EQ(facts.warnings[0].text, "Число шагов по X, 9142, не помещается в три цифры строки.");
  // Default options mean the greedy route and no job file.
  const SheetFacts plain = sheetFacts(job, {}, 0, {});
  EXPECT_EQ(plain.routeMethod, "greedy");
  EXPECT_FALSE(plain.jobFileName);
  EXPECT_TRUE(plain.warnings.empty());
}

}  // namespace
}  // namespace chipplan
