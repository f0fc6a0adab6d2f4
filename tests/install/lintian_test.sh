#!/usr/bin/env bash
# Builds the Debian package from the build tree and fails on every error or
# warning lintian finds in it; information tags are shown but pass.
# Usage: lintian_test.sh CPACK CPACK_CONFIG
set -euo pipefail
cpack=$1 config=$2

for tool in lintian dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 77; }
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$cpack" --config "$config" -G DEB -B "$scratch" >"$scratch/cpack.log" 2>&1 || { cat "$scratch/cpack.log" >&2; exit 1; }
lintian --display-info --fail-on error,warning "$scratch"/*.deb
