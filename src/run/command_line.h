// The program's command line: options in the manner of a Linux tool.
#pragma once

#include <string>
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

// A file the run writes, and the option that names it; empty for a file of
// the program's own name.
struct NamedOutput {
  std::string namedBy;
  std::string path;
};

// Every file a run with these options writes, each once.
std::vector<NamedOutput> outputsOf(const RunOptions& options);

// The usage error of two outputs that lead to one file, which would
// overwrite each other.
CommandLine sameFileError(const NamedOutput& first, const NamedOutput& second);

// The texts for standard output and standard error, each ending in a line end.
std::string usageText();
std::string versionText();
std::string usageErrorText(const CommandLine& commandLine);

}  // namespace chipplan
