// What the stages after the dialogue need of the operator's console: the
// results report and the snapshot write, tell a watcher what the program
// waits for, and wait for Enter, but never read a number.
#pragma once

#include <string_view>

namespace chipplan {

class OperatorConsole {
 public:
  virtual ~OperatorConsole() = default;

  // CP866 bytes, shown before the call returns.
  virtual void write(std::string_view text) = 0;
  // Only for an operator watching a terminal; a pipe or file gets nothing.
  virtual void notice(std::string_view text) = 0;
  // Until the operator ends a line; what was typed on it is dropped.
  virtual void waitForEnter() = 0;
};

}  // namespace chipplan
