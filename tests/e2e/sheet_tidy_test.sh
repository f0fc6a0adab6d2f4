#!/usr/bin/env bash
# The job sheets are HTML5 as tidy judges them: no error, and no warning
# either, since most of tidy's warnings (a stray end tag, say) are faults.
# Usage: sheet_tidy_test.sh CHIPPLAN SOURCE_DIR
set -euo pipefail
chipplan=$(realpath "$1")
source_dir=$(realpath "$2")

if ! command -v tidy > /dev/null; then
  echo "skipped: tidy is not installed (Debian package tidy)"
  exit 77
fi
source "$source_dir/tests/e2e/sheet/make_sheets.sh"

failed=0
for name in "${sheets[@]}"; do
  status=0
  tidy -errors -q "$work/$name.html" > /dev/null 2> "$work/$name.tidy" || status=$?
  if [ "$status" -ne 0 ] || [ -s "$work/$name.tidy" ]; then
    echo "$name.html: tidy complains:"
    cat "$work/$name.tidy"
    failed=1
  fi
done
exit "$failed"
