# Benchmarks, never tests: bench_pairs is how bench/run.sh times chipplan
# against bench_floor and measures the memory of both, stage_benchmark
# (Google Benchmark, built when it is found) times the heaviest stages, in
# process and in new processes, tour_benchmark and tour_stats time the
# shortest tour on its board set, and split_stats the split of whole boards;
# job_file_benchmark reads large placement files.
option(CHIPPLAN_BENCHMARKS "Build the benchmarks (bench_floor, bench_pairs; stage_benchmark needs Google Benchmark)" OFF)

if(CHIPPLAN_BENCHMARKS)
  add_executable(bench_floor bench/floor.cc)
  target_link_libraries(bench_floor PRIVATE chipplan_warnings)
  # The floor uses nothing of the C++ library, yet must load it as chipplan does.
  target_link_options(bench_floor PRIVATE "LINKER:--no-as-needed")
  add_executable(bench_pairs bench/pair_timer.cc)
  target_link_libraries(bench_pairs PRIVATE chipplan_warnings)

  # Times, memory and table travel of the shortest tour for bench/tour_stats.sh.
  add_executable(tour_stats bench/tour_stats.cc)
  target_link_libraries(tour_stats PRIVATE chipplan_core chipplan_fakes chipplan_warnings)
  # Totals, bound and time of the split on its board set, for bench/README.md.
  add_executable(split_stats bench/split_stats.cc)
  target_link_libraries(split_stats PRIVATE chipplan_core chipplan_warnings)
  # Starts chipplan with the route it is named after, for bench_pairs.
  add_executable(tour_route bench/tour_route.cc)
  target_link_libraries(tour_route PRIVATE chipplan_warnings)

  find_package(benchmark QUIET)
  if(benchmark_FOUND)
    add_executable(stage_benchmark bench/stage_benchmark.cc)
    target_link_libraries(stage_benchmark PRIVATE chipplan_core chipplan_fakes chipplan_warnings benchmark::benchmark)
    add_executable(tour_benchmark bench/tour_benchmark.cc)
    target_link_libraries(tour_benchmark PRIVATE chipplan_core chipplan_fakes chipplan_warnings benchmark::benchmark)
    add_executable(job_file_benchmark bench/job_file_benchmark.cc)
    target_link_libraries(job_file_benchmark PRIVATE chipplan_jobfile chipplan_posix chipplan_warnings benchmark::benchmark)
  else()
    message(STATUS "stage_benchmark and tour_benchmark left out: Google Benchmark not found (Debian package libbenchmark-dev)")
  endif()
else()
  message(STATUS "Benchmarks left out: CHIPPLAN_BENCHMARKS is OFF (stage_benchmark also needs libbenchmark-dev)")
endif()
