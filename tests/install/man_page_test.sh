#!/bin/sh
# Formats the manual page as man does and fails on any warning.
# Usage: man_page_test.sh PAGE
command -v groff >/dev/null 2>&1 || { echo "groff is not installed" >&2; exit 77; }
warnings=$(LC_ALL=C.UTF-8 groff -k -man -ww -z -Tutf8 "$1" 2>&1) || { printf '%s\n' "$warnings" >&2; exit 1; }
[ -z "$warnings" ] || { printf '%s\n' "$warnings" >&2; exit 1; }
