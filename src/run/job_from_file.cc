#include "run/job_from_file.h"

#include <string>

#include "jobfile/part_list.h"
#include "jobfile/read_job_file.h"
#include "run/command_line.h"
#include "run/split_run.h"
#include "run/stop_report.h"

namespace chipplan {

std::string stopLine(const std::string& text, int code) {
  return "chipplan: " + text + " [" + std::to_string(code) + "]";
}

namespace {

// A file that cannot be opened stops the run; its reason says which and why.
void open(InputFile& file, const std::string& name) {
  try {
    file.open(name);
  } catch (FatalStop& stop) {
    if (stop.reason.empty()) stop.reason = name + ": " + std::string(stopCodeText(stop));
    throw;
  }
}

// The types file where the options name one, opened; else null.
InputFile* typesFileOf(const RunPorts& ports, const RunOptions& options) {
  if (!options.names(RunFile::TYPES)) return nullptr;
  InputFile& types = ports.files.input(RunFile::TYPES);
  open(types, options.pathOf(RunFile::TYPES));
  return &types;
}

// The report's lines on standard error; gives the exit code.
int reported(const JobFileReport& report, const RunPorts& ports, FileNotes notes) {
  if (notes == FileNotes::TELL)
    for (const std::string& note : report.notes()) ports.diagnostics.line("chipplan: " + note);
  const int code = report.ok() ? 0 : report.misused() ? USAGE_EXIT_CODE : JOB_FILE_REFUSED;
  for (const std::string& problem : report.problems()) ports.diagnostics.line(stopLine(problem, code));
  if (report.misused()) ports.diagnostics.line("Try 'chipplan --help' for more information.");
  return code;
}

// The job's file and the types file opened, in that order, read(job,
// types) and its report told; gives the exit code.
template <class Read>
int readMapped(const RunPorts& ports, const RunOptions& options, Read read, FileNotes notes = FileNotes::TELL) {
  InputFile& jobFile = ports.files.input(RunFile::JOB);
  open(jobFile, options.pathOf(RunFile::JOB));
  InputFile* types = typesFileOf(ports, options);
  return reported(read(jobFile, types), ports, notes);
}

}  // namespace

int readJobFromFile(PlacementJob& job, const RunPorts& ports, const RunOptions& options) {
  return readMapped(ports, options,
                    [&](InputFile& file, InputFile* types) { return readJobFile(file, options.mapping, types, job); });
}

int readWholeBoardFromFile(WholeBoard& board, const RunPorts& ports, const RunOptions& options, FileNotes notes) {
  return readMapped(
      ports, options,
      [&](InputFile& file, InputFile* types) { return readWholeBoard(file, options.mapping, types, board); }, notes);
}

int listJobFileParts(const RunPorts& ports, const RunOptions& options) {
  std::vector<std::string> lines;
  const int code = readMapped(ports, options, [&](InputFile& file, InputFile* types) {
    return listParts(file, options.mapping, types, lines);
  });
  if (code != 0) return code;
  if (options.names(RunFile::SPLIT)) {
    WholeBoard board;
    BoardSplit split;
    if (const int refused = splitForListing(ports, options, board, split); refused != 0) return refused;
    addJobColumn(lines, board, split);
  }
  for (const std::string& line : lines) ports.console.writeUtf8(line + "\n");
  return 0;
}

}  // namespace chipplan
