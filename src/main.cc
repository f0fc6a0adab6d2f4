// chipplan: plans and encodes a chip-placement job for the coordinate table.
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "display/windowed_screen.h"
#include "posix/console.h"
#include "posix/external_program.h"
#include "posix/output_file.h"
#include "posix/run_clock.h"
#include "posix/same_file.h"
#include "posix/window_loader.h"
#include "run/command_line.h"
#include "run/run_job.h"

namespace {

using chipplan::CommandLine;

// Help and version go out before any console is set up; a failed write
// gives the system's error number like every failed console write.
int writeAndExit(const std::string& text, std::FILE* stream, int exitCode) {
  if (std::fputs(text.c_str(), stream) < 0 || std::fflush(stream) != 0) return errno != 0 ? errno : 1;
  return exitCode;
}

// Two outputs that lead to one file would overwrite each other: a wrong
// command line, found before anything is done.
CommandLine checkedForSameFiles(CommandLine commandLine) {
  if (commandLine.action != CommandLine::Action::RUN) return commandLine;
  const std::vector<chipplan::NamedOutput> outputs = chipplan::outputsOf(commandLine.options);
  for (std::size_t i = 0; i < outputs.size(); ++i)
    for (std::size_t j = i + 1; j < outputs.size(); ++j)
      if (chipplan::namesSameFile(outputs[i].path, outputs[j].path))
        return chipplan::sameFileError(outputs[i], outputs[j]);
  return commandLine;
}

}  // namespace

int main(int argc, char* argv[]) {
  const CommandLine commandLine = checkedForSameFiles(chipplan::parseCommandLine(argc, argv));
  switch (commandLine.action) {
    case CommandLine::Action::HELP: return writeAndExit(chipplan::usageText(), stdout, 0);
    case CommandLine::Action::VERSION: return writeAndExit(chipplan::versionText(), stdout, 0);
    case CommandLine::Action::USAGE_ERROR:
      writeAndExit(chipplan::usageErrorText(commandLine), stderr, 0);
      return chipplan::USAGE_EXIT_CODE;
    case CommandLine::Action::RUN: break;
  }

  // Only the sheet records the moment; a fixed one that cannot be read is
  // refused before the first question.
  chipplan::RunTime time;
  if (commandLine.options.sheetFile) {
    time = chipplan::runTime();
    if (!time.error.empty()) {
      writeAndExit(time.error + "\n", stderr, 0);
      return chipplan::USAGE_EXIT_CODE;
    }
  }

  chipplan::PosixConsole console;
  chipplan::PosixExternalProgram programs;
  // While a window shows the picture, the screen hooks into the console's
  // waits, so Enter in the window ends them too.
  chipplan::WindowedScreen screen(console, chipplan::openWindowPresenter);
  const chipplan::RunOptions& options = commandLine.options;
  // A file the operator names is theirs: its links are followed, and a FIFO
  // or a terminal is written as a stream.
  chipplan::PosixOutputFile snapshotFile(options.snapshotFile ? chipplan::TargetRule::USER_PATH
                                                              : chipplan::TargetRule::OWN_NAME);
  chipplan::PosixOutputFile programFile(chipplan::TargetRule::USER_PATH);
  chipplan::PosixOutputFile sheetFile(chipplan::TargetRule::USER_PATH);
  return chipplan::runJob({.console = console,
                           .programs = programs,
                           .screen = screen,
                           .snapshotFile = snapshotFile,
                           .programFile = &programFile,
                           .sheetFile = &sheetFile,
                           .runTime = time.seconds},
                          options);
}
