#include "sheet/text_width.h"

#include <gtest/gtest.h>

namespace chipplan {
namespace {

// The widths the font gives, as a browser measures them at 100 units.
TEST(TextWidth, DigitsAndSignsAsTheFontDrawsThemLettersGenerously) {
  EXPECT_NEAR(textWidth("30", 100, true), 139.18, 0.01);
  EXPECT_NEAR(textWidth("1, 2", 100, false), 2 * 63.62 + 31.8 + 31.8, 0.01);
  EXPECT_NEAR(textWidth("−30000; 12.5", 100, false), 83.8 + 8 * 63.62 + 33.7 + 31.8 + 31.8, 0.1);
  EXPECT_NEAR(textWidth("1–3", 2, true), 2 * (2 * 0.6959 + 0.5), 1e-9);
  EXPECT_GE(textWidth("база", 100, false), 237.41);
  EXPECT_GE(textWidth("ж", 1, true), 0.9952);
}

}  // namespace
}  // namespace chipplan
