/*
 * Converts text between code page 866 and UTF-8, one character at a time, by way of code points.
 */
#include "text/cp866.h"

namespace chipplan {

std::string cp866ToUtf8(std::string_view cp866) {
  std::string out;
  out.reserve(cp866.size() * 2);
  for (const char c : cp866) appendUtf8(out, cp866ToCodePoint(static_cast<unsigned char>(c)));
  return out;
}

std::string utf8ToCp866(std::string_view utf8) {
  std::string out;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    // decodeUtf8 has to move pos past the character, as nothing else advances the loop.
    const int b = cp866FromCodePoint(decodeUtf8(utf8, pos));
    if (b < 0) throw std::invalid_argument("character outside code page 866");
    out += static_cast<char>(b);
  }
  return out;
}

}  // namespace chipplan
