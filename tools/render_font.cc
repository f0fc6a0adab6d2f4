// Draws the plot font into a greyscale PGM picture for review by eye: the
// whole code page as a 16x16 table, or lines of text as the plot shows them.
//
//   render_font OUT.pgm                       the table, labelled by hex digits
//   render_font OUT.pgm [--pitch=N] TEXT...   each TEXT (UTF-8) as one line,
//                                             lines N pixels apart (default 10,
//                                             as in the plot; 8 to check that
//                                             box lines join between lines)
#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "plot/font8x8.h"
#include "text/cp866.h"

namespace {

// Each font pixel becomes a square of 4 by 4 picture pixels, so an 8 by 8 glyph fills a cell of
// 32.
constexpr int SCALE = 4;
constexpr int CELL = 8 * SCALE;
// In picture pixels, whereas PLOT_ROW_HEIGHT counts font pixels and is multiplied by SCALE when
// used.
constexpr int GAP = 4;
constexpr int PLOT_ROW_HEIGHT = 10;

constexpr std::uint8_t INK = 0;
constexpr std::uint8_t PAPER = 255;
constexpr std::uint8_t LABEL_INK = 90;
constexpr std::uint8_t LABEL_PAPER = 215;
constexpr std::uint8_t FRAME = 150;

// A greyscale canvas of one byte per pixel, stored row by row from the top. Drawing is not
// clipped, so callers must size the picture to hold everything they draw.
class Picture {
 public:
  Picture(int width, int height, std::uint8_t shade)
      : width_(width),
        height_(height),
        grey_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), shade) {}

  void fill(int x, int y, int w, int h, std::uint8_t shade) {
    for (int py = y; py < y + h; ++py)
      for (int px = x; px < x + w; ++px) grey_[index(px, py)] = shade;
  }

  // Paints only the set bits and leaves the background as it was. The highest bit is the leftmost
  // column: 0x81 lights columns 0 and 7, at x to x + 3 and x + 28 to x + 31.
  void glyph(int x, int y, unsigned char code, std::uint8_t shade) {
    for (int row = 0; row < 8; ++row) {
      const unsigned bits = chipplan::fontRow(code, row);
      for (int col = 0; col < 8; ++col)
        if (bits & (0x80u >> col)) fill(x + col * SCALE, y + row * SCALE, SCALE, SCALE, shade);
    }
  }

  bool save(const std::string& path) const {
    std::ofstream out(path, std::ios::binary);
    // With a maximum of 255 each pixel takes one byte, so the array can follow the header
    // unchanged.
    out << "P5\n" << width_ << ' ' << height_ << "\n255\n";
    out.write(reinterpret_cast<const char*>(grey_.data()), static_cast<std::streamsize>(grey_.size()));
    return static_cast<bool>(out);
  }

 private:
  std::size_t index(int x, int y) const {
    // Widened before multiplying, so a large picture does not overflow int.
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
  }

  int width_;
  int height_;
  std::vector<std::uint8_t> grey_;
};

// Row 0 and column 0 carry the hex digits of the low and high nibble.
Picture codeTable() {
  constexpr int PITCH = CELL + GAP;
  // Seventeen cells of pitch 36 and one more gap make 616 pixels a side; the last cell starts at
  // 580 and ends at 612, leaving a frame on that edge too.
  Picture picture(GAP + 17 * PITCH, GAP + 17 * PITCH, FRAME);
  const auto at = [](int i) { return GAP + i * PITCH; };
  const char* const digits = "0123456789ABCDEF";
  for (int i = 0; i < 16; ++i) {
    const auto digit = static_cast<unsigned char>(digits[i]);
    picture.fill(at(i + 1), at(0), CELL, CELL, LABEL_PAPER);
    picture.glyph(at(i + 1), at(0), digit, LABEL_INK);
    picture.fill(at(0), at(i + 1), CELL, CELL, LABEL_PAPER);
    picture.glyph(at(0), at(i + 1), digit, LABEL_INK);
  }
  for (int code = 0; code < 256; ++code) {
    // Code 0x9A is 154: 154 % 16 + 1 is column 11, at x = 400, and 154 / 16 + 1 is row 10, at y =
    // 364.
    const int x = at(code % 16 + 1);
    const int y = at(code / 16 + 1);
    picture.fill(x, y, CELL, CELL, PAPER);
    picture.glyph(x, y, static_cast<unsigned char>(code), INK);
  }
  return picture;
}

// Expects at least one line, already in CP866, where a byte is a character and size() therefore
// gives the width in cells.
Picture textLines(const std::vector<std::string>& lines, int pitch) {
  std::size_t longest = 0;
  for (const auto& line : lines) longest = std::max(longest, line.size());
  const int margin = CELL;
  const int lineCount = static_cast<int>(lines.size());
  // Two lines of at most five characters at pitch 10 need 64 + 160 = 224 by 64 + 40 + 32 = 136
  // pixels. The last line adds a full cell instead of a pitch.
  Picture picture(2 * margin + static_cast<int>(longest) * CELL, 2 * margin + (lineCount - 1) * pitch * SCALE + CELL,
                  PAPER);
  for (int n = 0; n < lineCount; ++n) {
    const int y = margin + n * pitch * SCALE;
    int x = margin;
    for (const char c : lines[static_cast<std::size_t>(n)]) {
      // Where char is signed, codes from 0x80 up would be negative without the cast.
      picture.glyph(x, y, static_cast<unsigned char>(c), INK);
      x += CELL;
    }
  }
  return picture;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: render_font OUT.pgm [--pitch=N] [TEXT...]\n";
    return 2;
  }
  try {
    int first = 2;
    int pitch = PLOT_ROW_HEIGHT;
    const std::string pitchOption = "--pitch=";
    // Recognised only directly after the output name; anywhere else it is drawn as text.
    if (argc > 2 && std::string(argv[2]).starts_with(pitchOption)) {
      const std::string number = std::string(argv[2]).substr(pitchOption.size());
      // The end pointer must reach the end of the text, so "12px" is refused although 12 was
      // parsed.
      const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), pitch);
      // Closer than a cell would draw lines over each other.
      if (error != std::errc{} || end != number.data() + number.size() || pitch < 8 || pitch > 100)
        throw std::invalid_argument("pitch must be 8 to 100 pixels");
      ++first;
    }
    std::vector<std::string> lines;
    for (int i = first; i < argc; ++i) lines.push_back(chipplan::utf8ToCp866(argv[i]));
    // The pitch has no effect on the table.
    const Picture picture = lines.empty() ? codeTable() : textLines(lines, pitch);
    if (!picture.save(argv[1])) {
      std::cerr << "render_font: cannot write " << argv[1] << '\n';
      return 1;
    }
  } catch (const std::exception& e) {
    std::cerr << "render_font: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
