// Numbers as placement and job files write them, perhaps with a unit.
#pragma once

#include <optional>
#include <string_view>

#include "text/number_reader.h"

namespace chipplan {

using NumberField = ReadNumber;

// The job files' settings of the number reader: their own notation, any
// field perhaps with a unit suffix, a decimal comma where `decimalComma`,
// and a magnitude too small for a real kept as its double.
inline std::optional<NumberField> parseNumberField(std::string_view text, bool decimalComma = false) {
  return readNumber(text, {.spelling = NumberSpelling::WRITTEN,
                           .belowRange = BelowRealRange::KEEPS_ITS_DOUBLE,
                           .decimalComma = decimalComma,
                           .unitSuffix = true});
}

}  // namespace chipplan
