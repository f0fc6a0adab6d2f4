/*
 * Checks the distance function and then the planning stage built on it, with hand-computed
 * coordinates, empty and negative chip counts, and the count at which 16-bit arithmetic overflows.
 */
#include "planning/travel.h"

#include <gtest/gtest.h>

#include "support/fake_console.h"
#include "support/job_builder.h"

namespace chipplan {
namespace {

using support::jobWithChips;

TEST(TravelDistance, IsTheLargerAxisDifference) {
  EXPECT_EQ(travelDistance({0, 0}, {20, 20}), 20);
  EXPECT_EQ(travelDistance({0, 0}, {12.5, 3}), 12.5);
  EXPECT_EQ(travelDistance({30, 40}, {0, 0}), 40);
  EXPECT_EQ(travelDistance({5, 50}, {40, 40}), 35);
  EXPECT_EQ(travelDistance({7, 7}, {7, 7}), 0);
}

// Measured from (100, 100) the first leg would be 70, so 40 shows that the origin is the start.
TEST(MeasureTravel, MeasuresFromTheOriginNotFromTheBaseHole) {
  PlacementJob job = jobWithChips({{30, 40}}, {100, 100});
  measureTravel(job);
  EXPECT_EQ(job.entryOrderLength, 40);
  EXPECT_EQ(job.planPoints[0].x, 0);
  EXPECT_EQ(job.planPoints[0].y, 0);
  EXPECT_EQ(job.travel[0][0], 0);
  EXPECT_EQ(job.travel[0][1], 40);
  EXPECT_EQ(job.travel[1][0], 40);
  EXPECT_EQ(job.travel[1][1], 0);
}

TEST(MeasureTravel, FillsTheWholeSymmetricMatrix) {
  PlacementJob job = jobWithChips({{40, 40}, {0, 10}, {5, 50}, {10, 0}});
  measureTravel(job);
  // Legs in entry order: 40 + 40 + 40 + 50.
  EXPECT_EQ(job.entryOrderLength, 170);
  const double expected[5][5] = {
      {0, 40, 10, 50, 10}, {40, 0, 40, 35, 40}, {10, 40, 0, 40, 10}, {50, 35, 40, 0, 50}, {10, 40, 10, 50, 0}};
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j) EXPECT_EQ(job.travel[i][j], expected[i][j]) << i << "," << j;
}

TEST(MeasureTravel, ChipsAtTheOriginOrAtOnePlaceAddNothing) {
  PlacementJob job = jobWithChips({{0, 0}, {8, 3}, {8, 3}});
  measureTravel(job);
  // The legs are 0, 8 and 0.
  EXPECT_EQ(job.entryOrderLength, 8);
  EXPECT_EQ(job.travel[1][2], 8);
  EXPECT_EQ(job.travel[2][3], 0);
}

TEST(MeasureTravel, NoChipsGiveZeroLength) {
  for (const Int16 n : {Int16{0}, Int16{-1}}) {
    PlacementJob job;
    job.chipCount = n;
    // A site beyond the count, so that a copy made despite it would show in planPoints[1].
    job.sites[1] = {50, 50};
    measureTravel(job);
    EXPECT_EQ(job.entryOrderLength, 0);
    EXPECT_EQ(job.planPoints[1].x, 0);
  }
}

TEST(MeasureTravel, LowestCountOverflowsWhenTheLastLegIsFormed) {
  PlacementJob job;
  job.chipCount = -32768;
  // No loop runs before n - 1 is formed, and -32769 does not fit 16 bits, so the stop comes from
  // that subtraction.
  EXPECT_EQ(support::stopCodeOf([&] { measureTravel(job); }), 215);
}

}  // namespace
}  // namespace chipplan
