#!/usr/bin/env bash
# Every long option that --help lists is described in the manual page and in
# the guide, so that the three cannot drift apart.
# Usage: options_documented_test.sh PROGRAM MAN_PAGE_SOURCE GUIDE
set -euo pipefail
program=$1 man_page=$2 guide=$3

help=$("$program" --help)
options=$(grep -oE -- '--[a-z][a-z0-9-]*' <<<"$help" | sort -u)
[[ -n $options ]] || { echo "FAIL: --help lists no long option" >&2; exit 1; }
# The manual page writes a hyphen as "\-".
man_text=$(sed 's/\\-/-/g' "$man_page")
missing=0
for option in $options; do
  grep -qE -- "${option}([^a-z0-9-]|$)" <<<"$man_text" || { echo "FAIL: $option is not in the manual page" >&2; missing=1; }
  grep -qE -- "${option}([^a-z0-9-]|$)" "$guide" || { echo "FAIL: $option is not in the guide" >&2; missing=1; }
done
exit "$missing"
