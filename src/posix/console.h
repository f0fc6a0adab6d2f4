// The console on a POSIX terminal, pipe or file. While one exists it owns
// the process's SIGINT and SIGPIPE dispositions, and SIGWINCH and SIGCONT
// while it edits lines, and gives them back when it is destroyed; the
// terminal's settings change only while the line editor reads a line.
#pragma once

#include <signal.h>

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ports/console.h"
#include "posix/line_editor.h"
#include "posix/unique_fd.h"
#include "text/terminal_charset.h"

namespace chipplan {

// What clearScreen sends to a terminal: the cursor home, then the screen erased.
inline constexpr std::string_view CLEAR_AND_HOME = "\x1b[H\x1b[2J";

class PosixConsole : public Console {
 public:
  // The output is in `charset`, or without one in the terminal's, and
  // CP866 itself into a pipe or file.
  explicit PosixConsole(int inputFd = 0, int outputFd = 1, std::optional<TerminalCharset> charset = std::nullopt);
  ~PosixConsole() override;
  PosixConsole(const PosixConsole&) = delete;
  PosixConsole& operator=(const PosixConsole&) = delete;

  void write(std::string_view text) override;
  void writeUtf8(std::string_view text) override;
  void clearScreen() override;
  int readByte() override;
  bool isInteractive() const override { return inputIsTerminal_; }
  void notice(std::string_view text) override;
  void setInputWaitHook(InputWaitHook* hook) override { inputWaitHook_ = hook; }
  void startNextLineWith(std::string_view text) override;
  WindowSize windowSize() const override;

  // Ends the run as the interrupt key does, with "^C" and Interrupted, once
  // the key has been pressed: for the waits outside the console, such as
  // opening a FIFO without a reader, writing to a reader that has stalled,
  // or the commit of the run's files, which holds the key until it is done.
  static void stopIfInterruptKeyPressed();

 private:
  enum class Wait { READY, LINE_END, RESIZED, CONTINUED };
  enum class Fill { BYTES, ENDED, RESIZED, CONTINUED };

  void throwIfInterrupted();
  void writeBytes(std::string_view bytes);
  [[noreturn]] void outputFailed(int error);
  Fill fillBuffer();
  // LINE_END when, instead, the input wait hook answered with a line end;
  // RESIZED when the terminal changed size while the editor waited,
  // CONTINUED when the program went on after a stop (Ctrl-Z, then `fg`).
  Wait waitUntilReady(int fd, short events);
  // True once the line editor reads the terminal's lines.
  bool editing();
  void sayWhyNotEditing(const std::string& why);
  int readEditedByte();
  // The editor's keys: a byte, or LineEditor::INPUT_ENDED, RESIZED or
  // CONTINUED.
  int nextKey();
  void dropControlKeyLines();

  int inputFd_;
  // The input terminal opened once more, without waiting, for the reads: a
  // read that finds the input gone since the poll (the interrupt key drops
  // the keys typed ahead) goes back to the wait the key ends instead of
  // waiting for the next key. None where the terminal cannot be opened again.
  UniqueFd inputReader_;
  int outputFd_;
  bool inputIsTerminal_;
  bool outputIsTerminal_;
  // A terminal without a type, or of type "dumb", shows escape sequences
  // as text.
  bool terminalClears_;
  // A file or a device such as /dev/null takes every write at once.
  bool outputNeverBlocks_;
  // CP866 itself for a pipe or file.
  TerminalCharset outputCharset_;
  bool inputEnded_ = false;
  bool interruptShown_ = false;
  InputWaitHook* inputWaitHook_ = nullptr;
  struct sigaction previousInterrupt_ {};
  struct sigaction previousPipe_ {};
  struct sigaction previousResize_ {};
  struct sigaction previousContinue_ {};

  // Whether the editor is still to be opened: for a person at a terminal
  // that can move its cursor and echoes. A terminal set not to echo is
  // driven by something that wants no echo, and gets the plain lines.
  bool editorWanted_;
  std::unique_ptr<LineEditor> editor_;
  // What the terminal shows on the cursor's row after the last line end the
  // console wrote, in CP866: the prompt of a line typed there. Kept only
  // when a terminal is typed at.
  std::string shownLine_;
  std::string nextLineStart_;
  std::string editedLine_;
  std::size_t editedPosition_ = 0;

  // Never cleared: only what a read has filled is ever looked at, so the
  // pages no read reaches are never touched.
  std::array<unsigned char, 65536> buffer_;
  std::size_t position_ = 0;
  std::size_t filled_ = 0;
};

}  // namespace chipplan
