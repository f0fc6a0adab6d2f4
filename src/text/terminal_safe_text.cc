#include "text/terminal_safe_text.h"

#include "text/utf8.h"

namespace chipplan {

namespace {

// The length of the valid, printable UTF-8 character at the start of
// `text`, or 0: C0 and C1 controls and DEL are not printable.
std::size_t characterLength(std::string_view text) {
  const Utf8Sequence sequence = utf8SequenceAt(text, 0);
  const char32_t c = sequence.codePoint;
  const bool control = c < 0x20 || (c >= 0x7F && c < 0xA0);
  return sequence.status == Utf8Status::VALID && !control ? sequence.length : 0;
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

std::string terminalSafe(std::string_view text) {
  std::string shown;
  char room[4];
  while (!text.empty()) {
    const std::size_t passed = shownAsItIs(text);
    shown += text.substr(0, passed);
    text.remove_prefix(passed);
    if (!text.empty()) {
      shown += escapedByte(static_cast<unsigned char>(text[0]), room);
      text.remove_prefix(1);
    }
  }
  return shown;
}

}  // namespace chipplan
