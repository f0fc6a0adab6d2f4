// The console on a POSIX terminal, pipe or file. While one exists it owns
// the process's SIGINT and SIGPIPE dispositions and gives them back when it
// is destroyed; the terminal's own settings are never changed.
#pragma once

#include <signal.h>

#include <cstddef>
#include <memory>

#include "ports/console.h"
#include "text/terminal_charset.h"

namespace chipplan {

class PosixConsole : public Console {
 public:
  explicit PosixConsole(int inputFd = 0, int outputFd = 1);
  ~PosixConsole() override;
  PosixConsole(const PosixConsole&) = delete;
  PosixConsole& operator=(const PosixConsole&) = delete;

  void write(std::string_view text) override;
  void clearScreen() override;
  int readByte() override;
  void notice(std::string_view text) override;
  void setInputWaitHook(InputWaitHook* hook) override { inputWaitHook_ = hook; }

 private:
  void throwIfInterrupted();
  void writeBytes(std::string_view bytes);
  // False once the input has ended for good.
  bool fillBuffer();
  // True when, instead, the input wait hook answered with a line end.
  bool waitUntilReady(int fd, short events);
  bool inputHungUp() const;

  int inputFd_;
  int outputFd_;
  bool inputIsTerminal_;
  bool outputIsTerminal_;
  // A file or a device such as /dev/null takes every write at once.
  bool outputNeverBlocks_;
  // CP866 itself for a pipe or file.
  TerminalCharset outputCharset_;
  bool inputEnded_ = false;
  bool interruptShown_ = false;
  InputWaitHook* inputWaitHook_ = nullptr;
  struct sigaction previousInterrupt_ {};
  struct sigaction previousPipe_ {};

  // Taken at the first read and never cleared: only what a read has filled
  // is ever looked at.
  static constexpr std::size_t BUFFER_SIZE = 65536;
  std::unique_ptr<unsigned char[]> buffer_;
  std::size_t position_ = 0;
  std::size_t filled_ = 0;
};

}  // namespace chipplan
