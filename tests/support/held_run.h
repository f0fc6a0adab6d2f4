// The real program held at its last wait, after the snapshot is written,
// until the test types the final Enter: for looking at a run that is still
// alive, its mapped libraries or its window.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

#include "support/posix_test_io.h"

namespace chipplan::support {

class HeldRun {
 public:
  // Starts the program in `directory`, in the test's environment of the
  // moment, and answers `job`: every answer but the final Enter.
  HeldRun(const std::filesystem::path& directory, std::string_view job);
  // Kills a run still going, so a failed test leaves nothing behind.
  ~HeldRun();
  HeldRun(const HeldRun&) = delete;
  HeldRun& operator=(const HeldRun&) = delete;

  // Waits until qorv.bmp is whole; false when the run ended or the timeout
  // passed first.
  bool snapshotWritten(std::chrono::milliseconds timeout = 10s);
  // The run's memory map, /proc/PID/maps.
  std::string maps() const;
  void type(std::string_view bytes);
  // Its exit code once it has ended, -1 when it had to be killed.
  int exitCode(std::chrono::milliseconds timeout = 10s);
  std::string output() const;
  bool running();
  pid_t pid() const { return pid_; }

 private:
  std::filesystem::path directory_;
  pid_t pid_ = -1;
  Fd input_;
};

}  // namespace chipplan::support
