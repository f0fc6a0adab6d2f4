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

// A number a job file gives as the operator would have typed it: one that
// the dialogue's reading of the same text gives as the same real, so that a
// saved job the program wrote reads back, and no value is taken that a
// correction at a terminal would then refuse or read as 0.
inline std::optional<NumberField> parseTypedNumberField(std::string_view text, bool decimalComma = false) {
  const auto written = parseNumberField(text, decimalComma);
  const auto typed = readNumber(text, {.spelling = NumberSpelling::TYPED,
                                       .belowRange = BelowRealRange::READS_AS_ZERO,
                                       .decimalComma = decimalComma,
                                       .unitSuffix = true});
  if (!written || !typed || typed->value != written->value) return std::nullopt;
  return written;
}

}  // namespace chipplan
