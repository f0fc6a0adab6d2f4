// chipplan: plans and encodes a chip-placement job for the coordinate table.
#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "display/windowed_screen.h"
#include "posix/console.h"
#include "posix/diagnostics.h"
#include "posix/external_program.h"
#include "posix/guide_lookup.h"
#include "posix/input_file.h"
#include "posix/output_file.h"
#include "posix/run_clock.h"
#include "posix/same_file.h"
#include "posix/window_loader.h"
#include "run/command_line.h"
#include "run/run_job.h"

namespace {

// Help and version go out before any console is set up; a failed write
// gives the system's error number like every failed console write.
int writeAndExit(const std::string& text, std::FILE* stream, int exitCode) {
  if (std::fputs(text.c_str(), stream) < 0 || std::fflush(stream) != 0) return errno != 0 ? errno : 1;
  return exitCode;
}

// One option would read or overwrite what another one means, or an output
// would overwrite the job being read.
std::optional<chipplan::CommandLine> sameFileNamedTwice(const chipplan::RunOptions& options) {
  const auto files = chipplan::namedFiles(options);
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (files[i].written && chipplan::namesStandardInput(files[i].path)) return chipplan::jobInputError(files[i]);
    for (std::size_t j = i + 1; j < files.size(); ++j)
      if (chipplan::namesSameFile(files[i].path, files[j].path)) return chipplan::sameFileError(files[i], files[j]);
  }
  return std::nullopt;
}

// The real file of each row of the run's files.
class PosixRunFiles final : public chipplan::RunFilePorts {
 public:
  explicit PosixRunFiles(const chipplan::RunOptions& options) {
    using namespace chipplan;
    std::vector<PosixOutputFile*> committed;
    for (const RunFile file : WRITTEN_FILES) {
      const FileUse use = runFileRow(file).use;
      // A file the operator names is theirs: its links are followed, and a
      // FIFO or a terminal is written as a stream.
      outputs_[file].emplace(options.names(file) ? TargetRule::USER_PATH : TargetRule::OWN_NAME,
                             use == FileUse::WRITTEN_AT_CLOSE ? WrittenAt::CLOSE : WrittenAt::COMMIT);
      if (use == FileUse::WRITTEN_AT_COMMIT) committed.push_back(&*outputs_[file]);
    }
    for (const RunFileRow& row : RUN_FILES)
      if (row.use == FileUse::READ) inputs_[row.file].emplace();
    commit_ = PosixOutputCommit(std::move(committed));
  }

  chipplan::InputFile& input(chipplan::RunFile file) override { return *inputs_[file]; }
  chipplan::OutputFile& output(chipplan::RunFile file) override { return *outputs_[file]; }
  void commit() override { commit_.commit(); }

 private:
  chipplan::PerRunFile<std::optional<chipplan::PosixInputFile>> inputs_;
  chipplan::PerRunFile<std::optional<chipplan::PosixOutputFile>> outputs_;
  chipplan::PosixOutputCommit commit_{std::vector<chipplan::PosixOutputFile*>{}};
};

}  // namespace

int main(int argc, char* argv[]) {
  using chipplan::CommandLine;
  CommandLine commandLine = chipplan::parseCommandLine(argc, argv);
  if (commandLine.action == CommandLine::Action::RUN) {
    if (auto clash = sameFileNamedTwice(commandLine.options)) commandLine = std::move(*clash);
  }
  switch (commandLine.action) {
    case CommandLine::Action::HELP: {
      const chipplan::Documentation documentation = chipplan::ownDocumentation();
      return writeAndExit(chipplan::usageText(documentation.manual, documentation.guide), stdout, 0);
    }
    case CommandLine::Action::VERSION: return writeAndExit(chipplan::versionText(), stdout, 0);
    case CommandLine::Action::USAGE_ERROR:
      writeAndExit(chipplan::usageErrorText(commandLine), stderr, 0);
      return chipplan::USAGE_EXIT_CODE;
    case CommandLine::Action::RUN: break;
  }

  // Only the sheet records the moment; a fixed one that cannot be read is
  // refused before the first question.
  chipplan::RunTime time;
  if (commandLine.options.names(chipplan::RunFile::SHEET)) {
    time = chipplan::runTime();
    if (!time.error.empty()) {
      writeAndExit(time.error + "\n", stderr, 0);
      return chipplan::USAGE_EXIT_CODE;
    }
  }

  const chipplan::RunOptions& options = commandLine.options;
  chipplan::PosixConsole console(0, 1, options.charset);
  chipplan::PosixExternalProgram programs;
  // While a window shows the picture, the screen hooks into the console's
  // waits, so Enter in the window ends them too.
  chipplan::WindowedScreen screen(console, chipplan::openWindowPresenter);
  PosixRunFiles files(options);
  chipplan::PosixDiagnostics diagnostics;
  return chipplan::runJob({.console = console,
                           .programs = programs,
                           .screen = screen,
                           .files = files,
                           .diagnostics = diagnostics,
                           .runTime = time.seconds},
                          options);
}
