// A graphics screen that keeps a log of what was asked of it, with the
// texts in UTF-8, and whose open can be made to fail.
#pragma once

#include <string>
#include <vector>

#include "ports/graphics_screen.h"

namespace chipplan::support {

class RecordingScreen : public GraphicsScreen {
 public:
  explicit RecordingScreen(std::int16_t openStatus = 0) : openStatus_(openStatus) {}

  std::int16_t open() override;
  std::string errorMessage(std::int16_t status) const override;
  std::int16_t maxY() const override { return HEIGHT - 1; }
  int maxColour() const override { return 15; }
  void drawLine(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) override;
  void drawRectangle(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) override;
  void putPixel(std::int16_t x, std::int16_t y, int colour) override;
  std::uint8_t getPixel(std::int16_t x, std::int16_t y) const override;
  void drawText(std::int16_t x, std::int16_t y, std::string_view text) override;
  void close() override { log.push_back("close"); }
  bool isShown() const override { return shown; }

  // One entry per call, e.g. "rect 17 464 23 454" or "text 300 100 X+0080...".
  std::vector<std::string> log;
  // Pixels read, in order, as y * WIDTH + x.
  mutable std::vector<int> reads;
  // Whether a window shows the picture.
  bool shown = false;

 private:
  std::int16_t openStatus_;
};

}  // namespace chipplan::support
