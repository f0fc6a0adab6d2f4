// The operating system's program start behind the ExternalProgram port.
#pragma once

#include <unistd.h>

#include "ports/external_program.h"

namespace chipplan {

// Runs ./<name> of the current directory, never a namesake found on PATH,
// on the console the program itself was given (with /dev/null for stdin
// when that is not a terminal, so a job file stays the run's), and only when
// no one but the operator or root could have put it there: the file and the
// directory must both be owned by one of them and not writable by others,
// through the mode or an ACL. Any other file is refused with one line on
// errorFd, the first time only.
class PosixExternalProgram : public ExternalProgram {
 public:
  explicit PosixExternalProgram(int errorFd = STDERR_FILENO) : errorFd_(errorFd) {}
  void startExternalProgram(std::string_view fileName) override;

 private:
  int errorFd_;
  bool refusalShown_ = false;
};

}  // namespace chipplan
