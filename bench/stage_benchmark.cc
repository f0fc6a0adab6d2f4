// Costs of the heaviest stages of a run, on the largest job: planning the
// route of 30 chips, drawing the plot and saving the drawn surface. The plot
// and the snapshot are timed twice: over and over in this process, and once
// each in a new process per iteration, as a run meets them: a surface never
// touched before, and caches and code that have not run yet.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "job/placement_job.h"
#include "planning/route_planner.h"
#include "planning/travel.h"
#include "plot/raster_screen.h"
#include "plot/route_plot.h"
#include "program/table_program.h"
#include "snapshot/snapshot.h"
#include "support/memory_output_file.h"

extern char** environ;

namespace chipplan {
namespace {

constexpr std::string_view STAGES_ONCE = "--stages-once";

// 30 chips spread over the table as bench/thirty-chips.txt places them.
PlacementJob thirtyChipJob() {
  PlacementJob job;
  job.sites[0] = {10, 10};
  std::uint32_t seed = 866;
  const auto next = [&seed](std::uint32_t n) {
    seed = (seed * 1103515245u + 12345u) & 0x7FFFFFFFu;
    return static_cast<double>(seed % n);
  };
  for (Int16 k = 1; k <= MAX_CHIPS; ++k) {
    job.sites[k] = {20 + next(231), 20 + next(231)};
    job.setups[k] = {next(1000), static_cast<double>(k % 2)};
  }
  job.chipCount = MAX_CHIPS;
  return job;
}

// The job as the plot gets it: route and program lines done.
PlacementJob plannedJob() {
  PlacementJob job = thirtyChipJob();
  measureTravel(job);
  planRoute(job);
  buildTableProgram(job);
  return job;
}

// Graphics mode entered and the job drawn, as a run does it.
bool openAndDraw(const PlacementJob& job, RasterScreen& screen) {
  if (screen.open() != 0) return false;
  drawRoutePlot(job, screen);
  return true;
}

// Into memory, room for the whole file taken beforehand: the figure is the
// stage's own work, not the growth of a vector.
void saveSnapshot(RasterScreen& screen) {
  support::MemoryOutputFile file;
  file.bytes.reserve(SNAPSHOT_SIZE);
  writeSnapshot(screen, file);
  benchmark::DoNotOptimize(file.bytes.data());
}

void BM_PlanRoute30(benchmark::State& state) {
  const PlacementJob entered = thirtyChipJob();
  for (auto _ : state) {
    PlacementJob job = entered;
    measureTravel(job);
    planRoute(job);
    benchmark::DoNotOptimize(job.optimisedLength);
  }
}
BENCHMARK(BM_PlanRoute30);

void BM_DrawRoutePlot(benchmark::State& state) {
  const PlacementJob job = plannedJob();
  RasterScreen screen;
  for (auto _ : state) benchmark::DoNotOptimize(openAndDraw(job, screen));
}
BENCHMARK(BM_DrawRoutePlot);

void BM_WriteSnapshot(benchmark::State& state) {
  const PlacementJob job = plannedJob();
  RasterScreen screen;
  if (!openAndDraw(job, screen)) {
    state.SkipWithError("the surface did not open");
    return;
  }
  for (auto _ : state) saveSnapshot(screen);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(SNAPSHOT_SIZE));
}
BENCHMARK(BM_WriteSnapshot);

// In the new process: the plot and the snapshot once, their times in
// nanoseconds on standard output.
int timeStagesOnce() {
  using Clock = std::chrono::steady_clock;
  const PlacementJob job = plannedJob();
  RasterScreen screen;
  const auto start = Clock::now();
  if (!openAndDraw(job, screen)) return 1;
  const auto drawn = Clock::now();
  saveSnapshot(screen);
  const auto saved = Clock::now();
  const auto ns = [](Clock::duration d) { return std::chrono::duration_cast<std::chrono::nanoseconds>(d).count(); };
  std::printf("%lld %lld\n", static_cast<long long>(ns(drawn - start)), static_cast<long long>(ns(saved - drawn)));
  return 0;
}

// Starts this program anew to time the stages once; the plot's and the
// snapshot's seconds.
std::array<double, 2> stagesInNewProcess() {
  int out[2];
  if (pipe(out) != 0) std::abort();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  char self[] = "/proc/self/exe";
  char flag[STAGES_ONCE.size() + 1] = {};
  STAGES_ONCE.copy(flag, STAGES_ONCE.size());
  char* argv[] = {self, flag, nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, self, &actions, nullptr, argv, environ) != 0) std::abort();
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  char text[64] = {};
  const ssize_t got = read(out[0], text, sizeof text - 1);
  close(out[0]);
  int status = 0;
  long long plot = 0;
  long long snapshot = 0;
  if (waitpid(pid, &status, 0) != pid || status != 0 || got <= 0 ||
      std::sscanf(text, "%lld %lld", &plot, &snapshot) != 2)
    std::abort();
  return {static_cast<double>(plot) * 1e-9, static_cast<double>(snapshot) * 1e-9};
}

void BM_NewProcess(benchmark::State& state, std::size_t stage) {
  for (auto _ : state) state.SetIterationTime(stagesInNewProcess()[stage]);
}
// A thousand processes each: a steady figure in a few seconds.
BENCHMARK_CAPTURE(BM_NewProcess, DrawRoutePlot, 0)->UseManualTime()->Iterations(1000);
BENCHMARK_CAPTURE(BM_NewProcess, WriteSnapshot, 1)->UseManualTime()->Iterations(1000);

}  // namespace
}  // namespace chipplan

int main(int argc, char** argv) {
  if (argc == 2 && argv[1] == chipplan::STAGES_ONCE) return chipplan::timeStagesOnce();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
