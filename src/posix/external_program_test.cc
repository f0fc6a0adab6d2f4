// Real child processes started from a scratch directory.
#include "posix/external_program.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>

#include "job/fatal_stop.h"
#include "posix/console.h"
#include "support/posix_test_io.h"
#include "support/run_program.h"

namespace chipplan {
namespace {

using namespace support;
namespace fs = std::filesystem;

// Mode 0750: nobody but the owner may write, so a file of this mode passes the write checks until
// a case adds a write bit, an ACL entry or another owner.
constexpr auto EXECUTABLE = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec;

void writeFile(const fs::path& file, const std::string& text, fs::perms mode = EXECUTABLE) {
  {
    // An exec of a file that is still open for writing fails with ETXTBSY, hence the write has a
    // block of its own.
    Fd fd(open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    writeAll(fd.get(), text);
  }
  // The mode is set apart from the creation because the umask filters the mode given to open: a
  // umask of 022 would drop the others_write bit that some cases need. It also lets a file end up
  // read-only after it has been filled.
  fs::permissions(file, mode);
}

// With WNOHANG, waitpid gives 0 while a child still runs and the child's id for a zombie; only a
// process without children gets -1 with ECHILD. So this is false both for a child left running and
// for one not waited for.
bool noChildLeft() { return waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD; }

// Runs each test inside its own scratch directory.
class PosixExternalProgramTest : public ::testing::Test {
 protected:
  // previous_ is initialised before the body changes the directory, so it holds the one to go back
  // to.
  PosixExternalProgramTest() : previous_(fs::current_path()) { fs::current_path(directory_.path()); }
  // Members are destroyed after this body, so the process has left the scratch directory before
  // directory_ goes.
  ~PosixExternalProgramTest() override { fs::current_path(previous_); }

  fs::path file(const char* name) const { return directory_.path() / name; }

  PosixExternalProgram programs_;

 private:
  ScratchDirectory directory_;
  fs::path previous_;
};

// A copy of bash as rk.com runs the commands of BASH_ENV, so what it
// reports is its own argv, directory, signals and stdin: /dev/null, as the
// run's stdin here is a file.
TEST_F(PosixExternalProgramTest, RunsTheFileOfTheCurrentDirectoryWithoutTheRunsInputAndWaits) {
  fs::copy_file("/bin/bash", file("rk.com"));
  const std::string log = file("report.log");
  // The sleep delays the report: a start that did not wait would leave the log missing or
  // incomplete when it is read below. The first line holds five fields parted by bars, the second
  // the child's mask of ignored signals.
  const std::string commands =
      "sleep 0.1\n"
      "printf '%s|%s|%s|%s|%s\\n' \"$0\" \"$#\" \"$PWD\" \"$CHIPPLAN_PROBE\" \"$(readlink /proc/$$/fd/0)\" >> " +
      log + "\n" + "grep SigIgn /proc/$$/status >> " + log + "\n";
  writeFile(file("commands"), commands, fs::perms::owner_read);
  const ScopedEnv probe("CHIPPLAN_PROBE", "from the parent");
  const ScopedEnv startup("BASH_ENV", file("commands").c_str());
  Fd input(open(file("commands").c_str(), O_RDONLY | O_CLOEXEC));
  // The duplicate is close-on-exec, so the child does not inherit the real stdin under another
  // number.
  Fd savedStdin(fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0));
  // From here stdin is a regular file, for which isatty gives 0; that makes spawnChecked open
  // /dev/null for the child.
  dup2(input.get(), STDIN_FILENO);
  {
    // The console ignores SIGPIPE while it exists; the child must not.
    const PosixConsole console(savedStdin.get(), STDOUT_FILENO);
    programs_.startExternalProgram("rk.com");
  }
  dup2(savedStdin.get(), STDIN_FILENO);

  const std::string report = readFile(log);
  EXPECT_EQ(report.substr(0, report.find('\n')),
            "rk.com|0|" + fs::canonical(file(".")).string() + "|from the parent|/dev/null");
  // The number follows the first colon of the whole report, so none of the fields before it, the
  // directory included, may contain one. stoull skips the tab after the colon and stops at the
  // line's end.
  const auto ignored = std::stoull(report.substr(report.find(':') + 1), nullptr, 16);
  // Signal n is bit n - 1 of the mask: SIGPIPE is 13 on Linux, so bit 12, or 0x1000.
  EXPECT_EQ(ignored & (1ULL << (SIGPIPE - 1)), 0U) << "SIGPIPE ignored in the child";
  EXPECT_TRUE(noChildLeft());
}

// runs and whyNot are separate because a missing file does neither: it is not started, and nothing
// is said of it.
struct IgnoredCase {
  const char* name;
  const char* content;  // nullptr: no file at all
  fs::perms mode;
  bool runs;           // it starts, and records that in ran.log
  const char* whyNot;  // what standard error says once of a file that will not start
};

// Each is started twice; a file that will not start says why once, the
// first time, and the run goes on.
TEST_F(PosixExternalProgramTest, FilesThatFailOrWillNotStartAreIgnored) {
  // Mode 0640 has no execute bit for anyone, so the start fails with EACCES even when root runs
  // the test.
  constexpr auto READ_WRITE = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
  // posix_spawn does not hand a text without a #! line to a shell, as execvp would, so that case
  // ends in ENOEXEC just as the garbage does. The last two cases did start; how they ended is not
  // looked at, so they leave no line.
  const IgnoredCase cases[] = {
      {"missing", nullptr, EXECUTABLE, false, ""},
      {"not executable", "#!/bin/sh\necho >> ran.log\n", READ_WRITE, false,
       "chipplan: cannot start ./rk.com: Permission denied\n"},
      {"a text without its interpreter line", "echo >> ran.log\n", EXECUTABLE, false,
       "chipplan: cannot start ./rk.com: Exec format error\n"},
      {"not a program", "\177ELF garbage", EXECUTABLE, false, "chipplan: cannot start ./rk.com: Exec format error\n"},
      {"failing status", "#!/bin/sh\necho >> ran.log\nexit 3\n", EXECUTABLE, true, ""},
      {"killed by a signal", "#!/bin/sh\necho >> ran.log\nkill -KILL $$\n", EXECUTABLE, true, ""},
  };
  for (const IgnoredCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case uses the same two names, so what the case before left must go first. Removing a
    // file that is not there is no error.
    fs::remove(file("rk.com"));
    fs::remove(file("ran.log"));
    if (c.content) writeFile(file("rk.com"), c.content, c.mode);
    Pipe errors = makePipe();
    {
      // A new object for each case: reported_ stays set after the first line, so a shared one
      // would be silent for all later cases.
      PosixExternalProgram programs(errors.write.get());
      EXPECT_NO_THROW(programs.startExternalProgram("rk.com"));
      EXPECT_NO_THROW(programs.startExternalProgram("rk.com"));
    }
    // The reader sees the end of the pipe only once its write end is closed.
    errors.write.reset();
    EXPECT_EQ(readToEnd(errors.read.get()), c.whyNot);
    EXPECT_EQ(fs::exists(file("ran.log")), c.runs);
    EXPECT_TRUE(noChildLeft());
  }
}

// Each start appends one empty line to ran.log in the current directory, so the file's length
// counts the starts: two leave "\n\n".
constexpr const char* RECORDS_ITS_START = "#!/bin/sh\necho >> ran.log\n";

struct RefusalCase {
  const char* name;
  // Plants rk.com in the directory, and may change the directory itself.
  std::function<void(const fs::path&)> plant;
  // Only the part after the file's name; expectStartsOrRefusal puts the fixed beginning before it.
  const char* reason;  // nullptr: it runs
};

// Two starts in a directory of its own: a refused file says so once, a
// started one runs each time.
void expectStartsOrRefusal(const fs::path& directory, const RefusalCase& c) {
  fs::create_directory(directory);
  c.plant(directory);
  const fs::path previous = fs::current_path();
  // The program takes the file by its bare name and checks "." as its directory, so the case's
  // directory has to be the current one during both starts.
  fs::current_path(directory);
  Pipe errors = makePipe();
  {
    PosixExternalProgram programs(errors.write.get());
    programs.startExternalProgram("rk.com");
    programs.startExternalProgram("rk.com");
  }
  fs::current_path(previous);
  errors.write.reset();
  const std::string expected = c.reason ? std::string("chipplan: not starting ./rk.com: ") + c.reason + "\n" : "";
  EXPECT_EQ(readToEnd(errors.read.get()), expected);
  EXPECT_EQ(readFile(directory / "ran.log"), c.reason ? "" : "\n\n");
  EXPECT_TRUE(noChildLeft());
}

void plantScript(const fs::path& directory, fs::perms mode = EXECUTABLE) {
  writeFile(directory / "rk.com", RECORDS_ITS_START, mode);
}

TEST_F(PosixExternalProgramTest, RunsOnlyAFileNoOtherUserCouldHavePlanted) {
  // The mode is captured by value, as the returned function runs long after this call has ended.
  // The script itself stays good, so only the directory can be the reason.
  const auto inDirectoryOfMode = [](fs::perms mode) {
    return [mode](const fs::path& directory) {
      plantScript(directory);
      fs::permissions(directory, mode);
    };
  };
  // The first case runs because what the test makes normally belongs to its own group, which
  // inGroup accepts. The sticky bit changes nothing: it keeps others from replacing a file in the
  // directory, but not from putting a new rk.com there.
  const RefusalCase cases[] = {
      {"group may write the file and the directory",
       [](const fs::path& directory) {
         plantScript(directory, EXECUTABLE | fs::perms::group_write);
         fs::permissions(directory, fs::perms::owner_all | fs::perms::group_all);
       },
       nullptr},
      {"others may write the file",
       [](const fs::path& directory) { plantScript(directory, EXECUTABLE | fs::perms::others_write); },
       "writable by others"},
      {"others may write the directory", inDirectoryOfMode(fs::perms::all),
       "the current directory is writable by others"},
      {"a sticky directory others may write", inDirectoryOfMode(fs::perms::all | fs::perms::sticky_bit),
       "the current directory is writable by others"},
      {"a symbolic link to a good file",
       [](const fs::path& directory) {
         // The target would pass every check itself, so the refusal can only come from the link:
         // O_PATH with O_NOFOLLOW opens the link, and fstat then reports its type.
         plantScript(directory.parent_path());
         fs::create_symlink(directory.parent_path() / "rk.com", directory / "rk.com");
       },
       "a symbolic link"},
      // Opening it to check would wait for a writer forever.
      {"a FIFO", [](const fs::path& directory) { mkfifo((directory / "rk.com").c_str(), 0700); }, "not a regular file"},
      {"a directory", [](const fs::path& directory) { fs::create_directory(directory / "rk.com"); },
       "not a regular file"},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The case's name is also its directory's name, so names must be unique within a test and
    // contain no slash. With a repeated name, create_directory would accept the old directory and
    // the old ran.log would be counted again.
    expectStartsOrRefusal(file(c.name), c);
  }
}

TEST_F(PosixExternalProgramTest, RunsNoFileOfAnotherUserNorInTheirDirectory) {
  // A throwaway file shows whether ownership can be changed here at all, before any case relies on
  // it.
  writeFile(file("probe"), "");
  if (!giveToAnotherUser(file("probe"))) GTEST_SKIP() << "files cannot be given to another user without root";
  // Each case gives away just one of the two, so the reason tells which owner was checked.
  const RefusalCase cases[] = {
      {"the file",
       [](const fs::path& directory) {
         plantScript(directory);
         giveToAnotherUser(directory / "rk.com");
       },
       "owned by another user"},
      {"the directory",
       [](const fs::path& directory) {
         plantScript(directory);
         giveToAnotherUser(directory);
       },
       "the current directory is owned by another user"},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    expectStartsOrRefusal(file(c.name), c);
  }
}

TEST_F(PosixExternalProgramTest, RunsNoFileOthersMayWriteThroughAnAcl) {
  writeFile(file("probe"), "");
  if (!addAclEntries(file("probe"), "u:nobody:rw")) GTEST_SKIP() << "setfacl or ACLs are missing here";
  const group* own = getgrgid(getegid());
  ASSERT_NE(own, nullptr);
  // getgrgid returns storage that a later group lookup may overwrite, so the name is copied at
  // once.
  const std::string ownGroupMayWrite = "g:" + std::string(own->gr_name) + ":rwx";
  const auto withEntries = [](const std::string& entries, bool onTheDirectory) {
    // Capturing by value copies the string behind the reference, which may be a temporary that is
    // gone when the case runs.
    return [=](const fs::path& directory) {
      plantScript(directory);
      addAclEntries(onTheDirectory ? directory : directory / "rk.com", entries.c_str());
    };
  };
  // An entry counts only as far as the mask allows: u:nobody:rw under m::r leaves reading, so that
  // file runs. Without an explicit mask setfacl widens it to cover the new entry: on mode 0750,
  // u:nobody:rw gives the mask rwx.
  const RefusalCase cases[] = {
      {"the file", withEntries("u:nobody:rw", false), "writable by others through an ACL"},
      {"the file, through a group the run is not in", withEntries("g:nogroup:w", false),
       "writable by group nogroup, which you are not in"},
      {"the file, through the run's own group", withEntries(ownGroupMayWrite, false), nullptr},
      {"the file, for reading only", withEntries("u:nobody:rx", false), nullptr},
      {"the file, masked to reading", withEntries("u:nobody:rw,m::r", false), nullptr},
      {"the directory", withEntries("u:nobody:rwx", true),
       "the current directory is writable by others through an ACL"},
      {"the directory, through a group the run is not in", withEntries("g:nogroup:rwx", true),
       "the current directory is writable by group nogroup, which you are not in"},
      // A default ACL shapes only what is made after it.
      {"a default ACL on the directory only",
       [](const fs::path& directory) {
         plantScript(directory);
         addAclEntries(directory, "u:nobody:rwx", true);
       },
       nullptr},
      // Made as an editor makes it, then made executable for its owner.
      {"a file made under a default ACL",
       [](const fs::path& directory) {
         addAclEntries(directory, "u:nobody:rwx", true);
         // writeFile would not do here: its final mode of 0750 sets the mask to r-x, which takes
         // writing from nobody's entry. A stream asks for 0666, so the mask becomes rw- and the
         // inherited entry can write.
         std::ofstream(directory / "rk.com") << RECORDS_ITS_START;
         // Adding only the owner's bit leaves the group bits, which are the mask, as they were.
         fs::permissions(directory / "rk.com", fs::perms::owner_exec, fs::perm_options::add);
       },
       "writable by others through an ACL"},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    expectStartsOrRefusal(file(c.name), c);
  }
}

TEST_F(PosixExternalProgramTest, ANamesakeOnPathIsNotRun) {
  fs::create_directory(file("bin"));
  const std::string log = file("ran.log");
  // This script would run if it were looked up through PATH, and the current directory has no
  // rk.com, so a missing log shows that no lookup took place.
  writeFile(file("bin") / "rk.com", "#!/bin/sh\necho >> " + log + "\n");
  const ScopedEnv path("PATH", (file("bin").string() + ":/usr/bin:/bin").c_str());
  programs_.startExternalProgram("rk.com");
  EXPECT_FALSE(fs::exists(log));
}

TEST_F(PosixExternalProgramTest, InterruptKeyDoesNotCutTheWaitShort) {
  writeFile(file("rk.com"), "#!/bin/sh\nsleep 0.3\necho done >> ran.log\n");
  Pipe out = makePipe();
  // Made before the start and kept beyond it, as the key pressed during the wait is asked for from
  // it at the end.
  PosixConsole console(STDIN_FILENO, out.write.get());
  {
    // The key comes at 50 ms while the child sleeps for 300 ms, so it falls into the wait. The
    // child writes its line only after the sleep; a wait cut short would find no log yet.
    const DelayedAction key(50ms, interruptThisThread());
    programs_.startExternalProgram("rk.com");
  }
  EXPECT_EQ(readFile(file("ran.log")), "done\n");
  EXPECT_TRUE(noChildLeft());
  // The key still ends the run, at the next console operation.
  EXPECT_THROW(console.clearScreen(), Interrupted);
}

}  // namespace
}  // namespace chipplan
