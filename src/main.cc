// chipplan: plans and encodes a chip-placement job for the coordinate table.
#include "run/posix_external_program.h"
#include "run/run_job.h"
#include "text/posix_console.h"

int main() {
  chipplan::PosixConsole console;
  chipplan::PosixExternalProgram programs;
  return chipplan::runJob({console, programs});
}
