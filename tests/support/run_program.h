// Runs the real program in a fresh temporary directory with scripted input.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace chipplan::support {

struct ProgramRun {
  std::string output;  // stdout bytes
  std::string errors;  // stderr bytes
  int exitCode = -1;   // -1 when it did not exit normally
};

class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct Account {
  uid_t uid;
  gid_t gid;
};

// An account without root's right to write anything, for tests of
// permissions: the tests' own, or nobody when they run as root; nothing when
// nobody cannot start the program here.
std::optional<Account> unprivilegedAccount();

// What the started program gets that the test process has not.
struct ChildSettings {
  // Runs under this account, without supplementary groups.
  std::optional<Account> account{};
  // RLIMIT_FSIZE in bytes, with SIGXFSZ ignored, so that a write past the
  // limit fails with EFBIG instead of killing the program.
  std::optional<rlim_t> fileSizeLimit{};
  // Standard error goes here; the test's own when -1.
  int stderrFd = -1;
  // The command line after the program's name.
  std::vector<std::string> arguments{};
  // "NAME=value" entries given on top of the test's own environment.
  std::vector<std::string> environment{};
};

// Starts the program in `directory` reading stdinFd and writing stdoutFd
// (closed when -1), with default signal dispositions whatever the test
// runner inherited, so an ignored SIGPIPE or SIGINT cannot hide a fault.
pid_t spawnProgram(const std::filesystem::path& directory, int stdinFd, int stdoutFd,
                   const ChildSettings& settings = {});

// Runs the program in `directory` with `input` as its whole stdin.
ProgramRun runProgram(const std::filesystem::path& directory, const std::string& input,
                      const ChildSettings& settings = {});

// Reads a whole file as bytes.
std::string readFile(const std::filesystem::path& file);

// An rk.com in `directory` that appends a line to started.txt each time it
// is started.
void plantMarkingProgram(const std::filesystem::path& directory);

}  // namespace chipplan::support
