#!/usr/bin/env bash
# The Linux build and the Windows executable under Wine convert the same
# generated maps, PWF to graph and the graphs back to PWF, into the same bytes.
#   windows-same-bytes.sh LINUX-BUILD-DIR BUILD-WIN-DIR [COUNT]
set -euo pipefail
linux=$(realpath "$1/nodix")
make_maps=$(realpath "$1/make_maps")
exe=$(realpath "$2/nodix.exe")
count=${3:-100}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Sizes from small rooms to the largest PWF file, two in three damaged.
mkdir "$work/maps"
sizes=(60 200 450 700 1024)
for i in "${!sizes[@]}"; do
  mkdir "$work/part$i"
  "$make_maps" corpus "$work/part$i" $(( (count + i) / ${#sizes[@]} )) "${sizes[$i]}" >/dev/null
  for file in "$work/part$i"/*; do mv "$file" "$work/maps/$i-$(basename "$file")"; done
done
cp -r "$work/maps" "$work/linux"
cp -r "$work/maps" "$work/windows"

"$linux" -C "$work/linux" >"$work/linux.out"
"$linux" -C "$work/linux/graph" >/dev/null
(cd "$work/windows" && wine "$exe" -C . >"$work/windows.out")
(cd "$work/windows/graph" && wine "$exe" -C . >/dev/null)

maps=$(find "$work/maps" -name '*.pwf' | wc -l)
graphs=$(find "$work/linux/graph" -maxdepth 1 -name '*.graph' | wc -l)
pwfs=$(find "$work/linux/graph/pwf" -name '*.pwf' | wc -l)
[ "$graphs" -gt 0 ] && [ "$pwfs" -eq "$graphs" ] || {
  echo "same bytes: $maps maps gave $graphs graphs and $pwfs PWF files" >&2; exit 1; }
if ! diff -r "$work/linux" "$work/windows"; then
  echo "same bytes: the two builds wrote different files" >&2
  exit 1
fi
echo "same bytes: $maps maps, $graphs graphs and $pwfs PWF files alike on both platforms"
