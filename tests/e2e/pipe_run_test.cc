// The real program with pipes for its console and real external programs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "posix/console.h"
#include "support/posix_test_io.h"
#include "support/run_program.h"
#include "text/cp866.h"

namespace chipplan {
namespace {

using namespace support;
namespace fs = std::filesystem;

constexpr std::string_view COUNT_PROMPT = "Введите количество микросхем : "_cp866;

struct RunningProgram {
  pid_t pid = -1;
  Fd input;   // the program's stdin, kept open
  Fd output;  // the program's stdout
};

RunningProgram startProgram(const fs::path& directory) {
  Pipe in = makePipe();
  Pipe out = makePipe();
  RunningProgram program;
  program.pid = support::spawnProgram(directory, in.read.get(), out.write.get());
  program.input = std::move(in.write);
  program.output = std::move(out.read);
  return program;
}

TEST(PipeRun, InterruptWhileWaitingForInputShowsCaretCAndExits255) {
  const ScratchDirectory directory;
  RunningProgram program = startProgram(directory.path());
  std::string output = readUntil(program.output.get(), COUNT_PROMPT);
  ASSERT_EQ(output, COUNT_PROMPT);
  kill(program.pid, SIGINT);
  output += readToEnd(program.output.get());
  EXPECT_EQ(exitCodeOf(program.pid), 255);
  EXPECT_EQ(output, std::string(COUNT_PROMPT) + "^C\n");
}

struct BrokenOutputCase {
  const char* name;
  bool closed;  // else a pipe without a reader from the start
  int exitCode;
  const char* line;
};

TEST(PipeRun, FailingOutputStopsWithItsCodeNotASignalAndSaysSoOnStandardError) {
  const BrokenOutputCase cases[] = {
      {"closed", true, EBADF, "chipplan: standard output: Bad file descriptor [9]\n"},
      {"no reader", false, EPIPE, "chipplan: standard output: Broken pipe [32]\n"},
  };
  for (const BrokenOutputCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ScratchDirectory directory;
    Pipe in = makePipe();
    Pipe out = makePipe();
    Pipe errors = makePipe();
    // No reader from the start, so the very first write fails, whenever the
    // program gets to it.
    out.read.reset();
    const pid_t pid = spawnProgram(directory.path(), in.read.get(), c.closed ? -1 : out.write.get(),
                                   {.stderrFd = errors.write.get()});
    errors.write.reset();
    EXPECT_EQ(exitCodeOf(pid), c.exitCode);
    EXPECT_EQ(readToEnd(errors.read.get()), c.line);
  }
}

// Once at start-up and once on entering graphics mode.
constexpr int STARTS_PER_RUN = 2;

TEST(PipeRun, ExternalProgramStartsFromTheRunDirectoryOnTheSameConsole) {
  const ScratchDirectory directory;
  const fs::path script = directory.path() / "rk.com";
  std::ofstream(script) << "#!/bin/sh\necho \"$#\" >> starts.log\necho 'from rk.com'\n";
  fs::permissions(script, fs::perms::owner_all);

  const ProgramRun run = runProgram(directory.path(), "0\n0 0\n0\n\n");
  EXPECT_EQ(run.exitCode, 0);
  std::string starts;
  for (int i = 0; i < STARTS_PER_RUN; ++i) starts += "0\n";
  EXPECT_EQ(readFile(directory.path() / "starts.log"), starts);
  // Its output comes first: the program waited for it, and a pipe gets no
  // clear sequence that would hide it.
  EXPECT_EQ(run.output.substr(0, 12 + COUNT_PROMPT.size()), "from rk.com\n" + std::string(COUNT_PROMPT));
  EXPECT_EQ(countOf(run.output, "from rk.com\n"), STARTS_PER_RUN);
  EXPECT_EQ(run.output.find(CLEAR_AND_HOME), std::string::npos);
  EXPECT_EQ(run.errors, "");
}

// A run whose rk.com another user could have put there: it runs as without
// one, and standard error says why, once for both starts.
void expectRefused(const fs::path& directory, const std::string& reason) {
  const std::string job = "0\n0 0\n0\n\n";
  const ScratchDirectory plain;
  const ProgramRun withoutProgram = runProgram(plain.path(), job);
  const ProgramRun run = runProgram(directory, job);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output, withoutProgram.output);
  EXPECT_EQ(run.errors, "chipplan: not starting ./rk.com: " + reason + "\n");
  EXPECT_FALSE(fs::exists(directory / "starts.log"));
}

fs::path plantRecordingProgram(const fs::path& directory) {
  const fs::path script = directory / "rk.com";
  std::ofstream(script) << "#!/bin/sh\necho started >> starts.log\n";
  fs::permissions(script, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  return script;
}

TEST(PipeRun, ExternalProgramInADirectoryOthersMayWriteIsNotStarted) {
  const ScratchDirectory directory;
  plantRecordingProgram(directory.path());
  fs::permissions(directory.path(), fs::perms::all | fs::perms::sticky_bit);
  expectRefused(directory.path(), "the current directory is writable by others");
}

TEST(PipeRun, ExternalProgramOfAnotherUserIsNotStarted) {
  const ScratchDirectory directory;
  if (!giveToAnotherUser(plantRecordingProgram(directory.path())))
    GTEST_SKIP() << "files cannot be given to another user without root";
  expectRefused(directory.path(), "owned by another user");
}

}  // namespace
}  // namespace chipplan
