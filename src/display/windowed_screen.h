// The raster surface, shown in a window while one can be had. The raster
// stays the one source of truth: drawing goes to it, reads come from it,
// and the window shows it whenever the program waits for the operator.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "plot/raster_screen.h"
#include "ports/console.h"
#include "ports/presenter.h"

namespace chipplan {

class WindowedScreen : public GraphicsScreen, private InputWaitHook {
 public:
  // Asked for a window each time graphics mode is entered; null when no
  // display can show one, and the surface then stays off-screen.
  using WindowOpener = std::function<std::unique_ptr<Presenter>()>;

  WindowedScreen(Console& console, WindowOpener openWindow);
  // A run that stops early leaves no window behind.
  ~WindowedScreen() override;
  WindowedScreen(const WindowedScreen&) = delete;
  WindowedScreen& operator=(const WindowedScreen&) = delete;

  std::int16_t open() override;
  std::string errorMessage(std::int16_t status) const override { return raster_.errorMessage(status); }
  std::int16_t maxY() const override { return raster_.maxY(); }
  int maxColour() const override { return raster_.maxColour(); }

  void drawLine(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) override;
  void drawRectangle(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) override;
  void putPixel(std::int16_t x, std::int16_t y, int colour) override;
  std::uint8_t getPixel(std::int16_t x, std::int16_t y) const override { return raster_.getPixel(x, y); }
  void drawText(std::int16_t x, std::int16_t y, std::string_view text) override;

  void close() override;
  bool isShown() const override { return window_ != nullptr; }
  void readRow(std::int16_t y, std::span<std::uint8_t> row) const override { raster_.readRow(y, row); }
  void readRowDrawn(std::int16_t y, std::span<std::uint8_t> drawn) const override { raster_.readRowDrawn(y, drawn); }

 private:
  Input awaitInput(int timeoutMs) override;
  void present();

  Console& console_;
  WindowOpener openWindow_;
  RasterScreen raster_;
  std::unique_ptr<Presenter> window_;
  // What the window is given: one colour number a byte, kept only while
  // there is a window.
  std::vector<std::uint8_t> shown_;
  // The raster has changed since the window last showed it.
  bool changed_ = false;
};

}  // namespace chipplan
