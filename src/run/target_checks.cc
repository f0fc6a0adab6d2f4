#include "run/target_checks.h"

#include "job/fatal_stop.h"

namespace chipplan {

void checkTargets(const RunPorts& ports, const RunOptions& options) {
  for (const RunFile file : WRITTEN_FILES) {
    OutputFile& port = ports.files.output(file);
    const RunFileRow& row = runFileRow(file);
    // With any option the run is no longer the plain one, whose picture
    // keeps its stop for when it is saved: it is checked with the others,
    // so that a file an option names is not lost with it.
    if (options.names(file) || (!row.ownName.empty() && options.given)) {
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
