# Sourced by the sheet tests: the sheets of a six-chip job (greedy route) and
# of a 30-chip job (shortest route), made by real runs at a fixed moment,
# drawn off-screen, in a scratch directory removed at exit.
# Needs: chipplan (the program), source_dir (the top of the tree); gives
# work (the scratch directory) and sheets (the names, each NAME.html there).
# shellcheck shell=bash disable=SC2034,SC2154

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SOURCE_DATE_EPOCH=1766670000
sheets=(six-chips thirty-chips)

make_sheet() {
  local name=$1 job=$2
  shift 2
  if ! (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY "$chipplan" --sheet="$name.html" "$@" < "$job" > "$name.stdout" 2> "$name.stderr"); then
    echo "chipplan --sheet failed on $job:" >&2
    cat "$work/$name.stderr" >&2
    exit 1
  fi
}

make_sheet six-chips "$source_dir/examples/six-chips.txt"
make_sheet thirty-chips "$source_dir/bench/thirty-chips.txt" --route=shortest
