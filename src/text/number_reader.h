// The one reader of numbers from text: the operator's typed answers and the
// fields of job files. Where the two read differently, the difference is a
// setting of NumberRules, named for what it decides.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace chipplan {

enum class LengthUnit { MM, MIL, INCH };

constexpr double millimetresPer(LengthUnit unit) {
  switch (unit) {
    case LengthUnit::MIL: return 0.0254;
    case LengthUnit::INCH: return 25.4;
    case LengthUnit::MM: break;
  }
  return 1;
}

// The unit a word names, any case: "mm", "mil", "mils", "thou", "in", "inch",
// "inches", and "millimetre" and "millimeter" with their plurals.
std::optional<LengthUnit> unitNamed(std::string_view word);

// Which spellings are numbers.
enum class NumberSpelling {
  // As the operator types them: a sign, digits with at most one point (a
  // point alone reads as 0), then perhaps "E" and an exponent of -63..63,
  // which may also be "$" and hexadecimal; the scale of the last digit stays
  // within 10^-74..10^38, and the digits, and the number, within the real
  // range, judged exactly before rounding.
  TYPED,
  // As job files are read: C++'s decimal notation after an optional "+", any
  // exponent, at most 64 characters; the nearest double is held to the real
  // range.
  WRITTEN,
};

// What a magnitude below the smallest real, 2^-128, gives.
enum class BelowRealRange {
  // 0, judged exactly before rounding.
  READS_AS_ZERO,
  // Its nearest double, which is 0 only past the double's own range.
  KEEPS_ITS_DOUBLE,
};

struct NumberRules {
  NumberSpelling spelling = NumberSpelling::TYPED;
  BelowRealRange belowRange = BelowRealRange::READS_AS_ZERO;
  // A semicolon or tab file's decimal comma: "," stands for the point.
  bool decimalComma = false;
  // A unit word may follow the number, with spaces between or none: "12.5mm",
  // "500 mil".
  bool unitSuffix = false;
};

// The operator's answers.
inline constexpr NumberRules TYPED_NUMBERS{};

struct ReadNumber {
  double value = 0;
  // The unit a suffix named, if one stood there.
  std::optional<LengthUnit> unit;
};

// The number the whole text spells under the rules, never a negative zero;
// nothing when it spells none or one beyond the real range.
std::optional<ReadNumber> readNumber(std::string_view text, const NumberRules& rules);

// A whole number as the operator types it: a sign, then decimal digits
// within 32 bits, or "$" and at most 32 significant bits of hexadecimal, the
// latter as two's complement.
std::optional<std::int64_t> readInteger(std::string_view text);

}  // namespace chipplan
