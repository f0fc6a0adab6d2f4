/*
 * Checks that field texts give the expected value and unit, that malformed or too large ones are
 * refused, and that what roundTripText writes is read back as the same double. Doubles are
 * compared exactly throughout, with no tolerance.
 */
#include "jobfile/number_field.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "job/real.h"
#include "text/round_trip_text.h"

namespace chipplan {
namespace {

TEST(ParseNumberField, ReadsNumbersWithTheirUnits) {
  struct Case {
    const char* text;
    bool decimalComma;
    double value;
    std::optional<LengthUnit> unit;
  } const cases[] = {
      {"12.5", false, 12.5, {}},
      {"-0.25", false, -0.25, {}},
      {"+3", false, 3, {}},
      {".5", false, 0.5, {}},
      {"1e2", false, 100, {}},
      {"2.5E-1", false, 0.25, {}},
      {"-0", false, 0, {}},
      {"12,5", true, 12.5, {}},
      {"12.5mm", false, 12.5, LengthUnit::MM},
      {"500 mil", false, 500, LengthUnit::MIL},
      {"1.5in", false, 1.5, LengthUnit::INCH},
      {"2e1MM", false, 20, LengthUnit::MM},
      {"1e-300", false, 1e-300, {}},
      {"1e-400", false, 0, {}},
      {"1.7e38", false, 1.7e38, {}},
  };
  for (const Case& c : cases) {
    const auto number = parseNumberField(c.text, c.decimalComma);
    // Asserted because the lines below dereference the result.
    ASSERT_TRUE(number) << c.text;
    EXPECT_EQ(number->value, c.value) << c.text;
    // 0 and -0 compare equal, so the sign bit is checked apart: "-0" must come back as plain 0.
    EXPECT_TRUE(c.value != 0 || !std::signbit(number->value)) << c.text;
    EXPECT_EQ(number->unit, c.unit) << c.text;
  }
}

TEST(ParseNumberField, RefusesWhatIsNoNumber) {
  for (const char* text : {"", "abc", "12,5", "1.2.3", "inf", "nan", "0x10", "1e", "--1", "++1", "1+", "12 cm", "mm",
                           "1e39", "1e400", "1,5,5", " 1"})
    EXPECT_FALSE(parseNumberField(text, false)) << text;
  // With the decimal comma on, both the point and the comma count as decimal points, and two of
  // them make no number.
  EXPECT_FALSE(parseNumberField("12.5,1", true));
}

TEST(NumberField, ReadsBackTheRoundTripTextOfAnyReal) {
  // The fixed seed repeats the same engine sequence on each run, so a failing value can be met
  // again.
  std::mt19937_64 random(21);
  std::uniform_real_distribution<double> coordinate(0, 250);
  // Adds edges the random range of 0 to 250 does not reach, among them REAL_MAX, the largest
  // magnitude accepted.
  std::vector<double> values = {0, 1, 250, 0.1, 12.3, 1.0 / 3, REAL_MAX, 0x1p-128, -123456.789, 1e22};
  for (int i = 0; i < 1000; ++i) values.push_back(coordinate(random));
  for (const double v : values) {
    const std::string text = roundTripText(v);
    const auto back = parseNumberField(text);
    ASSERT_TRUE(back) << text;
    EXPECT_EQ(back->value, v) << text;
  }
  EXPECT_EQ(roundTripText(0.1), "0.1");
  EXPECT_EQ(roundTripText(250), "250");
}

}  // namespace
}  // namespace chipplan
