// chipplan: plans and encodes a chip-placement job for the coordinate table.
#include "plot/posix_window_loader.h"
#include "plot/windowed_screen.h"
#include "run/posix_external_program.h"
#include "run/run_job.h"
#include "snapshot/posix_snapshot_file.h"
#include "text/posix_console.h"

int main() {
  chipplan::PosixConsole console;
  chipplan::PosixExternalProgram programs;
  chipplan::WindowedScreen screen(console, chipplan::openWindowPresenter);
  chipplan::PosixSnapshotFile snapshotFile;
  return chipplan::runJob({console, programs, screen, snapshotFile});
}
