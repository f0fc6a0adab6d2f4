#!/usr/bin/env bash
# Installs the Debian packages the tests need, then configures, builds and
# runs every test in build/ (the preset "default"). The preset differs from
# the plain `cmake -S . -B build` only in what it adds (tests, tools,
# benchmarks), so a program built by the plain configure is not built again.
# Usage: ./test.sh [CMAKE-OPTION...]   further options for the configure step
set -euo pipefail
cd "$(dirname "$0")"

packages=(
  cmake make g++              # the build
  libgtest-dev libgmock-dev   # GoogleTest: the unit and end-to-end tests
  libsdl2-dev xvfb            # the window module, and the virtual display its runs use
  libedit-dev                 # line editing at a terminal
  libbenchmark-dev            # Google Benchmark: the stage benchmarks (built, not run)
  tmux                        # the terminal as an operator sees it
  acl                         # setfacl, for an rk.com others may write through an ACL
  locales                     # the locale sources the KOI8-R terminal test compiles with localedef
  groff-base                  # the manual page check
  dpkg-dev file lintian       # building and checking the Debian package
  tidy                        # the job sheet's HTML check
  chromium fonts-dejavu-core  # the job sheet in a real browser, with the fonts its screenshots were taken in
  poppler-utils imagemagick   # the printed sheet's page count, and its screenshot compared with the recorded one
)
tools/install_packages.sh "the tests" "${packages[@]}"

# Root's files in another user's build/ would make that user's next build
# fail, so in such a tree root builds and tests as the tree's owner.
as_owner=()
owner_id=$(stat -c %u .)
if ((EUID == 0 && owner_id != 0)); then
  entry=$(getent passwd "$owner_id") || entry=
  if [[ -z $entry ]]; then
    printf 'this tree belongs to user id %s, who has no account here: give it to a user and run\n  chown -R USER: . && su USER -c ./test.sh\n' \
      "$owner_id" >&2
    exit 1
  fi
  IFS=: read -r owner _ _ _ _ owner_home _ <<<"$entry"
  if ! command -v runuser >/dev/null; then
    printf 'this tree belongs to %s: build and test it as %s:\n  su %s -c ./test.sh\n' "$owner" "$owner" "$owner" >&2
    exit 1
  fi
  # An earlier run as root left its files there: they are given back.
  if [[ -d build && -n $(find build -user 0 -print -quit) ]]; then
    echo "giving root's files in build/ back to $owner" >&2
    chown -R "$owner_id:$(stat -c %g .)" build
  fi
  echo "building and testing as $owner, the owner of this tree" >&2
  as_owner=(runuser -u "$owner" -- env HOME="$owner_home")
fi
"${as_owner[@]}" cmake --preset default "$@"
"${as_owner[@]}" cmake --build --preset default
"${as_owner[@]}" ctest --preset default
