#include "run/job_from_file.h"

#include <cstring>
#include <string>

#include "jobfile/read_job_file.h"
#include "run/command_line.h"

namespace chipplan {

namespace {

std::string withCode(const std::string& text, int code) {
  return "chipplan: " + text + " [" + std::to_string(code) + "]";
}

// A file that cannot be opened stops the run; its reason says which and why.
void open(InputFile& file, const std::string& name) {
  try {
    file.open(name);
  } catch (FatalStop& stop) {
    if (stop.reason.empty()) stop.reason = name + ": " + std::strerror(stop.code);
    throw;
  }
}

}  // namespace

int readJobFromFile(PlacementJob& job, const RunPorts& ports, const RunOptions& options) {
  InputFile& jobFile = ports.files.input(RunFile::JOB);
  open(jobFile, options.pathOf(RunFile::JOB));
  // The reader takes the types file only where the options name one.
  InputFile* types = nullptr;
  if (options.names(RunFile::TYPES)) {
    types = &ports.files.input(RunFile::TYPES);
    open(*types, options.pathOf(RunFile::TYPES));
  }
  const JobFileReport report = readJobFile(jobFile, options.mapping, types, job);
  for (const std::string& note : report.notes()) ports.diagnostics.line("chipplan: " + note);
  const int code = report.ok() ? 0 : report.misused() ? USAGE_EXIT_CODE : JOB_FILE_REFUSED;
  for (const std::string& problem : report.problems()) ports.diagnostics.line(withCode(problem, code));
  if (report.misused()) ports.diagnostics.line("Try 'chipplan --help' for more information.");
  return code;
}

}  // namespace chipplan
