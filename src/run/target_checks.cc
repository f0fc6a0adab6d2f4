/*
 * Checks each output file the options name and lets a FatalStop from those checks go on to the
 * caller; for the default snapshot name, checked only at a terminal, the stop becomes a warning.
 */
#include "run/target_checks.h"

#include "job/fatal_stop.h"
#include "snapshot/snapshot.h"

namespace chipplan {

void checkTargets(const RunPorts& ports, const RunOptions& options) {
  // A port pointer is followed only when its option is set, so it must be there then.
  if (options.programFile) ports.programFile->check(*options.programFile);
  if (options.sheetFile) ports.sheetFile->check(*options.sheetFile);
  if (options.saveJobFile) ports.savedJobFile->check(*options.saveJobFile);
  if (options.snapshotFile) {
    ports.snapshotFile.check(*options.snapshotFile);
  } else if (ports.console.isInteractive()) {
    try {
      ports.snapshotFile.check(SNAPSHOT_FILE_NAME);
    } catch (const FatalStop& stop) {
      ports.diagnostics->line("chipplan: warning: " + stop.reason + "; the run will stop when it saves the picture");
    }
  }
}

}  // namespace chipplan
