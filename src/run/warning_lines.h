// The program's warnings go to standard error, after the report, and the run
// ends normally; under --strict they stop it before anything is saved, so a
// script can refuse such a program.
#pragma once

#include <vector>

#include "ports/diagnostics.h"
#include "program/program_warnings.h"

namespace chipplan {

void writeWarnings(Diagnostics& diagnostics, const std::vector<ProgramWarning>& warnings);

// Writes the warnings and stops the run, when there are any.
void refuseWarnedProgram(Diagnostics& diagnostics, const std::vector<ProgramWarning>& warnings);

}  // namespace chipplan
