#!/usr/bin/env bash
# The job sheets in a real browser: headless Chromium loads each with no
# console message, prints it to exactly one page and shows it as the
# screenshot recorded in tests/e2e/sheet/, within a few pixels.
# Usage: sheet_browser_test.sh CHIPPLAN SOURCE_DIR [--record]
# --record takes new screenshots into tests/e2e/sheet/ instead of comparing:
# look at them before they are committed.
set -euo pipefail
chipplan=$(realpath "$1")
source_dir=$(realpath "$2")
record=${3:-}
recorded=$source_dir/tests/e2e/sheet

source "$source_dir/tests/e2e/sheet/browser.sh"
require_tools chromium:chromium pdfinfo:poppler-utils compare:imagemagick
source "$source_dir/tests/e2e/sheet/make_sheets.sh"

# Pixels that may differ from the recording, each by more than the fuzz:
# room for stray anti-aliasing, not for one changed digit (some 50 pixels).
max_differing_pixels=20

start_browser

# Every console message of a page that has no script is the browser's
# complaint about it.
console_messages() {
  : > "$work/browser-sheet.log"
  browser sheet --dump-dom "file://$1" > /dev/null
  grep -F 'CONSOLE' "$work/browser-sheet.log" || true
}

# The check must see a complaint where there is one: a page that, like the
# sheet, forbids every load, and still tries one.
csp="<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'\">"
printf '<!DOCTYPE html><html lang="en"><head><meta charset="utf-8">%s<title>t</title></head><body>%s</body></html>\n' \
  "$csp" '<img src="picture.png" alt="picture">' > "$work/loading.html"
if [ -z "$(console_messages "$work/loading.html")" ]; then
  echo "the console check sees no message for a page that tries to load a picture; chromium said:"
  tail -n 20 "$work/browser-sheet.log"
  exit 1
fi

failed=0
fail() {
  echo "$name: $*"
  failed=1
}
for name in "${sheets[@]}"; do
  page=$work/$name.html
  messages=$(console_messages "$page")
  [ -z "$messages" ] || fail "console messages: $messages"

  browser sheet --no-pdf-header-footer --print-to-pdf="$work/$name.pdf" "file://$page" > /dev/null
  pages=$(pdfinfo "$work/$name.pdf" | sed -n 's/^Pages: *//p')
  [ "$pages" = 1 ] || fail "printed on ${pages:-no} pages instead of one"

  browser sheet --window-size=1000,1400 --screenshot="$work/$name.png" "file://$page" > /dev/null
  if [ "$record" = --record ]; then
    cp "$work/$name.png" "$recorded/$name.png"
    echo "recorded $recorded/$name.png"
    continue
  fi
  # compare gives the count of differing pixels on stderr, and exit status 2
  # when the pictures cannot be compared at all (another size).
  status=0
  compare -metric AE -fuzz 10% "$recorded/$name.png" "$work/$name.png" "$work/$name-diff.png" 2> "$work/$name.ae" ||
    status=$?
  differing=$(cut -d' ' -f1 < "$work/$name.ae")
  if [ "$status" -ge 2 ] || ! [ "${differing%.*}" -le "$max_differing_pixels" ] 2> /dev/null; then
    cp "$work/$name.png" "$name.actual.png"
    cp "$work/$name-diff.png" "$name.diff.png" 2> /dev/null || true
    fail "the screenshot differs from the recorded one in $(cat "$work/$name.ae") pixels" \
      "(taken: $PWD/$name.actual.png)"
  fi
done
exit "$failed"
