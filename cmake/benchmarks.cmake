# Benchmarks, never tests: bench_floor is what bench/run.sh times chipplan
# against, and stage_benchmark (Google Benchmark, built when it is found)
# times the heaviest stages in process.
add_executable(bench_floor bench/floor.cc)
target_link_libraries(bench_floor PRIVATE chipplan_warnings)

find_package(benchmark QUIET)
option(CHIPPLAN_BENCHMARKS "Build stage_benchmark (needs Google Benchmark)" ${benchmark_FOUND})

if(CHIPPLAN_BENCHMARKS)
  find_package(benchmark REQUIRED)
  add_executable(stage_benchmark bench/stage_benchmark.cc tests/support/fake_console.cc)
  target_include_directories(stage_benchmark PRIVATE tests)
  target_link_libraries(stage_benchmark PRIVATE chipplan_core chipplan_warnings benchmark::benchmark)
  # The shortest tour on its board set: Google Benchmark, and a report of
  # times, memory and table travel for bench/tour_stats.sh.
  foreach(tool tour_benchmark tour_stats)
    add_executable(${tool} bench/${tool}.cc tests/support/fake_console.cc)
    target_include_directories(${tool} PRIVATE tests)
    target_link_libraries(${tool} PRIVATE chipplan_core chipplan_warnings)
  endforeach()
  target_link_libraries(tour_benchmark PRIVATE benchmark::benchmark)
endif()
