// The real program's stops, each with the fixed line on standard output and,
// as the run's last line on standard error, what failed and where.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/answer_script.h"
#include "support/dialogue_texts.h"
#include "support/posix_test_io.h"
#include "support/preload.h"
#include "support/run_program.h"
#include "support/terminal_session.h"

namespace chipplan {
namespace {

namespace fs = std::filesystem;
using namespace support;

// One chip at (20, 30) with the base hole at (10, 10): no warnings.
const std::string QUIET_JOB = AnswerScript(1, "10 10").chip(20, 30, 5, 0).noError().enter(2);

// Pads the code to three digits: 2 gives 002, 28 gives 028. A code of four digits would make 3 -
// size wrap round to a huge count and insert would throw, so codes must stay within 0..999.
std::string stopLine(int code) {
  std::string digits = std::to_string(code);
  digits.insert(0, 3 - digits.size(), '0');
  return "Runtime error " + digits + " at 0000:0000.\n";
}

// One run and the way it must end. The code is expected both as the exit status and in the stop
// line; prepare, where given, puts an obstacle into the directory before the program starts.
struct StopCase {
  const char* name;
  std::string input;
  ChildSettings settings;
  int code;
  std::string errors;
  std::function<void(const fs::path&)> prepare = nullptr;
};

TEST(StopReasons, EveryStopSaysWhatFailedAsTheLastLineOfStandardError) {
  const StopCase cases[] = {
      // The dialogue's own test pins every answer that stops it; one shows
      // its reason reaching standard error.
      {"not a number",
       AnswerScript(2, "0 0").line("abc"),
       {},
       106,
       "chipplan: input line 3: 'abc' is not a number (chip 1, X) [106]\n"},
      // The stop report's own test pins each stage's words; one shows them
      // reaching standard error, after the program's warnings.
      {"a base hole too far to plot",
       AnswerScript(0, "40000 10").noError().enter(),
       {},
       201,
       "chipplan: warning: program line 1 (approach): the X count 9142 does not fit its three digits\n"
       "chipplan: drawing the plot: a value outside its range (the base hole 40000 10) [201]\n"},
      {"a missing directory",
       QUIET_JOB,
       {.arguments = {"--snapshot=nodir/board2.bmp"}},
       2,
       "chipplan: nodir/board2.bmp: No such file or directory [2]\n"},
      {"qorv.bmp a directory",
       QUIET_JOB,
       {},
       21,
       "chipplan: qorv.bmp: Is a directory [21]\n",
       [](const fs::path& directory) { fs::create_directory(directory / "qorv.bmp"); }},
      {"a full device",
       QUIET_JOB,
       {.arguments = {"--snapshot=/dev/full"}},
       28,
       "chipplan: /dev/full: No space left on device [28]\n"},
      {"a file size limit", QUIET_JOB, {.fileSizeLimit = 10000}, 27, "chipplan: qorv.bmp: File too large [27]\n"},
#ifndef CHIPPLAN_ADDRESS_SANITIZER
      {"memory running out",
       QUIET_JOB,
       {.environment = {"LD_PRELOAD=" CHIPPLAN_FAILING_ALLOCATION, "FAIL_ALLOCATIONS_FROM=100"}},
       203,
       "chipplan: out of memory [203]\n"},
#endif
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ScratchDirectory directory;
    if (c.prepare) c.prepare(directory.path());
    const ProgramRun run = runProgram(directory.path(), c.input, c.settings);
    EXPECT_EQ(run.exitCode, c.code);
    EXPECT_TRUE(run.output.ends_with(stopLine(c.code))) << run.output;
    EXPECT_EQ(run.errors, c.errors);
  }
}

TEST(StopReasons, AScriptedAnswerAskedAgainIsNotedWithItsLine) {
  const ScratchDirectory directory;
  const ProgramRun run =
      runProgram(directory.path(), AnswerScript(1, "10 10").line(260).chip(20, 30, 5, 2).line(0).noError().enter(2));
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.errors,
            "chipplan: input line 3: 260 is outside 0..250 (chip 1, X); asked again\n"
            "chipplan: input line 7: 2 is neither 0 nor 1 (chip 1, key); asked again\n");
}

// A full disk is a short write when the file's last bytes find no room:
// a tiny file system of its own, where the system lets a test make one.
TEST(StopReasons, AFullDiskAfterAShortWriteIs101AndSaysWhy) {
  const ScratchDirectory directory;
  std::ofstream(directory.path() / "job.txt") << QUIET_JOB;
  // exec puts the program in the shell's place, so the exit status is the program's own.
  // errors.txt lies outside the small file system, where the message still finds room, and it is
  // made only after mount and cd have succeeded, so its absence means the test could not be set
  // up.
  const std::string script = "mount -t tmpfs -o size=20k none small && cd small && exec '" CHIPPLAN_BINARY
                             "' < ../job.txt > /dev/null 2> ../errors.txt";
  fs::create_directory(directory.path() / "small");
  const pid_t pid = fork();
  if (pid == 0) {
    // In a user namespace where it is root, the child may mount without real root rights, and its
    // own mount namespace keeps the mount from the rest of the system.
    if (chdir(directory.path().c_str()) == 0)
      execlp("unshare", "unshare", "--user", "--map-root-user", "--mount", "sh", "-c", script.c_str(), nullptr);
    // Reached only if chdir or exec failed. _exit skips the exit handlers and the buffered output
    // the child copied from the test process.
    _exit(126);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || !fs::exists(directory.path() / "errors.txt"))
    GTEST_SKIP() << "no file system of its own for the test";
  // The reason reads as for /dev/full, but the code differs: a write refused outright gives 28, a
  // short one 101.
  EXPECT_EQ(WEXITSTATUS(status), 101);
  EXPECT_EQ(readFile(directory.path() / "errors.txt"), "chipplan: qorv.bmp: No space left on device [101]\n");
}

TEST(StopReasons, TwoOutputsThatAreOneFileAreAUsageErrorAndTouchNothing) {
  // The pairs meet in different ways: by the same name, by a longer spelling, through a symbolic
  // link, and with the picture's default name qorv.bmp when no --snapshot is given. The file new
  // does not exist yet, so comparing only files already on disk would miss that pair.
  const std::vector<std::vector<std::string>> cases = {
      {"--program=p", "--snapshot=p"}, {"--program=./p", "--snapshot=p"},     {"--program=link", "--snapshot=p"},
      {"--program=qorv.bmp"},          {"--program=new", "--snapshot=./new"}, {"--program=p", "--sheet=./p"},
  };
  for (const std::vector<std::string>& arguments : cases) {
    SCOPED_TRACE(arguments[0]);
    const ScratchDirectory directory;
    std::ofstream(directory.path() / "p") << "old";
    fs::create_symlink("p", directory.path() / "link");
    const ProgramRun run = runProgram(directory.path(), QUIET_JOB, {.arguments = arguments});
    EXPECT_EQ(run.exitCode, 64);
    EXPECT_EQ(run.output, "");
    EXPECT_TRUE(run.errors.starts_with("chipplan: --program=")) << run.errors;
    EXPECT_TRUE(run.errors.ends_with("\nTry 'chipplan --help' for more information.\n")) << run.errors;
    EXPECT_EQ(readFile(directory.path() / "p"), "old");
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory.path()))
      names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"link", "p"}));
  }
}

TEST(StopReasons, AProgramFileThatFailsLateStopsAfterTheReport) {
  const ScratchDirectory directory;
  // /dev/full opens for writing and fails only when written to, so a check made before the
  // dialogue lets it through; the listing has reached the screen by the time the write fails.
  const ProgramRun run = runProgram(directory.path(), QUIET_JOB, {.arguments = {"--program=/dev/full"}});
  EXPECT_EQ(run.exitCode, 28);
  EXPECT_TRUE(run.output.ends_with("press enter key to continue\n" + stopLine(28))) << run.output;
  EXPECT_NE(run.output.find("\nX+0023Y+0023"), std::string::npos);
  EXPECT_EQ(run.errors, "chipplan: /dev/full: No space left on device [28]\n");
}

// A file of /proc may be opened, but no new file can be made beside it: the
// line says that, with the system's reason and its code.
TEST(StopReasons, AFileBesideWhichNoNewFileCanBeMadeSaysSo) {
  const ScratchDirectory directory;
  const ProgramRun run = runProgram(directory.path(), QUIET_JOB, {.arguments = {"--program=/proc/version"}});
  // Without root rights the file may not be opened for writing, and the run never gets as far as
  // making a new one beside it.
  if (run.exitCode == EACCES) GTEST_SKIP() << "/proc/version may not be written at all here";
  EXPECT_EQ(run.exitCode, ENOENT);
  EXPECT_EQ(run.errors,
            "chipplan: /proc/version: no new file can be made beside it to replace it: No such file or directory "
            "[2]\n");
}

TEST(StopReasons, ATargetThatCannotBeWrittenStopsAtATerminalBeforeTheFirstQuestion) {
  const ScratchDirectory directory;
  TerminalSession session(directory.path(), {.lflagCleared = ECHO, .arguments = {"--program=nodir/board.prg"}});
  const std::string screen = withPlainLineEnds(readToEnd(session.master()));
  EXPECT_EQ(session.exitCode(), 2);
  EXPECT_EQ(screen.find(COUNT_PROMPT), std::string::npos) << screen;
  // Standard output and standard error share the terminal, so this also fixes their order: the
  // stop line first, then the reason.
  EXPECT_TRUE(screen.ends_with(stopLine(2) + "chipplan: nodir/board.prg: No such file or directory [2]\n")) << screen;
}

// A file the run may not write, and no file in a directory it may not write.
TEST(StopReasons, ANamedFileThatMayNotBeWrittenStopsBeforeTheFirstQuestion) {
  // Root ignores permission bits, so the program has to run under another account.
  const auto account = unprivilegedAccount();
  if (!account) GTEST_SKIP() << "no account without root's rights may start the program here";
  for (const bool fileExists : {true, false}) {
    SCOPED_TRACE(fileExists);
    const ScratchDirectory directory;
    const fs::path file = directory.path() / "board.prg";
    ASSERT_EQ(chown(directory.path().c_str(), account->uid, account->gid), 0);
    if (fileExists) {
      std::ofstream(file) << "old";
      ASSERT_EQ(chown(file.c_str(), account->uid, account->gid), 0);
      // The directory stays writable here, so a new file could be renamed over the old one; the
      // old file's own permission has to be what stops the run.
      fs::permissions(file, fs::perms::owner_read);
    } else {
      fs::permissions(directory.path(), fs::perms::owner_read | fs::perms::owner_exec);
    }
    const ProgramRun run =
        runProgram(directory.path(), QUIET_JOB, {.account = account, .arguments = {"--program=board.prg"}});
    EXPECT_EQ(run.exitCode, EACCES);
    EXPECT_EQ(run.output, stopLine(EACCES));
    EXPECT_EQ(run.errors, "chipplan: board.prg: Permission denied [13]\n");
    EXPECT_EQ(fs::exists(file), fileExists);
    fs::permissions(directory.path(), fs::perms::owner_all);
  }
}

// With any option, the picture's own name is checked with the files the
// options name: a program file elsewhere is not lost with the picture.
// Without options the run is as it always was, and stops when it saves.
TEST(StopReasons, WithAnOptionAQorvBmpThatMayNotBeWrittenStopsBeforeTheFirstQuestion) {
  const auto account = unprivilegedAccount();
  if (!account) GTEST_SKIP() << "no account without root's rights may start the program here";
  const ScratchDirectory directory;
  // Writable for the account, so p.txt could be made there: its absence afterwards shows that the
  // picture's check came first.
  const ScratchDirectory elsewhere;
  ASSERT_EQ(chown(directory.path().c_str(), account->uid, account->gid), 0);
  ASSERT_EQ(chown(elsewhere.path().c_str(), account->uid, account->gid), 0);
  fs::permissions(directory.path(), fs::perms::owner_read | fs::perms::owner_exec);
  const fs::path program = elsewhere.path() / "p.txt";
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--program=" + program.string()}, std::vector<std::string>{"--charset=cp866"}}) {
    SCOPED_TRACE(arguments.front());
    const ProgramRun run = runProgram(directory.path(), QUIET_JOB, {.account = account, .arguments = arguments});
    EXPECT_EQ(run.exitCode, EACCES);
    EXPECT_EQ(run.output, stopLine(EACCES));
    EXPECT_EQ(run.errors, "chipplan: qorv.bmp: Permission denied [13]\n");
    EXPECT_FALSE(fs::exists(program));
  }
  // In the same directory, without options, the dialogue runs to its last prompt and the run stops
  // only on saving; --help saves no picture and ends with 0.
  const ProgramRun plain = runProgram(directory.path(), QUIET_JOB, {.account = account});
  EXPECT_EQ(plain.exitCode, EACCES);
  EXPECT_TRUE(plain.output.ends_with("press enter key to continue\n" + stopLine(EACCES)));
  const ProgramRun help = runProgram(directory.path(), "", {.account = account, .arguments = {"--help"}});
  EXPECT_EQ(help.exitCode, 0);
  fs::permissions(directory.path(), fs::perms::owner_all);
}

TEST(StopReasons, AQorvBmpThatCannotBeWrittenIsAWarningAtATerminalBeforeTheFirstQuestion) {
  const ScratchDirectory directory;
  fs::create_directory(directory.path() / "qorv.bmp");
  // No options are given, so the same kind of obstacle brings a warning and the question still
  // follows, where an option would have made it a stop. Nothing is typed: reading ends at the
  // first prompt, and the warning has to stand right before it.
  TerminalSession session(directory.path(), {.lflagCleared = ECHO});
  const std::string screen = withPlainLineEnds(readUntil(session.master(), COUNT_PROMPT));
  EXPECT_TRUE(screen.ends_with(
      "chipplan: warning: qorv.bmp: Is a directory; the run will stop when it saves the picture\n" + COUNT_PROMPT))
      << screen;
}

}  // namespace
}  // namespace chipplan
