#!/usr/bin/env bash
# Builds a fuzzer with clang in build-fuzz/ and runs it for a bounded time on
# every core: fuzz/run.sh [seconds] [run|job-file], 60 seconds of whole runs
# by default, or job files read with the mapping options (JOBS sets the
# number of fuzzing processes, nproc by default). Exits non-zero on a
# finding, whose input is left in build-fuzz/findings/ (replay one with
# build-fuzz/chipplan_fuzzer FILE, or chipplan_job_file_fuzzer; fixed, it
# goes to fuzz/regressions/ or fuzz/job-regressions/).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
kind=${2:-run}
jobs=${JOBS:-$(nproc)}
case $kind in
  run) fuzzer=chipplan_fuzzer seeds=(examples fuzz/corpus) regressions=fuzz/regressions dict=(-dict=fuzz/chipplan.dict) ;;
  job-file) fuzzer=chipplan_job_file_fuzzer seeds=(src/jobfile/testdata) regressions=fuzz/job-regressions dict=() ;;
  *) echo "fuzz/run.sh: unknown kind '$kind' (run or job-file)" >&2; exit 2 ;;
esac

cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DCHIPPLAN_HARDENING=OFF -DBUILD_TESTING=OFF -DCHIPPLAN_FUZZ=ON >/dev/null
cmake --build build-fuzz --target "$fuzzer" -j "$jobs"

# New inputs go to build-fuzz/corpus-KIND, out of the tree; the seeds and the
# inputs of past findings (once there is one) stay as they are.
corpus=build-fuzz/corpus-$kind
mkdir -p "$corpus" build-fuzz/findings
if [[ -d $regressions ]]; then seeds+=("$regressions"); fi
log=build-fuzz/fuzz-$kind.log
# -fork runs that many fuzzing processes at once, sharing one corpus; the
# first finding stops them all and is the exit status.
if ! "build-fuzz/$fuzzer" -fork="$jobs" "$corpus" "${seeds[@]}" \
  "${dict[@]}" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=512 \
  -artifact_prefix=build-fuzz/findings/ >"$log" 2>&1; then
  tail -n 60 "$log"
  echo "fuzz/run.sh: a finding; its input is in build-fuzz/findings/, the whole log in $log" >&2
  exit 1
fi
grep -E '^#[0-9]+: ' "$log" | tail -n 1
