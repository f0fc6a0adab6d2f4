#include "support/run_program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace chipplan::support {

namespace {
constexpr auto RUN_TIMEOUT = std::chrono::seconds(60);
}  // namespace

ScratchDirectory::ScratchDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "chipplan-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

ScratchDirectory::~ScratchDirectory() {
  std::error_code ignored;
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

pid_t spawnProgram(const std::filesystem::path& directory, int stdinFd, int stdoutFd, int stderrFd) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  posix_spawn_file_actions_adddup2(&actions, stdinFd, STDIN_FILENO);
  if (stdoutFd >= 0)
    posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
  else
    posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
  if (stderrFd >= 0) posix_spawn_file_actions_adddup2(&actions, stderrFd, STDERR_FILENO);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGINT);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  char* argv[] = {const_cast<char*>(CHIPPLAN_BINARY), nullptr};
  pid_t pid = 0;
  const int error = posix_spawn(&pid, CHIPPLAN_BINARY, &actions, &attributes, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (error != 0) throw std::runtime_error("cannot start the program");
  return pid;
}

ProgramRun runProgram(const std::filesystem::path& directory, const std::string& input) {
  const auto inputFile = directory / ".stdin";
  const auto outputFile = directory / ".stdout";
  const auto errorFile = directory / ".stderr";
  std::ofstream(inputFile, std::ios::binary) << input;
  const int in = open(inputFile.c_str(), O_RDONLY | O_CLOEXEC);
  const int out = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const int errors = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (in < 0 || out < 0 || errors < 0) throw std::runtime_error("cannot open the run's input or output");
  const pid_t pid = spawnProgram(directory, in, out, errors);
  close(in);
  close(out);
  close(errors);

  // A run that hangs is a failure, not a test that never ends.
  const auto deadline = std::chrono::steady_clock::now() + RUN_TIMEOUT;
  int status = 0;
  for (;;) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (done < 0 && errno != EINTR) throw std::runtime_error("cannot wait for the program");
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      throw std::runtime_error("the program did not end in time");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }

  ProgramRun run;
  run.output = readFile(outputFile);
  run.errors = readFile(errorFile);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::filesystem::remove(inputFile);
  std::filesystem::remove(outputFile);
  std::filesystem::remove(errorFile);
  return run;
}

}  // namespace chipplan::support
