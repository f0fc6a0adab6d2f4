// The operator's console as the core sees it: CP866 text out, shown at once,
// and a stream of typed bytes in. Adapters turn a failed operation into a
// fatal stop with the system's error number and the interrupt key into
// Interrupted, so the core never sees either.
#pragma once

#include <string_view>

namespace chipplan {

class Console {
 public:
  static constexpr int END_OF_INPUT = -1;

  virtual ~Console() = default;

  // Writes CP866 bytes; they are shown before the call returns.
  virtual void write(std::string_view text) = 0;
  // Clears the screen and puts the cursor at the top-left corner.
  virtual void clearScreen() = 0;
  // The next typed byte, waiting for the operator if need be, or
  // END_OF_INPUT once the input has ended for good.
  virtual int readByte() = 0;
  // A text only for an operator watching a terminal, such as what the
  // program waits for when no window shows it; a pipe or file gets nothing.
  virtual void notice(std::string_view text) { (void)text; }
};

}  // namespace chipplan
