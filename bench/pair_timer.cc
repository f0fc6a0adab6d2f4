// Times two programs against each other, each run a fresh process with
// standard input from one file and standard output and error to /dev/null,
// in the current directory. The runs come in pairs whose order alternates,
// so a machine that gets busier or quieter meanwhile shifts both alike; the
// figure is the median of the per-pair ratios of wall time, with its spread.
// Then each program's memory: its peak resident size, and its own memory,
// the anonymous pages (heap, stack, written data) it holds at its exit;
// with --mappings also the own memory of each mapping of one run.
//   bench_pairs [--mappings] INPUT ROUNDS PAIRS WARM-UP-PAIRS NAME=PROGRAM NAME=PROGRAM
#include <fcntl.h>
#include <spawn.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace {

struct Program {
  std::string name;
  std::string path;
};

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "bench_pairs: %s\n", what.c_str());
  std::exit(2);
}

double seconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void reap(pid_t pid, const Program& program, rusage& usage) {
  int status = 0;
  if (wait4(pid, &status, 0, &usage) != pid) fail("lost " + program.path);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) fail(program.path + " failed");
}

// Wall time from start to reaped end. posix_spawn shares this process's
// memory until the exec, so it adds less to both sides than fork would.
double timedRun(const Program& program, const posix_spawn_file_actions_t& redirects) {
  char* argv[] = {const_cast<char*>(program.path.c_str()), nullptr};
  const double start = seconds();
  pid_t pid = 0;
  if (const int error = posix_spawn(&pid, program.path.c_str(), &redirects, nullptr, argv, environ))
    fail(program.path + ": " + std::strerror(error));
  rusage usage{};
  reap(pid, program, usage);
  return seconds() - start;
}

enum class Trace { NO, AT_EXIT };

// Starts the program by fork and exec, which leaves the child none of this
// process's memory; traced, it stops after its exec for the tracer.
pid_t forkRun(const Program& program, const char* input, Trace trace) {
  const pid_t pid = fork();
  if (pid < 0) fail("fork");
  if (pid == 0) {
    const int in = open(input, O_RDONLY);
    const int out = open("/dev/null", O_WRONLY);
    if (in < 0 || out < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(out, 2) < 0) _exit(127);
    if (trace == Trace::AT_EXIT && ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(127);
    char* argv[] = {const_cast<char*>(program.path.c_str()), nullptr};
    execve(argv[0], argv, environ);
    _exit(127);
  }
  return pid;
}

// Peak resident memory in KiB. The kernel counts the memory a child had
// before its exec too: after a posix_spawn that is all of this process, after
// a fork only the few pages of its own data, well below any program's.
long peakKiB(const Program& program, const char* input) {
  rusage usage{};
  reap(forkRun(program, input, Trace::NO), program, usage);
  return usage.ru_maxrss;
}

// Anonymous KiB per mapping, named by its file or kind ([heap], [stack]).
using Mappings = std::vector<std::pair<std::string, long>>;

Mappings readMappings(pid_t pid) {
  std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
  if (!smaps) fail("cannot read /proc/" + std::to_string(pid) + "/smaps");
  Mappings mappings;
  std::string line;
  while (std::getline(smaps, line)) {
    // A mapping's first line begins with its address range; the lines of
    // its figures with a name and a colon.
    const std::size_t dash = line.find('-');
    if (dash != std::string::npos && dash < line.find(':') && std::isxdigit(static_cast<unsigned char>(line[0]))) {
      std::istringstream fields(line);
      std::string range, perms, offset, device, inode, path;
      fields >> range >> perms >> offset >> device >> inode;
      std::getline(fields >> std::ws, path);
      mappings.emplace_back(path.empty() ? "[anonymous]" : path, 0);
    } else if (line.rfind("Anonymous:", 0) == 0 && !mappings.empty()) {
      mappings.back().second += std::strtol(line.c_str() + std::strlen("Anonymous:"), nullptr, 10);
    }
  }
  return mappings;
}

// The run's own memory: its mappings as they stand when it exits, after its
// exit handlers and before the kernel takes its memory, where ptrace stops
// it. Shared file pages, which the kernel maps around faults in blocks of
// 64 KiB, are no cost of the run and count nowhere here.
Mappings atExit(const Program& program, const char* input) {
  const pid_t pid = forkRun(program, input, Trace::AT_EXIT);
  Mappings mappings;
  bool started = false;
  for (;;) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) fail("lost " + program.path);
    if (WIFEXITED(status)) {
      if (WEXITSTATUS(status) != 0) fail(program.path + " failed");
      break;
    }
    if (WIFSIGNALED(status)) fail(program.path + " was killed by a signal");
    int signal = 0;
    if (!started && WSTOPSIG(status) == SIGTRAP) {
      // A program that starts another by exec (tour_route) stops there as
      // an event, not by a signal that would end it.
      if (ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACEEXIT | PTRACE_O_TRACEEXEC) != 0)
        fail("PTRACE_SETOPTIONS");
      started = true;
    } else if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
      mappings = readMappings(pid);
    } else if (status >> 8 != (SIGTRAP | (PTRACE_EVENT_EXEC << 8))) {
      signal = WSTOPSIG(status);
    }
    ptrace(PTRACE_CONT, pid, nullptr, signal);
  }
  if (mappings.empty()) fail(program.path + " exited unseen");
  return mappings;
}

long totalKiB(const Mappings& mappings) {
  long sum = 0;
  for (const auto& mapping : mappings) sum += mapping.second;
  return sum;
}

// The value below which the share q of the sorted values lies.
double quantile(std::vector<double> values, double q) {
  std::sort(values.begin(), values.end());
  const double at = q * static_cast<double>(values.size() - 1);
  const auto below = static_cast<std::size_t>(at);
  const std::size_t above = std::min(below + 1, values.size() - 1);
  return values[below] + (values[above] - values[below]) * (at - static_cast<double>(below));
}

Program parseProgram(const char* argument) {
  const char* equals = std::strchr(argument, '=');
  if (equals == nullptr) fail(std::string("not NAME=PROGRAM: ") + argument);
  return {std::string(argument, equals), equals + 1};
}

int count(const char* argument) {
  char* end = nullptr;
  const long n = std::strtol(argument, &end, 10);
  if (*end != '\0' || n < 0 || n > 1'000'000) fail(std::string("not a count: ") + argument);
  return static_cast<int>(n);
}

}  // namespace

int main(int argc, char** argv) {
  const bool showMappings = argc > 1 && std::strcmp(argv[1], "--mappings") == 0;
  if (showMappings) {
    --argc;
    ++argv;
  }
  if (argc != 7) fail("usage: bench_pairs [--mappings] INPUT ROUNDS PAIRS WARM-UP-PAIRS NAME=PROGRAM NAME=PROGRAM");
  const char* input = argv[1];
  const int rounds = std::max(count(argv[2]), 1);
  const int pairs = std::max(count(argv[3]), 1);
  const int warmUp = count(argv[4]);
  const Program programs[2] = {parseProgram(argv[5]), parseProgram(argv[6])};

  posix_spawn_file_actions_t redirects;
  posix_spawn_file_actions_init(&redirects);
  posix_spawn_file_actions_addopen(&redirects, 0, input, O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&redirects, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&redirects, 2, "/dev/null", O_WRONLY, 0);

  for (int i = 0; i < warmUp; ++i)
    for (const Program& program : programs) timedRun(program, redirects);

  std::vector<double> times[2];
  std::vector<double> ratios;
  std::vector<double> roundRatios;
  for (int round = 1; round <= rounds; ++round) {
    std::vector<double> roundTimes[2];
    std::vector<double> pairRatios;
    for (int i = 0; i < pairs; ++i) {
      double pair[2];
      const int first = i % 2;
      pair[first] = timedRun(programs[first], redirects);
      pair[1 - first] = timedRun(programs[1 - first], redirects);
      for (int p = 0; p < 2; ++p) roundTimes[p].push_back(pair[p]);
      pairRatios.push_back(pair[0] / pair[1]);
    }
    const double roundRatio = quantile(pairRatios, 0.5);
    std::printf("round %d: %s %.2f ms, %s %.2f ms, median ratio %.3fx\n", round, programs[0].name.c_str(),
                quantile(roundTimes[0], 0.5) * 1e3, programs[1].name.c_str(), quantile(roundTimes[1], 0.5) * 1e3,
                roundRatio);
    roundRatios.push_back(roundRatio);
    for (int p = 0; p < 2; ++p) times[p].insert(times[p].end(), roundTimes[p].begin(), roundTimes[p].end());
    ratios.insert(ratios.end(), pairRatios.begin(), pairRatios.end());
  }
  posix_spawn_file_actions_destroy(&redirects);

  // Peak memory moves by some 10% from run to run with where the libraries
  // land, since the kernel maps the pages around each touched one; the
  // median of 201 runs is steady to about 1%.
  std::vector<double> peaks[2];
  for (int i = 0; i < 201; ++i)
    for (int p = 0; p < 2; ++p) peaks[p].push_back(static_cast<double>(peakKiB(programs[p], input)));

  // Own memory moves by a page or two from run to run; 21 runs give its
  // median.
  std::vector<double> owns[2];
  Mappings lastMappings[2];
  for (int i = 0; i < 21; ++i)
    for (int p = 0; p < 2; ++p) {
      lastMappings[p] = atExit(programs[p], input);
      owns[p].push_back(static_cast<double>(totalKiB(lastMappings[p])));
    }

  std::printf("%-9s %10s %10s %10s %12s %11s\n", "", "median", "q1", "q3", "peak memory", "own memory");
  double peak[2];
  double own[2];
  for (int p = 0; p < 2; ++p) {
    peak[p] = quantile(peaks[p], 0.5);
    own[p] = quantile(owns[p], 0.5);
    std::printf("%-9s %7.2f ms %7.2f ms %7.2f ms %8.0f KiB %7.0f KiB\n", programs[p].name.c_str(),
                quantile(times[p], 0.5) * 1e3, quantile(times[p], 0.25) * 1e3, quantile(times[p], 0.75) * 1e3, peak[p],
                own[p]);
  }
  std::printf("%-9s %8.3fx %8.3fx %8.3fx %11.3fx %10.3fx\n", "ratio", quantile(ratios, 0.5), quantile(ratios, 0.25),
              quantile(ratios, 0.75), peak[0] / peak[1], own[0] / own[1]);
  std::printf("ratio of wall times: median of %zu per-pair ratios; rounds' medians %.3fx to %.3fx\n", ratios.size(),
              *std::min_element(roundRatios.begin(), roundRatios.end()),
              *std::max_element(roundRatios.begin(), roundRatios.end()));
  std::printf("memory: peak resident size, median of 201 runs; own memory (anonymous pages at exit), of 21\n");
  if (showMappings)
    for (int p = 0; p < 2; ++p) {
      // A library has several mappings; they are summed by file.
      std::map<std::string, long> byName;
      for (const auto& [path, kib] : lastMappings[p]) byName[path] += kib;
      std::printf("own memory of one run of %s, by mapping:\n", programs[p].name.c_str());
      for (const auto& [path, kib] : byName)
        if (kib > 0) std::printf("  %6ld KiB  %s\n", kib, path.c_str());
    }
  return 0;
}
