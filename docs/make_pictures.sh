#!/bin/sh
# Draws the README's pictures with the given nodix binary from the sample data
# in examples/, into docs/ or the directory given second:
#   docs/make_pictures.sh build/nodix [DIRECTORY]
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
