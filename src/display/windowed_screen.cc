/*
 * Sends drawing to the raster and copies it to the window at two moments: on opening, and when the
 * console waits for input after something was drawn. The console gets here through the hook that
 * open() sets and close() clears, so the hook is set only while window_ exists.
 */
#include "display/windowed_screen.h"

#include <utility>

namespace chipplan {

WindowedScreen::WindowedScreen(Console& console, WindowOpener openWindow)
    : console_(console), openWindow_(std::move(openWindow)) {}

// Clears the console's pointer to this object too, so the console must outlive the screen.
WindowedScreen::~WindowedScreen() { close(); }

std::int16_t WindowedScreen::open() {
  close();
  const std::int16_t status = raster_.open();
  if (status != 0) return status;
  window_ = openWindow_();
  if (window_ == nullptr) return 0;
  shown_.resize(std::size_t{WIDTH} * HEIGHT);
  console_.setInputWaitHook(this);
  // Shown at once: the next wait may be for an external program, which
  // leaves the console alone.
  present();
  return 0;
}

void WindowedScreen::drawLine(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
  raster_.drawLine(x1, y1, x2, y2);
  changed_ = true;
}

void WindowedScreen::drawRectangle(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
  raster_.drawRectangle(x1, y1, x2, y2);
  changed_ = true;
}

void WindowedScreen::putPixel(std::int16_t x, std::int16_t y, int colour) {
  raster_.putPixel(x, y, colour);
  changed_ = true;
}

void WindowedScreen::drawText(std::int16_t x, std::int16_t y, std::string_view text) {
  raster_.drawText(x, y, text);
  changed_ = true;
}

void WindowedScreen::close() {
  if (window_ != nullptr) {
    // The hook goes before the window because awaitInput() uses window_ without testing it.
    console_.setInputWaitHook(nullptr);
    window_->close();
    window_.reset();
    shown_ = {};
  }
  raster_.close();
}

InputWaitHook::Input WindowedScreen::awaitInput(int timeoutMs) {
  if (changed_) present();
  return window_->pumpEvents(timeoutMs);
}

void WindowedScreen::present() {
  const std::span<std::uint8_t> shown(shown_);
  // Row y starts at byte y * WIDTH, so the rows lie end to end without gaps.
  for (int y = 0; y < HEIGHT; ++y)
    raster_.readRow(static_cast<std::int16_t>(y), shown.subspan(static_cast<std::size_t>(y) * WIDTH, WIDTH));
  window_->show(shown_);
  changed_ = false;
}

}  // namespace chipplan
