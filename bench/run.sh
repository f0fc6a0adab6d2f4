#!/usr/bin/env bash
# Times a complete scripted run of a 30-chip job (bench/thirty-chips.txt,
# all the way to qorv.bmp, in a scratch directory) against the floor: a
# program that only reads the same input and writes a file of the picture's
# size (bench/floor.cc). Both are Release builds in build-bench/. Prints both
# times, their ratio and both peak memories, then the stage benchmarks when
# Google Benchmark is installed.
#   bench/run.sh        ROUNDS=5 RUNS=300 bench/run.sh (the defaults)
set -euo pipefail
source "$(dirname "$0")/common.sh"

runs="${RUNS:-300}"
rounds="${ROUNDS:-5}"
input="$bench_root/bench/thirty-chips.txt"

bench_install hyperfine time
targets=(chipplan bench_floor)
bench_configure "${targets[@]}"
if grep -qiE '^CHIPPLAN_BENCHMARKS:BOOL=(ON|1|TRUE|YES)$' "$bench_build/CMakeCache.txt"; then
  bench_configure stage_benchmark
fi
chipplan="$bench_build/chipplan"
floor="$bench_build/bench_floor"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"

# A run that does not reach the picture would time the wrong thing.
"$chipplan" <"$input" >/dev/null
[[ "$(stat -c %s qorv.bmp)" == 38462 ]] || { echo "chipplan wrote no 38,462-byte qorv.bmp" >&2; exit 1; }
"$floor" <"$input" >/dev/null

# Rounds alternate the two programs, so a machine that gets busier or
# quieter meanwhile shifts both; the figures are medians over the rounds.
: >"$scratch/rounds"
for ((round = 1; round <= rounds; round++)); do
  if command -v hyperfine >/dev/null; then
    hyperfine --style basic --warmup 20 --runs "$runs" --export-csv "$scratch/times.csv" \
      -n chipplan "'$chipplan' < '$input' > /dev/null" \
      -n floor "'$floor' < '$input' > /dev/null" >"$scratch/hyperfine.log" 2>&1 ||
      { cat "$scratch/hyperfine.log" >&2; exit 1; }
    tail -n +2 "$scratch/times.csv" | awk -F, -v r="$round" '{ print r, $1, $2, $4 }' >>"$scratch/rounds"
    how="hyperfine, $rounds rounds of $runs runs each after 20 warm-up runs"
  else
    # Each run also pays bash's fork and exec, alike for both.
    for name in chipplan floor; do
      program="$chipplan"
      [[ "$name" == floor ]] && program="$floor"
      start="$(date +%s%N)"
      for ((i = 0; i < runs; i++)); do "$program" <"$input" >/dev/null; done
      awk -v r="$round" -v name="$name" -v ns="$(($(date +%s%N) - start))" -v n="$runs" \
        'BEGIN { print r, name, ns / n / 1e9, ns / n / 1e9 }' >>"$scratch/rounds"
    done
    how="a loop of its own, $rounds rounds of $runs runs each (no hyperfine: medians are means)"
  fi
done

chipplan_kib="$(bench_peak_kib "$chipplan" <"$input")"
floor_kib="$(bench_peak_kib "$floor" <"$input")"

bench_machine
echo "timing: $how"
awk -v ck="$chipplan_kib" -v fk="$floor_kib" '
  function median(list, n,    i, j, t) {
    for (i = 2; i <= n; i++)
      for (j = i; j > 1 && list[j - 1] > list[j]; j--) { t = list[j]; list[j] = list[j - 1]; list[j - 1] = t }
    return n % 2 ? list[(n + 1) / 2] : (list[n / 2] + list[n / 2 + 1]) / 2
  }
  { mean[$2, $1] = $3; med[$2, $1] = $4; if ($1 > n) n = $1 }
  END {
    for (r = 1; r <= n; r++) {
      printf "round %d: chipplan %.2f ms, floor %.2f ms, ratio %.2fx\n", r,
        mean["chipplan", r] * 1000, mean["floor", r] * 1000, mean["chipplan", r] / mean["floor", r]
      cm[r] = mean["chipplan", r]; fm[r] = mean["floor", r]; cd[r] = med["chipplan", r]; fd[r] = med["floor", r]
    }
    c = median(cm, n); f = median(fm, n); cmed = median(cd, n); fmed = median(fd, n)
    printf "%-9s %10s %10s %12s\n", "", "mean", "median", "peak memory"
    printf "%-9s %7.2f ms %7.2f ms %8s KiB\n", "chipplan", c * 1000, cmed * 1000, ck
    printf "%-9s %7.2f ms %7.2f ms %8s KiB\n", "floor", f * 1000, fmed * 1000, fk
    printf "%-9s %8.2fx %8.2fx %12s\n", "ratio", c / f, cmed / fmed, (fk + 0 > 0) ? sprintf("%.2fx", ck / fk) : "n/a"
  }' "$scratch/rounds"

if [[ -x "$bench_build/stage_benchmark" ]]; then
  echo
  "$bench_build/stage_benchmark" --benchmark_min_time=0.5 2>/dev/null
fi
