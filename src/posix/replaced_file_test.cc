#include "posix/replaced_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "job/fatal_stop.h"
#include "support/fake_console.h"
#include "support/posix_test_io.h"
#include "support/run_program.h"

namespace chipplan {
namespace {

namespace fs = std::filesystem;
using support::Fd;
using support::readFile;
using support::ScratchDirectory;
using support::stopCodeOf;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

void writeWhole(const std::string& path, TargetRule rule, std::string_view text) {
  ReplacedFile file(path, rule);
  file.write({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
  file.commit();
}

std::vector<std::string> namesIn(const fs::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) names.push_back(entry.path().filename());
  return names;
}

// The wait status of a child process that runs `body` and exits with what
// it gives.
int statusOfChild(const std::function<int()>& body) {
  const pid_t child = fork();
  if (child == 0) _exit(body());
  int status = 0;
  return waitpid(child, &status, 0) == child ? status : -1;
}

// Signals from outside wait while the commit holds them, the interrupt key
// among them, and take effect once it is over.
TEST(HeldSignals, EndingSignalsWaitUntilTheHoldEnds) {
  for (const int number : {SIGTERM, SIGUSR2, SIGVTALRM, SIGINT, SIGRTMIN}) {
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
    const Fd reader(fds[0]);
    Fd writer(fds[1]);
    const int status = statusOfChild([&] {
      signal(number, SIG_DFL);
      const HeldSignals held;
      raise(number);
      support::writeAll(writer.get(), "held");
      return 0;
    });
    writer.reset();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == number) << strsignal(number) << ": status " << status;
    EXPECT_EQ(support::readToEnd(reader.get()), "held") << strsignal(number);
  }
}

// A file size limit makes a regular file take less than it is given. Where
// the limit falls inside one write of the 8 KiB buffer, that write is short
// and the rest, tried once, fails with EFBIG; where it falls between two,
// the next write fails with EFBIG at once. Either way the stop is EFBIG, the
// old file stays as it was and the new one is gone.
TEST(ReplacedFile, AFileSizeLimitStopsWithEfbigAndKeepsTheOldFile) {
  constexpr rlim_t BUFFER = 8192;
  for (const rlim_t limit : {2 * BUFFER + 1000, 3 * BUFFER}) {
    ScratchDirectory directory;
    const std::string path = directory.path() / "qorv.bmp";
    std::ofstream(path) << "old";
    const int status = statusOfChild([&path, limit] {
      // Past the limit the kernel sends SIGXFSZ, which would end the child.
      signal(SIGXFSZ, SIG_IGN);
      rlimit size{};
      getrlimit(RLIMIT_FSIZE, &size);
      size.rlim_cur = limit;
      if (setrlimit(RLIMIT_FSIZE, &size) != 0) return 127;
      const std::string bytes(5 * BUFFER, 'x');
      return stopCodeOf([&] { writeWhole(path, TargetRule::OWN_NAME, bytes); });
    });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == EFBIG) << limit << ": status " << status;
    EXPECT_EQ(readFile(path), "old");
    EXPECT_THAT(namesIn(directory.path()), ElementsAre("qorv.bmp"));
  }
}

TEST(ReplacedFile, AUsersLinkIsFollowedAndItsFinalTargetReplacedBesideIt) {
  ScratchDirectory directory;
  const fs::path out = directory.path() / "out";
  fs::create_directories(out / "deep");
  std::ofstream(out / "deep" / "program.txt") << "old";
  // A relative link to a relative link in another directory.
  fs::create_symlink("deep/program.txt", out / "inner");
  fs::create_symlink("out/inner", directory.path() / "program");
  writeWhole(directory.path() / "program", TargetRule::USER_PATH, "new");
  EXPECT_EQ(readFile(out / "deep" / "program.txt"), "new");
  EXPECT_TRUE(fs::is_symlink(directory.path() / "program"));
  EXPECT_TRUE(fs::is_symlink(out / "inner"));
  EXPECT_THAT(namesIn(out / "deep"), ElementsAre("program.txt"));
  EXPECT_THAT(namesIn(directory.path()), UnorderedElementsAre("out", "program"));

  // A link to no file yet creates its target.
  fs::create_symlink("later.txt", directory.path() / "dangling");
  writeWhole(directory.path() / "dangling", TargetRule::USER_PATH, "made");
  EXPECT_EQ(readFile(directory.path() / "later.txt"), "made");
  EXPECT_TRUE(fs::is_symlink(directory.path() / "dangling"));
}

TEST(ReplacedFile, AUsersFifoOrOpenFileIsWrittenAsAStream) {
  ScratchDirectory directory;
  const fs::path fifo = directory.path() / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const Fd reader(open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  fs::create_symlink("fifo", directory.path() / "link");
  writeWhole(directory.path() / "link", TargetRule::USER_PATH, "through the fifo");
  char bytes[64] = {};
  EXPECT_EQ(read(reader.get(), bytes, sizeof bytes), 16);
  EXPECT_EQ(std::string(bytes), "through the fifo");
  EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);

  // /dev/stdout of a run writing to a file: the program goes on after the
  // console's text in that very file, which is not replaced.
  const fs::path console = directory.path() / "console.txt";
  const Fd output(open(console.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
  support::writeAll(output.get(), "console\n");
  struct stat before {};
  ASSERT_EQ(stat(console.c_str(), &before), 0);
  writeWhole("/proc/self/fd/" + std::to_string(output.get()), TargetRule::USER_PATH, "program\n");
  EXPECT_EQ(readFile(console), "console\nprogram\n");
  struct stat after {};
  ASSERT_EQ(stat(console.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
}

TEST(ReplacedFile, AUsersPathThatCannotTakeTheFileStopsWithItsCode) {
  ScratchDirectory directory;
  const fs::path& base = directory.path();
  fs::create_directory(base / "folder");
  fs::create_symlink("folder", base / "to-folder");
  fs::create_symlink("loop-b", base / "loop-a");
  fs::create_symlink("loop-a", base / "loop-b");
  const std::pair<fs::path, int> cases[] = {
      {base / "to-folder", EISDIR},
      {base / "folder/", EISDIR},
      {base / "loop-a", ELOOP},
      {base / "missing" / "file", ENOENT},
  };
  for (const auto& [path, code] : cases) {
    // Named in the capture: clang 14 takes no structured binding into a lambda.
    EXPECT_EQ(stopCodeOf([&path = path] { ReplacedFile file(path.string(), TargetRule::USER_PATH); }), code) << path;
  }
  EXPECT_THAT(namesIn(base), UnorderedElementsAre("folder", "to-folder", "loop-a", "loop-b"));
  EXPECT_TRUE(fs::is_empty(base / "folder"));
}

}  // namespace
}  // namespace chipplan
