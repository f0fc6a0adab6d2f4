#!/usr/bin/env bash
# Time and peak memory of chipplan (Release, build-bench/) on inputs that
# grow: one line of blanks and digits without a line end, then a stream of
# answers the X prompt rejects. Time per byte should stay flat and memory
# should not grow; tests/e2e/hostile_input_test.cc checks the outcomes.
#   bench/hostile_input.sh       SIZES="50 100 200" ANSWERS="250000 500000 1000000"
set -euo pipefail
source "$(dirname "$0")/common.sh"

sizes="${SIZES:-50 100 200}"
answers="${ANSWERS:-250000 500000 1000000}"

bench_install time
bench_configure chipplan
chipplan="$bench_build/chipplan"
[[ -x /usr/bin/time ]] || { echo "needs GNU time (/usr/bin/time)" >&2; exit 1; }

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"

# Runs chipplan on the generator's output; prints "<seconds> <KiB>" and
# fails unless chipplan ended with the status given first. The generator
# stops on a closed pipe.
measure() {
  local expected=$1 status
  shift
  set +o pipefail
  "$@" | /usr/bin/time -f '%e %M' -o "$scratch/usage" "$chipplan" >/dev/null
  status="${PIPESTATUS[1]}"
  set -o pipefail
  ((status == expected)) || { echo "chipplan ended with $status, not $expected" >&2; exit 1; }
  cat "$scratch/usage"
}

# The count, then a line that lasts until the input ends: a job cut short.
long_line() { yes '12 34 56' | tr '\n' ' ' | head -c "$1"; }
rejected_answers() {
  printf '1\n0 0\n'
  yes 300 | head -n "$1"
  printf '10\n10\n5\n0\n0\n\n'
}

bench_machine
echo "one line without a line end:"
for mb in $sizes; do
  read -r seconds kib < <(measure 100 long_line $((mb * 1024 * 1024))) || exit 1
  awk -v mb="$mb" -v s="$seconds" -v k="$kib" \
    'BEGIN { printf "  %5d MB  %6.2f s  %7.1f MB/s  peak %6d KiB\n", mb, s, (s > 0 ? mb / s : 0), k }'
done
echo "answers rejected by the X prompt:"
for n in $answers; do
  read -r seconds kib < <(measure 0 rejected_answers "$n") || exit 1
  awk -v n="$n" -v s="$seconds" -v k="$kib" \
    'BEGIN { printf "  %8d  %6.2f s  %6.2f us each  peak %6d KiB\n", n, s, (n > 0 ? s / n * 1e6 : 0), k }'
done
