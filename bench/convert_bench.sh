#!/usr/bin/env bash
# Conversion benchmark on two corpora of generated PWF files: maps of rooms,
# corridors and levels (two of every three damaged lightly enough to be
# repaired), and the older jittered grids. For each, converts the directory
# with the real binary and, in the same run, compresses the same files with
# `lz4 -9`; then measures the peak resident memory of one conversion.
# Goals: nodix takes no longer than lz4 -9, and one conversion of a 1024-node
# file stays under 16 MB resident.
#
#   bench/convert_bench.sh [path/to/nodix]      (default: build/nodix, Release;
#                                                make_maps is taken from beside it)
#   FILES=500 NODES=1024 bench/convert_bench.sh
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
nodix=$(realpath "${1:-$root/build/nodix}")
make_maps="$(dirname "$nodix")/make_maps"
files=${FILES:-500}
nodes=${NODES:-1024}

for tool in "$nodix" "$make_maps" lz4 /usr/bin/time; do
  if ! command -v "$tool" >/dev/null; then
    echo "convert_bench: $tool is missing (build first: cmake -S . -B build && cmake --build build -j2)" >&2
    exit 1
  fi
done

work=$(mktemp -d /tmp/nodix-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT

now_ms() { date +%s%N | cut -c1-13; }

# bench_corpus NAME MAKE_MAPS_COMMAND: converts and compresses one corpus.
bench_corpus() {
  local name=$1 command=$2 dir="$work/$1"
  mkdir -p "$dir/nodix" "$dir/lz4" "$dir/one"
  "$make_maps" "$command" "$dir/nodix" "$files" "$nodes"
  cp "$dir"/nodix/*.pwf "$dir/lz4/"
  local inputs=("$dir"/nodix/*.pwf)
  cp "${inputs[0]}" "$dir/one/one.pwf"
  local bytes start nodix_ms lz4_ms
  bytes=$(cat "$dir"/nodix/*.pwf | wc -c)

  start=$(now_ms)
  "$nodix" -C "$dir/nodix" >"$dir/nodix.out"
  nodix_ms=$(( $(now_ms) - start ))

  start=$(now_ms)
  lz4 -9 -q -m "$dir"/lz4/*.pwf
  lz4_ms=$(( $(now_ms) - start ))

  local saved fixed
  saved=$(sed -n 's/^Saved: //p' "$dir/nodix.out")
  fixed=$(sed -n 's/^Fixed: //p' "$dir/nodix.out")
  if [ "$saved" != "$files" ]; then
    echo "convert_bench: only ${saved:-0} of $files $name files were saved; see the output below" >&2
    cat "$dir/nodix.out" >&2
    exit 1
  fi

  ( cd "$dir/one" && /usr/bin/time -f %M -o "$dir/rss" "$nodix" -C one.pwf >/dev/null )
  local rss_kb graph_bytes lz4_bytes
  rss_kb=$(cat "$dir/rss")
  graph_bytes=$(cat "$dir"/nodix/graph/*.graph | wc -c)
  lz4_bytes=$(cat "$dir"/lz4/*.lz4 | wc -c)

  echo "== $name"
  echo "input:          $files PWF files of $nodes nodes, $bytes bytes ($fixed repaired)"
  echo "nodix -C dir:   ${nodix_ms} ms  (graph files: $graph_bytes bytes)"
  echo "lz4 -9 -m:      ${lz4_ms} ms  (lz4 files: $lz4_bytes bytes)"
  awk -v n="$nodix_ms" -v l="$lz4_ms" 'BEGIN {
    ratio = (l > 0) ? n / l : 0
    printf "time ratio:     %.2f (nodix / lz4 -9; goal <= 1.00) %s\n", ratio, (n <= l) ? "ok" : "MISSED" }'
  awk -v k="$rss_kb" -v n="$nodes" 'BEGIN {
    printf "peak RSS:       %.1f MB for one %s-node conversion (goal < 16 MB) %s\n", k / 1024, n, (k < 16384) ? "ok" : "MISSED" }'
}

bench_corpus maps corpus
bench_corpus grids grid-corpus
