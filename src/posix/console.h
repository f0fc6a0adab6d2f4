// The console on a POSIX terminal, pipe or file. While one exists it owns
// the process's SIGINT and SIGPIPE dispositions and gives them back when it
// is destroyed; the terminal's own settings are never changed.
#pragma once

#include <signal.h>

#include <array>
#include <cstddef>
#include <string_view>

#include "ports/console.h"
#include "text/terminal_charset.h"

namespace chipplan {

// What clearScreen sends to a terminal: the cursor home, then the screen erased.
inline constexpr std::string_view CLEAR_AND_HOME = "\x1b[H\x1b[2J";

class PosixConsole : public Console {
 public:
  // errorFd takes the lines for standard error.
  explicit PosixConsole(int inputFd = 0, int outputFd = 1, int errorFd = 2);
  ~PosixConsole() override;
  PosixConsole(const PosixConsole&) = delete;
  PosixConsole& operator=(const PosixConsole&) = delete;

  void write(std::string_view text) override;
  void clearScreen() override;
  int readByte() override;
  bool isInteractive() const override { return inputIsTerminal_; }
  void notice(std::string_view text) override;
  void writeDiagnostic(std::string_view line) override;
  void setInputWaitHook(InputWaitHook* hook) override { inputWaitHook_ = hook; }

  // Ends the run as the interrupt key does, with "^C" and Interrupted, once
  // the key has been pressed: for the waits outside the console, such as
  // the commit of the run's files, which holds the key until it is done.
  static void stopIfInterruptKeyPressed();

 private:
  void throwIfInterrupted();
  void writeBytes(std::string_view bytes);
  [[noreturn]] void outputFailed(int error);
  // False once the input has ended for good.
  bool fillBuffer();
  // True when, instead, the input wait hook answered with a line end.
  bool waitUntilReady(int fd, short events);
  bool inputHungUp() const;

  int inputFd_;
  int outputFd_;
  int errorFd_;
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

  // Never cleared: only what a read has filled is ever looked at, so the
  // pages no read reaches are never touched.
  std::array<unsigned char, 65536> buffer_;
  std::size_t position_ = 0;
  std::size_t filled_ = 0;
};

}  // namespace chipplan
