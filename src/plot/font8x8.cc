#include "plot/font8x8.h"

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string_view>

#include "text/cp866.h"

namespace chipplan {

namespace {

constexpr std::string_view SHEET =
#include "plot/font8x8_sheet.inc"
    ;

using GlyphTable = std::array<std::array<std::uint8_t, 8>, 256>;

// Splits the sheet into lines; a sheet that does not end in a newline is
// cut off somewhere and is rejected.
struct LineReader {
  std::string_view text;
  std::size_t pos = 0;

  constexpr bool atEnd() const { return pos == text.size(); }
  constexpr std::string_view next() {
    const std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) throw std::logic_error("font sheet: last line has no newline");
    const std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    return line;
  }
  // The next line that is not empty; the sheet separates glyphs by them.
  constexpr std::string_view nextFilled() {
    std::string_view line;
    do {
      if (atEnd()) throw std::logic_error("font sheet: glyphs missing at the end");
      line = next();
    } while (line.empty());
    return line;
  }
  constexpr void skipEmpty() {
    while (!atEnd() && text[pos] == '\n') ++pos;
  }
};

constexpr int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  throw std::logic_error("font sheet: glyph header is not 0xHH with capital hex digits");
}

// Control bytes, the space, DEL and NBSP are labelled by a symbol or a name;
// every other byte by its own character, so a glyph filed under the wrong
// header shows up in review as well as here.
constexpr bool labelledByCharacter(unsigned code) { return code > 0x20 && code != 0x7F && code != 0xFF; }

constexpr void checkHeader(std::string_view header, unsigned code) {
  if (header.size() < 6 || header.substr(0, 2) != "0x" || header[4] != ' ')
    throw std::logic_error("font sheet: glyph header is not \"0xHH label\"");
  const unsigned number = static_cast<unsigned>(hexDigit(header[2]) * 16 + hexDigit(header[3]));
  if (number != code) throw std::logic_error("font sheet: glyphs out of order or one missing");
  const std::string_view label = header.substr(5);
  if (!labelledByCharacter(code)) return;
  std::size_t pos = 0;
  const char32_t shown = decodeUtf8(label, pos);
  if (pos != label.size() || shown != cp866ToCodePoint(static_cast<unsigned char>(code)))
    throw std::logic_error("font sheet: header character is not the character of its byte");
}

constexpr std::uint8_t parseRow(std::string_view line) {
  if (line.size() != 8) throw std::logic_error("font sheet: glyph row is not 8 pixels wide");
  unsigned bits = 0;
  for (const char c : line) {
    if (c != '.' && c != '#') throw std::logic_error("font sheet: pixel is neither '.' nor '#'");
    bits = (bits << 1) | (c == '#' ? 1u : 0u);
  }
  return static_cast<std::uint8_t>(bits);
}

constexpr GlyphTable parseSheet(std::string_view sheet) {
  GlyphTable glyphs{};
  LineReader reader{sheet};
  for (unsigned code = 0; code < 256; ++code) {
    checkHeader(reader.nextFilled(), code);
    for (auto& row : glyphs[code]) {
      if (reader.atEnd()) throw std::logic_error("font sheet: glyph has fewer than 8 rows");
      row = parseRow(reader.next());
    }
  }
  reader.skipEmpty();
  if (!reader.atEnd()) throw std::logic_error("font sheet: text after the last glyph");
  return glyphs;
}

// Evaluated by the compiler: any throw above is a build error.
constexpr GlyphTable GLYPHS = parseSheet(SHEET);

}  // namespace

std::uint8_t fontRow(unsigned char code, int row) {
  if (row < 0 || row >= 8) return 0;
  return GLYPHS[code][static_cast<std::size_t>(row)];
}

}  // namespace chipplan
