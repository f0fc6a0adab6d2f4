/*
 * Checks the two pure steps of the board mapping, position and key flag, with tables of worked
 * cases. Each case is compared exactly, which the rounding to six decimals makes possible for
 * positions.
 */
#include "jobfile/board_mapping.h"

#include <gtest/gtest.h>

#include <cmath>

namespace chipplan {
namespace {

// The bottom cases differ only in the mirroring of X: with the base at 5 and the hole at 100, x =
// 8 lands at 97 when mirrored and at 103 when the file had already negated it.
TEST(TablePlace, MirrorsTurnsScalesAndRoundsAboutTheBase) {
  struct Case {
    const char* what;
    BoardFrame frame;
    SitePoint at;
    double angle;
    TablePlace place;
  } const cases[] = {
      {"as it stands", {{0, 0}, 1, 0, {0, 0}}, {10, 20}, 0, {{10, 20}, 0}},
      {"base, scale, hole", {{5, 5}, 10, 0, {1, 2}}, {10, 20}, 180, {{51, 152}, 180}},
      {"a quarter turn", {{0, 0}, 1, 90, {100, 0}}, {10, 0}, 0, {{100, 10}, 90}},
      {"half a turn", {{0, 0}, 1, 180, {100, 100}}, {10, 20}, 180, {{90, 80}, 0}},
      {"three quarters", {{0, 0}, 1, 270, {100, 100}}, {10, 20}, 0, {{120, 90}, 270}},
      {"bottom", {{5, 0}, 1, 0, {100, 0}, BoardSide::BOTTOM}, {8, 3}, 0, {{97, 3}, 180}},
      {"bottom X negated", {{5, 0}, 1, 0, {100, 0}, BoardSide::BOTTOM, true}, {8, 3}, 30, {{103, 3}, 150}},
      {"six decimals", {{0, 0}, 1.0 / 3, 0, {0, 0}}, {1, 2}, -90, {{0.333333, 0.666667}, 270}},
      {"no negative zero", {{0, 0}, 1, 0, {0, 0}}, {-1e-9, 0}, 360, {{0, 0}, 0}},
  };
  for (const Case& c : cases) {
    const TablePlace place = tablePlace(c.frame, c.at, c.angle);
    EXPECT_EQ(place.at.x, c.place.at.x) << c.what;
    EXPECT_EQ(place.at.y, c.place.at.y) << c.what;
    // EXPECT_EQ can't see this, since -0.0 equals 0.0.
    EXPECT_FALSE(std::signbit(place.at.x)) << c.what;
    EXPECT_EQ(place.angle, c.place.angle) << c.what;
  }
}

// The limits themselves, 0.1 and 179.9, still count as key up and key down; 0.2 and 179.8 do not.
TEST(KeyFlagAt, IsKeyUpOrKeyDownWithinTheTolerance) {
  struct Case {
    double angle;
    std::optional<double> key;
  } const cases[] = {
      {0, 0.0},
      {0.1, 0.0},
      {359.95, 0.0},
      {-0.05, 0.0},
      {180, 1.0},
      {179.9, 1.0},
      {-180, 1.0},
      {540, 1.0},
      {0.2, std::nullopt},
      {90, std::nullopt},
      {179.8, std::nullopt},
      {270, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(keyFlagAt(c.angle), c.key) << c.angle;
}

}  // namespace
}  // namespace chipplan
