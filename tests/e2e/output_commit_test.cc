// Whole runs and the files they write: the program, the sheet and the
// picture are written together at one commit, or not at all.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/answer_script.h"
#include "support/option_run.h"
#include "support/posix_test_io.h"
#include "support/preload.h"
#include "support/run_program.h"

namespace chipplan {
namespace {

namespace fs = std::filesystem;
using namespace support;
using namespace std::chrono_literals;
using ::testing::EndsWith;

const std::vector<std::string> OUTPUTS = {"--program=program.txt", "--sheet=job.html"};
// The moment the sheet records, the same in every run.
const std::string FIXED_MOMENT = "SOURCE_DATE_EPOCH=1766670000";

// What a directory holds, temporaries included: each name with its bytes.
using Files = std::map<std::string, std::string>;
Files filesIn(const fs::path& directory) {
  Files files;
  for (const auto& entry : fs::directory_iterator(directory)) files[entry.path().filename()] = readFile(entry.path());
  return files;
}

// The names, and which files differ from the expected ones, rather than
// the bytes of a picture.
::testing::AssertionResult sameFiles(const Files& left, const Files& expected) {
  std::string names;
  std::string differing;
  for (const auto& [name, bytes] : left) {
    names += " " + name;
    if (!expected.contains(name) || expected.at(name) != bytes) differing += " " + name;
  }
  if (left.size() == expected.size() && differing.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "files:" << names << "; not as expected:" << differing;
}

// Older versions of every file a run with OUTPUTS writes.
Files plantOldFiles(const fs::path& directory) {
  for (const char* name : {"program.txt", "job.html", "qorv.bmp"})
    std::ofstream(directory / name) << "an older " << name;
  return filesIn(directory);
}

// The files of a whole run with OUTPUTS.
Files filesOfAWholeRun() {
  const ScratchDirectory directory;
  EXPECT_EQ(runProgram(directory.path(), TWO_CHIP_JOB, {.arguments = OUTPUTS, .environment = {FIXED_MOMENT}}).exitCode,
            0);
  return filesIn(directory.path());
}

struct Pipe {
  Fd read;
  Fd write;
  Pipe() {
    int fds[2];
    EXPECT_EQ(pipe2(fds, O_CLOEXEC), 0);
    read.reset(fds[0]);
    write.reset(fds[1]);
  }
};

TEST(OutputCommit, ARunThatStopsAfterTheProgramIsBuiltLeavesEveryFileAsItWas) {
  {
    SCOPED_TRACE("a base hole beyond the plot");
    const ScratchDirectory directory;
    const auto old = plantOldFiles(directory.path());
    EXPECT_EQ(
        runWith(directory.path(), OUTPUTS, AnswerScript(1, "0 32767").chip(10, 10, 1, 0).noError().enter()).exitCode,
        201);
    EXPECT_TRUE(sameFiles(filesIn(directory.path()), old));
  }
  {
    SCOPED_TRACE("the interrupt key at the report's Enter");
    const ScratchDirectory directory;
    const auto old = plantOldFiles(directory.path());
    Pipe input;
    Pipe output;
    const pid_t run = spawnProgram(directory.path(), input.read.get(), output.write.get(), {.arguments = OUTPUTS});
    input.read.reset();
    output.write.reset();
    // Every answer but the Enter the report waits for.
    writeAll(input.write.get(), TWO_CHIP_ANSWERS.substr(0, TWO_CHIP_ANSWERS.size() - 1));
    EXPECT_THAT(readUntil(output.read.get(), "press enter key to continue\n"), EndsWith("continue\n"));
    kill(run, SIGINT);
    EXPECT_EQ(readToEnd(output.read.get()), "^C\n");
    EXPECT_EQ(exitCodeOf(run), 255);
    EXPECT_TRUE(sameFiles(filesIn(directory.path()), old));
  }
}

// Standard output that goes to a file, named by a spelling of its own: the
// program follows the console's text in that file.
TEST(OutputCommit, StandardOutputIsKnownByItsFileWhateverThePathSaysAndWrittenAtTheCommit) {
  const ProgramRun reference = runWith(ScratchDirectory().path(), {});
  const std::string program = filesOfAWholeRun().at("program.txt");
  for (const char* spelling : {"/proc/thread-self/fd/1", "/dev/stdout", "console.txt"}) {
    SCOPED_TRACE(spelling);
    const ScratchDirectory directory;
    const fs::path job = directory.path() / "job.txt";
    std::ofstream(job) << TWO_CHIP_JOB;
    const Fd input(open(job.c_str(), O_RDONLY | O_CLOEXEC));
    const fs::path console = directory.path() / "console.txt";
    const Fd output(open(console.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    const pid_t run = spawnProgram(directory.path(), input.get(), output.get(),
                                   {.arguments = {std::string("--program=") + spelling}});
    EXPECT_EQ(exitCodeOf(run), 0);
    EXPECT_TRUE(readFile(console) == reference.output + program) << readFile(console);
  }
}

TEST(OutputCommit, AnOutputThatIsTheJobsOwnInputIsAUsageErrorAndTouchesNothing) {
  const ScratchDirectory directory;
  const fs::path job = directory.path() / "job.txt";
  std::ofstream(job) << TWO_CHIP_JOB;
  fs::create_symlink("job.txt", directory.path() / "link.txt");
  const std::pair<const char*, const char*> cases[] = {
      {"--program=job.txt", "chipplan: --program=job.txt names the job's own input, standard input\n"},
      {"--snapshot=link.txt", "chipplan: --snapshot=link.txt names the job's own input, standard input\n"},
  };
  for (const auto& [option, line] : cases) {
    SCOPED_TRACE(option);
    const Fd input(open(job.c_str(), O_RDONLY | O_CLOEXEC));
    Pipe errors;
    Pipe output;
    const pid_t run = spawnProgram(directory.path(), input.get(), output.write.get(),
                                   {.stderrFd = errors.write.get(), .arguments = {option}});
    output.write.reset();
    errors.write.reset();
    EXPECT_EQ(exitCodeOf(run), 64);
    EXPECT_EQ(readToEnd(output.read.get()), "");
    EXPECT_EQ(readToEnd(errors.read.get()), std::string(line) + "Try 'chipplan --help' for more information.\n");
    EXPECT_EQ(readFile(job), TWO_CHIP_JOB);
  }
}

TEST(OutputCommit, ATargetWhoseNameLeavesNoRoomForATemporarysAdditionsIsWritten) {
  const ScratchDirectory directory;
  const std::string name(250, 'p');
  std::ofstream(directory.path() / name) << "an older program";
  const auto run = runWith(directory.path(), {"--program=" + name});
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  const auto files = filesIn(directory.path());
  EXPECT_EQ(files.size(), 2u) << "qorv.bmp and the program, no temporary";
  EXPECT_EQ(files.at(name), filesOfAWholeRun().at("program.txt"));
}

// What getfacl says of a file: its owner, group, entries and their
// effective rights, or empty when it cannot say.
std::string aclOf(const fs::path& file) {
  const std::string command = "getfacl -p " + file.string() + " 2>/dev/null";
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {};
  std::string text;
  for (int c; (c = std::fgetc(pipe)) != EOF;) text += static_cast<char>(c);
  pclose(pipe);
  return text;
}

mode_t modeOf(const fs::path& file) {
  struct stat status {};
  return stat(file.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// A replaced program file keeps its access ACL whole, so the mode's group
// bits stay its mask; one without an ACL gets none, also from a default ACL
// of its directory.
TEST(OutputCommit, AReplacedOutputKeepsItsAccessAclAndGainsNoOther) {
  const ScratchDirectory probe;
  std::ofstream{probe.path() / "probe"}.close();
  if (!addAclEntries(probe.path() / "probe", "u:daemon:rw") || aclOf(probe.path() / "probe").empty())
    GTEST_SKIP() << "setfacl, getfacl or ACLs are missing here";
  const struct {
    const char* name;
    const char* fileEntries;       // nullptr: no ACL
    const char* directoryDefault;  // nullptr: none
  } cases[] = {
      {"an ACL", "u:daemon:rw", nullptr},
      {"no ACL, under a default ACL", nullptr, "u:daemon:rwx"},
      {"an ACL, under another default ACL", "u:daemon:rw", "g:daemon:rwx"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ScratchDirectory directory;
    if (c.directoryDefault) {
      ASSERT_TRUE(addAclEntries(directory.path(), c.directoryDefault, true));
    }
    const fs::path program = directory.path() / "program.txt";
    std::ofstream(program) << "an older program";
    // Made under a default ACL, it has that ACL's entries until they go.
    ASSERT_EQ(std::system(("setfacl -b " + program.string()).c_str()), 0);
    chmod(program.c_str(), 0640);
    if (c.fileEntries) {
      ASSERT_TRUE(addAclEntries(program, c.fileEntries));
    }
    const std::string before = aclOf(program);
    const mode_t modeBefore = modeOf(program);

    const auto run = runWith(directory.path(), {"--program=program.txt"});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(readFile(program), filesOfAWholeRun().at("program.txt"));
    EXPECT_EQ(aclOf(program), before);
    EXPECT_EQ(modeOf(program), modeBefore) << std::oct << modeOf(program);
  }
}

#ifndef CHIPPLAN_ADDRESS_SANITIZER
// A signal raised at the first rename, while every temporary exists, waits
// until the last rename is done: no temporary is left and every file is the
// new one. The interrupt key ends the run right after, with its "^C".
TEST(OutputCommit, ASignalDuringTheCommitTakesEffectOnceEveryFileIsInPlace) {
  const auto whole = filesOfAWholeRun();
  const Fd quiet(open("/dev/null", O_WRONLY | O_CLOEXEC));
  for (const int signal : {SIGUSR1, SIGTERM, SIGALRM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(strsignal(signal));
    const ScratchDirectory directory;
    plantOldFiles(directory.path());
    Pipe input;
    Pipe output;
    const pid_t run = spawnProgram(
        directory.path(), input.read.get(), output.write.get(),
        {.stderrFd = quiet.get(),
         .arguments = OUTPUTS,
         .environment = {FIXED_MOMENT, "LD_PRELOAD=" CHIPPLAN_RENAME_TRAP, "RENAME_SIGNAL=" + std::to_string(signal)}});
    input.read.reset();
    output.write.reset();
    writeAll(input.write.get(), TWO_CHIP_JOB);
    const std::string shown = readToEnd(output.read.get());
    const int status = waitStatusOf(run);
    if (signal == SIGINT) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 255) << status;
      EXPECT_THAT(shown, EndsWith("press enter key to continue\n^C\n"));
    } else {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    }
    EXPECT_TRUE(sameFiles(filesIn(directory.path()), whole));
  }
}

// The program is renamed first, then the sheet: a failed second rename
// leaves the sheet and the picture as they were and says what it replaced.
TEST(OutputCommit, AFailedRenameNamesWhatWasAlreadyWritten) {
  const auto whole = filesOfAWholeRun();
  const ScratchDirectory directory;
  auto expected = plantOldFiles(directory.path());
  expected["program.txt"] = whole.at("program.txt");
  const auto run =
      runProgram(directory.path(), TWO_CHIP_JOB,
                 {.arguments = OUTPUTS, .environment = {"LD_PRELOAD=" CHIPPLAN_RENAME_TRAP, "RENAME_FAILS_AT=2"}});
  EXPECT_EQ(run.exitCode, EIO);
  EXPECT_THAT(run.errors, EndsWith("\nchipplan: job.html: Input/output error (already written: program.txt) [5]\n"));
  EXPECT_TRUE(sameFiles(filesIn(directory.path()), expected));
}
#endif

// Written in place, a picture is written whole by one run at a time: each
// round ends with the exact picture of one of the runs.
TEST(OutputCommit, ConcurrentRunsWritingInPlaceTakeTurns) {
  const auto account = unprivilegedAccount();
  if (!account) GTEST_SKIP() << "no account without root's rights may start the program here";
  std::vector<std::string> jobs;
  std::set<std::string> pictures;
  for (int i = 0; i < 12; ++i) {
    // A second chip further and further to the right: a picture of its own.
    jobs.push_back(AnswerScript(2, "10 10").chip(100, 100, 7, 1).chip(30 + 17 * i, 200, 8, 0).noError().enter(2));
    const ScratchDirectory directory;
    runProgram(directory.path(), jobs.back());
    pictures.insert(readFile(directory.path() / "qorv.bmp"));
  }
  ASSERT_EQ(pictures.size(), jobs.size());
  const ScratchDirectory jobDirectory;
  for (std::size_t i = 0; i < jobs.size(); ++i) std::ofstream(jobDirectory.path() / std::to_string(i)) << jobs[i];
  const Fd nowhere(open("/dev/null", O_WRONLY | O_CLOEXEC));
  for (int round = 0; round < 4; ++round) {
    const ScratchDirectory directory;
    const fs::path picture = directory.path() / "qorv.bmp";
    std::ofstream(picture) << std::string(100000, 'x');
    ASSERT_EQ(chown(directory.path().c_str(), account->uid, account->gid), 0);
    ASSERT_EQ(chown(picture.c_str(), account->uid, account->gid), 0);
    // The run may write the file but may not make a new one beside it.
    chmod(directory.path().c_str(), 0555);
    std::vector<pid_t> runs;
    for (std::size_t i = 0; i < 60; ++i) {
      const Fd job(open((jobDirectory.path() / std::to_string(i % jobs.size())).c_str(), O_RDONLY | O_CLOEXEC));
      runs.push_back(spawnProgram(directory.path(), job.get(), nowhere.get(), {.account = account}));
    }
    for (const pid_t run : runs) EXPECT_EQ(exitCodeOf(run, 30s), 0);
    EXPECT_TRUE(pictures.contains(readFile(picture))) << "round " << round;
    EXPECT_EQ(filesIn(directory.path()).size(), 1u) << "round " << round;
    chmod(directory.path().c_str(), 0755);
  }
}

// Whether the process has the file open for writing, as a run has its
// targets only while it commits them (the test's own descriptor, open for
// reading, is the child's too until it starts the program).
bool writesTo(pid_t pid, const fs::path& file) {
  const std::string process = "/proc/" + std::to_string(pid);
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(process + "/fd", error)) {
    if (fs::read_symlink(entry.path(), error) != file) continue;
    std::ifstream info(process + "/fdinfo/" + entry.path().filename().string());
    for (std::string field, flags; info >> field >> flags;)
      if (field == "flags:") return (std::stoi(flags, nullptr, 8) & O_ACCMODE) == O_WRONLY;
  }
  return false;
}

// Another holder of the lock on a file written in place keeps the run
// waiting, and a signal still ends the wait: the run ends as the signal
// says and leaves the file as it was.
TEST(OutputCommit, ASignalEndsTheWaitForTheLockOfAFileWrittenInPlace) {
  const auto account = unprivilegedAccount();
  if (!account) GTEST_SKIP() << "no account without root's rights may start the program here";
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(strsignal(signal));
    const ScratchDirectory directory;
    const fs::path picture = directory.path() / "qorv.bmp";
    std::ofstream(picture) << "an older picture";
    ASSERT_EQ(chown(directory.path().c_str(), account->uid, account->gid), 0);
    ASSERT_EQ(chown(picture.c_str(), account->uid, account->gid), 0);
    chmod(directory.path().c_str(), 0555);
    const Fd lock(open(picture.c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_EQ(flock(lock.get(), LOCK_EX), 0);
    const fs::path job = directory.path().parent_path() / (directory.path().filename().string() + ".job");
    std::ofstream(job) << TWO_CHIP_JOB;
    const Fd input(open(job.c_str(), O_RDONLY | O_CLOEXEC));
    fs::remove(job);
    const Fd nowhere(open("/dev/null", O_WRONLY | O_CLOEXEC));
    const pid_t run = spawnProgram(directory.path(), input.get(), nowhere.get(), {.account = account});
    // The look at the targets before the first question opens the picture
    // for a moment too; the commit keeps it open while it waits.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    const auto waitsAtTheLock = [&] {
      if (!writesTo(run, picture)) return false;
      std::this_thread::sleep_for(200ms);
      return writesTo(run, picture);
    };
    while (!waitsAtTheLock() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(writesTo(run, picture)) << "the run never came to the commit";
    kill(run, signal);
    const int status = waitStatusOf(run);
    if (signal == SIGINT) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 255) << status;
    } else {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    }
    EXPECT_EQ(readFile(picture), "an older picture");
    chmod(directory.path().c_str(), 0755);
  }
}

}  // namespace
}  // namespace chipplan
