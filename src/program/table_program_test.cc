/*
 * Fixes the encoder's output, first for a single axis move and then for whole programs. Lines are
 * mostly compared as UTF-8, and once as raw bytes, because Latin and Cyrillic letters can look
 * alike. The tests with chips set route[1] onwards themselves, since buildTableProgram reads those
 * slots and writes only route[0]. The last case expects stop codes instead of text.
 */
#include "program/table_program.h"

#include <gtest/gtest.h>

#include "support/fake_console.h"
#include "support/job_builder.h"
#include "text/cp866.h"

namespace chipplan {
namespace {

using support::jobWithChips;
using support::stopCodeOf;

std::string utf8(const Text& line) { return cp866ToUtf8(line.view()); }

TEST(DisplacementText, CountsWholeUnitsAndARemainderOfSevens) {
  struct Case {
    double value, unit;
    const char* text;
  };
  // 250 holds 35 sevens with 5 left, hence 0355. 13.6 holds one, and the 6.6 left rounds up, so
  // the last digit can be 7. For -10 the count is -2 and the remainder -3, each with its own minus
  // sign. A count above 999 widens the field: 5000 / 4.375 gives 1142, and 5000 leaves 2 after 714
  // sevens.
  const Case cases[] = {
      {6, STEP_UNIT, "0006"},
      {7, STEP_UNIT, "0010"},
      {14, STEP_UNIT, "0020"},
      {250, STEP_UNIT, "0355"},
      {13.6, STEP_UNIT, "0017"},
      {0, STEP_UNIT, "0000"},
      {160, STEP_UNIT, "0226"},
      {35, APPROACH_COUNT_UNIT, "0080"},
      {16, APPROACH_COUNT_UNIT, "0032"},
      {0, APPROACH_COUNT_UNIT, "0000"},
      {-10, APPROACH_COUNT_UNIT, "0-2-3"},
      {-1, APPROACH_COUNT_UNIT, "000-1"},
      {-0.5, APPROACH_COUNT_UNIT, "000-1"},
      {5000, APPROACH_COUNT_UNIT, "11422"},
  };
  for (const auto& c : cases) EXPECT_EQ(displacementText(c.value, c.unit).view(), c.text) << c.value;
}

TEST(DirectionSign, MinusOnlyBelowZero) {
  EXPECT_EQ(directionSign(-0.01), "-");
  EXPECT_EQ(directionSign(0), "+");
  // Negative zero does not compare below zero, so it takes the plus sign.
  EXPECT_EQ(directionSign(-0.0), "+");
  EXPECT_EQ(directionSign(3), "+");
}

// Chip 2 comes first on the route, so a mix-up of visiting step and chip number shows in the text.
PlacementJob twoChipsVisitedOutOfOrder() {
  PlacementJob job = jobWithChips({{200, 10, 12, 0}, {40, 30, 345, 1}}, {35, 16});
  job.route[1] = 2;
  job.route[2] = 1;
  return job;
}

TEST(BuildTableProgram, TwoChipsVisitedOutOfOrder) {
  PlacementJob job = twoChipsVisitedOutOfOrder();
  job.route[0] = 7;  // whatever it held, the program starts at the base hole
  buildTableProgram(job);
  EXPECT_EQ(job.route[0], 0);
  EXPECT_EQ(utf8(job.programLines[0]), "X+0080Y+0032SСУ2ПСПУС");
  EXPECT_EQ(utf8(job.programLines[1]), "X+0005Y+0020V345RПСПУС");
  // From (40, 30) to (200, 10): 160 is 22 sevens and 6, and 20 is 2 sevens and 6, with a minus.
  EXPECT_EQ(utf8(job.programLines[2]), "X+0226Y-0026V012SПСПУС");
  EXPECT_EQ(utf8(job.programLines[3]), "X-0234Y-0006SСУ2ПСKHПУС");
  EXPECT_TRUE(job.programLines[4].empty());
}

TEST(BuildTableProgram, LettersAreLatinAndCyrillicByteForByte) {
  PlacementJob job = twoChipsVisitedOutOfOrder();
  buildTableProgram(job);
  // Offset 12 skips two axis fields of six characters each; the chip lines below also skip V and
  // three digits, hence 16.
  EXPECT_EQ(job.programLines[0].view().substr(12), "\x53\x91\x93\x32\x8F\x91\x8F\x93\x91");
  EXPECT_EQ(job.programLines[1].view().substr(16), "\x52\x8F\x91\x8F\x93\x91");
  EXPECT_EQ(job.programLines[2].view().substr(16), "\x53\x8F\x91\x8F\x93\x91");
  EXPECT_EQ(job.programLines[3].view().substr(12), "\x53\x91\x93\x32\x8F\x91\x4B\x48\x8F\x93\x91");
}

TEST(BuildTableProgram, NoChipsGiveTheApproachAndAReturnToItself) {
  PlacementJob job = jobWithChips({}, {35, 16});
  buildTableProgram(job);
  EXPECT_EQ(utf8(job.programLines[1]), "X-0000Y-0000SСУ2ПСKHПУС");
  EXPECT_TRUE(job.programLines[2].empty());
}

TEST(BuildTableProgram, ThirtyChipsFillEverySlot) {
  PlacementJob job;
  job.chipCount = 30;
  for (Int16 k = 1; k <= 30; ++k) {
    job.sites[k] = {static_cast<double>(k), 0};
    job.setups[k] = {5, 0};
    job.route[k] = k;
  }
  buildTableProgram(job);
  EXPECT_EQ(utf8(job.programLines[1]), "X+0001Y+0000V005SПСПУС");
  EXPECT_EQ(utf8(job.programLines[30]), "X+0001Y+0000V005SПСПУС");
  EXPECT_EQ(utf8(job.programLines[31]), "X-0042Y-0000SСУ2ПСKHПУС");
}

TEST(BuildTableProgram, KeyTailAndCodeBelongToTheVisitedChip) {
  PlacementJob job = jobWithChips({{10, 10, 5, 1}, {10, 3, 999, 0}, {10, 3, 0.4, 0}});
  for (Int16 s = 1; s <= 3; ++s) job.route[s] = s;
  buildTableProgram(job);
  EXPECT_EQ(utf8(job.programLines[1]), "X+0013Y+0013V005RПСПУС");
  EXPECT_EQ(utf8(job.programLines[2]), "X+0000Y-0010V999SПСПУС");
  // The chip stands where the one before it did, so both moves are zero, and its code 0.4 rounds
  // to 000.
  EXPECT_EQ(utf8(job.programLines[3]), "X+0000Y+0000V000SПСПУС");
}

TEST(BuildTableProgram, ReturnSignsAreAlwaysMinus) {
  PlacementJob job = jobWithChips({{5, 20}}, {10, 10});
  job.route[1] = 1;
  buildTableProgram(job);
  // The chip lies 5 left of the base hole and 10 above it, yet both signs are minus and only the
  // distances count.
  EXPECT_EQ(utf8(job.programLines[2]), "X-0005Y-0013SСУ2ПСKHПУС");
}

TEST(BuildTableProgram, StopsOnANegativeCountAndOnRealOverflow) {
  PlacementJob negative;
  // The step loop does not run for -1; reading route[-1] for the return line is what stops the
  // program.
  negative.chipCount = -1;
  EXPECT_EQ(stopCodeOf([&] { buildTableProgram(negative); }), 201);

  // The console never lets such a base hole in; the guard still holds.
  PlacementJob huge = jobWithChips({}, {-1e300, 0});
  EXPECT_EQ(stopCodeOf([&] { buildTableProgram(huge); }), 205);
}

}  // namespace
}  // namespace chipplan
