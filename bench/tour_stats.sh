#!/usr/bin/env bash
# The shortest tour on its benchmark boards (bench/tour_boards.h), Release
# build in build-bench/: per family the median, p99 and slowest solve time,
# the most work used on one board and how many boards spent the work budget;
# peak memory; the table travel of the greedy route against the shortest.
# Then whole runs side by side: a --route=shortest run against a
# --route=greedy run of the same board, each a fresh process, in pairs of
# alternating order (bench_pairs), on the 30-chip job of bench/run.sh and
# on 30 chips on a diagonal with a base hole to six decimals. Then the
# Google Benchmark timings.
#   bench/tour_stats.sh        BOARDS=1 (a line per board too)  MARKDOWN=1 (the family table in Markdown)
#                              ROUNDS=3 PAIRS=200 WARMUP=20 (the defaults of the side-by-side runs)
set -euo pipefail
source "$(dirname "$0")/common.sh"

bench_configure chipplan bench_pairs tour_stats tour_route
bench_machine
status=0
"$bench_build/tour_stats" ${BOARDS:+--boards} ${MARKDOWN:+--markdown} || status=$?
((status == 0)) || echo "some board spent the work budget" >&2

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
{
  echo 30
  echo "10.000001 10"
  for k in $(seq 0 29); do printf '%d\n%d\n%d\n0\n' $((8 * k)) $((8 * k)) $((k + 1)); done
  printf '0\n\n\n'
} >"$scratch/diagonal.txt"
ln -s "$bench_build/tour_route" "$scratch/greedy"
ln -s "$bench_build/tour_route" "$scratch/shortest"
export CHIPPLAN="$bench_build/chipplan"
cd "$scratch"
for job in "$bench_root/bench/thirty-chips.txt" "$scratch/diagonal.txt"; do
  echo
  echo "whole runs of $(basename "$job"): ${ROUNDS:-3} rounds of ${PAIRS:-200} pairs after ${WARMUP:-20} warm-up pairs"
  "$bench_build/bench_pairs" "$job" "${ROUNDS:-3}" "${PAIRS:-200}" "${WARMUP:-20}" shortest=./shortest greedy=./greedy
done

if bench_has_google_benchmark; then
  bench_configure tour_benchmark
  echo
  "$bench_build/tour_benchmark" --benchmark_min_time=0.5 2>/dev/null
else
  echo "no tour_benchmark timings: they need Google Benchmark (Debian package libbenchmark-dev)" >&2
fi
exit "$status"
