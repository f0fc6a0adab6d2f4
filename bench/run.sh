#!/usr/bin/env bash
# Times a complete scripted run of a 30-chip job (bench/thirty-chips.txt,
# all the way to qorv.bmp, in a scratch directory) against the floor: a
# program that only reads the same input and writes a file of the picture's
# size in one write (bench/floor.cc). Both are Release builds in
# build-bench/. bench_pairs (bench/pair_timer.cc) starts every run as a fresh
# process, in pairs of the two whose order alternates, and prints the median
# wall times, the median of the per-pair ratios with its quartiles, both
# peak memories and both programs' own memory (the anonymous pages held at
# exit); then the three figures against their goals, then the stage
# benchmarks when Google Benchmark is installed.
#   bench/run.sh        ROUNDS=5 PAIRS=400 WARMUP=20 bench/run.sh (the defaults)
#                       MAPPINGS=1 (each program's own memory by mapping too)
set -euo pipefail
source "$(dirname "$0")/common.sh"

rounds="${ROUNDS:-5}"
pairs="${PAIRS:-400}"
warmup="${WARMUP:-20}"
input="$bench_root/bench/thirty-chips.txt"
# chipplan's own memory when it became the figure (bench/README.md), which
# it is held within 1.1 times of.
own_memory_before=360

targets=(chipplan bench_floor bench_pairs)
bench_configure "${targets[@]}"
if bench_has_google_benchmark; then
  bench_configure stage_benchmark
else
  echo "no stage benchmarks: they need Google Benchmark (Debian package libbenchmark-dev)" >&2
fi
chipplan="$bench_build/chipplan"
floor="$bench_build/bench_floor"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"

# A run that does not reach the picture would time the wrong thing.
"$chipplan" <"$input" >/dev/null
[[ "$(stat -c %s qorv.bmp)" == 38462 ]] || { echo "chipplan wrote no 38,462-byte qorv.bmp" >&2; exit 1; }
rm qorv.bmp
"$floor" <"$input" >/dev/null
[[ "$(stat -c %s qorv.bmp)" == 38462 ]] || { echo "the floor wrote no 38,462-byte qorv.bmp" >&2; exit 1; }

bench_machine
echo "timing: $rounds rounds of $pairs pairs after $warmup warm-up pairs, a fresh process per run"
"$bench_build/bench_pairs" ${MAPPINGS:+--mappings} "$input" "$rounds" "$pairs" "$warmup" \
  chipplan="$chipplan" floor="$floor" | tee "$scratch/pairs.txt"
awk -v before="$own_memory_before" '
  function goal(value, most) { return sprintf("%.3fx, at most %.2fx%s", value, most, value > most ? ": OVER" : "") }
  $1 == "chipplan" && NF == 11 { own = $10 }
  $1 == "ratio" && NF == 6 { wall = $2 + 0; peak = $5 + 0 }
  END {
    print "against the goals:"
    printf "  own memory   %d KiB against %d KiB before: %s\n", own, before, goal(own / before, 1.1)
    printf "  peak memory  against the floor: %s\n", goal(peak, 1.4)
    printf "  wall time    against the floor: %s\n", goal(wall, 1.25)
  }' "$scratch/pairs.txt"

if [[ -x "$bench_build/stage_benchmark" ]]; then
  echo
  "$bench_build/stage_benchmark" --benchmark_min_time=0.5 2>/dev/null
fi
