#include "run/route_report.h"

#include <gtest/gtest.h>

#include "support/dialogue_texts.h"
#include "support/fake_console.h"

namespace chipplan {
namespace {

using support::FakeConsole;
using support::ROUTE_HEADING;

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

}  // namespace
}  // namespace chipplan
