// The program's warnings go to standard error, after the report, and the run
// ends normally; under --strict they stop it before anything is saved, so a
// script can refuse such a program.
#pragma once

#include <string>
#include <vector>

#include "ports/diagnostics.h"

namespace chipplan {

void writeWarnings(Diagnostics& diagnostics, const std::vector<std::string>& warnings);

// Writes the warnings and stops the run, when there are any.
void refuseWarnedProgram(Diagnostics& diagnostics, const std::vector<std::string>& warnings);

}  // namespace chipplan
