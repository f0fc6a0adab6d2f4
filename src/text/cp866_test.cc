/*
 * Checks text joined at compile time against the run-time conversion and plain ASCII digits.
 */
#include "text/cp866.h"

#include <gtest/gtest.h>

namespace chipplan {
namespace {

TEST(Cp866Joined, LaysPiecesAndDigitsEndToEndInCodePage866) {
  static constexpr auto TEXT = cp866Joined("  ", "ключ", DecimalDigits(-250), ".", DecimalDigits(0));
  EXPECT_EQ(TEXT.view(), utf8ToCp866("  ключ-250.0"));
  // The lowest int has no positive counterpart, so its digits come from negative remainders.
  static constexpr auto LARGEST = cp866Joined(DecimalDigits(-2147483647 - 1));
  EXPECT_EQ(LARGEST.view(), "-2147483648");
}

}  // namespace
}  // namespace chipplan
