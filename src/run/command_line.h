// The program's command line: options in the manner of a Linux tool.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "run/run_options.h"

namespace chipplan {

// EX_USAGE: 2 would be taken for the system's "no such file".
inline constexpr int USAGE_EXIT_CODE = 64;

struct CommandLine {
  enum class Action { RUN, HELP, VERSION, USAGE_ERROR };
  Action action = Action::RUN;
  RunOptions options;
  // For USAGE_ERROR: the line that says what is wrong, without a line end.
  std::string error;
};

CommandLine parseCommandLine(int argc, char* argv[]);

// A file that the options name, with how the command line named it.
struct NamedFile {
  std::string spelling;  // the option and its value, as given
  std::string path;
  bool written = true;  // an output, not a file the run reads
};
// The files of a run that must be different files: those the options name,
// and qorv.bmp when the picture goes there.
std::vector<NamedFile> namedFiles(const RunOptions& options);
// The usage error for two of them that are one file.
CommandLine sameFileError(const NamedFile& first, const NamedFile& second);
// The usage error for an output that is the file the job is read from.
CommandLine jobInputError(const NamedFile& output);

// The texts for standard output and standard error, each ending in a line end.
// The help, naming how to read the manual page and the guide found.
std::string usageText(std::string_view manual, std::string_view guide);
std::string versionText();
std::string usageErrorText(const CommandLine& commandLine);

}  // namespace chipplan
