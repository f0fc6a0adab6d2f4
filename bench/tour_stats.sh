#!/usr/bin/env bash
# The shortest tour on its benchmark boards (bench/tour_boards.h), Release
# build in build-bench/: median, p99 and maximum solve time, whether the
# work budget ever ran out, peak memory, and the table travel of the greedy
# route against the shortest; then, where Google Benchmark is installed,
# its timings.
#   bench/tour_stats.sh            BOARDS=1 bench/tour_stats.sh (a line per board too)
set -euo pipefail
source "$(dirname "$0")/common.sh"

bench_configure tour_stats
bench_machine
"$bench_build/tour_stats" ${BOARDS:+--boards}
if bench_has_google_benchmark; then
  bench_configure tour_benchmark
  echo
  "$bench_build/tour_benchmark" --benchmark_min_time=0.5 2>/dev/null
else
  echo "no tour_benchmark timings: they need Google Benchmark (Debian package libbenchmark-dev)" >&2
fi
