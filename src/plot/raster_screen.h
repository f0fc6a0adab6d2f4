// The graphics surface held in memory: what the plot draws is only read
// back, by the snapshot or by a presenter that shows it in a window.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "ports/graphics_screen.h"

namespace chipplan {

class RasterScreen : public GraphicsScreen {
 public:
  // Named in the messages about missing or invalid files; the surface
  // loads neither, so open never reports them.
  static constexpr std::string_view DRIVER_FILE = "raster.drv";
  static constexpr std::string_view FONT_FILE = "font8x8.fnt";

  std::int16_t open() override;
  std::string errorMessage(std::int16_t status) const override;
  std::int16_t maxY() const override { return HEIGHT - 1; }
  int maxColour() const override { return 15; }

  // Lines are traced from the end with the lower coordinate along the longer
  // axis, so a line and its reverse cover the same pixels.
  void drawLine(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) override;
  void drawRectangle(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) override;
  void putPixel(std::int16_t x, std::int16_t y, int colour) override;
  std::uint8_t getPixel(std::int16_t x, std::int16_t y) const override;
  // Only the set pixels of a glyph are drawn; the rest of its cell keeps
  // what was there.
  void drawText(std::int16_t x, std::int16_t y, std::string_view text) override;

  // The surface stays as drawn, for whoever reads it afterwards.
  void close() override {}

  // Colour numbers row by row from the top, WIDTH to a row.
  std::span<const std::uint8_t> pixels() const { return pixels_; }

 private:
  void set(int x, int y, std::uint8_t colour);

  std::array<std::uint8_t, WIDTH * HEIGHT> pixels_{};
};

}  // namespace chipplan
