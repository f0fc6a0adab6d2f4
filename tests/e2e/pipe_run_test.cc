// The real program with pipes for its console and real external programs.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <thread>

#include "posix/console.h"
#include "support/answer_script.h"
#include "support/dialogue_texts.h"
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

RunningProgram startProgram(const fs::path& directory, const ChildSettings& settings = {}) {
  Pipe in = makePipe();
  Pipe out = makePipe();
  RunningProgram program;
  program.pid = support::spawnProgram(directory, in.read.get(), out.write.get(), settings);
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

// A FIFO as the program file or the picture, which the run waits to open
// until a reader comes, or to write while the reader reads nothing: the
// interrupt key ends either wait like a wait for input.
TEST(PipeRun, InterruptWhileWaitingForAFifoShowsCaretCAndExits255) {
  const struct {
    const char* option;
    bool reader;
  } cases[] = {{"--program=out.fifo", false}, {"--snapshot=out.fifo", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    const ScratchDirectory directory;
    const fs::path fifo = directory.path() / "out.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    Fd reader;
    if (c.reader) {
      reader.reset(open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
      // Far less than the picture, so its write waits once this is full.
      ASSERT_GT(fcntl(reader.get(), F_SETPIPE_SZ, 4096), 0);
    }
    RunningProgram program = startProgram(directory.path(), {.arguments = {c.option}});
    writeAll(program.input.get(), support::TWO_CHIP_ANSWERS + "\n");
    std::string output = readUntil(program.output.get(), utf8ToCp866(support::ROUTE_HEADING));
    if (c.reader) {
      pollfd written{reader.get(), POLLIN, 0};
      ASSERT_EQ(poll(&written, 1, 5000), 1);
    }
    // Well inside the wait by then.
    std::this_thread::sleep_for(200ms);
    kill(program.pid, SIGINT);
    output += readToEnd(program.output.get());
    EXPECT_EQ(exitCodeOf(program.pid), 255);
    EXPECT_TRUE(output.ends_with("^C\n")) << output;
  }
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

  const ProgramRun run = runProgram(directory.path(), AnswerScript(0, "0 0").noError().enter());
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
void expectRefused(const fs::path& directory, const std::string& reason, const ChildSettings& settings = {}) {
  const std::string job = AnswerScript(0, "0 0").noError().enter();
  const ScratchDirectory plain;
  const ProgramRun withoutProgram = runProgram(plain.path(), job);
  const ProgramRun run = runProgram(directory, job, settings);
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

TEST(PipeRun, ExternalProgramOthersMayWriteThroughAnAclIsNotStarted) {
  const struct {
    bool onTheDirectory;
    const char* reason;
  } cases[] = {{false, "writable by others through an ACL"},
               {true, "the current directory is writable by others through an ACL"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    const ScratchDirectory directory;
    const fs::path program = plantRecordingProgram(directory.path());
    if (!addAclEntries(c.onTheDirectory ? directory.path() : program, "u:nobody:rw"))
      GTEST_SKIP() << "setfacl or ACLs are missing here";
    expectRefused(directory.path(), c.reason);
  }
}

// One that passes the checks but will not start says why once, at the
// first start, and the run goes on as without it.
TEST(PipeRun, ExternalProgramThatCannotStartSaysWhyOnce) {
  const struct {
    const char* content;
    fs::perms mode;
    const char* why;
  } cases[] = {
      {"#!/bin/sh\necho started >> starts.log\n", fs::perms::owner_read | fs::perms::owner_write, "Permission denied"},
      {"echo started >> starts.log\n", fs::perms::owner_all, "Exec format error"},
  };
  const std::string job = AnswerScript(0, "0 0").noError().enter();
  const ScratchDirectory plain;
  const ProgramRun withoutProgram = runProgram(plain.path(), job);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const ScratchDirectory directory;
    std::ofstream(directory.path() / "rk.com") << c.content;
    fs::permissions(directory.path() / "rk.com", c.mode);
    const ProgramRun run = runProgram(directory.path(), job);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, withoutProgram.output);
    EXPECT_EQ(run.errors, std::string("chipplan: cannot start ./rk.com: ") + c.why + "\n");
    EXPECT_FALSE(fs::exists(directory.path() / "starts.log"));
  }
}

// Group write is trusted only for a group the run is in: nobody runs here
// with its own group alone, so daemon is another user's group for it.
TEST(PipeRun, ExternalProgramWritableByAGroupTheRunIsNotInIsNotStarted) {
  const std::optional<Account> nobody = unprivilegedAccount();
  const group* daemon = getgrnam("daemon");
  if (geteuid() != 0 || !nobody || !daemon) GTEST_SKIP() << "needs root, nobody and the group daemon";
  const gid_t other = daemon->gr_gid;
  const auto groupWritable =
      fs::perms::owner_all | fs::perms::group_all | fs::perms::others_read | fs::perms::others_exec;
  const auto plain = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                     fs::perms::others_exec;
  const struct {
    const char* name;
    gid_t directoryGroup;
    fs::perms directoryMode;
    gid_t programGroup;
    fs::perms programMode;
    const char* aclEntries;  // on rk.com, or nullptr
    const char* reason;      // nullptr: it runs
  } cases[] = {
      {"the file", nobody->gid, plain, other, groupWritable, nullptr, "writable by group daemon, which you are not in"},
      {"the directory", other, groupWritable, nobody->gid, plain, nullptr,
       "the current directory is writable by group daemon, which you are not in"},
      {"an ACL entry of the file's group", nobody->gid, plain, other, plain, "g:daemon:rwx",
       "writable by group daemon, which you are not in"},
      {"an ACL entry of another group", nobody->gid, plain, nobody->gid, plain, "g:daemon:rwx",
       "writable by group daemon, which you are not in"},
      {"its own group", nobody->gid, groupWritable, nobody->gid, groupWritable, nullptr, nullptr},
      {"an ACL entry of its own group", nobody->gid, plain, other, plain, "g:nogroup:rwx", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ScratchDirectory scratch;
    fs::permissions(scratch.path(), fs::perms::others_exec, fs::perm_options::add);
    const fs::path directory = scratch.path() / "run";
    fs::create_directory(directory);
    const fs::path program = plantRecordingProgram(directory);
    ASSERT_EQ(chown(directory.c_str(), nobody->uid, c.directoryGroup), 0);
    ASSERT_EQ(chown(program.c_str(), nobody->uid, c.programGroup), 0);
    fs::permissions(directory, c.directoryMode);
    fs::permissions(program, c.programMode);
    if (c.aclEntries && !addAclEntries(program, c.aclEntries)) GTEST_SKIP() << "setfacl or ACLs are missing here";
    if (c.reason) {
      expectRefused(directory, c.reason, {.account = nobody});
    } else {
      const ProgramRun run = runProgram(directory, AnswerScript(0, "0 0").noError().enter(), {.account = nobody});
      EXPECT_EQ(run.errors, "");
      EXPECT_EQ(readFile(directory / "starts.log"), "started\nstarted\n");
    }
  }
}

// Scripted, the job is the run's alone: rk.com reads an empty stdin.
TEST(PipeRun, ExternalProgramThatReadsItsInputLeavesTheJobWhole) {
  const std::string job = AnswerScript(1, "35 16").chip(40, 30, 12, 0).noError().enter();
  const ScratchDirectory plain;
  const ProgramRun withoutProgram = runProgram(plain.path(), job);
  const ScratchDirectory directory;
  const fs::path script = directory.path() / "rk.com";
  std::ofstream(script) << "#!/bin/sh\ncat >> eaten.log\n";
  fs::permissions(script, fs::perms::owner_all);
  const ProgramRun run = runProgram(directory.path(), job);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output, withoutProgram.output);
  EXPECT_EQ(readFile(directory.path() / "eaten.log"), "");
}

}  // namespace
}  // namespace chipplan
