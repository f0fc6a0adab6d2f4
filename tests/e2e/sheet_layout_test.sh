#!/usr/bin/env bash
# The job sheet's drawing as headless Chromium lays it out, on boards made to
# crowd it (tests/e2e/sheet/boards/) and on the two examples: no text of the
# drawing over another or over a chip's box, every chip's number on it, the
# page no wider than a window 1,200 px wide, and one printed page.
# Usage: sheet_layout_test.sh CHIPPLAN SOURCE_DIR
set -euo pipefail
chipplan=$(realpath "$1")
source_dir=$(realpath "$2")

source "$source_dir/tests/e2e/sheet/browser.sh"
require_tools chromium:chromium pdfinfo:poppler-utils

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SOURCE_DATE_EPOCH=1766670000

# Each page gets a profile of its own: they are measured side by side.
start_browser

# measured PAGE: what the measuring script finds on a test copy of PAGE.
measured() {
  {
    sed -e "s|style-src 'unsafe-inline'|&; script-src 'unsafe-inline'|" -e '/^<\/body>$/,$d' "$1"
    printf '<script>\n'
    cat "$source_dir/tests/e2e/sheet/measure.js"
    printf '</script>\n</body>\n</html>\n'
  } > "$1.measured.html"
  browser "$(basename "$1")" --window-size=1200,1400 --dump-dom "file://$1.measured.html" |
    sed -n '/<pre id="measured">/,/<\/pre>/p' | sed -e 's/<[^>]*>//g'
}

# The check must see a fault where there is one: two numbers on one spot, a
# text over a chip's box, chip 2 without its number, a page too wide.
cat > "$work/faulty.html" << 'EOF'
<!DOCTYPE html>
<html lang="ru"><head><meta charset="utf-8">
<meta http-equiv="Content-Security-Policy" content="default-src 'none'; style-src 'unsafe-inline'">
<title>t</title></head>
<body>
<svg class="board" viewBox="0 0 100 100" width="2000" height="200"><text class="number" x="10" y="10">1</text>
<text class="number" x="11" y="10">1</text><g class="chip"><rect x="40" y="0" width="10" height="10"/></g>
<text x="45" y="8">123456</text></svg>
<table class="job"><tbody><tr><td>1</td></tr><tr><td>2</td></tr></tbody></table>
</body>
</html>
EOF
found=$(measured "$work/faulty.html")
for fault in '"1" over "1"' '"123456" over a chip' 'chip 2 has no number' 'the page is'; do
  if [[ $found != *"$fault"* ]]; then
    echo "the measuring script does not see: $fault (it gives: $found)"
    exit 1
  fi
done

# measure NAME PAGES INPUT [OPTION...]: the sheet of a run that reads INPUT,
# to be printed on PAGES pages at most; what is wrong with it is written out.
measure() {
  local name=$1 most=$2 input=$3
  shift 3
  if ! (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY "$chipplan" --sheet="$name.html" "$@" \
    < "$input" > /dev/null 2> "$name.stderr"); then
    echo "$name: chipplan --sheet failed: $(cat "$work/$name.stderr")"
    return
  fi
  local measured
  measured=$(measured "$work/$name.html")
  [ "$measured" = clean ] || echo "$name: ${measured:-the measuring script gave nothing}"
  browser "$name" --no-pdf-header-footer --print-to-pdf="$work/$name.pdf" "file://$work/$name.html" > /dev/null
  local pages
  pages=$(pdfinfo "$work/$name.pdf" | sed -n 's/^Pages: *//p')
  [ -n "$pages" ] && [ "$pages" -le "$most" ] || echo "$name: printed on ${pages:-no} pages, more than $most"
  if command -v tidy > /dev/null && ! tidy -errors -q "$work/$name.html" > /dev/null 2> "$work/$name.tidy"; then
    echo "$name: tidy complains: $(cat "$work/$name.tidy")"
  fi
}

for board in "$source_dir"/tests/e2e/sheet/boards/*.csv; do
  measure "$(basename "$board" .csv)" 1 /dev/null --job="$board" --route=shortest > "$work/$(basename "$board" .csv).faults" &
done
measure six-chips 1 "$source_dir/examples/six-chips.txt" > "$work/six-chips.faults" &
measure thirty-chips 1 "$source_dir/bench/thirty-chips.txt" --route=shortest > "$work/thirty-chips.faults" &
# A whole board of 72 chips split into three jobs: one sheet, every job drawn
# in a style of its own, one legend, on two pages at most.
measure whole-board 2 /dev/null --job="$source_dir/examples/whole-board.pos" --scale=2 --base-ref=H1 \
  --base-hole=5,5 --types="$source_dir/examples/types.csv" --split=board > "$work/whole-board.faults" &
wait
for job in 1 2 3; do
  [ -e "$work/board-$job.csv" ] || echo "whole-board: no board-$job.csv" >> "$work/whole-board.faults"
done
for style in 'class="leg job-1"' 'class="leg job-2"' 'class="leg job-3"'; do
  grep -q "$style" "$work/whole-board.html" || echo "whole-board: no leg of $style" >> "$work/whole-board.faults"
done
[ "$(grep -c '<ul class="legend">' "$work/whole-board.html")" = 1 ] ||
  echo "whole-board: not one legend" >> "$work/whole-board.faults"
cat "$work"/*.faults
! grep -q . "$work"/*.faults
