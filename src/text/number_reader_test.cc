#include "text/number_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace chipplan {
namespace {

constexpr NumberRules WRITTEN_NUMBERS{.spelling = NumberSpelling::WRITTEN,
                                      .belowRange = BelowRealRange::KEEPS_ITS_DOUBLE};

std::optional<double> valueOf(std::string_view text, const NumberRules& rules) {
  const auto number = readNumber(text, rules);
  return number ? std::optional(number->value) : std::nullopt;
}

// Where the operator's answers and the job files' fields read differently
// today, each row names the setting that decides it.
TEST(ReadNumber, TheTypedAndTheWrittenSpellingsDifferOnlyWhereTheirSettingsSay) {
  const struct {
    const char* text;
    std::optional<double> typed, written;
  } cases[] = {
      {"12.5", 12.5, 12.5},
      {"-0", 0.0, 0.0},
      {"1e38", 1e38, 1e38},
      {"1e39", {}, {}},
      {"abc", {}, {}},
      // The spelling: a point alone, a "$" exponent, its range, a "+" before the sign.
      {".", 0.0, {}},
      {"1E$A", 1e10, {}},
      {"1e64", {}, {}},
      {"1e-64", {}, 1e-64},
      {"+-5", {}, -5.0},
      // The real range judged exactly before rounding, or on the nearest double.
      {"170141183460314489226776631181521715201", {}, 0x1.fffffffffep+126},
      // The magnitude below the real range.
      {"1e-39", 0.0, 1e-39},
      {"1e-300", {}, 1e-300},
      {"1e-400", {}, 0.0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(valueOf(c.text, TYPED_NUMBERS), c.typed) << c.text;
    EXPECT_EQ(valueOf(c.text, WRITTEN_NUMBERS), c.written) << c.text;
  }
}

TEST(ReadNumber, TheBelowRangeSettingAloneDecidesATinyMagnitude) {
  NumberRules rules = WRITTEN_NUMBERS;
  rules.belowRange = BelowRealRange::READS_AS_ZERO;
  EXPECT_EQ(valueOf("1e-39", rules), 0.0);
  EXPECT_FALSE(std::signbit(*valueOf("-1e-39", rules)));
  EXPECT_EQ(valueOf("3e-39", rules), 3e-39);
}

TEST(ReadNumber, TheDecimalCommaAndTheUnitSuffixAreSettingsOfEitherSpelling) {
  for (const NumberRules& base : {TYPED_NUMBERS, WRITTEN_NUMBERS}) {
    NumberRules rules = base;
    EXPECT_FALSE(readNumber("12,5", rules));
    EXPECT_FALSE(readNumber("12mm", rules));
    rules.decimalComma = true;
    rules.unitSuffix = true;
    const auto number = readNumber("12,5 mil", rules);
    ASSERT_TRUE(number);
    EXPECT_EQ(number->value, 12.5);
    EXPECT_EQ(number->unit, LengthUnit::MIL);
    EXPECT_EQ(readNumber("2e1MM", rules)->unit, LengthUnit::MM);
    EXPECT_FALSE(readNumber("12 cm", rules));
    EXPECT_FALSE(readNumber("1,5,5", rules));
  }
}

}  // namespace
}  // namespace chipplan
