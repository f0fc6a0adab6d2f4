#include "text/terminal_safe_text.h"

namespace chipplan {

namespace {

bool continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the valid, printable UTF-8 character at the start of
// `text`, or 0.
std::size_t characterLength(std::string_view text) {
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = at(0);
  if (lead >= 0x20 && lead < 0x7F) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80;  // the bounds of the second byte
  unsigned char high = 0xBF;
  if (lead == 0xC2) {
    length = 2;
    low = 0xA0;  // U+0080..U+009F are the C1 controls
  } else if (lead > 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // overlong below U+0800
    if (lead == 0xED) high = 0x9F;  // the surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;   // overlong below U+10000
    if (lead == 0xF4) high = 0x8F;  // beyond U+10FFFF
  } else {
    return 0;
  }
  if (text.size() < length || at(1) < low || at(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (!continuation(at(i))) return 0;
  return length;
}

}  // namespace

std::size_t shownAsItIs(std::string_view text) {
  std::size_t passed = 0;
  while (passed < text.size()) {
    const std::size_t length = characterLength(text.substr(passed));
    if (length == 0) break;
    passed += length;
  }
  return passed;
}

std::string_view escapedByte(unsigned char byte, char (&room)[4]) {
  constexpr std::string_view HEX = "0123456789abcdef";
  room[0] = '\\';
  room[1] = 'x';
  room[2] = HEX[byte >> 4];
  room[3] = HEX[byte & 0xF];
  return {room, 4};
}

}  // namespace chipplan
