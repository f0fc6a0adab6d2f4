// Numbers as placement and job files write them, perhaps with a unit.
#pragma once

#include <optional>
#include <string>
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

struct NumberField {
  double value = 0;
  // What a suffix such as "mm" or "mil" said, if one stood there.
  std::optional<LengthUnit> unit;
};

// A decimal number: an optional sign, digits with at most one decimal point
// (a decimal comma instead where `decimalComma`), an optional exponent, and
// an optional unit suffix. Magnitudes beyond the job's reals are refused,
// and one too small for a double reads as 0.
std::optional<NumberField> parseNumberField(std::string_view text, bool decimalComma = false);

}  // namespace chipplan
