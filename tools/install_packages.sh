#!/usr/bin/env bash
# Installs those of the named Debian packages that are missing, with apt-get:
# as root directly, otherwise through sudo after naming them and asking, and
# without asking when CI is set.
# Usage: tools/install_packages.sh WHAT-FOR PACKAGE...
set -euo pipefail
what_for=$1
shift

if ! command -v dpkg-query >/dev/null; then
  echo "no Debian package tools here; $what_for need what these packages bring: $*" >&2
  exit 0
fi
missing=()
for package in "$@"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
((${#missing[@]})) || exit 0

# What a user without the rights to install can copy and paste.
install_line="apt-get install --no-install-recommends ${missing[*]}"
if ((EUID == 0)); then
  sudo=()
elif command -v sudo >/dev/null; then
  sudo=(sudo)
  if [[ -z ${CI:-} ]]; then
    printf '%s need these Debian packages: %s\nInstall them with sudo apt-get? [y/N] ' "$what_for" "${missing[*]}" >&2
    read -r answer || answer=
    [[ $answer == [yY]* ]] || { printf 'nothing installed; to install them yourself:\n  sudo %s\n' "$install_line" >&2; exit 1; }
  fi
else
  printf '%s need these Debian packages: %s\nThere is no sudo here: install them as root, then run again:\n  su -c '\''%s'\''\n' \
    "$what_for" "${missing[*]}" "apt-get update && $install_line" >&2
  exit 1
fi
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
