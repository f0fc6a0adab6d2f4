// The real program on a pseudo-terminal of its own, as an operator starts
// it from a shell: the terminal is its controlling terminal, its signals
// are at their defaults, no display is about and the locale is the one
// given.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/posix_test_io.h"
#include "support/run_program.h"

namespace chipplan::support {

struct TerminalOptions {
  // Local modes cleared on the terminal before the start: without ECHO the
  // screen holds only what the program wrote.
  tcflag_t lflagCleared = 0;
  // Takes the place of every LANG, LC_*, LOCPATH and TERM of this process's
  // environment, and of the variables it names itself ("NAME=value").
  std::vector<std::string> environment = {"LC_ALL=C.UTF-8", "TERM=xterm"};
  // As nohup starts it: a hangup then only ends the input.
  bool ignoreHangup = false;
  // The command line after the program's name.
  std::vector<std::string> arguments{};
  // Standard input reads this file instead, as `chipplan < job.txt` from a
  // shell; the terminal stays the controlling one and standard output.
  std::filesystem::path input{};
  // Runs under this account, as after su to it: the terminal stays root's.
  std::optional<Account> account{};
};

class TerminalSession {
 public:
  TerminalSession(const std::filesystem::path& directory, const TerminalOptions& options = {});
  // A program still running is killed.
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // The operator's side of the terminal.
  int master() const { return master_.get(); }
  pid_t pid() const { return pid_; }
  // The terminal's settings as the program found them: read before it
  // starts, since it may change them at once (an external program run
  // before the first prompt, the line editor).
  const termios& settingsAtStart() const { return settingsAtStart_; }
  // Keys as the operator types them.
  void type(std::string_view keys) const { writeAll(master(), keys); }
  // What the program writes up to `prompt`, once a line editor reads the
  // line after it: the terminal no longer reads whole lines, so keys typed
  // now are the editor's and the terminal echoes none of them.
  std::string awaitEditor(std::string_view prompt) const;
  // Closes the operator's side, as a terminal window that is closed.
  void hangUp() { master_.reset(); }
  // Waits for the program's end: its exit code, or -1.
  int exitCode();

 private:
  Fd master_;
  termios settingsAtStart_{};
  pid_t pid_ = -1;
  bool ended_ = false;
  int exitCode_ = -1;
};

// Waits until the terminal of `fd` no longer reads whole lines, or 5 s.
void awaitNonCanonical(int fd);

// Compiles the locale `source` in the character set `charset` into
// directory/name with localedef, for LOCPATH=directory; false where the
// system cannot (no localedef, no locale sources).
bool buildLocale(const std::filesystem::path& directory, const std::string& name, const std::string& source,
                 const std::string& charset);

// What a terminal shows of a program's output, its line ends turned back
// into plain "\n".
std::string withPlainLineEnds(std::string screen);

}  // namespace chipplan::support
