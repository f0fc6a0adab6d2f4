// The run driver: the one place that runs the stages in order and turns a
// fatal stop or the interrupt key into the exit code.
#pragma once

#include <cstdint>
#include <functional>

#include "ports/console.h"
#include "ports/diagnostics.h"
#include "ports/external_program.h"
#include "ports/graphics_screen.h"
#include "run/run_files.h"
#include "run/run_options.h"

namespace chipplan {

struct PlacementJob;

// The stages of a run, in the order they run.
enum class RunStage { DIALOGUE, TRAVEL, ROUTE, PROGRAM, REPORT, PLOT, SNAPSHOT };

// Lines nobody hears, for a run that has no standard error beside its
// console, as in a test.
Diagnostics& unheardDiagnostics();

// The outside world of a run, each behind its own small interface.
struct RunPorts {
  Console& console;
  ExternalProgram& programs;
  GraphicsScreen& screen;
  // A port for each of the run's files, and their commit.
  RunFilePorts& files;
  // The lines beside the console.
  Diagnostics& diagnostics = unheardDiagnostics();
  // Shown the job after each stage that ends without a stop, for checks from
  // outside such as the fuzzer's; a run itself needs none.
  std::function<void(RunStage, const PlacementJob&)> afterStage = nullptr;
  // The moment the job sheet records (seconds since 1970-01-01 00:00 UTC).
  std::int64_t runTime = 0;
};

// Runs one job from start-up to its end and gives the process's exit code:
// 0, a fatal stop's run-time error code, or 255 after the interrupt key.
int runJob(const RunPorts& ports, const RunOptions& options = {});

}  // namespace chipplan
