#pragma once

#include "plot/graphics_screen.h"
#include "run/external_program.h"
#include "snapshot/snapshot_file.h"
#include "text/console.h"

namespace chipplan {

// The outside world of a run, each behind its own small interface.
struct RunPorts {
  Console& console;
  ExternalProgram& programs;
  GraphicsScreen& screen;
  SnapshotFile& snapshotFile;
};

// Runs one job from start-up to its end and gives the process's exit code:
// 0, a fatal stop's run-time error code, or 255 after the interrupt key.
int runJob(const RunPorts& ports);

}  // namespace chipplan
