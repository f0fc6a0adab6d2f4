// The operating system's program start behind the ExternalProgram port.
#pragma once

#include "ports/external_program.h"

namespace chipplan {

// Runs ./<name> of the current directory, never a namesake found on PATH,
// on the console the program itself was given.
class PosixExternalProgram : public ExternalProgram {
 public:
  void startExternalProgram(std::string_view fileName) override;
};

}  // namespace chipplan
