// chipplan: plans and encodes a chip-placement job for the coordinate table.
#include "display/windowed_screen.h"
#include "posix/console.h"
#include "posix/external_program.h"
#include "posix/snapshot_file.h"
#include "posix/window_loader.h"
#include "run/run_job.h"

int main() {
  chipplan::PosixConsole console;
  chipplan::PosixExternalProgram programs;
  // While a window shows the picture, the screen hooks into the console's
  // waits, so Enter in the window ends them too.
  chipplan::WindowedScreen screen(console, chipplan::openWindowPresenter);
  chipplan::PosixSnapshotFile snapshotFile;
  return chipplan::runJob({console, programs, screen, snapshotFile});
}
