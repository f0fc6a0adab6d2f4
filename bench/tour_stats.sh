#!/usr/bin/env bash
# The shortest tour on its benchmark boards (bench/tour_boards.h), Release
# build in build-bench/: median, p99 and maximum solve time, whether the
# work budget ever ran out, peak memory, and the table travel of the greedy
# route against the shortest; then the Google Benchmark timings.
#   bench/tour_stats.sh            BOARDS=1 bench/tour_stats.sh (a line per board too)
set -euo pipefail
source "$(dirname "$0")/common.sh"

bench_configure chipplan
if ! grep -qiE '^CHIPPLAN_BENCHMARKS:BOOL=(ON|1|TRUE|YES)$' "$bench_build/CMakeCache.txt"; then
  echo "needs Google Benchmark (libbenchmark-dev) for the CHIPPLAN_BENCHMARKS build" >&2
  exit 1
fi
bench_configure tour_stats tour_benchmark

bench_machine
"$bench_build/tour_stats" ${BOARDS:+--boards}
echo
"$bench_build/tour_benchmark" --benchmark_min_time=0.5 2>/dev/null
