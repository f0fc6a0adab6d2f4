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

for tool in chromium:chromium pdfinfo:poppler-utils compare:imagemagick; do
  if ! command -v "${tool%%:*}" > /dev/null; then
    echo "skipped: ${tool%%:*} is not installed (Debian package ${tool#*:})"
    exit 77
  fi
done
# The recordings were taken in these fonts; others would move every line.
if ! fc-list 2> /dev/null | grep -q '/DejaVuSans\.ttf'; then
  echo "skipped: the DejaVu fonts are not installed (Debian package fonts-dejavu-core)"
  exit 77
fi
source "$source_dir/tests/e2e/sheet/make_sheets.sh"

# Pixels that may differ from the recording, each by more than the fuzz:
# room for stray anti-aliasing, not for one changed digit (some 50 pixels).
max_differing_pixels=20

# A fresh profile, nothing fetched or synced. The sandbox cannot start as
# root, nor where the kernel gives an ordinary user no namespace for it.
sandbox=()
[ "$(id -u)" -ne 0 ] || sandbox=(--no-sandbox)
browser() {
  local flags=(--headless --disable-gpu --no-first-run --disable-background-networking --disable-component-update
    --disable-sync --user-data-dir="$work/profile" --enable-logging=stderr --v=0 --hide-scrollbars)
  chromium "${flags[@]}" "${sandbox[@]}" "$@" 2>> "$work/browser.log" > /dev/null
}

# Chromium's own words when it cannot show a page at all.
browser_failed() {
  echo "$1; chromium said:"
  grep -v -F 'CONSOLE' "$work/browser.log" | tail -n 20
  exit 1
}

: > "$work/browser.log"
if ! browser --dump-dom about:blank; then
  grep -q -F 'No usable sandbox' "$work/browser.log" || browser_failed "chromium does not start"
  echo "chromium's sandbox is not available here: running it with --no-sandbox"
  sandbox=(--no-sandbox)
  : > "$work/browser.log"
  browser --dump-dom about:blank || browser_failed "chromium does not start even with --no-sandbox"
fi

# Every console message of a page that has no script is the browser's
# complaint about it.
console_messages() {
  : > "$work/browser.log"
  browser --dump-dom "file://$1"
  grep -F 'CONSOLE' "$work/browser.log" || true
}

# The check must see a complaint where there is one: a page that, like the
# sheet, forbids every load, and still tries one.
csp="<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'\">"
printf '<!DOCTYPE html><html lang="en"><head><meta charset="utf-8">%s<title>t</title></head><body>%s</body></html>\n' \
  "$csp" '<img src="picture.png" alt="picture">' > "$work/loading.html"
if [ -z "$(console_messages "$work/loading.html")" ]; then
  browser_failed "the console check sees no message for a page that tries to load a picture"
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

  browser --no-pdf-header-footer --print-to-pdf="$work/$name.pdf" "file://$page"
  pages=$(pdfinfo "$work/$name.pdf" | sed -n 's/^Pages: *//p')
  [ "$pages" = 1 ] || fail "printed on ${pages:-no} pages instead of one"

  browser --window-size=1000,1400 --screenshot="$work/$name.png" "file://$page"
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
