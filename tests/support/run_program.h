// Runs the real program in a fresh temporary directory with scripted input.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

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

// Starts the program in `directory` reading stdinFd and writing stdoutFd
// (closed when -1) and stderrFd (the test's own when -1), with default
// signal dispositions whatever the test runner inherited, so an ignored
// SIGPIPE or SIGINT cannot hide a fault.
pid_t spawnProgram(const std::filesystem::path& directory, int stdinFd, int stdoutFd, int stderrFd = -1);

// Runs the program in `directory` with `input` as its whole stdin.
ProgramRun runProgram(const std::filesystem::path& directory, const std::string& input);

// Reads a whole file as bytes.
std::string readFile(const std::filesystem::path& file);

}  // namespace chipplan::support
