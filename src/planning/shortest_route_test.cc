/*
 * Runs the stage on small jobs, each measured first, and checks the route, both lengths and the
 * proof result.
 */
#include "planning/shortest_route.h"

#include <gtest/gtest.h>

#include "planning/travel.h"
#include "support/job_builder.h"

namespace chipplan {
namespace {

using support::jobWithChips;

// Base hole (0, 100); chips 1 (100, 200), 2 (200, 200), 3 (100, 100): the
// tour 1 2 3 travels 400, every other tour 500.
TEST(PlanShortestRoute, StoresTheShortestTourAndItsLengths) {
  PlacementJob job = jobWithChips({{100, 200}, {200, 200}, {100, 100}}, {0, 100});
  measureTravel(job);
  EXPECT_EQ(planShortestRoute(job), TourProof::PROVED);
  EXPECT_EQ(job.route[1], 1);
  EXPECT_EQ(job.route[2], 2);
  EXPECT_EQ(job.route[3], 3);
  // From the origin and without the return, as for the greedy route.
  EXPECT_EQ(job.optimisedLength, 400);
  // Equal here by coincidence: 200 + 100 + 100 from the origin, but four legs of 100 around from
  // the base hole.
  EXPECT_EQ(job.tableTravelLength, 400);
}

TEST(PlanShortestRoute, NoChipsGiveAnEmptyRoute) {
  PlacementJob job = jobWithChips({}, {30, 40});
  measureTravel(job);
  EXPECT_EQ(planShortestRoute(job), TourProof::PROVED);
  EXPECT_EQ(job.optimisedLength, 0);
  EXPECT_EQ(job.tableTravelLength, 0);
}

TEST(PlanShortestRoute, ASearchCutShortSaysSoAndKeepsAWholeRoute) {
  PlacementJob job;
  job.sites[0] = {125, 125};
  // Above TABLE_CHIP_LIMIT (12) and off any one line, so the search with its budget runs; the
  // subset table would prove the tour whatever the budget.
  job.chipCount = 20;
  for (Int16 k = 1; k <= 20; ++k)
    job.sites[k] = {static_cast<double>((k * 37) % 251), static_cast<double>((k * 91) % 251)};
  measureTravel(job);
  EXPECT_EQ(planShortestRoute(job, 1), TourProof::NOT_PROVED);
  // Indexed by chip number, slot 0 unused: 20 steps fill 20 slots only if no chip repeats.
  std::array<bool, 21> seen{};
  for (Int16 step = 1; step <= 20; ++step) seen[static_cast<std::size_t>(job.route[step])] = true;
  EXPECT_EQ(std::count(seen.begin() + 1, seen.end(), true), 20);
}

}  // namespace
}  // namespace chipplan
