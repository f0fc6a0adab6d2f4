// chipplan: plans and encodes a chip-placement job for the coordinate table.
#include "posix/window_loader.h"
#include "display/windowed_screen.h"
#include "posix/external_program.h"
#include "run/run_job.h"
#include "posix/snapshot_file.h"
#include "posix/console.h"

int main() {
  chipplan::PosixConsole console;
  chipplan::PosixExternalProgram programs;
  chipplan::WindowedScreen screen(console, chipplan::openWindowPresenter);
  chipplan::PosixSnapshotFile snapshotFile;
  return chipplan::runJob({console, programs, screen, snapshotFile});
}
