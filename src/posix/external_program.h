// The operating system's program start behind the ExternalProgram port.
#pragma once

#include <unistd.h>

#include <string>

#include "ports/external_program.h"

namespace chipplan {

// Runs ./<name> of the current directory, never a namesake found on PATH,
// on the console the program itself was given (with /dev/null for stdin
// when that is not a terminal, so a job file stays the run's), and only when
// no one but the operator or root could have put it there: the file and the
// directory must both be owned by one of them and not writable by others,
// through the mode or an ACL, nor by a group the process is not in. Any
// other file is refused with one line on errorFd, and a file that will not
// start (not executable, not a program) says why the same way: once, the
// first time.
class PosixExternalProgram : public ExternalProgram {
 public:
  explicit PosixExternalProgram(int errorFd = STDERR_FILENO) : errorFd_(errorFd) {}
  void startExternalProgram(std::string_view fileName) override;

 private:
  void reportOnce(const std::string& why);

  int errorFd_;
  bool reported_ = false;
};

}  // namespace chipplan
