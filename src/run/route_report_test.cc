/*
 * Checks the exact text printRoute writes, first for a route set by hand, then for routes made by
 * the two planners. The console is a fake that returns its output as UTF-8, so the expected texts
 * can be written plainly although the program's own constants are CP866.
 */
#include "run/route_report.h"

#include <gtest/gtest.h>

#include "planning/route_planner.h"
#include "planning/shortest_route.h"
#include "planning/travel.h"
#include "support/dialogue_texts.h"
#include "support/fake_console.h"
#include "support/job_builder.h"

namespace chipplan {
namespace {

using support::FakeConsole;
using support::ROUTE_HEADING;

// Steps count from 1, so route[0] stays out of use. One job serves all cases and only chipCount
// changes: with 0 or -1 the loop over the steps never runs, and the heading is followed by an
// empty line.
TEST(PrintRoute, HeadingNumbersAndTheLineOfARouteNotProved) {
  PlacementJob job;
  job.chipCount = 3;
  job.route[1] = 3;
  job.route[2] = 1;
  job.route[3] = 2;
  const struct {
    Int16 chipCount;
    TourProof proof;
    std::string output;
  } cases[] = {
      {3, TourProof::PROVED, ROUTE_HEADING + "   3   1   2\n"},
      {3, TourProof::NOT_PROVED,
       ROUTE_HEADING + "   3   1   2\nПоиск прерван: путь стола может быть не кратчайшим из возможных.\n"},
      {0, TourProof::PROVED, ROUTE_HEADING + "\n"},
      {-1, TourProof::PROVED, ROUTE_HEADING + "\n"},
  };
  for (const auto& c : cases) {
    job.chipCount = c.chipCount;
    FakeConsole console;
    printRoute(job, console, c.proof);
    EXPECT_EQ(console.outputUtf8(), c.output) << c.chipCount;
  }
}

// What the planners leave in the job prints as the route line: one field
// of four a step, after the heading, for either route.
TEST(PrintRoute, ThePlannedRoutes) {
  PlacementJob greedy = support::jobWithChips({{40, 40}, {0, 10}, {5, 50}, {10, 0}});
  measureTravel(greedy);
  planRoute(greedy);
  PlacementJob shortest = support::jobWithChips({{100, 200}, {200, 200}, {100, 100}}, {0, 100});
  measureTravel(shortest);
  // The proof is passed on to printRoute, so the expected text without an extra line also requires
  // that the planner proved this route.
  const TourProof proof = planShortestRoute(shortest);
  FakeConsole greedyConsole, shortestConsole;
  printRoute(greedy, greedyConsole);
  printRoute(shortest, shortestConsole, proof);
  EXPECT_EQ(greedyConsole.outputUtf8(), ROUTE_HEADING + "   4   2   3   1\n");
  EXPECT_EQ(shortestConsole.outputUtf8(), ROUTE_HEADING + "   1   2   3\n");
}

}  // namespace
}  // namespace chipplan
