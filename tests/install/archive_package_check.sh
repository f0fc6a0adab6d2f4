#!/usr/bin/env bash
# Builds both Debian packages from a `git archive` of HEAD with a group-
# writable umask, as a tarball build would, and runs the package checks on
# them: every mode must come from the install rules, not from the tree.
# Usage: archive_package_check.sh   (from the checkout)
set -euo pipefail
cd "$(dirname "$0")/../.."
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
git archive HEAD | tar -x -C "$scratch"
cd "$scratch"
umask 0002
cmake --workflow --preset package >"$scratch/build.log" 2>&1 || { cat "$scratch/build.log" >&2; exit 1; }
version=$(sed -n '1s/^chipplan (\([^)]*\)).*/\1/p' packaging/changelog)
with_window=0
[[ -e build-package/chipplan-window.so ]] && with_window=1
bash tests/install/deb_package_test.sh cpack build-package/CPackConfig.cmake "$version" "$with_window"
bash tests/install/lintian_test.sh cpack build-package/CPackConfig.cmake
echo "packages from the archive: modes and lintian clean"
