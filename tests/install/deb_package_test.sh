#!/usr/bin/env bash
# Builds the Debian package from the build tree, unpacks it into a scratch
# root and runs the unpacked program on an example job.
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
if [[ $with_window == 1 ]]; then
  [[ $depends == *libsdl2* ]] || fail "the window module's SDL2 is missing from Depends: $depends"
else
  [[ $depends != *sdl* ]] || fail "Depends names SDL2 without the window module: $depends"
fi

root=$scratch/root
dpkg-deb -x "$deb" "$root"
doc=$root/usr/share/doc/chipplan
for path in usr/bin/chipplan usr/share/man/man1/chipplan.1.gz usr/share/doc/chipplan/guide.md \
            usr/share/doc/chipplan/six-chips.png usr/share/doc/chipplan/six-chips.txt \
            usr/share/doc/chipplan/four-chips.txt usr/share/doc/chipplan/copyright \
            usr/share/doc/chipplan/changelog.gz; do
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
size=$(stat -c %s "$scratch/run/qorv.bmp")
[[ $size == 38462 ]] || fail "qorv.bmp has $size bytes"
