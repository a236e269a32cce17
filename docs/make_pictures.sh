#!/bin/sh
# Draws the README's pictures with the given nodix binary from the sample data
# in examples/, into docs/ or the directory given second:
#   docs/make_pictures.sh build/nodix [DIRECTORY]
# The screenshot of the viewer (viewer.png) is taken too where Chromium and
# tests/browser/node_modules are there (npm ci in tests/browser), unless
# NODIX_NO_SCREENSHOT is set: a browser's pixels differ from one version to
# the next, so only the SVG pictures are compared by the tests.
set -eu
nodix=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
docs=$(cd "$(dirname "$0")" && pwd)
out=${2:-$docs}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$docs/../examples/sample.graph" "$docs/../examples/stacked.graph" \
  "$docs/../examples/needs-repair.pwf" "$work"
(cd "$work" && "$nodix" -S sample.graph >/dev/null && "$nodix" -S stacked.graph >/dev/null &&
  "$nodix" --save-svg -C needs-repair.pwf >/dev/null)
cp "$work/sample.graph.svg" "$work/stacked.graph.svg" "$work/needs-repair.graph.svg" "$out"

browser=$docs/../tests/browser
if [ -n "${NODIX_NO_SCREENSHOT:-}" ]; then
  exit 0
elif [ -d "$browser/node_modules/playwright-core" ] && [ -x /usr/bin/chromium ]; then
  (cd "$work" && "$nodix" -H sample.graph >/dev/null)
  node "$browser/screenshot.mjs" "$work/sample.graph.html" "$out/viewer.png"
else
  echo "make_pictures.sh: viewer.png not taken: needs chromium and npm ci in tests/browser" >&2
fi
