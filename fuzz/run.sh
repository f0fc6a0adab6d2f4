#!/usr/bin/env bash
# Builds the fuzzer with clang in build-fuzz/ and runs it on whole runs for a
# bounded time on every core: fuzz/run.sh [seconds], 60 by default (JOBS sets
# the number of fuzzing processes, nproc by default). Exits non-zero on a
# finding, whose input is left in build-fuzz/findings/ (replay one with
# build-fuzz/chipplan_fuzzer FILE; fixed, it goes to fuzz/regressions/).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
jobs=${JOBS:-$(nproc)}

cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DCHIPPLAN_HARDENING=OFF -DBUILD_TESTING=OFF -DCHIPPLAN_FUZZ=ON >/dev/null
cmake --build build-fuzz --target chipplan_fuzzer -j "$jobs"

# New inputs go to build-fuzz/corpus, out of the tree; the seeds and the
# inputs of past findings (fuzz/regressions, once there is one) stay as they are.
mkdir -p build-fuzz/corpus build-fuzz/findings
seeds=(examples fuzz/corpus)
if [[ -d fuzz/regressions ]]; then seeds+=(fuzz/regressions); fi
log=build-fuzz/fuzz.log
# -fork runs that many fuzzing processes at once, sharing one corpus; the
# first finding stops them all and is the exit status.
if ! build-fuzz/chipplan_fuzzer -fork="$jobs" build-fuzz/corpus "${seeds[@]}" \
  -dict=fuzz/chipplan.dict -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=512 \
  -artifact_prefix=build-fuzz/findings/ >"$log" 2>&1; then
  tail -n 60 "$log"
  echo "fuzz/run.sh: a finding; its input is in build-fuzz/findings/, the whole log in $log" >&2
  exit 1
fi
grep -E '^#[0-9]+: ' "$log" | tail -n 1
