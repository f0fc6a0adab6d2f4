// Starting a program file of the current directory and waiting for its end.
#pragma once

#include <string_view>

namespace chipplan {

// Started at start-up and again right after graphics mode is entered.
inline constexpr std::string_view EXTERNAL_PROGRAM_FILE = "rk.com";

class ExternalProgram {
 public:
  virtual ~ExternalProgram() = default;
  // Runs the named file with an empty command line and waits for it. A file
  // that is missing or will not start, and the status it ends with, are all
  // ignored: the run needs nothing from it.
  virtual void startExternalProgram(std::string_view fileName) = 0;
};

}  // namespace chipplan
