/*
 * Writes one diagnostics line per warning, in the order given, and in the strict case follows them
 * with a stop that carries their count.
 */
#include "run/warning_lines.h"

#include "job/fatal_stop.h"

namespace chipplan {

void writeWarnings(Diagnostics& diagnostics, const std::vector<ProgramWarning>& warnings) {
  for (const ProgramWarning& warning : warnings) diagnostics.line(warning.message());
}

void refuseWarnedProgram(Diagnostics& diagnostics, const std::vector<ProgramWarning>& warnings) {
  if (warnings.empty()) return;
  writeWarnings(diagnostics, warnings);
  // One warning reads "has 1 warning", two read "has 2 warnings".
  fatalStop(PROGRAM_WARNED, "--strict: the table program has " + std::to_string(warnings.size()) +
                                (warnings.size() == 1 ? " warning" : " warnings"));
}

}  // namespace chipplan
