// The run driver: the one place that runs the stages in order and turns a
// fatal stop or the interrupt key into the exit code.
#pragma once

#include <cstdint>
#include <functional>

#include "ports/console.h"
#include "ports/diagnostics.h"
#include "ports/external_program.h"
#include "ports/graphics_screen.h"
#include "ports/input_file.h"
#include "ports/output_file.h"
#include "run/run_options.h"

namespace chipplan {

struct PlacementJob;

// The stages of a run, in the order they run.
enum class RunStage { DIALOGUE, TRAVEL, ROUTE, PROGRAM, REPORT, PLOT, SNAPSHOT };

// The outside world of a run, each behind its own small interface.
struct RunPorts {
  Console& console;
  ExternalProgram& programs;
  GraphicsScreen& screen;
  OutputFile& snapshotFile;
  // Shown the job after each stage that ends without a stop, for checks from
  // outside such as the fuzzer's; a run itself needs none.
  std::function<void(RunStage, const PlacementJob&)> afterStage = nullptr;
  // Where the table program is saved; needed only when the options name a
  // file for it.
  OutputFile* programFile = nullptr;
  // The files of --job and --types, where the job is saved, and the lines
  // beside the console; each needed only when the options ask for it.
  InputFile* jobFile = nullptr;
  InputFile* typesFile = nullptr;
  OutputFile* savedJobFile = nullptr;
  Diagnostics* diagnostics = nullptr;
  // Where the job sheet is saved, and the moment it records (seconds since
  // 1970-01-01 00:00 UTC); needed only when the options name a sheet.
  OutputFile* sheetFile = nullptr;
  std::int64_t runTime = 0;
  // Writes the program, the sheet and the picture together, right after
  // the picture is read back or where a run without graphics mode ends;
  // files without one are whole at their close.
  OutputCommit* outputs = nullptr;
};

// Runs one job from start-up to its end and gives the process's exit code:
// 0, a fatal stop's run-time error code, or 255 after the interrupt key.
int runJob(const RunPorts& ports, const RunOptions& options = {});

}  // namespace chipplan
