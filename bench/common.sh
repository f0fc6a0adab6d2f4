# Sourced by the bench scripts: the tools they use and the Release build
# they time, in its own directory so no other build is disturbed.
bench_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bench_build="${CHIPPLAN_BENCH_BUILD:-$bench_root/build-bench}"

# Installs the named Debian packages that are missing, when this is root on
# a machine with apt-get; otherwise the caller falls back without them.
bench_install() {
  local missing=()
  local package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
  done
  ((${#missing[@]})) || return 0
  if ((EUID == 0)) && command -v apt-get >/dev/null; then
    DEBIAN_FRONTEND=noninteractive apt-get update -qq &&
      DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null ||
      echo "could not install ${missing[*]}; going on without" >&2
  else
    echo "missing ${missing[*]}; going on without" >&2
  fi
}

bench_configure() {
  cmake -S "$bench_root" -B "$bench_build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DCHIPPLAN_BENCHMARKS=ON >/dev/null ||
    { echo "configuring $bench_build failed" >&2; exit 1; }
  cmake --build "$bench_build" --target "$@" -j"$(nproc)" >/dev/null ||
    { echo "building $* in $bench_build failed" >&2; exit 1; }
}

# Whether the build found Google Benchmark, without which there is no
# stage_benchmark and no tour_benchmark.
bench_has_google_benchmark() {
  grep -q '^benchmark_DIR:PATH=/' "$bench_build/CMakeCache.txt"
}

bench_machine() {
  local cpu family
  cpu="$(grep -m1 '^model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
  family="$(awk -F': ' '/^cpu family/ { f = $2 } /^model\t/ { m = $2 } END { if (f != "") print " (family " f ", model " m ")" }' /proc/cpuinfo)"
  echo "machine: ${cpu:-unknown CPU}$family, $(nproc) cores, $(. /etc/os-release && echo "$PRETTY_NAME"), kernel $(uname -r)"
}

# Peak resident memory in KiB of the command, by GNU time; "n/a" without it.
# The command's own output and exit status are dropped.
bench_peak_kib() {
  if [[ -x /usr/bin/time ]]; then
    local report
    report="$(mktemp)"
    /usr/bin/time -f %M -o "$report" "$@" >/dev/null 2>&1 || true
    tail -n1 "$report"
    rm -f "$report"
  else
    echo n/a
  fi
}

# The picture is drawn off-screen: no window may open while timing.
unset DISPLAY WAYLAND_DISPLAY
