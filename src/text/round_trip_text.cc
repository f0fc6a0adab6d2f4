/*
 * Formats a double through std::to_chars, whose text ends at end.ptr without a terminator.
 */
#include "text/round_trip_text.h"

#include <charconv>

namespace chipplan {

std::string roundTripText(double value) {
  char text[32];
  const std::to_chars_result end = std::to_chars(text, text + sizeof text, value);
  return std::string(text, end.ptr);
}

}  // namespace chipplan
