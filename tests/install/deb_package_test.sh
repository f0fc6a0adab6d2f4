#!/usr/bin/env bash
# Builds the Debian packages from the build tree (the program, and the window
# module where it was built), checks their fields and the modes of every
# file, unpacks them into a scratch root and runs the unpacked program on an
# example job.
# Usage: deb_package_test.sh CPACK CPACK_CONFIG VERSION WITH_WINDOW(0|1)
set -euo pipefail
cpack=$1 config=$2 version=$3 with_window=$4

for tool in dpkg dpkg-deb dpkg-shlibdeps file strip; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 77; }
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cpack" --config "$config" -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1 || { cat "$scratch/cpack.log" >&2; fail "cpack"; }
architecture=$(dpkg --print-architecture)
deb=$scratch/out/chipplan_${version}_${architecture}.deb
[[ -f $deb ]] || fail "no $deb; cpack made: $(ls "$scratch/out")"

window_deb=$scratch/out/chipplan-window_${version}_${architecture}.deb
if [[ $with_window == 1 ]]; then
  [[ -f $window_deb ]] || fail "no $window_deb; cpack made: $(ls "$scratch/out")"
else
  [[ ! -e $window_deb ]] || fail "a window package without the window module"
fi

field() { dpkg-deb --field "$deb" "$1"; }
[[ $(field Package) == chipplan ]] || fail "Package: $(field Package)"
[[ $(field Version) == "$version" ]] || fail "Version: $(field Version)"
[[ $(field Architecture) == "$architecture" ]] || fail "Architecture: $(field Architecture)"
[[ $(field Maintainer) == *@* ]] || fail "Maintainer: $(field Maintainer)"
[[ -n $(field Section) ]] || fail "no Section"
# The summary line and a long description below it.
description=$(field Description)
[[ $description == *coordinate\ table*$'\n'*qorv.bmp* ]] || fail "Description: $description"
depends=$(field Depends)
[[ $depends == *libc6* && $depends == *libstdc++6* ]] || fail "Depends: $depends"
# A headless machine gets no display library with the program.
relations="$(field Depends), $(field Recommends), $(field Pre-Depends)"
[[ ! ${relations,,} =~ sdl|libx11|libxext|libwayland|libgl ]] || fail "the program pulls in a display library: $relations"
[[ $(field Suggests) == *chipplan-window* ]] || fail "Suggests: $(field Suggests)"
if [[ $with_window == 1 ]]; then
  window_depends=$(dpkg-deb --field "$window_deb" Depends)
  [[ $window_depends == *"chipplan (= $version)"* && $window_depends == *libsdl2* ]] ||
    fail "chipplan-window Depends: $window_depends"
  [[ $(dpkg-deb --field "$window_deb" Enhances) == chipplan ]] || fail "chipplan-window does not enhance chipplan"
fi

# Every mode comes from the install rules: programs 0755, the rest 0644.
for package in "$scratch"/out/*.deb; do
  modes=$(dpkg-deb -c "$package" | awk '{ print $1, $6 }')
  while read -r mode path; do
    case $mode:$path in
      d*) wanted=drwxr-xr-x ;;
      *:./usr/bin/*) wanted=-rwxr-xr-x ;;
      *) wanted=-rw-r--r-- ;;
    esac
    [[ $mode == "$wanted" ]] || fail "$(basename "$package"): $path has mode $mode, not $wanted"
  done <<<"$modes"
done

root=$scratch/root
dpkg-deb -x "$deb" "$root"
[[ $with_window == 0 ]] || dpkg-deb -x "$window_deb" "$root"
doc=$root/usr/share/doc/chipplan
for path in usr/bin/chipplan usr/share/man/man1/chipplan.1.gz usr/share/doc/chipplan/guide.md \
            usr/share/doc/chipplan/six-chips.png usr/share/doc/chipplan/six-chip-sheet.png \
            usr/share/doc/chipplan/six-chips.txt \
            usr/share/doc/chipplan/four-chips.txt usr/share/doc/chipplan/copyright \
            usr/share/doc/chipplan/changelog.gz usr/share/lintian/overrides/chipplan; do
  [[ -f $root/$path ]] || fail "$path is not in the package"
done
# Written at install time, so they name the package's directory whatever
# prefix the build tree was configured with.
zgrep -qx '\.I /usr/share/doc/chipplan/guide\.md' "$root/usr/share/man/man1/chipplan.1.gz" ||
  fail "the manual page does not name /usr/share/doc/chipplan/guide.md"
grep -qF 'chipplan < /usr/share/doc/chipplan/six-chips.txt' "$doc/guide.md" ||
  fail "the guide does not name /usr/share/doc/chipplan/six-chips.txt"
[[ -x $root/usr/bin/chipplan ]] || fail "usr/bin/chipplan is not executable"
[[ $(file -b "$root/usr/bin/chipplan") == *stripped* && $(file -b "$root/usr/bin/chipplan") != *not\ stripped* ]] ||
  fail "usr/bin/chipplan is not stripped"
modules=$(find "$root" -path '*/lib/*chipplan/chipplan-window.so' | wc -l)
[[ $modules == "$with_window" ]] || fail "$modules window modules in the package, expected $with_window"

# No display: the run must not wait on a window.
mkdir "$scratch/run"
(cd "$scratch/run" && env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/chipplan" <"$doc/six-chips.txt" >stdout) ||
  fail "the installed program exited with $?"
grep -q 'X-0300Y-0026' "$scratch/run/stdout" || fail "no return line in the output"
# Unpacked elsewhere, it still names the guide that came with it.
grep -qxF "Full documentation: man chipplan, and the guide $doc/guide.md" <("$root/usr/bin/chipplan" --help) ||
  fail "--help of the unpacked program names another guide: $("$root/usr/bin/chipplan" --help | grep -F documentation)"

# An install of one's own, as the README gives it, has the program and its
# documentation, and none of what only the package wants.
home_prefix=$scratch/home/.local
cmake --install "$(dirname "$config")" --prefix "$home_prefix" >"$scratch/install.log" 2>&1 ||
  { cat "$scratch/install.log" >&2; fail "cmake --install --prefix"; }
[[ ! -e $home_prefix/share/lintian ]] || fail "cmake --install --prefix installed share/lintian"
grep -qxF "Full documentation: man chipplan, and the guide $home_prefix/share/doc/chipplan/guide.md" \
  <("$home_prefix/bin/chipplan" --help) || fail "--help of ~/.local's program names another guide"
size=$(stat -c %s "$scratch/run/qorv.bmp")
[[ $size == 38462 ]] || fail "qorv.bmp has $size bytes"
