#!/usr/bin/env bash
# Conversion benchmark: converts a directory of generated PWF files with the
# real binary and, in the same run, compresses the same files with `lz4 -9`;
# then measures the peak resident memory of one conversion.
# Goals: nodix takes no longer than lz4 -9, and one conversion of a 1024-node
# file stays under 16 MB resident.
#
#   bench/convert_bench.sh [path/to/nodix]      (default: build/nodix, Release)
#   FILES=500 NODES=1024 bench/convert_bench.sh
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
nodix=$(realpath "${1:-$root/build/nodix}")
files=${FILES:-500}
nodes=${NODES:-1024}

for tool in "$nodix" lz4 g++ /usr/bin/time; do
  if ! command -v "$tool" >/dev/null; then
    echo "convert_bench: $tool is missing (build nodix first: cmake -S . -B build && cmake --build build -j2)" >&2
    exit 1
  fi
done

work=$(mktemp -d /tmp/nodix-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT

g++ -std=c++17 -O2 -I"$root" "$root/examples/generate/make_examples.cpp" -o "$work/make_examples"
mkdir "$work/nodix" "$work/lz4" "$work/one"
"$work/make_examples" --bench "$work/nodix" "$files" "$nodes"
cp "$work"/nodix/*.pwf "$work/lz4/"
cp "$work/nodix/map0000.pwf" "$work/one/"
bytes=$(cat "$work"/nodix/*.pwf | wc -c)

now_ms() { date +%s%N | cut -c1-13; }

start=$(now_ms)
"$nodix" -C "$work/nodix" >"$work/nodix.out"
nodix_ms=$(( $(now_ms) - start ))

start=$(now_ms)
lz4 -9 -q -m "$work"/lz4/*.pwf
lz4_ms=$(( $(now_ms) - start ))

saved=$(sed -n 's/^Saved: //p' "$work/nodix.out")
if [ "$saved" != "$files" ]; then
  echo "convert_bench: only ${saved:-0} of $files files were saved; see the output below" >&2
  cat "$work/nodix.out" >&2
  exit 1
fi

( cd "$work/one" && /usr/bin/time -f %M -o "$work/rss" "$nodix" -C map0000.pwf >/dev/null )
rss_kb=$(cat "$work/rss")

graph_bytes=$(cat "$work"/nodix/graph/*.graph | wc -c)
lz4_bytes=$(cat "$work"/lz4/*.lz4 | wc -c)

echo "input:          $files PWF files of $nodes nodes, $bytes bytes"
echo "nodix -C dir:   ${nodix_ms} ms  (graph files: $graph_bytes bytes)"
echo "lz4 -9 -m:      ${lz4_ms} ms  (lz4 files: $lz4_bytes bytes)"
awk -v n="$nodix_ms" -v l="$lz4_ms" 'BEGIN {
  ratio = (l > 0) ? n / l : 0
  printf "time ratio:     %.2f (nodix / lz4 -9; goal <= 1.00) %s\n", ratio, (n <= l) ? "ok" : "MISSED" }'
awk -v k="$rss_kb" 'BEGIN {
  printf "peak RSS:       %.1f MB for one %s-node conversion (goal < 16 MB) %s\n", k / 1024, "'"$nodes"'", (k < 16384) ? "ok" : "MISSED" }'
