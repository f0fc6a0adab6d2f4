/*
 * Takes one byte string as a job file and tries it under each option set in turn, stopping at the
 * first broken rule and returning it as text. For one set the bytes are read directly into a job,
 * the whole program is run on the same bytes in memory, and the two verdicts must agree. An
 * accepted job is then checked for its ranges, written out as a saved job and read back for
 * comparison. The whole run does its own replay from the file it saved, so saving is tested both
 * alone and through the program. No state passes from one set to the next.
 */
#include "job_file_checks.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "job/fatal_stop.h"
#include "job/placement_job.h"
#include "jobfile/read_job_file.h"
#include "jobfile/saved_job.h"
#include "plot/raster_screen.h"
#include "run/run_job.h"
#include "support/fake_console.h"
#include "support/memory_input_file.h"
#include "support/memory_output_file.h"
#include "support/memory_run_files.h"
#include "support/recording_diagnostics.h"
#include "support/recording_programs.h"

namespace chipplan::fuzz {

namespace {

// A saved job, a plain placement file, and one that every option turns.
const std::vector<std::vector<std::pair<const char*, const char*>>> OPTION_SETS = {
    {},
    {{"scale", "1"}},
    {{"scale", "2.5"},
     {"chips", "*"},
     {"side", "bottom"},
     {"base-ref", "H1"},
     {"base-hole", "10,10"},
     {"rotate", "90"},
     {"types", "types.csv"},
     {"skip-unplaceable", ""}},
    {{"scale", "0.5"}, {"base-at", "1in,-20mm"}, {"bottom-x", "negated"}, {"side", "bottom"}, {"rotate", "270"}},
    // The readers that the first lines do not choose.
    {{"scale", "1"}, {"columns", "ref,x,y,side,rotation,-,value"}, {"units", "mil"}, {"types", "types.csv"}},
    {{"scale", "1"}, {"format", "allegro"}, {"chips", "*"}, {"types", "types.csv"}},
    {{"scale", "2"}, {"format", "mount"}, {"side", "bottom"}, {"units", "inch"}, {"types", "types.csv"}},
};
// Both the direct read and the whole run get these bytes, so a difference between their verdicts
// cannot come from the types.
constexpr std::string_view TYPES = "74*,12\nSOIC*,40,180\n*,5,-90\n";

// Stricter than the function it wraps: -0.0 compares equal to 0 and passes a range comparison, so
// the sign bit is tested as well. The qualified name is needed, as a plain onTable here would call
// itself.
bool onTable(double v) { return chipplan::onTable(v) && !std::signbit(v); }

std::string keptInvariants(const PlacementJob& job, bool savedJob) {
  // The upper limit must be tested before the loop, which uses the count as an index. A negative
  // count let through for a saved job makes the loop run zero times.
  if (job.chipCount > MAX_CHIPS || (!savedJob && job.chipCount < 0))
    return "chip count " + std::to_string(job.chipCount);
  // Starts at 1 because entry 0 is the base hole, which may lie off the board.
  for (int k = 1; k <= job.chipCount; ++k) {
    const SitePoint at = job.sites[k];
    const ChipSetup setup = job.setups[k];
    if (!onTable(at.x) || !onTable(at.y)) return "chip " + std::to_string(k) + " off the table";
    if (!(setup.typeCode >= 0 && setup.typeCode <= 999)) return "chip " + std::to_string(k) + " type code";
    if (setup.keyFlag != 0 && setup.keyFlag != 1) return "chip " + std::to_string(k) + " key flag";
  }
  return "";
}

bool sameJob(const PlacementJob& a, const PlacementJob& b) {
  if (a.chipCount != b.chipCount) return false;
  // Entry 0 is compared too, so the base hole counts. The floor of 0 keeps that comparison for a
  // negative count: with -3 the loop still runs once, for k = 0.
  for (int k = 0; k <= std::max<int>(a.chipCount, 0); ++k) {
    if (a.sites[k].x != b.sites[k].x || a.sites[k].y != b.sites[k].y) return false;
    if (a.setups[k].typeCode != b.setups[k].typeCode || a.setups[k].keyFlag != b.setups[k].keyFlag) return false;
  }
  return true;
}

// "board.pos:LINE: " with a line of the file, or "board.pos: ".
bool pointsIntoTheFile(const std::string& problem, long lines) {
  constexpr std::string_view NAME = "board.pos:";
  // The closing summary of further problems carries no file name or line, so it is accepted as it
  // is.
  if (problem.starts_with("and ") && problem.ends_with(" more problems")) return true;
  if (!problem.starts_with(NAME)) return false;
  if (problem.compare(NAME.size(), 1, " ") == 0) return true;
  long line = 0;
  std::size_t i = NAME.size();
  for (; i < problem.size() && problem[i] >= '0' && problem[i] <= '9'; ++i) line = line * 10 + (problem[i] - '0');
  // With lines = 3, "board.pos:3: " passes and "board.pos:4: " fails. When no digit follows the
  // name, line stays 0 and is refused.
  return line >= 1 && line <= lines && problem.compare(i, 2, ": ") == 0;
}

// A whole run with the job from `file`, saved and given a program file, with
// nothing typed: the review's question reads as 0 and the waits end.
struct JobRun {
  int code = -1;
  std::string console;
  std::vector<std::string> lines;
  // Empty when the saved job's file was never closed, which keeps "nothing saved" apart from a
  // saved file without bytes.
  std::optional<std::string> saved;
  std::string program;
};

JobRun runWithJobFile(std::string_view file, const MappingOptions& mapping, bool withTypes) {
  support::FakeConsole console;
  support::RecordingPrograms programs;
  const auto screen = std::make_unique<RasterScreen>();
  support::MemoryRunFiles files;
  files.read[RunFile::JOB] = support::MemoryInputFile("", std::string(file));
  files.read[RunFile::TYPES] = support::MemoryInputFile("", std::string(TYPES));
  const support::MemoryOutputFile& saved = files.written[RunFile::SAVED_JOB];
  const support::MemoryOutputFile& program = files.written[RunFile::PROGRAM];
  support::RecordingDiagnostics diagnostics;
  RunOptions options;
  options.files[RunFile::JOB] = "board.pos";
  options.mapping = mapping;
  if (withTypes) options.files[RunFile::TYPES] = "types.csv";
  options.files[RunFile::SAVED_JOB] = "saved.csv";
  options.files[RunFile::PROGRAM] = "program.txt";
  JobRun run;
  run.code =
      runJob({.console = console, .programs = programs, .screen = *screen, .files = files, .diagnostics = diagnostics},
             options);
  run.console = console.output();
  run.lines = diagnostics.lines;
  if (saved.closed) run.saved = std::string(saved.bytes.begin(), saved.bytes.end());
  // Copied whether or not the file was closed, so runs that stop early can still be compared by
  // what they had written.
  run.program.assign(program.bytes.begin(), program.bytes.end());
  return run;
}

// The codes a run from a job file may end with: 65 for a refused file, 64
// for --columns given for a file with a header, and those of the stages
// after the dialogue (a base hole far off, a count of -32768).
constexpr int RUN_CODES[] = {0, 64, 65, 201, 205, 207, 215};

// Judges the run against `accepted`, the direct read's verdict on the same bytes and options, then
// replays the job the run saved.
std::string checkWholeRun(std::string_view file, const MappingOptions& mapping, bool withTypes, bool accepted) {
  const JobRun run = runWithJobFile(file, mapping, withTypes);
  if (std::find(std::begin(RUN_CODES), std::end(RUN_CODES), run.code) == std::end(RUN_CODES))
    return "exit code " + std::to_string(run.code);
  const bool refused = run.code == 65 || run.code == 64;
  // Equal flags mean disagreement: code 65 for an accepted file, or 0 for a refused one. A later
  // stop such as 201 still counts as accepted.
  if (refused == accepted)
    return "exit code " + std::to_string(run.code) + " for a file read as " + (accepted ? "accepted" : "refused");
  if (refused) {
    if (!run.console.empty() || run.saved) return "a refused file reached the console or saved a job";
    // A usage error ends with the line that points to the help.
    const std::size_t after = run.code == 64 ? 1 : 0;
    // The size test comes first so that the index cannot wrap below zero. Code 64 needs at least
    // two lines and looks at the last but one.
    if (run.lines.size() <= after ||
        !run.lines[run.lines.size() - 1 - after].ends_with(" [" + std::to_string(run.code) + "]"))
      return "a refusal without its line last";
    return "";
  }
  if (run.code != 0 && !run.console.ends_with("Runtime error " + std::to_string(run.code) + " at 0000:0000.\n"))
    return "the stop with code " + std::to_string(run.code) + " does not end the console with its line";
  // Holds for stopped runs as well: the job must be saved before any later stage can end the run.
  if (!run.saved) return "the reviewed job was not saved";
  // The replay gets no mapping options and no types file, so the saved job alone must carry all
  // that shapes the run.
  const JobRun replay = runWithJobFile(*run.saved, {}, false);
  if (replay.code != run.code || replay.console != run.console || replay.program != run.program)
    return "the saved job replays to another run";
  return "";
}

}  // namespace

std::string checkJobFile(std::string_view file) {
  // A last line without a newline still counts: "a\nb" gives 2, "a\n" gives 1 and an empty file 0,
  // where no line number is valid.
  const long lines = std::count(file.begin(), file.end(), '\n') + (file.empty() || file.back() == '\n' ? 0 : 1);
  for (std::size_t set = 0; set < OPTION_SETS.size(); ++set) {
    const std::string where = "options " + std::to_string(set) + ": ";
    MappingOptions options;
    bool withTypes = false;
    for (const auto& [name, value] : OPTION_SETS[set]) {
      // The types file is an option of the command line's own.
      if (std::string_view(name) == "types") {
        withTypes = true;
        noteMappingOption(options, name);
      } else if (setMappingOption(options, name, value)) {
        // A result that tests true means the option was refused, which here is a fault in the
        // option set or its parsing, not in the input bytes.
        return where + "option " + name + " refused";
      }
    }
    support::MemoryInputFile input("board.pos", std::string(file));
    support::MemoryInputFile types("types.csv", std::string(TYPES));
    // A new job for each set, so that a refused read can be checked for leaving it untouched.
    PlacementJob job;
    try {
      const JobFileReport report = readJobFile(input, options, withTypes ? &types : nullptr, job);
      for (const std::string& problem : report.problems())
        if (!pointsIntoTheFile(problem, lines)) return where + "a problem that points nowhere: " + problem;
      if (const std::string broken = checkWholeRun(file, options, withTypes, report.ok()); !broken.empty())
        return where + broken;
      if (!report.ok()) {
        // Samples the count and the base hole's x rather than comparing the whole job.
        if (job.chipCount != 0 || job.sites[0].x != 0) return where + "a refused file changed the job";
        continue;
      }
      // Without options only a saved job is accepted, and only it may carry
      // a count typed below 1.
      if (const std::string broken = keptInvariants(job, options.given.empty()); !broken.empty()) return where + broken;
      support::MemoryInputFile saved("saved.csv", savedJobText(job));
      PlacementJob replayed;
      if (!readJobFile(saved, {}, nullptr, replayed).ok()) return where + "the saved job is refused";
      if (!sameJob(replayed, job)) return where + "the saved job reads back as another job";
    } catch (const FatalStop& stop) {
      // Reading must refuse bad bytes through its report, so a stop thrown while checking is
      // itself a broken rule.
      return where + "a stop with " + std::to_string(stop.code);
    }
  }
  return "";
}

}  // namespace chipplan::fuzz
