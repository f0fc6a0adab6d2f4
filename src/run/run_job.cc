#include "run/run_job.h"

#include <exception>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "job/placement_job.h"
#include "planning/route_planner.h"
#include "planning/shortest_route.h"
#include "planning/travel.h"
#include "plot/route_plot.h"
#include "program/program_file.h"
#include "program/program_warnings.h"
#include "program/results_report.h"
#include "program/table_program.h"
#include "run/chip_dialogue.h"
#include "run/stop_report.h"
#include "run/target_checks.h"
#include "run/warning_lines.h"
#include "snapshot/snapshot.h"

namespace chipplan {

namespace {

void runStages(PlacementJob& job, const RunPorts& ports, const RunOptions& options) {
  const auto done = [&](RunStage stage) {
    if (ports.afterStage) ports.afterStage(stage, job);
  };
  ConsoleReader reader(ports.console);
  ports.programs.startExternalProgram(EXTERNAL_PROGRAM_FILE);
  ports.console.clearScreen();
  checkTargets(ports, options);
  chipDialogue(job, reader);
  done(RunStage::DIALOGUE);
  measureTravel(job);
  done(RunStage::TRAVEL);
  if (options.route == RouteChoice::SHORTEST)
    planShortestRoute(job, ports.console);
  else
    planRoute(job, ports.console);
  done(RunStage::ROUTE);
  buildTableProgram(job);
  const std::vector<std::string> warnings = programWarnings(job);
  if (options.strict) refuseWarnedProgram(ports.console, warnings);
  if (options.programFile) {
    try {
      saveTableProgram(job, *ports.programFile, *options.programFile);
    } catch (const FatalStop&) {
      // The operator keeps what was planned: the report first, then the stop.
      printResultsReport(job, reader);
      throw;
    }
  }
  done(RunStage::PROGRAM);
  printResultsReport(job, reader);
  writeWarnings(ports.console, warnings);
  done(RunStage::REPORT);
  const bool plotted = drawRoutePlot(job, ports.screen, ports.programs, ports.console);
  done(RunStage::PLOT);
  if (!plotted) return;
  writeSnapshot(ports.screen, ports.snapshotFile, reader,
                options.snapshotFile.value_or(std::string(SNAPSHOT_FILE_NAME)));
  done(RunStage::SNAPSHOT);
}

}  // namespace

int runJob(const RunPorts& ports, const RunOptions& options) {
  PlacementJob job;
  // A stop comes in the stage after the last one that ended.
  std::optional<RunStage> lastEnded;
  RunPorts watched = ports;
  watched.afterStage = [&](RunStage stage, const PlacementJob& ended) {
    lastEnded = stage;
    if (ports.afterStage) ports.afterStage(stage, ended);
  };
  try {
    runStages(job, watched, options);
    return 0;
  } catch (const FatalStop& stop) {
    writeStopLines(ports.console, stop.code,
                   stop.reason.empty() ? stageStopReason(lastEnded, stop.code, job) : stop.reason);
    return stop.code;
  } catch (const Interrupted&) {
    return INTERRUPT_EXIT_CODE;
  } catch (const std::bad_alloc&) {
    writeStopLines(ports.console, OUT_OF_MEMORY, "out of memory");
    return OUT_OF_MEMORY;
  } catch (const std::exception& fault) {
    writeStopLines(ports.console, INTERNAL_ERROR, std::string("internal error: ") + fault.what());
    return INTERNAL_ERROR;
  }
}

}  // namespace chipplan
