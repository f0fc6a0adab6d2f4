#include "run/run_job.h"

#include "job/placement_job.h"
#include "planning/route_planner.h"
#include "planning/shortest_route.h"
#include "planning/travel.h"
#include "plot/route_plot.h"
#include "program/program_file.h"
#include "program/results_report.h"
#include "program/table_program.h"
#include "run/chip_dialogue.h"
#include "snapshot/snapshot.h"
#include "text/number_format.h"

namespace chipplan {

namespace {

// "Runtime error 201 at 0000:0000." The location names no real address.
void writeFatalStopLine(Console& console, int code) {
  Text line("Runtime error ");
  Text digits = formatInt(code, 3);
  zeroFill(digits);
  line += digits;
  line += " at 0000:0000.\n";
  try {
    console.write(line);
  } catch (const FatalStop&) {
    // The console itself has failed; the exit code still tells.
  } catch (const Interrupted&) {
  }
}

void runStages(PlacementJob& job, const RunPorts& ports, const RunOptions& options) {
  const auto done = [&](RunStage stage) {
    if (ports.afterStage) ports.afterStage(stage, job);
  };
  ConsoleReader reader(ports.console);
  ports.programs.startExternalProgram(EXTERNAL_PROGRAM_FILE);
  ports.console.clearScreen();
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
  if (options.programFile) saveTableProgram(job, *ports.programFile, *options.programFile);
  done(RunStage::PROGRAM);
  printResultsReport(job, reader);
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
  try {
    runStages(job, ports, options);
    return 0;
  } catch (const FatalStop& stop) {
    writeFatalStopLine(ports.console, stop.code);
    return stop.code;
  } catch (const Interrupted&) {
    return INTERRUPT_EXIT_CODE;
  }
}

}  // namespace chipplan
