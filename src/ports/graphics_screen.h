// The raster graphics facility the plot draws on and the snapshot reads
// back: a 640 by 480 surface of colour numbers, background 0.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace chipplan {

class GraphicsScreen {
 public:
  static constexpr int WIDTH = 640;
  static constexpr int HEIGHT = 480;

  virtual ~GraphicsScreen() = default;

  // Enters graphics mode on the detected display; 0 on success, else a
  // negative status that errorMessage explains. The surface starts cleared,
  // drawing in maxColour().
  virtual std::int16_t open() = 0;
  virtual std::string errorMessage(std::int16_t status) const = 0;
  virtual std::int16_t maxY() const = 0;
  virtual int maxColour() const = 0;

  // Points outside the surface are not drawn and are no error.
  virtual void drawLine(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) = 0;
  virtual void drawRectangle(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) = 0;
  virtual void putPixel(std::int16_t x, std::int16_t y, int colour) = 0;
  virtual std::uint8_t getPixel(std::int16_t x, std::int16_t y) const = 0;
  // CP866 text, character k in the 8 by 8 cell at (x + 8k, y).
  virtual void drawText(std::int16_t x, std::int16_t y, std::string_view text) = 0;

  // Back to the text console.
  virtual void close() = 0;

  // Whether an operator can see the surface; an off-screen one cannot.
  virtual bool isShown() const { return false; }

  // The colour numbers of row y from the left, as many as `row` holds (at
  // most WIDTH); y must lie on the surface. A screen that keeps the surface
  // in memory reads a whole row at once instead of pixel by pixel.
  virtual void readRow(std::int16_t y, std::span<std::uint8_t> row) const {
    for (std::size_t x = 0; x < row.size(); ++x) row[x] = getPixel(static_cast<std::int16_t>(x), y);
  }

  // Which pixels of row y from the left are drawn (not background), a bit
  // each, eight to a byte, the leftmost in the high bit; as many bytes as
  // `drawn` holds (at most WIDTH / 8); y must lie on the surface. By default
  // read through readRow.
  virtual void readRowDrawn(std::int16_t y, std::span<std::uint8_t> drawn) const {
    const std::size_t bytes = std::min(drawn.size(), std::size_t{WIDTH / 8});
    std::array<std::uint8_t, WIDTH> row{};
    readRow(y, std::span(row).first(8 * bytes));
    for (std::size_t i = 0; i < bytes; ++i) {
      unsigned bits = 0;
      for (std::size_t k = 0; k < 8; ++k) bits |= unsigned{row[8 * i + k] != 0} << (7 - k);
      drawn[i] = static_cast<std::uint8_t>(bits);
    }
  }
};

}  // namespace chipplan
