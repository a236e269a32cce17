#!/usr/bin/env bash
# Conversion benchmark on two corpora of generated PWF files: maps of rooms,
# corridors and levels (two of every three damaged lightly enough to be
# repaired), and the older jittered grids. For each corpus, in rounds that
# alternate the commands, it times the real binary converting the directory
# and `lz4 -9` compressing the same files, and gives each figure as the
# median of the ratios taken round by round, so that a machine whose speed
# drifts during the run moves both sides of a ratio alike:
#   - one file at a time (-j1): CPU time against lz4 -9 (goal <= 0.5);
#   - every core (no -j): wall time against lz4 -9 (goal <= 0.3 on 2 cores);
#   - --enable-log -j1 against -j1: the cost of the log (goal <= 1.2);
#   - peak resident memory of the whole directory with -j2 (goal < 16 MB).
# It also checks that -j1 and every core write the same files and console text.
#
#   bench/convert_bench.sh [path/to/nodix]      (default: build/nodix, Release;
#                                                make_maps is taken from beside it)
#   FILES=500 NODES=1024 ROUNDS=3 bench/convert_bench.sh
#   TMPDIR=/dev/shm bench/convert_bench.sh      (keeps the disk out of the wall times)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
nodix=$(realpath "${1:-$root/build/nodix}")
make_maps="$(dirname "$nodix")/make_maps"
files=${FILES:-500}
nodes=${NODES:-1024}
rounds=${ROUNDS:-3}

for tool in "$nodix" "$make_maps" lz4 /usr/bin/time; do
  if ! command -v "$tool" >/dev/null; then
    echo "convert_bench: $tool is missing (build first: cmake -S . -B build && cmake --build build -j2)" >&2
    exit 1
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/nodix-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT

# timed NAME COMMAND...: runs the command (in the corpus directory) and
# appends "wall cpu peak_kb" to $dir/NAME.times.
timed() {
  local name=$1
  shift
  /usr/bin/time -f "%e %U %S %M" -o "$dir/time.out" "$@" >"$dir/$name.out"
  awk '{ printf "%s %.3f %s\n", $1, $2 + $3, $4 }' "$dir/time.out" >>"$dir/$name.times"
}

# column NAME N: the Nth figure of every round of NAME, one per line.
column() { awk -v n="$2" '{ print $n }' "$dir/$1.times"; }

# median_ratio A B N: the median over the rounds of A's Nth figure / B's.
median_ratio() {
  paste <(column "$1" "$3") <(column "$2" "$3") |
    awk '{ printf "%.3f\n", ($2 > 0) ? $1 / $2 : 0 }' | sort -g |
    awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

median() { column "$1" "$2" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# verdict VALUE GOAL below|above: "ok" or "MISSED".
verdict() {
  awk -v v="$1" -v g="$2" -v side="$3" 'BEGIN {
    ok = (side == "below") ? v <= g : v >= g; print ok ? "ok" : "MISSED" }'
}

bench_corpus() {
  local name=$1 command=$2
  dir="$work/$name"
  mkdir -p "$dir/maps" "$dir/lz4"
  "$make_maps" "$command" "$dir/maps" "$files" "$nodes"
  cp "$dir"/maps/*.pwf "$dir/lz4/"
  local bytes
  bytes=$(cat "$dir"/maps/*.pwf | wc -c)
  cd "$dir"

  for ((round = 1; round <= rounds; ++round)); do
    timed one "$nodix" -j1 -C maps
    timed lz4 lz4 -9 -q -f -m lz4/*.pwf
    timed all "$nodix" -C maps
    timed log "$nodix" --enable-log -j1 -C maps
    rm -f "$dir/nodix.txt"
  done
  timed two "$nodix" -j2 -C maps
  timed check-all "$nodix" -C maps
  cp -r "$dir/maps/graph" "$dir/graph-all"
  timed check-one "$nodix" -j1 -C maps

  local saved fixed graph_bytes lz4_bytes
  saved=$(sed -n 's/^Saved: //p' "$dir/one.out")
  fixed=$(sed -n 's/^Fixed: //p' "$dir/one.out")
  if [ "$saved" != "$files" ]; then
    echo "convert_bench: only ${saved:-0} of $files $name files were saved; see the output below" >&2
    cat "$dir/one.out" >&2
    exit 1
  fi
  if ! diff -r -q "$dir/graph-all" "$dir/maps/graph" >/dev/null ||
     ! cmp -s "$dir/check-one.out" "$dir/check-all.out"; then
    echo "convert_bench: -j1 and every core gave different $name results" >&2
    exit 1
  fi
  graph_bytes=$(cat "$dir"/maps/graph/*.graph | wc -c)
  lz4_bytes=$(cat "$dir"/lz4/*.lz4 | wc -c)

  local cpu wall log rss_kb
  cpu=$(median_ratio one lz4 2)
  wall=$(median_ratio all lz4 1)
  log=$(median_ratio log one 2)
  rss_kb=$(median two 3)
  echo "== $name: $files PWF files of $nodes nodes, $bytes bytes ($fixed repaired), $(nproc) cores, $rounds rounds"
  echo "median seconds:       nodix -j1 cpu $(median one 2), nodix wall $(median all 1), lz4 -9 cpu $(median lz4 2), wall $(median lz4 1)"
  echo "output bytes:         graph files $graph_bytes, lz4 files $lz4_bytes"
  echo "-j1 cpu / lz4 -9:     $cpu (goal <= 0.5) $(verdict "$cpu" 0.5 below)"
  echo "all cores wall / lz4: $wall (goal <= 0.3) $(verdict "$wall" 0.3 below)"
  echo "log on / off, -j1:    $log cpu (goal <= 1.2) $(verdict "$log" 1.2 below)"
  awk -v k="$rss_kb" 'BEGIN {
    printf "peak RSS with -j2:    %.1f MB (goal < 16 MB) %s\n", k / 1024, (k < 16384) ? "ok" : "MISSED" }'
}

bench_corpus maps corpus
bench_corpus grids grid-corpus
