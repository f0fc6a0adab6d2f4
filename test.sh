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

cmake --preset default "$@"
cmake --build --preset default
ctest --preset default
