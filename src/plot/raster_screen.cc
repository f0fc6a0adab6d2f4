#include "plot/raster_screen.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <utility>

#include "plot/font8x8.h"

namespace chipplan {

namespace {

// The surface's memory, in one of two forms. While every pixel drawn has the
// same colour, a bit a pixel: BIT_ROW_BYTES to a row, the leftmost pixel in
// the high bit, set for that colour. From the first pixel of a second colour
// on, four bits a pixel (16 colours): NIBBLE_ROW_BYTES to a row, the left
// pixel of each byte in its low four bits.
constexpr int BIT_ROW_BYTES = GraphicsScreen::WIDTH / 8;
constexpr int NIBBLE_ROW_BYTES = GraphicsScreen::WIDTH / 2;
constexpr std::size_t BITS_SIZE = std::size_t{BIT_ROW_BYTES} * GraphicsScreen::HEIGHT;
constexpr std::size_t NIBBLES_SIZE = std::size_t{NIBBLE_ROW_BYTES} * GraphicsScreen::HEIGHT;

std::size_t bitOffset(int x, int y) {
  return static_cast<std::size_t>(y) * BIT_ROW_BYTES + static_cast<std::size_t>(x) / 8;
}
std::uint8_t bitMask(int x) { return static_cast<std::uint8_t>(0x80 >> x % 8); }
std::size_t nibbleOffset(int x, int y) {
  return static_cast<std::size_t>(y) * NIBBLE_ROW_BYTES + static_cast<std::size_t>(x) / 2;
}
int nibbleShift(int x) { return x % 2 * 4; }

// The eight pixels of a byte of the bit form, from the left: 0xFF where the
// bit is set, else 0.
constexpr auto SPREAD_BITS = [] {
  std::array<std::array<std::uint8_t, 8>, 256> spread{};
  for (std::size_t byte = 0; byte < spread.size(); ++byte)
    for (std::size_t k = 0; k < 8; ++k) spread[byte][k] = (byte << k & 0x80) != 0 ? 0xFF : 0;
  return spread;
}();

// Bresenham along the longer axis a, with b the shorter one, started at the
// first step that lands inside [0, majorSize) so that endpoints far off the
// surface cost nothing; the steps before it are jumped over in closed form.
template <class Plot>
void traceLine(int a1, int b1, int a2, int b2, int majorSize, Plot plot) {
  if (a1 > a2) {
    std::swap(a1, a2);
    std::swap(b1, b2);
  }
  if (a1 == a2) {
    plot(a1, b1);
    return;
  }
  const std::int64_t da = a2 - a1;
  const std::int64_t db = std::abs(b2 - b1);
  const int bStep = b2 < b1 ? -1 : 1;
  const int first = std::max(0, -a1);
  const int last = std::min(a2 - a1, majorSize - 1 - a1);
  // Step i moves b by floor((2*i*db + da) / (2*da)): the nearest pixel, a
  // tie rounding away from the start.
  const std::int64_t start = 2 * first * db + da;
  int offset = static_cast<int>(start / (2 * da));
  std::int64_t err = start % (2 * da);
  for (int i = first; i <= last; ++i) {
    plot(a1 + i, b1 + bStep * offset);
    err += 2 * db;
    if (err >= 2 * da) {
      err -= 2 * da;
      ++offset;
    }
  }
}

// The line along its longer axis, plot(x, y) for each pixel.
template <class Plot>
void traceAnyLine(int x1, int y1, int x2, int y2, Plot plot) {
  if (std::abs(x2 - x1) >= std::abs(y2 - y1))
    traceLine(x1, y1, x2, y2, GraphicsScreen::WIDTH, plot);
  else
    traceLine(y1, x1, y2, x2, GraphicsScreen::HEIGHT, [&plot](int a, int b) { plot(b, a); });
}

}  // namespace

// A new surface starts at a bit a pixel: the plot draws in one colour only.
std::int16_t RasterScreen::open() {
  oneColour_ = true;
  colour_ = 0;
  memory_.reset(static_cast<std::uint8_t*>(std::calloc(BITS_SIZE, 1)));
  return memory_ != nullptr ? 0 : NO_MEMORY;
}

std::string RasterScreen::errorMessage(std::int16_t status) const {
  if (status == NO_MEMORY) return "Not enough memory to load driver";
  return "Graphics error (" + std::to_string(status) + ")";
}

std::uint8_t RasterScreen::pixelAt(int x, int y) const {
  if (oneColour_) return (memory_[bitOffset(x, y)] & bitMask(x)) != 0 ? colour_ : 0;
  return static_cast<std::uint8_t>(memory_[nibbleOffset(x, y)] >> nibbleShift(x) & 0x0F);
}

bool RasterScreen::drawsAsBits(std::uint8_t number) const {
  return memory_ != nullptr && oneColour_ && number != 0 && (colour_ == 0 || colour_ == number);
}

void RasterScreen::set(int x, int y, int colour) {
  if (x < 0 || x >= WIDTH || y < 0 || y >= HEIGHT || memory_ == nullptr) return;
  const auto number = static_cast<std::uint8_t>(colour & 0x0F);
  if (oneColour_ && number != 0 && colour_ != 0 && number != colour_) widen();
  if (oneColour_) {
    std::uint8_t& bits = memory_[bitOffset(x, y)];
    if (number == 0) {
      bits = static_cast<std::uint8_t>(bits & ~bitMask(x));
    } else {
      bits = static_cast<std::uint8_t>(bits | bitMask(x));
      colour_ = number;
    }
    return;
  }
  std::uint8_t& pair = memory_[nibbleOffset(x, y)];
  const int shift = nibbleShift(x);
  pair = static_cast<std::uint8_t>((pair & ~(0x0F << shift)) | number << shift);
}

void RasterScreen::drawGlyph(int x, int y, unsigned char code, int colour) {
  const auto number = static_cast<std::uint8_t>(colour & 0x0F);
  const bool inside = x >= 0 && x + 7 < WIDTH && y >= 0 && y + 7 < HEIGHT;
  if (inside && drawsAsBits(number)) {
    // Each glyph row is or-ed into the one or two bytes that hold its eight
    // pixels.
    const int shift = x % 8;
    std::uint8_t* at = &memory_[bitOffset(x, y)];
    unsigned drawn = 0;
    for (int row = 0; row < 8; ++row, at += BIT_ROW_BYTES) {
      const std::uint8_t bits = fontRow(code, row);
      at[0] = static_cast<std::uint8_t>(at[0] | bits >> shift);
      if (shift != 0) at[1] = static_cast<std::uint8_t>(at[1] | bits << (8 - shift));
      drawn |= bits;
    }
    if (drawn != 0) colour_ = number;
    return;
  }
  // A cell wholly off the surface has nothing to draw.
  if (x + 7 < 0 || x >= WIDTH || y + 7 < 0 || y >= HEIGHT) return;
  for (int row = 0; row < 8; ++row)
    for (unsigned bits = fontRow(code, row); bits != 0; bits &= bits - 1)
      set(x + 7 - std::countr_zero(bits), y + row, colour);
}

// A second colour: the pixels drawn so far move to four bits a pixel.
void RasterScreen::widen() {
  Memory nibbles(static_cast<std::uint8_t*>(std::calloc(NIBBLES_SIZE, 1)));
  if (nibbles == nullptr) throw std::bad_alloc();
  for (int y = 0; y < HEIGHT; ++y)
    for (int x = 0; x < WIDTH; ++x)
      nibbles[nibbleOffset(x, y)] |= static_cast<std::uint8_t>(pixelAt(x, y) << nibbleShift(x));
  memory_ = std::move(nibbles);
  oneColour_ = false;
}

// While the surface keeps a bit a pixel in the line's colour, as the plot
// always draws, each pixel is one bit set; otherwise set() decides.
void RasterScreen::drawLine(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
  const int colour = maxColour();
  const auto number = static_cast<std::uint8_t>(colour & 0x0F);
  if (drawsAsBits(number)) {
    bool drawn = false;
    traceAnyLine(x1, y1, x2, y2, [this, &drawn](int x, int y) {
      if (x < 0 || x >= WIDTH || y < 0 || y >= HEIGHT) return;
      memory_[bitOffset(x, y)] |= bitMask(x);
      drawn = true;
    });
    if (drawn) colour_ = number;
    return;
  }
  traceAnyLine(x1, y1, x2, y2, [this, colour](int x, int y) { set(x, y, colour); });
}

void RasterScreen::drawRectangle(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
  drawLine(x1, y1, x2, y1);
  drawLine(x2, y1, x2, y2);
  drawLine(x2, y2, x1, y2);
  drawLine(x1, y2, x1, y1);
}

void RasterScreen::putPixel(std::int16_t x, std::int16_t y, int colour) { set(x, y, colour); }

std::uint8_t RasterScreen::getPixel(std::int16_t x, std::int16_t y) const {
  if (x < 0 || x >= WIDTH || y < 0 || y >= HEIGHT || memory_ == nullptr) return 0;
  return pixelAt(x, y);
}

// Whole bytes of the row are read in turn, each spread over its eight
// pixels by a table and given its colour by one mask, so that no pixel
// costs a branch, a shift or a second pass; only a row cut short ends pixel
// by pixel.
void RasterScreen::readRow(std::int16_t y, std::span<std::uint8_t> row) const {
  if (memory_ == nullptr) {
    std::fill(row.begin(), row.end(), 0);
    return;
  }
  const std::size_t width = std::min(row.size(), std::size_t{WIDTH});
  std::size_t x = 0;
  if (oneColour_) {
    const std::uint8_t* bits = &memory_[bitOffset(0, y)];
    const std::uint8_t colour = colour_;
    for (; x + 8 <= width; x += 8) {
      std::uint64_t spread = 0;
      std::memcpy(&spread, SPREAD_BITS[bits[x / 8]].data(), 8);
      spread &= colour * std::uint64_t{0x0101010101010101};
      std::memcpy(&row[x], &spread, 8);
    }
  } else {
    const std::uint8_t* nibbles = &memory_[nibbleOffset(0, y)];
    for (; x + 2 <= width; x += 2) {
      const std::uint8_t pair = nibbles[x / 2];
      row[x] = static_cast<std::uint8_t>(pair & 0x0F);
      row[x + 1] = static_cast<std::uint8_t>(pair >> 4);
    }
  }
  for (; x < width; ++x) row[x] = pixelAt(static_cast<int>(x), y);
}

void RasterScreen::readRowDrawn(std::int16_t y, std::span<std::uint8_t> drawn) const {
  const std::size_t bytes = std::min(drawn.size(), std::size_t{BIT_ROW_BYTES});
  if (memory_ == nullptr) {
    std::fill_n(drawn.begin(), bytes, 0);
    return;
  }
  // A set bit always has colour_, which is never the background.
  if (oneColour_) {
    std::memcpy(drawn.data(), &memory_[bitOffset(0, y)], bytes);
    return;
  }
  const std::uint8_t* nibbles = &memory_[nibbleOffset(0, y)];
  for (std::size_t i = 0; i < bytes; ++i) {
    unsigned bits = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const std::uint8_t pair = nibbles[4 * i + k];
      bits = bits << 2 | unsigned{(pair & 0x0F) != 0} << 1 | unsigned{(pair & 0xF0) != 0};
    }
    drawn[i] = static_cast<std::uint8_t>(bits);
  }
}

void RasterScreen::drawText(std::int16_t x, std::int16_t y, std::string_view text) {
  const int colour = maxColour();
  int cellX = x;
  for (const char c : text) {
    // Cells only move right, so the first one past the edge ends the text
    // and cellX stays far inside int however long the text is.
    if (cellX >= WIDTH) return;
    drawGlyph(cellX, y, static_cast<unsigned char>(c), colour);
    cellX += 8;
  }
}

}  // namespace chipplan
