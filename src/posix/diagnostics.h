// The Diagnostics port on standard error.
#pragma once

#include <unistd.h>

#include "ports/diagnostics.h"

namespace chipplan {

class PosixDiagnostics : public Diagnostics {
 public:
  explicit PosixDiagnostics(int fd = STDERR_FILENO) : fd_(fd) {}
  // The line and its end in one write (up to 8 KiB), so lines of runs
  // sharing a terminal do not mix; control bytes and bytes that are not
  // UTF-8 written \xHH.
  void line(std::string_view text) override;

 private:
  int fd_;
};

}  // namespace chipplan
