// The real program fed streams far larger than any operator types: its
// memory must stay bounded and each run must still end as the rules say.
// Input is generated while the program reads it and output is only counted,
// so neither side of the test holds the stream.
#include <gtest/gtest.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "support/posix_test_io.h"
#include "support/run_program.h"
#include "support/scoped_environment.h"
#include "text/cp866.h"

namespace chipplan {
namespace {

using namespace support;

// The child's ru_maxrss also counts this process's resident memory at the
// spawn, since the child starts as its copy: an upper bound, a few MB above
// the program's own figure at worst. Under AddressSanitizer (the asan preset
// builds this test and the program alike) its runtime alone takes about 25 MB.
#ifdef __SANITIZE_ADDRESS__
constexpr long MAX_RESIDENT_KIB = 64 * 1024;
#else
constexpr long MAX_RESIDENT_KIB = 16 * 1024;
#endif
constexpr std::size_t TAIL_LENGTH = 4096;
constexpr auto RUN_DEADLINE = std::chrono::seconds(90);

constexpr std::string_view REPORT_END = "press enter key to continue\n";
constexpr std::string_view X_PROMPT = "Введите координаты микросхемы No1 по оси X : "_cp866;
constexpr std::string_view COUNT_PROMPT = "Введите количество микросхем : "_cp866;
constexpr std::string_view BASE_PROMPT = "Введите координаты базового отверстия Х Y : "_cp866;
constexpr std::string_view INPUT_ENDED_STOP = "Runtime error 100 at 0000:0000.\n";

// The program's stdin as the generator sees it.
class InputSink {
 public:
  explicit InputSink(int fd) : fd_(fd) {}

  // False once the program has closed its input; the generator then stops.
  bool write(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        closedEarly_ = errno == EPIPE;
        return false;
      }
      written_ += static_cast<std::uint64_t>(n);
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
  }
  // Repeats `pattern` until `total` bytes are written (the last copy cut).
  bool repeat(std::string_view pattern, std::uint64_t total) {
    std::string chunk;
    while (chunk.size() < 64 * 1024) chunk += pattern;
    for (std::uint64_t left = total; left > 0;) {
      const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(left, chunk.size()));
      if (!write(std::string_view(chunk).substr(0, n))) return false;
      left -= n;
    }
    return true;
  }

  std::uint64_t written() const { return written_; }
  bool closedEarly() const { return closedEarly_; }

 private:
  int fd_;
  std::uint64_t written_ = 0;
  bool closedEarly_ = false;
};

struct StreamedRun {
  int exitCode = -1;
  long maxResidentKib = 0;
  std::uint64_t inputBytes = 0;
  bool inputClosedEarly = false;
  std::uint64_t outputBytes = 0;
  std::string outputTail;
  std::uint64_t countedMatches = 0;
  double seconds = 0;
};

// Keeps the last bytes of a stream and counts a text across chunk borders.
class OutputWatch {
 public:
  explicit OutputWatch(std::string_view counted) : counted_(counted) {}

  void add(std::string_view chunk, StreamedRun& run) {
    run.outputBytes += chunk.size();
    // A match cannot lie wholly inside the carried bytes, so none counts twice.
    std::string window = carry_;
    window += chunk;
    if (!counted_.empty()) {
      for (std::size_t at = window.find(counted_); at != std::string::npos; at = window.find(counted_, at + 1))
        ++run.countedMatches;
      const std::size_t keep = std::min(window.size(), counted_.size() - 1);
      carry_ = window.substr(window.size() - keep);
    }
    run.outputTail += chunk;
    if (run.outputTail.size() > 2 * TAIL_LENGTH) run.outputTail.erase(0, run.outputTail.size() - TAIL_LENGTH);
  }

 private:
  std::string counted_;
  std::string carry_;
};

// Runs the program with `feed` writing its stdin from a thread of its own
// and stdout read here as it comes; measures the program's peak memory.
StreamedRun runStreamed(const std::function<void(InputSink&)>& feed, std::string_view counted = {}) {
  const ScratchDirectory directory;
#ifdef __SANITIZE_ADDRESS__
  // AddressSanitizer holds up to 256 MB of freed blocks back to catch a late
  // use; a run that allocates a little per line would measure that hoard.
  const char* asanOptions = std::getenv("ASAN_OPTIONS");
  const ScopedEnvironment smallQuarantine(
      "ASAN_OPTIONS", (std::string(asanOptions != nullptr ? asanOptions : "") + ":quarantine_size_mb=1").c_str());
#endif
  Pipe in = makePipe();
  Pipe out = makePipe();
  const auto started = std::chrono::steady_clock::now();
  const pid_t pid = spawnProgram(directory.path(), in.read.get(), out.write.get());
  in.read.reset();
  out.write.reset();

  StreamedRun run;
  std::thread writer([&run, &feed, input = std::move(in.write)]() mutable {
    // A closed input must be EPIPE for this thread, not the test's death.
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
    InputSink sink(input.get());
    feed(sink);
    input.reset();
    run.inputBytes = sink.written();
    run.inputClosedEarly = sink.closedEarly();
  });

  OutputWatch watch(counted);
  std::string buffer(64 * 1024, '\0');
  const auto deadline = started + RUN_DEADLINE;
  bool killed = false;
  for (;;) {
    // A hang fails the test; the kill ends the output and the writer.
    if (!killed && std::chrono::steady_clock::now() > deadline) {
      ADD_FAILURE() << "the program did not end in time";
      kill(pid, SIGKILL);
      killed = true;
    }
    pollfd ready{out.read.get(), POLLIN, 0};
    if (poll(&ready, 1, 1000) <= 0) continue;
    const ssize_t n = read(out.read.get(), buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    watch.add(std::string_view(buffer).substr(0, static_cast<std::size_t>(n)), run);
  }

  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  writer.join();
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.maxResidentKib = usage.ru_maxrss;

  ::testing::Test::RecordProperty("input_bytes", std::to_string(run.inputBytes));
  ::testing::Test::RecordProperty("output_bytes", std::to_string(run.outputBytes));
  ::testing::Test::RecordProperty("max_rss_kib", std::to_string(run.maxResidentKib));
  ::testing::Test::RecordProperty("wall_ms", std::to_string(static_cast<long>(run.seconds * 1000)));
  std::printf("input %llu bytes, output %llu bytes, peak %ld KiB, %.2f s\n",
              static_cast<unsigned long long>(run.inputBytes), static_cast<unsigned long long>(run.outputBytes),
              run.maxResidentKib, run.seconds);
  return run;
}

constexpr std::uint64_t MIB = 1024 * 1024;

TEST(HostileInput, HugeLineWithoutLineEndIsDroppedAfterTheCount) {
  // "12" answers the count; the rest of the line goes, then the input ends
  // where the base hole is asked.
  const StreamedRun run = runStreamed([](InputSink& sink) { sink.repeat("12 34 56 ", 200 * MIB); });
  EXPECT_EQ(run.inputBytes, 200 * MIB);
  EXPECT_EQ(run.exitCode, 100);
  EXPECT_TRUE(run.outputTail.ends_with(std::string(BASE_PROMPT) + std::string(INPUT_ENDED_STOP))) << run.outputTail;
  EXPECT_LT(run.maxResidentKib, MAX_RESIDENT_KIB);
}

TEST(HostileInput, MillionEmptyLinesAreSkippedUntilTheInputEnds) {
  const StreamedRun run = runStreamed([](InputSink& sink) { sink.repeat("\n", 1'000'000); });
  EXPECT_EQ(run.inputBytes, 1'000'000u);
  EXPECT_EQ(run.exitCode, 100);
  EXPECT_TRUE(run.outputTail.ends_with(std::string(COUNT_PROMPT) + std::string(INPUT_ENDED_STOP))) << run.outputTail;
  EXPECT_LT(run.maxResidentKib, MAX_RESIDENT_KIB);
}

TEST(HostileInput, HighBytesStopAtTheFirstItemWithoutReadingTheRest) {
  std::string highBytes;
  for (int byte = 0x80; byte <= 0xFF; ++byte) highBytes += static_cast<char>(byte);
  const StreamedRun run = runStreamed([&](InputSink& sink) { sink.repeat(highBytes, 10 * MIB); });
  EXPECT_EQ(run.exitCode, 106);
  EXPECT_TRUE(run.outputTail.ends_with("Runtime error 106 at 0000:0000.\n")) << run.outputTail;
  // The program stopped reading at once: the writer met a closed pipe
  // after little more than what the pipe itself holds.
  EXPECT_TRUE(run.inputClosedEarly);
  EXPECT_LT(run.inputBytes, 2 * MIB);
  EXPECT_LT(run.maxResidentKib, MAX_RESIDENT_KIB);
}

TEST(HostileInput, MillionRejectedAnswersRepeatThePromptThenTheJobGoesOn) {
  constexpr int REJECTED = 1'000'000;
  const StreamedRun run = runStreamed(
      [](InputSink& sink) {
        if (!sink.write("1\n0 0\n")) return;
        if (!sink.repeat("300\n", 4ull * REJECTED)) return;
        sink.write("10\n10\n5\n0\n0\n\n");
      },
      X_PROMPT);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.countedMatches, REJECTED + 1u);
  EXPECT_TRUE(run.outputTail.ends_with(REPORT_END)) << run.outputTail;
  EXPECT_LT(run.maxResidentKib, MAX_RESIDENT_KIB);
}

}  // namespace
}  // namespace chipplan
