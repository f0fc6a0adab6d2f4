/*
 * Adds up the advance widths of a UTF-8 text's characters in ems, from a table for regular or
 * bold, and scales the sum by the size at the end. A character is judged at its first byte, and
 * one that matches no digit, space or sign counts as a letter.
 */
#include "sheet/text_width.h"

#include <cstddef>

namespace chipplan {

namespace {

// Advance widths in ems, as the font gives them.
struct Widths {
  double digit, stop, space, hyphen, semicolon, bracket, dash, wide, ellipsis, letter;
};
constexpr Widths REGULAR{0.6362, 0.318, 0.318, 0.3609, 0.337, 0.3902, 0.5, 0.838, 1.0, 0.93};
constexpr Widths BOLD{0.6959, 0.38, 0.3481, 0.4152, 0.4, 0.457, 0.5, 0.838, 1.0, 1.0};

bool startsWith(std::string_view text, std::size_t pos, std::string_view prefix) {
  // The substring is cut off at the text's end, so a sign broken off there compares unequal and
  // nothing past it is read.
  return text.substr(pos, prefix.size()) == prefix;
}

}  // namespace

double textWidth(std::string_view utf8, double size, bool bold) {
  const Widths& w = bold ? BOLD : REGULAR;
  double ems = 0;
  for (std::size_t pos = 0; pos < utf8.size(); ++pos) {
    const auto byte = static_cast<unsigned char>(utf8[pos]);
    // "ж" is the bytes D0 B6: D0 adds one letter, and B6, of the form 10xxxxxx, adds nothing.
    if ((byte & 0xC0) == 0x80) continue;  // inside a character already counted
    if (byte >= '0' && byte <= '9')
      ems += w.digit;
    else if (byte == ',' || byte == '.')
      ems += w.stop;
    else if (byte == ' ')
      ems += w.space;
    else if (byte == '-')
      ems += w.hyphen;
    else if (byte == ';' || byte == ':')
      ems += w.semicolon;
    else if (byte == '(' || byte == ')')
      ems += w.bracket;
    else if (startsWith(utf8, pos, "–"))
      ems += w.dash;
    else if (startsWith(utf8, pos, "×") || startsWith(utf8, pos, "−"))
      ems += w.wide;
    else if (startsWith(utf8, pos, "…"))
      ems += w.ellipsis;
    else
      ems += w.letter;
  }
  return ems * size;
}

}  // namespace chipplan
