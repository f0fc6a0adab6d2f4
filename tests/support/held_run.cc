/*
 * Starts the program with its input on a pipe whose write end stays open, so after the scripted
 * answers it blocks on its next read until type() sends more. Its output goes to the file .stdout,
 * which can be read while it runs. pid_ is positive until exitCode has collected the child, then
 * -1.
 */
#include "support/held_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <thread>

#include "snapshot/snapshot.h"
#include "support/run_program.h"

namespace chipplan::support {

HeldRun::HeldRun(const std::filesystem::path& directory, std::string_view job) : directory_(directory) {
  Pipe in = makePipe();
  const Fd out(open((directory / ".stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
  if (out.get() < 0) throw std::runtime_error("cannot open the run's output");
  pid_ = spawnProgram(directory, in.read.get(), out.get());
  input_ = std::move(in.write);
  writeAll(input_.get(), job);
}

HeldRun::~HeldRun() {
  if (pid_ > 0) exitCode(0ms);
}

bool HeldRun::running() {
  if (pid_ <= 0) return false;
  siginfo_t info{};
  // WNOWAIT leaves an ended child uncollected, so exitCode can still get its status; si_pid stays
  // 0 while the child runs.
  return waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
}

bool HeldRun::snapshotWritten(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  const auto file = directory_ / "qorv.bmp";
  while (std::chrono::steady_clock::now() < deadline && running()) {
    std::error_code error;
    // A file that is not there yet gives an error and the largest size value, which does not
    // match.
    if (std::filesystem::file_size(file, error) == SNAPSHOT_SIZE) return true;
    std::this_thread::sleep_for(5ms);
  }
  return false;
}

std::string HeldRun::maps() const { return readFile("/proc/" + std::to_string(pid_) + "/maps"); }

void HeldRun::type(std::string_view bytes) { writeAll(input_.get(), bytes); }

int HeldRun::exitCode(std::chrono::milliseconds timeout) {
  if (pid_ <= 0) return -1;
  const int code = exitCodeOf(pid_, timeout);
  pid_ = -1;
  return code;
}

std::string HeldRun::output() const { return readFile(directory_ / ".stdout"); }

}  // namespace chipplan::support
