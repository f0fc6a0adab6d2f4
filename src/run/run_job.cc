#include "run/run_job.h"

#include <exception>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "dialogue/chip_dialogue.h"
#include "job/placement_job.h"
#include "jobfile/saved_job.h"
#include "planning/greedy_table_travel.h"
#include "planning/route_planner.h"
#include "planning/shortest_route.h"
#include "planning/travel.h"
#include "plot/route_plot.h"
#include "program/program_file.h"
#include "program/program_warnings.h"
#include "program/results_report.h"
#include "program/table_program.h"
#include "run/closing_message.h"
#include "run/job_from_file.h"
#include "run/route_report.h"
#include "run/sheet_facts.h"
#include "run/split_run.h"
#include "run/stop_report.h"
#include "run/target_checks.h"
#include "run/warning_lines.h"
#include "snapshot/snapshot.h"

namespace chipplan {

namespace {

// A screen that will not open gets one line, and the run ends normally
// without the picture.
bool enterGraphicsMode(const RunPorts& ports) {
  const Int16 status = ports.screen.open();
  if (status == 0) return true;
  ports.console.write("Graphics error:" + ports.screen.errorMessage(status) + "\n");
  return false;
}

// The whole conversation with the operator, one line a step; gives the
// exit code of a run that ends without a stop.
int runStages(PlacementJob& job, const RunPorts& ports, const RunOptions& options) {
  using enum RunStage;
  const auto done = [&](RunStage stage) {
    if (ports.afterStage) ports.afterStage(stage, job);
  };
  Console& console = ports.console;
  ConsoleReader reader(console, &ports.diagnostics);

  // A job file is judged whole before anything starts.
  if (options.names(RunFile::JOB))
    if (const int refused = readJobFromFile(job, ports, options)) return refused;
  ports.programs.startExternalProgram(EXTERNAL_PROGRAM_FILE);
  console.clearScreen();
  checkTargets(ports, options);
  if (options.names(RunFile::JOB))
    reviewChips(job, reader);
  else
    chipDialogue(job, reader);
  // The operator's work is kept at once, whatever stops the run later.
  if (options.names(RunFile::SAVED_JOB))
    saveJob(job, ports.files.output(RunFile::SAVED_JOB), options.pathOf(RunFile::SAVED_JOB));
  done(DIALOGUE);

  measureTravel(job);
  done(TRAVEL);

  TourProof proof = TourProof::PROVED;
  if (options.route == RouteChoice::SHORTEST) {
    measureGreedyTableTravel(job);
    proof = planShortestRoute(job);
  } else {
    planRoute(job);
  }
  printRoute(job, console, proof);
  done(ROUTE);

  buildTableProgram(job);
  const std::vector<ProgramWarning> warnings = programWarnings(job);
  if (options.strict) refuseWarnedProgram(ports.diagnostics, warnings);
  // Each product waits, whole, for the one commit of them all: a stop
  // before it leaves every file as it was.
  if (options.names(RunFile::PROGRAM))
    saveTableProgram(job, ports.files.output(RunFile::PROGRAM), options.pathOf(RunFile::PROGRAM));
  done(PROGRAM);

  printResultsReport(job, reader);
  writeWarnings(ports.diagnostics, warnings);
  done(REPORT);

  if (options.names(RunFile::SHEET))
    saveSheet(job, sheetFacts(job, options, ports.runTime, warnings), ports.files.output(RunFile::SHEET),
              options.pathOf(RunFile::SHEET));
  if (!enterGraphicsMode(ports)) {
    ports.files.commit();
    return 0;
  }
  ports.programs.startExternalProgram(EXTERNAL_PROGRAM_FILE);
  drawRoutePlot(job, ports.screen);
  done(PLOT);

  const std::string pictureName = options.pathOf(RunFile::SNAPSHOT);
  writeSnapshot(ports.screen, ports.files.output(RunFile::SNAPSHOT), pictureName);
  ports.files.commit();
  showClosingMessage(ports.screen, reader, pictureName);
  reader.waitForEnter();
  ports.screen.close();
  done(SNAPSHOT);
  return 0;
}

}  // namespace

Diagnostics& unheardDiagnostics() {
  static struct Unheard : Diagnostics {
    void line(std::string_view) override {}
  } unheard;
  return unheard;
}

int runJob(const RunPorts& ports, const RunOptions& options) {
  PlacementJob job;
  // A stop comes in the stage after the last one that ended.
  std::optional<RunStage> lastEnded;
  RunPorts watched = ports;
  watched.afterStage = [&](RunStage stage, const PlacementJob& ended) {
    lastEnded = stage;
    if (ports.afterStage) ports.afterStage(stage, ended);
  };
  Diagnostics& diagnostics = ports.diagnostics;
  try {
    // A run of its own beside the script, chosen by its option, goes here,
    // and its stops are told as the script's are.
    if (options.listParts) return listJobFileParts(watched, options);
    if (options.names(RunFile::SPLIT)) return splitJobFile(watched, options);
    return runStages(job, watched, options);
  } catch (const FatalStop& stop) {
    writeStopLines(ports.console, diagnostics, stop.code,
                   stop.reason.empty() ? stageStopReason(lastEnded, stop, job) : stop.reason);
    return stop.code;
  } catch (const Interrupted&) {
    return INTERRUPT_EXIT_CODE;
  } catch (const std::bad_alloc&) {
    writeStopLines(ports.console, diagnostics, OUT_OF_MEMORY, "out of memory");
    return OUT_OF_MEMORY;
  } catch (const std::exception& fault) {
    writeStopLines(ports.console, diagnostics, INTERNAL_ERROR, std::string("internal error: ") + fault.what());
    return INTERNAL_ERROR;
  }
}

}  // namespace chipplan
