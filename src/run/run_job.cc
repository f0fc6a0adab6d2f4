#include "run/run_job.h"

#include "dialogue/chip_dialogue.h"
#include "job/placement_job.h"
#include "jobfile/saved_job.h"
#include "planning/route_planner.h"
#include "planning/shortest_route.h"
#include "planning/travel.h"
#include "plot/route_plot.h"
#include "program/program_file.h"
#include "program/results_report.h"
#include "program/table_program.h"
#include "run/job_from_file.h"
#include "run/route_report.h"
#include "run/sheet_facts.h"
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

// The external program is started again as soon as graphics mode is
// entered. A screen that will not open gets one line, and the run ends
// normally without the picture.
bool enterGraphicsMode(const RunPorts& ports) {
  const Int16 status = ports.screen.open();
  if (status != 0) {
    ports.console.write("Graphics error:" + ports.screen.errorMessage(status) + "\n");
    return false;
  }
  ports.programs.startExternalProgram(EXTERNAL_PROGRAM_FILE);
  return true;
}

// The whole conversation with the operator, stage by stage.
void runStages(PlacementJob& job, const RunPorts& ports, const RunOptions& options) {
  using enum RunStage;
  const auto done = [&](RunStage stage) {
    if (ports.afterStage) ports.afterStage(stage, job);
  };
  Console& console = ports.console;
  ConsoleReader reader(console);

  ports.programs.startExternalProgram(EXTERNAL_PROGRAM_FILE);
  console.clearScreen();
  if (options.jobFile)
    reviewChips(job, reader);
  else
    chipDialogue(job, reader);
  // The operator's work is kept at once, whatever stops the run later.
  if (options.saveJobFile) saveJob(job, *ports.savedJobFile, *options.saveJobFile);
  done(DIALOGUE);

  measureTravel(job);
  done(TRAVEL);

  SheetFacts facts = sheetFacts(options, ports.runTime);
  // Planned from the same distances, before the shortest route takes the
  // job's place.
  if (options.sheetFile && options.route == RouteChoice::SHORTEST) facts.greedy = greedyComparison(job);
  TourProof proof = TourProof::PROVED;
  if (options.route == RouteChoice::SHORTEST)
    proof = planShortestRoute(job);
  else
    planRoute(job);
  printRoute(job, console, proof);
  done(ROUTE);

  buildTableProgram(job);
  if (options.programFile) saveTableProgram(job, *ports.programFile, *options.programFile);
  done(PROGRAM);

  printResultsReport(job, reader);
  done(REPORT);

  // The sheet is saved with the picture, or where the run ends without one.
  const auto saveSheetFile = [&] {
    if (options.sheetFile) saveSheet(job, facts, *ports.sheetFile, *options.sheetFile);
  };
  const bool inGraphicsMode = enterGraphicsMode(ports);
  if (inGraphicsMode) drawRoutePlot(job, ports.screen);
  done(PLOT);
  if (!inGraphicsMode) {
    saveSheetFile();
    return;
  }

  writeSnapshot(ports.screen, ports.snapshotFile, reader,
                options.snapshotFile.value_or(std::string(SNAPSHOT_FILE_NAME)), saveSheetFile);
  done(SNAPSHOT);
}

}  // namespace

int runJob(const RunPorts& ports, const RunOptions& options) {
  PlacementJob job;
  try {
    // A job file is judged whole before anything starts.
    if (options.jobFile && !readJobFromFile(job, ports, options)) return JOB_FILE_REFUSED;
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
