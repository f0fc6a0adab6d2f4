// The operator's console as the core sees it: CP866 text out, shown at once,
// and a stream of typed bytes in. Adapters turn a failed operation into a
// fatal stop with the system's error number and the interrupt key into
// Interrupted, so the core never sees either.
#pragma once

#include <string_view>

namespace chipplan {

// Another way for the operator to answer while the console waits for typed
// input, such as the window that shows the graphics surface.
class InputWaitHook {
 public:
  enum class Input { NONE, LINE_END, INTERRUPT };

  virtual ~InputWaitHook() = default;
  // Waits at most timeoutMs for the operator there. LINE_END counts as a
  // typed "\n", INTERRUPT as the interrupt key.
  virtual Input awaitInput(int timeoutMs) = 0;
};

class Console {
 public:
  static constexpr int END_OF_INPUT = -1;

  // A terminal window's size in characters; 0 for what is not known, as for
  // a pipe or file.
  struct WindowSize {
    int columns = 0;
    int rows = 0;
  };

  virtual ~Console() = default;

  // Writes CP866 bytes; they are shown before the call returns.
  virtual void write(std::string_view text) = 0;
  // Writes UTF-8 text as it is, past the code page: what a run lists from a
  // file rather than says.
  virtual void writeUtf8(std::string_view text) { write(text); }
  // Clears the screen and puts the cursor at the top-left corner.
  virtual void clearScreen() = 0;
  // The next typed byte, waiting for the operator if need be, or
  // END_OF_INPUT once the input has ended for good.
  virtual int readByte() = 0;
  // True when a person types the input (it comes from a terminal): the
  // dialogue then asks a mistyped answer again instead of stopping the run.
  virtual bool isInteractive() const { return false; }
  // A text only for an operator watching a terminal, such as what the
  // program waits for when no window shows it; a pipe or file gets nothing.
  virtual void notice(std::string_view text) { (void)text; }
  // Asked in turn with the input while a wait for it lasts, until reset to
  // null; a console that never waits, as a scripted one, ignores it.
  virtual void setInputWaitHook(InputWaitHook* hook) { (void)hook; }
  // The next line typed starts as `text`, for the operator to edit or to
  // take with Enter; only a console that edits lines can offer it.
  virtual void startNextLineWith(std::string_view text) { (void)text; }
  // The window the output shows in, for what must fit it at a terminal.
  virtual WindowSize windowSize() const { return {}; }
};

}  // namespace chipplan
