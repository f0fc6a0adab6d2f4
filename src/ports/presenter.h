// What shows the graphics surface to the operator, such as a window. The
// surface itself stays in memory; a presenter only ever gets copies of it.
#pragma once

#include <cstdint>
#include <span>

#include "ports/console.h"

namespace chipplan {

class Presenter {
 public:
  virtual ~Presenter() = default;

  // Shows GraphicsScreen::WIDTH * HEIGHT colour numbers, row by row from the
  // top, and keeps them for repainting when the window is exposed or resized.
  virtual void show(std::span<const std::uint8_t> pixels) = 0;
  // Handles the window's events, waiting at most timeoutMs for the first:
  // Enter or closing the window is a LINE_END, Ctrl-C an INTERRUPT.
  virtual InputWaitHook::Input pumpEvents(int timeoutMs) = 0;
  // Takes the window away; the presenter shows nothing after it.
  virtual void close() = 0;
};

}  // namespace chipplan
