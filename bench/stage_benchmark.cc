// Costs of the two heaviest stages of a run, on the largest job: planning
// the route of 30 chips and saving the drawn surface.
#include <benchmark/benchmark.h>

#include "job/placement_job.h"
#include "planning/route_planner.h"
#include "planning/travel.h"
#include "plot/raster_screen.h"
#include "plot/route_plot.h"
#include "program/table_program.h"
#include "snapshot/snapshot.h"
#include "support/fake_console.h"
#include "support/memory_snapshot_file.h"
#include "support/recording_programs.h"
#include "text/console_reader.h"

namespace chipplan {
namespace {

using support::FakeConsole;
using support::MemorySnapshotFile;
using support::RecordingPrograms;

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

void BM_PlanRoute30(benchmark::State& state) {
  const PlacementJob entered = thirtyChipJob();
  FakeConsole console;
  for (auto _ : state) {
    PlacementJob job = entered;
    measureTravel(job);
    planRoute(job, console);
    benchmark::DoNotOptimize(job.optimisedLength);
  }
}
BENCHMARK(BM_PlanRoute30);

void BM_WriteSnapshot(benchmark::State& state) {
  PlacementJob job = thirtyChipJob();
  FakeConsole setup;
  RecordingPrograms programs;
  measureTravel(job);
  planRoute(job, setup);
  buildTableProgram(job);
  RasterScreen screen;
  if (!drawRoutePlot(job, screen, programs, setup)) {
    state.SkipWithError("the surface did not open");
    return;
  }
  for (auto _ : state) {
    MemorySnapshotFile file;
    FakeConsole console("\n");
    ConsoleReader reader(console);
    writeSnapshot(screen, file, reader);
    benchmark::DoNotOptimize(file.bytes.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(SNAPSHOT_SIZE));
}
BENCHMARK(BM_WriteSnapshot);

}  // namespace
}  // namespace chipplan

BENCHMARK_MAIN();
