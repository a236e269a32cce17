#!/bin/sh
# Installs the Debian or Ubuntu packages that building nodix and running its
# tests need, and nothing when they are all there. Asks for sudo when not run
# as root.
set -eu

packages="cmake g++ make libgtest-dev python3"

missing=""
for package in $packages; do
  if ! dpkg-query -W -f='${Status}\n' "$package" 2>/dev/null | grep -q ' installed$'; then
    missing="$missing $package"
  fi
done
if [ -z "$missing" ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  as_root=""
elif command -v sudo >/dev/null 2>&1; then
  as_root="sudo"
else
  echo "install-build-deps: these packages are missing:$missing" >&2
  echo "install-build-deps: run this script as root (sudo is not installed)" >&2
  exit 1
fi

echo "install-build-deps: installing$missing" >&2
$as_root apt-get update -qq
# The word list is split on purpose: one argument per package.
# shellcheck disable=SC2086
$as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
