// The raster graphics facility the plot draws on and the snapshot reads
// back: a 640 by 480 surface of colour numbers, background 0.
#pragma once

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
};

}  // namespace chipplan
