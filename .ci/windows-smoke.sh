#!/usr/bin/env bash
# Runs the Windows executable under Wine on real files: help, version, an
# option error, and a conversion of a copy of the examples (those of the
# source tree unless a directory is given).
#
# Usage: .ci/windows-smoke.sh NODIX_EXE [EXAMPLES_DIR]
set -euo pipefail
exe=$(realpath "$1")
examples=$(realpath "${2:-examples}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$examples" "$work/examples"
cd "$work"

fail() { echo "windows smoke: $*" >&2; exit 1; }

version=$(wine "$exe" --version | tr -d '\r')
[ "$version" = "Orvo Nodix 2.1, an internal tool for managing orvo graph files." ] ||
  fail "unexpected version line: $version"
wine "$exe" --help | tr -d '\r' | grep -q '^  -C OBJECT, --convert=OBJECT$' || fail "help text"
status=0
wine "$exe" --bogus 2> bogus.err >/dev/null || status=$?
[ "$status" = 2 ] || fail "option error ended with $status"
tr -d '\r' < bogus.err | grep -q 'error: no such option: --bogus' || fail "option error"
if ls examples/*.pwf >/dev/null 2>&1; then
  # The examples hold files that cannot be converted: the run ends with 254.
  status=0
  wine "$exe" --enable-log -C examples > convert.raw || status=$?
  [ "$status" = 254 ] || fail "conversion of the examples ended with $status"
  tr -d '\r' < convert.raw > convert.out
  grep -q -- '-------------Summary----------------' convert.out || fail "no summary"
  ls examples/graph/*.graph >/dev/null || fail "no graph written"
  [ -s nodix.txt ] || fail "no log written"
  first=$(ls examples/graph/*.graph | head -n 1)
  wine "$exe" -V "$first" | tr -d '\r' | grep -q '"valid":true' || fail "check of $first"
fi
echo "windows smoke: ok"
