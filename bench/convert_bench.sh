#!/usr/bin/env bash
# Conversion benchmark on two corpora of generated PWF files: maps of rooms,
# corridors and levels (two of every three damaged lightly enough to be
# repaired), and the older jittered grids. For each corpus, in rounds that
# alternate the commands, it times the real binary converting the directory
# and `lz4 -9` compressing the same files, and gives each figure as the
# median of the ratios taken round by round, so that a machine whose speed
# drifts during the run moves both sides of a ratio alike:
#   - -j1 CPU time against lz4 -9 (goal <= 0.60 on the maps, 0.33 on the grids),
#     and -j1 wall time against lz4 -9;
#   - -j2 wall time against lz4 -9 (goal <= 0.3) and against -j1 (goal <= 0.6);
#   - -j1 with the files on a disk against the same on tmpfs, wall time: the
#     price of making every saved file survive a power cut;
#   - --enable-log -j1 against -j1: the cost of the log (goal <= 1.2);
#   - peak resident memory of the whole directory with -j2 (goal < 16 MB);
#   - ulzDecompress on the payloads of the graph files written against
#     LZ4_decompress_safe on LZ4 HC 9 streams of the same node bytes (goal >=
#     1.0), and on the `lz4 -9` files of the PWF files; and a bare walk over
#     the ULZ sequences against the same LZ4 decoding: no ULZ decoder can be
#     faster than reading its sequences (bench_corpus_decode).
# It also checks that -j1 and -j2 write the same files and console text.
#
#   bench/convert_bench.sh [path/to/nodix]      (default: build/nodix, Release;
#                                                make_maps and, when built with
#                                                -DNODIX_BENCH=ON,
#                                                bench_corpus_decode are taken
#                                                from beside it)
#   FILES=500 NODES=1024 ROUNDS=3 bench/convert_bench.sh
#   TMPFS=/dev/shm DISK=/var/tmp bench/convert_bench.sh   (where the two kinds of run write)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
nodix=$(realpath "${1:-$root/build/nodix}")
make_maps="$(dirname "$nodix")/make_maps"
corpus_decode="$(dirname "$nodix")/bench_corpus_decode"
files=${FILES:-500}
nodes=${NODES:-1024}
rounds=${ROUNDS:-3}
tmpfs=${TMPFS:-/dev/shm}
disk=${DISK:-/var/tmp}

for tool in "$nodix" "$make_maps" lz4 /usr/bin/time; do
  if ! command -v "$tool" >/dev/null; then
    echo "convert_bench: $tool is missing (build first: cmake -S . -B build && cmake --build build -j2)" >&2
    exit 1
  fi
done
if [ "$(stat -f -c %T "$tmpfs")" != tmpfs ] || [ "$(stat -f -c %T "$disk")" = tmpfs ]; then
  echo "convert_bench: TMPFS ($tmpfs) must be a tmpfs and DISK ($disk) must not be" >&2
  exit 1
fi

work=$(mktemp -d "$tmpfs/nodix-bench-XXXXXX")
disk_work=$(mktemp -d "$disk/nodix-bench-XXXXXX")
trap 'rm -rf "$work" "$disk_work"' EXIT

# timed NAME COMMAND...: runs the command (in the current directory) and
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

# row LABEL VALUE [GOAL below|above]: one line of figures, with its goal if
# it has one.
row() {
  if [ $# -lt 4 ]; then
    printf "%-36s %6s\n" "$1" "$2"
    return
  fi
  local sign="<="
  [ "$4" = above ] && sign=">="
  printf "%-36s %6s   (goal %s %s) %s\n" "$1" "$2" "$sign" "$3" "$(verdict "$2" "$3" "$4")"
}

bench_corpus() {
  local name=$1 command=$2 cpu_goal=$3
  dir="$work/$name"
  local on_disk="$disk_work/$name"
  mkdir -p "$dir/maps" "$dir/lz4" "$on_disk"
  "$make_maps" "$command" "$dir/maps" "$files" "$nodes"
  cp "$dir"/maps/*.pwf "$dir/lz4/"
  cp -r "$dir/maps" "$on_disk/maps"
  local bytes
  bytes=$(cat "$dir"/maps/*.pwf | wc -c)
  cd "$dir"

  for ((round = 1; round <= rounds; ++round)); do
    timed one "$nodix" -j1 -C maps
    timed lz4 lz4 -9 -q -f -m lz4/*.pwf
    timed two "$nodix" -j2 -C maps
    timed log "$nodix" --enable-log -j1 -C maps
    rm -f "$dir/nodix.txt"
    (cd "$on_disk" && timed disk "$nodix" -j1 -C maps)
  done
  cp -r "$dir/maps/graph" "$dir/graph-two"
  timed check-one "$nodix" -j1 -C maps

  local saved fixed graph_bytes lz4_bytes
  saved=$(sed -n 's/^Saved: //p' "$dir/one.out")
  fixed=$(sed -n 's/^Fixed: //p' "$dir/one.out")
  if [ "$saved" != "$files" ]; then
    echo "convert_bench: only ${saved:-0} of $files $name files were saved; see the output below" >&2
    cat "$dir/one.out" >&2
    exit 1
  fi
  if ! diff -r -q "$dir/graph-two" "$dir/maps/graph" >/dev/null ||
     ! diff -r -q "$on_disk/maps/graph" "$dir/maps/graph" >/dev/null ||
     ! cmp -s "$dir/check-one.out" "$dir/two.out"; then
    echo "convert_bench: -j1, -j2 and the disk run gave different $name results" >&2
    exit 1
  fi
  graph_bytes=$(cat "$dir"/maps/graph/*.graph | wc -c)
  lz4_bytes=$(cat "$dir"/lz4/*.lz4 | wc -c)

  echo "== $name: $files PWF files of $nodes nodes, $bytes bytes ($fixed repaired), $(nproc) cores, $rounds rounds"
  echo "median seconds: nodix -j1 cpu $(median one 2) wall $(median one 1), -j2 wall $(median two 1)," \
       "on disk -j1 wall $(median disk 1); lz4 -9 cpu $(median lz4 2) wall $(median lz4 1)"
  echo "output bytes:   graph files $graph_bytes, lz4 files $lz4_bytes"
  row "-j1 cpu / lz4 -9 cpu" "$(median_ratio one lz4 2)" "$cpu_goal" below
  row "-j1 wall / lz4 -9 wall" "$(median_ratio one lz4 1)"
  row "-j2 wall / lz4 -9 wall" "$(median_ratio two lz4 1)" 0.3 below
  row "-j2 wall / -j1 wall" "$(median_ratio two one 1)" 0.6 below
  row "-j1 wall, disk / tmpfs" "$(median_ratio disk one 1)"
  row "log on / off, -j1 cpu" "$(median_ratio log one 2)" 1.2 below
  awk -v k="$(median two 3)" 'BEGIN {
    printf "%-36s %6.1f   (goal < 16 MB) %s\n", "peak RSS with -j2, MB", k / 1024, (k < 16384) ? "ok" : "MISSED" }'
  if [ -x "$corpus_decode" ]; then
    # Lines "decode ULZ / LZ4, KIND: RATIO (what is counted)".
    "$corpus_decode" "$dir/maps/graph" "$dir/lz4" 7 | while IFS= read -r line; do
      local label=${line%%:*} value
      value=$(echo "${line#*:}" | awk '{ print $1 }')
      case $label in
        "decode ULZ / LZ4, same nodes") row "$label" "$value" 1.0 above ;;
        *) row "$label" "$value" ;;
      esac
    done
  else
    echo "decoder figures: build with -DNODIX_BENCH=ON (needs liblz4-dev) for $corpus_decode"
  fi
}

bench_corpus maps corpus 0.60
bench_corpus grids grid-corpus 0.33
