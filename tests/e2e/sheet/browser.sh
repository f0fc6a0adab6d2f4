# Sourced by the sheet tests: the tools they need, and headless Chromium as
# they start it.
# require_tools TOOL:PACKAGE...  ends the test as skipped (77) when a tool or
#                                the DejaVu fonts are missing
# start_browser                  once, with work set: finds whether Chromium's
#                                sandbox can start, else runs it without (and
#                                says so); ends the test with Chromium's own
#                                words when it does not start at all
# browser PROFILE ARGUMENT...    Chromium with a fresh profile of that name,
#                                nothing fetched or synced; its stderr goes to
#                                $work/browser-PROFILE.log
# shellcheck shell=bash

require_tools() {
  local tool
  for tool in "$@"; do
    if ! command -v "${tool%%:*}" > /dev/null; then
      echo "skipped: ${tool%%:*} is not installed (Debian package ${tool#*:})"
      exit 77
    fi
  done
  # The sheet's text widths and the recorded screenshots are those of these fonts.
  if ! fc-list 2> /dev/null | grep -q '/DejaVuSans\.ttf'; then
    echo "skipped: the DejaVu fonts are not installed (Debian package fonts-dejavu-core)"
    exit 77
  fi
}

# The sandbox cannot start as root, nor where the kernel gives an ordinary
# user no namespace for it.
browser_sandbox=()
[ "$(id -u)" -ne 0 ] || browser_sandbox=(--no-sandbox)

browser() {
  local profile=$1
  shift
  local flags=(--headless --disable-gpu --no-first-run --disable-background-networking --disable-component-update
    --disable-sync --user-data-dir="$work/profile-$profile" --enable-logging=stderr --v=0 --hide-scrollbars)
  chromium "${flags[@]}" "${browser_sandbox[@]}" "$@" 2>> "$work/browser-$profile.log"
}

# Chromium's own words when it cannot show a page at all.
browser_failed() {
  echo "$1; chromium said:"
  grep -v -F 'CONSOLE' "$work/browser-start.log" | tail -n 20
  exit 1
}

start_browser() {
  : > "$work/browser-start.log"
  if ! browser start --dump-dom about:blank > /dev/null; then
    grep -q -F 'No usable sandbox' "$work/browser-start.log" || browser_failed "chromium does not start"
    echo "chromium's sandbox is not available here: running it with --no-sandbox"
    browser_sandbox=(--no-sandbox)
    : > "$work/browser-start.log"
    browser start --dump-dom about:blank > /dev/null || browser_failed "chromium does not start even with --no-sandbox"
  fi
}
