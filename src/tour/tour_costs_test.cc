#include "tour/tour_costs.h"

#include <gtest/gtest.h>

#include <string>

namespace chipplan::detail {
namespace {

TEST(TourCosts, MillionthsOfADoubleAreExact) {
  struct Case {
    double value;
    WideUnits units;
  };
  const Case cases[] = {
      {0, 0},
      {0.1, 100000},  // a little above a tenth as a double
      {-0.000001, -1},
      {250.000001, 250000001},
      {0.0000004, 0},
      {0.0000006, 1},
      {-0.0000025, -3},  // -2.5000000000000002e-06, rounded away from zero
      {1e10 + 0.5, 10000000000500000},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(millionthsOf(c.value) == c.units) << c.value;
  }
  EXPECT_TRUE(millionthsOf(0x1p80) == (static_cast<WideUnits>(1) << 80) * 1000000);
  EXPECT_TRUE(millionthsOf(1e30) == static_cast<WideUnits>(1e30) * 1000000);
  EXPECT_TRUE(millionthsOf(-1e30) == -static_cast<WideUnits>(1e30) * 1000000);
}

// Chips 2, 4 and 6 units apart, base-hole legs to six decimals: tours are
// 2 units apart from one of the sums of two base-hole legs.
TEST(TourCosts, TheLengthGridHoldsEveryTourLength) {
  Costs offGrid(4);
  offGrid.set(1, 2, 2000000);
  offGrid.set(1, 3, 4000000);
  offGrid.set(2, 3, 6000000);
  offGrid.set(0, 1, 1000001);
  offGrid.set(0, 2, 3000000);
  offGrid.set(0, 3, 500002);
  // Sums of two legs at the base hole: 4000001, 1500003, 3500002.
  const LengthGrid grid(offGrid);
  EXPECT_EQ(grid.highestBelow(10000000), 9500003);
  EXPECT_EQ(grid.highestBelow(9500003), 9500002);
  EXPECT_EQ(grid.highestBelow(9500002), 8000001);
  // The three tours, and each of them the highest length below one more.
  for (const Units tour : {Units{1000001 + 2000000 + 6000000 + 500002}, Units{1000001 + 4000000 + 6000000 + 3000000},
                           Units{3000000 + 2000000 + 4000000 + 500002}})
    EXPECT_EQ(grid.highestBelow(tour + 1), tour) << tour;

  // Whole units, but every tour takes the legs at the base hole, 3 + 5, and
  // even legs besides: its length is even.
  Costs whole(3);
  whole.set(0, 1, 3000000);
  whole.set(0, 2, 5000000);
  whole.set(1, 2, 2000000);
  EXPECT_EQ(LengthGrid(whole).highestBelow(10000000), 8000000);
  EXPECT_EQ(LengthGrid(whole).highestBelow(10000001), 10000000);
}

}  // namespace
}  // namespace chipplan::detail
