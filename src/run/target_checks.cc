#include "run/target_checks.h"

#include "job/fatal_stop.h"

namespace chipplan {

void checkTargets(const RunPorts& ports, const RunOptions& options) {
  for (const RunFile file : WRITTEN_FILES) {
    OutputFile& port = ports.files.output(file);
    const RunFileRow& row = runFileRow(file);
    if (options.names(file)) {
      port.check(options.pathOf(file));
    } else if (!row.ownName.empty() && ports.console.isInteractive()) {
      try {
        port.check(row.ownName);
      } catch (const FatalStop& stop) {
        ports.diagnostics.line("chipplan: warning: " + stop.reason + "; the run will stop when it saves the picture");
      }
    }
  }
}

}  // namespace chipplan
