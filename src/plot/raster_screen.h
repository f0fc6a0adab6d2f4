// The graphics surface held in memory: what the plot draws is only read
// back, by the snapshot or by a presenter that shows it in a window.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "ports/graphics_screen.h"

namespace chipplan {

// Sixteen colours: a colour number keeps its low four bits, as the window
// shows it. The surface takes a bit a pixel while everything drawn has one
// colour, as the plot draws, and four bits from the first pixel of a second
// colour on. Before the first open there is no surface: drawing does nothing
// and every pixel reads 0.
class RasterScreen final : public GraphicsScreen {
 public:
  // The status of an open that finds no memory for the surface, the only
  // way an open fails: the surface loads no driver or font file.
  static constexpr std::int16_t NO_MEMORY = -5;

  // Takes a new, cleared surface.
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

  // Before the first open every row reads 0.
  void readRow(std::int16_t y, std::span<std::uint8_t> row) const override;
  // In the bit form the row's bytes as they are.
  void readRowDrawn(std::int16_t y, std::span<std::uint8_t> drawn) const override;

 private:
  struct Free {
    void operator()(std::uint8_t* bytes) const { std::free(bytes); }
  };

  using Memory = std::unique_ptr<std::uint8_t[], Free>;

  // (x, y) must lie on an opened surface.
  std::uint8_t pixelAt(int x, int y) const;
  void set(int x, int y, int colour);
  // Whether pixels of the colour number go in as set bits: the surface is
  // open, at a bit a pixel, and holds no other colour.
  bool drawsAsBits(std::uint8_t number) const;
  // The set pixels of a glyph whose cell's top-left pixel is (x, y).
  void drawGlyph(int x, int y, unsigned char code, int colour);
  void widen();

  Memory memory_;
  // A bit a pixel, set for colour_, or four bits a pixel.
  bool oneColour_ = true;
  // Of the set bits; 0 until something is drawn.
  std::uint8_t colour_ = 0;
};

}  // namespace chipplan
