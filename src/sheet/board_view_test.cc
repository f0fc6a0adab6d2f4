#include "sheet/board_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace chipplan {
namespace {

// A board of 30 by 30 units in the table's far corner is drawn more than
// four times as large as the whole table would be.
TEST(ViewOf, ASmallBoardIsDrawnLarge) {
  const std::vector<SitePoint> table{{0, 0}, {250, 250}};
  const std::vector<SitePoint> corner{{220, 220}, {250, 220}, {220, 250}, {250, 250}};
  const BoardView whole = viewOf(table, {10, 10});
  const BoardView small = viewOf(corner, {10, 10});
  EXPECT_GE(small.scale, 4 * whole.scale);
  EXPECT_LE(small.width(), DRAWING_WIDTH + 1e-9);
  EXPECT_LE(small.height(), DRAWING_MAX_HEIGHT + 1e-9);
  // The base hole and the zero point stand in inside the frame.
  EXPECT_TRUE(small.baseHole.far && small.zeroPoint.far);
  for (const ViewedPoint* point : {&small.baseHole, &small.zeroPoint})
    EXPECT_TRUE(small.frame().contains(point->drawn));
  // Every chip lies inside the frame, with room for its labels.
  for (const SitePoint& chip : corner) {
    const PagePoint at = small.page(chip);
    EXPECT_GE(std::min({at.x, at.y, small.frameWidth - at.x, small.frameHeight - at.y}), FRAME_PADDING - 1e-9);
  }
}

TEST(ViewOf, ANearZeroPointAndBaseHoleAreInTheExtentAFarOneStandsInTowardsIt) {
  const std::vector<SitePoint> chips{{60, 60}, {150, 140}};
  const BoardView near = viewOf(chips, {60, 40});
  EXPECT_FALSE(near.baseHole.far || near.zeroPoint.far);
  EXPECT_DOUBLE_EQ(near.zeroPoint.drawn.x, near.page({0, 0}).x);
  EXPECT_TRUE(near.frame().contains(near.page({0, 0})));

  const BoardView far = viewOf(chips, {-30000, 30000});
  EXPECT_TRUE(far.baseHole.far);
  EXPECT_FALSE(far.zeroPoint.far);
  // On the line from the chips' centre, (105, 100), towards the base hole.
  const PagePoint centre = far.page({105, 100});
  const PagePoint at = far.baseHole.drawn;
  EXPECT_NEAR((at.y - centre.y) / (at.x - centre.x), (30000 - 100.0) / (-30000 - 105.0), 1e-9);
  EXPECT_NEAR(std::min(at.x, far.frameHeight - at.y), 3, 1e-9);  // at the upper left edge
  // The far base hole does not widen the view: the chips and the zero point fill it.
  EXPECT_LT(far.frameWidth / far.scale, 300);
}

TEST(ViewOf, TicksAreWholeStepsWithNumbersClearOfEachOther) {
  for (const BoardView& view : {viewOf(std::vector<SitePoint>{{0, 0}, {250, 250}}, {10, 10}),
                                viewOf(std::vector<SitePoint>{{0.1, 0.1}}, {0.1, 0.1})}) {
    ASSERT_GE(view.ticksX.size(), 3u);
    const double step = view.ticksX[1] - view.ticksX[0];
    EXPECT_GE(step * view.scale, 2 * TICK_NUMBER_SIZE);
    for (const std::vector<double>* ticks : {&view.ticksX, &view.ticksY})
      for (const double tick : *ticks) EXPECT_DOUBLE_EQ(tick / step, std::round(tick / step)) << tick;
  }
}

}  // namespace
}  // namespace chipplan
