#!/usr/bin/env bash
# Builds the Debian packages from the build tree and fails on any tag
# lintian shows for them, pedantic and information tags included.
# Usage: lintian_test.sh CPACK CPACK_CONFIG HARDENED(0|1)
set -euo pipefail
cpack=$1 config=$2 hardened=${3:-1}

# A build without Debian's hardening, such as the sanitizer build, is not
# what gets packaged: lintian would rightly name every missing flag.
[[ $hardened == 1 ]] || { echo "built without hardening (CHIPPLAN_HARDENING=OFF)" >&2; exit 77; }

for tool in lintian dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 77; }
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$cpack" --config "$config" -G DEB -B "$scratch" >"$scratch/cpack.log" 2>&1 || { cat "$scratch/cpack.log" >&2; exit 1; }
# lintian's notice about running as root goes to stderr; a tag goes to stdout.
tags=$(lintian --pedantic --display-info --fail-on none "$scratch"/*.deb)
[[ -z $tags ]] || { printf '%s\n' "$tags" >&2; exit 1; }
