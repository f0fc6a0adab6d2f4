// The entry of the window module, chipplan-window.so, which the program
// loads only when a display may exist. The table has plain C types and C
// linkage, so a module from another build or compiler fits or says it does
// not, and never half fits.
#pragma once

#include <cstdint>

extern "C" {

// Raised whenever the table below changes in any way.
inline constexpr std::uint32_t CHIPPLAN_WINDOW_ABI = 1;
inline constexpr const char* CHIPPLAN_WINDOW_ENTRY = "chipplan_window_entry";

// What pump_events reports.
enum chipplan_window_input {
  CHIPPLAN_WINDOW_NOTHING = 0,
  CHIPPLAN_WINDOW_LINE_END = 1,
  CHIPPLAN_WINDOW_INTERRUPT = 2,
};

// An open flag: the program runs on a virtual console, where a display of
// the console's own (KMS/DRM) may serve; elsewhere it must not be taken.
inline constexpr unsigned CHIPPLAN_WINDOW_ON_CONSOLE = 1;

struct chipplan_window;

struct chipplan_window_api {
  std::uint32_t abi;
  // A window showing a width by height surface of colour numbers 0..15, or
  // null when no real display is found or no window can be made there.
  chipplan_window* (*open)(const char* title, int width, int height, unsigned flags);
  // width * height colour numbers, row by row from the top.
  void (*show)(chipplan_window* window, const std::uint8_t* pixels);
  // Handles the window's events, waiting at most timeout_ms for the first.
  int (*pump_events)(chipplan_window* window, int timeout_ms);
  // Destroys the window and leaves the display.
  void (*close)(chipplan_window* window);
};

// The module's one export: the table for the given ABI, or null when the
// module does not have it.
const chipplan_window_api* chipplan_window_entry(std::uint32_t abi);
using chipplan_window_entry_function = decltype(&chipplan_window_entry);
}
