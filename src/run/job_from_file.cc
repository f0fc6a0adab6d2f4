#include "run/job_from_file.h"

#include <cstring>
#include <string>

#include "jobfile/read_job_file.h"

namespace chipplan {

namespace {

std::string withCode(const std::string& text, int code) {
  return "chipplan: " + text + " [" + std::to_string(code) + "]";
}

// A file that cannot be opened stops the run; its line says which and why.
void open(InputFile& file, const std::string& name, Diagnostics& diagnostics) {
  try {
    file.open(name);
  } catch (const FatalStop& stop) {
    diagnostics.line(withCode(name + ": " + std::strerror(stop.code), stop.code));
    throw;
  }
}

}  // namespace

bool readJobFromFile(PlacementJob& job, const RunPorts& ports, const RunOptions& options) {
  open(*ports.jobFile, *options.jobFile, *ports.diagnostics);
  InputFile* types = nullptr;
  if (options.mapping.typesFile) {
    types = ports.typesFile;
    open(*types, *options.mapping.typesFile, *ports.diagnostics);
  }
  const JobFileReport report = readJobFile(*ports.jobFile, options.mapping, types, job);
  for (const std::string& note : report.notes()) ports.diagnostics->line("chipplan: " + note);
  for (const std::string& problem : report.problems()) ports.diagnostics->line(withCode(problem, JOB_FILE_REFUSED));
  return report.ok();
}

}  // namespace chipplan
