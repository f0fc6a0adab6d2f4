// Reading placement files: a board of 10,000 parts of which 30 are chips,
// as a CAD tool exports it, and a file of 100 MB for the memory it takes
// (peak_rss_MiB, the whole process's high-water mark; it must stay below
// 16). Both are read through the real file adapter from a scratch file.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "jobfile/mapping_options.h"
#include "jobfile/read_job_file.h"
#include "posix/input_file.h"

namespace chipplan {
namespace {

namespace fs = std::filesystem;

// `parts` rows of resistors and capacitors with 30 chips among them, made
// once and kept for the next runs.
fs::path placementFile(long parts) {
  const fs::path path = fs::temp_directory_path() / ("chipplan-bench-" + std::to_string(parts) + ".pos");
  if (fs::exists(path)) return path;
  std::ofstream out(path);
  out << "## Unit = mm, Angle = deg.\n# Ref Val Package PosX PosY Rot Side\n";
  const long every = parts / 30;
  for (long i = 0; i < parts; ++i) {
    const double x = 10 + static_cast<double>(i % 200), y = 10 + static_cast<double>(i / 200 % 200);
    if (i % every == 0 && i / every < 30)
      out << 'U' << i / every + 1 << " 74HC04 SOIC-14 " << x << ' ' << y << " 0.0000 top\n";
    else
      out << (i % 2 ? 'R' : 'C') << i << " 10k R_0603_1608Metric " << x << ' ' << y << " 90.0000 top\n";
  }
  return path;
}

MappingOptions options() {
  MappingOptions mapping;
  for (const auto& [name, value] : {std::pair{"scale", "1"}, std::pair{"base-hole", "0,0"}})
    setMappingOption(mapping, name, value);
  return mapping;
}

JobFileReport readPlacement(const fs::path& path, const MappingOptions& mapping) {
  PosixInputFile file;
  file.open(path.string());
  PlacementJob job;
  JobFileReport report = readJobFile(file, mapping, nullptr, job);
  benchmark::DoNotOptimize(job.chipCount);
  return report;
}

void BM_ReadPlacementFile10000(benchmark::State& state) {
  const fs::path path = placementFile(10000);
  const MappingOptions mapping = options();
  for (auto _ : state) readPlacement(path, mapping);
}
BENCHMARK(BM_ReadPlacementFile10000);

void BM_ReadPlacementFile100MB(benchmark::State& state) {
  // About 50 bytes a row.
  const fs::path path = placementFile(2000000);
  const MappingOptions mapping = options();
  for (auto _ : state) readPlacement(path, mapping);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024;
  state.counters["file_MB"] = static_cast<double>(fs::file_size(path)) / 1e6;
}
BENCHMARK(BM_ReadPlacementFile100MB)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace chipplan

BENCHMARK_MAIN();
