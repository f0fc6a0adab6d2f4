// Lines typed at a terminal, edited as in a shell: Left and Right, Home and
// End, Ctrl-A and Ctrl-E, Backspace and Delete, Ctrl-U and Ctrl-W, and Up and
// Down through the lines typed so far in the run. It is libedit, loaded only
// when a terminal asks for an editor, so a scripted run never maps it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "text/terminal_charset.h"

namespace chipplan {

class LineEditor {
 public:
  // A console line holds at most this many characters; the editor rings
  // the bell at a key that would add one more.
  static constexpr int MAX_LINE_CHARACTERS = 126;
  static constexpr int INPUT_ENDED = -1;
  static constexpr int RESIZED = -2;
  static constexpr int CONTINUED = -3;

  // The next byte the operator types, INPUT_ENDED once the input has ended
  // for good, RESIZED when the terminal changed its size while it waited,
  // or CONTINUED when the program went on after being stopped, where the
  // shell may have drawn on the terminal and set it up its own way.
  // It may throw, as at the interrupt key: the line is then given up, and
  // the terminal has its own settings back before the exception goes on.
  using NextByte = std::function<int()>;

  // An editor for the terminal that `inputFd` reads and that shows
  // `charset`, or null where this build or this system has no libedit or
  // no C.UTF-8 locale, or where the terminal refuses the editor's drawing:
  // `whyNot` then says why, for the operator.
  static std::unique_ptr<LineEditor> open(int inputFd, TerminalCharset charset, NextByte nextByte, std::string& whyNot);

  virtual ~LineEditor() = default;
  // The line typed after `prompt` (CP866, drawn from the start of the
  // cursor's row in the terminal's character set) and ended with Enter,
  // without its line end, or nothing when the input ended first. The line
  // starts as `initial`, ready to edit or to take as it is.
  virtual std::optional<std::string> readLine(std::string_view prompt, std::string_view initial) = 0;
};

}  // namespace chipplan
