/*
 * Checks fixed doubles two ways: against the exact text expected, and by reading that text back
 * with strtod.
 */
#include "text/round_trip_text.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace chipplan {
namespace {

TEST(RoundTripText, IsTheShortestTextOfExactlyThatReal) {
  // 0.1 + 0.2 needs 17 digits, because 0.3 names a different double.
  const std::pair<double, const char*> cases[] = {
      {0, "0"},
      {250, "250"},
      {12.5, "12.5"},
      {0.1, "0.1"},
      {0.1 + 0.2, "0.30000000000000004"},
      {1e-5, "1e-05"},
      {998.5, "998.5"},
      {-30000, "-30000"},
      {1.0 / 3, "0.3333333333333333"},
      {1e38, "1e+38"},
  };
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(roundTripText(value), text);
    EXPECT_EQ(std::strtod(roundTripText(value).c_str(), nullptr), value) << text;
  }
}

}  // namespace
}  // namespace chipplan
