#include "run/warning_lines.h"

#include "job/fatal_stop.h"

namespace chipplan {

void writeWarnings(Console& console, const std::vector<std::string>& warnings) {
  for (const std::string& warning : warnings) console.writeDiagnostic(warning);
}

void refuseWarnedProgram(Console& console, const std::vector<std::string>& warnings) {
  if (warnings.empty()) return;
  writeWarnings(console, warnings);
  fatalStop(PROGRAM_WARNED, "--strict: the table program has " + std::to_string(warnings.size()) +
                                (warnings.size() == 1 ? " warning" : " warnings"));
}

}  // namespace chipplan
