#!/usr/bin/env bash
# The Windows executable under Wine on a Windows user's own files: names
# outside the code page, absolute paths in Windows forms, and a file another
# program holds locked. The caller picks the code page through LANG (Wine
# takes it from the locale's language: ru_RU gives 1251, de_DE 1252).
#   windows-files.sh BUILD-WIN-DIR CODE-PAGE
set -euo pipefail
exe=$(realpath "$1/nodix.exe")
hold=$(realpath "$1/hold_file.exe")
sample=$(realpath examples/consistent.pwf)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

fail() { echo "windows files ($LANG): $*" >&2; exit 1; }
nodix() { wine "$exe" "$@" | tr -d '\r'; }
expect() {  # expect WHAT ACTUAL EXPECTED
  [ "$2" = "$3" ] || fail "$1: got '$2', expected '$3'"
}
contains() {  # contains WHAT TEXT PART
  case "$2" in *"$3"*) ;; *) fail "$1: '$3' missing in: $2" ;; esac
}
code_page=$(wine reg query 'HKLM\System\CurrentControlSet\Control\Nls\CodePage' /v ACP |
  tr -d '\r' | awk '$1 == "ACP" {print $3}')
[ "$code_page" = "$2" ] || fail "Wine runs with code page $code_page, not $2"

valid_utf8_json() { python3 -c 'import json,sys; json.loads(sys.stdin.buffer.read().decode("utf-8"))'; }

cafe=$'caf\xc3\xa9'
karta=$'\xd0\xba\xd0\xb0\xd1\x80\xd1\x82\xd0\xb0'

# A directory of names outside the code page converts whole, and the credits
# name every file.
mkdir maps
for name in "$cafe" "$karta" plain; do cp "$sample" "maps/$name.pwf"; done
out=$(nodix -C maps)
contains "directory conversion" "$out" "Processed: 3"
contains "directory conversion" "$out" "Saved: 3"
for name in "$cafe" "$karta" plain; do
  [ -f "maps/graph/$name.graph" ] || fail "maps/graph/$name.graph not written"
done
out=$(nodix -L maps/graph)
for name in "$cafe" "$karta" plain; do
  grep -qF "$name" CREDITS.md || fail "CREDITS.md lacks $name"
done

# -V and -I print the name as its UTF-8 bytes, in valid JSON.
graph="maps/graph/$karta.graph"
out=$(nodix -V "$graph")
expect "-V on a Cyrillic name" "$out" "{\"file\":\"$graph\",\"valid\":true}"
printf '%s' "$out" | valid_utf8_json || fail "-V line is not UTF-8 JSON"
out=$(nodix -I "$graph")
contains "-I on a Cyrillic name" "$out" "{\"file\":\"$graph\",\"valid\":true,"
printf '%s' "$out" | valid_utf8_json || fail "-I line is not UTF-8 JSON"

# Absolute paths in every form Windows users type or drop: Wine's Z: is /.
winpath=$(printf 'Z:%s' "$work" | tr / '\\')
for form in "$winpath\\abs" "Z:$work/abs" "\\\\?\\$winpath\\abs"; do
  rm -f "$work"/abs.*
  cp "$sample" abs.pwf
  out=$(cd / && nodix -C "$form.pwf")
  contains "-C $form.pwf" "$out" "$form.graph: File saved."
  [ -f abs.graph ] || fail "-C $form.pwf wrote no abs.graph beside it"
  out=$(cd / && nodix -V "$form.graph")
  expect "-V $form.graph" "$out" "{\"file\":\"${form//\\/\\\\}.graph\",\"valid\":true}"
  out=$(cd / && nodix -I "$form.graph")
  contains "-I $form.graph" "$out" "\"valid\":true"
  rm abs.pwf
  out=$(cd / && nodix -C "$form.graph")
  contains "-C $form.graph" "$out" "$form.graph: saved as $form.pwf."
  [ -f abs.pwf ] || fail "-C $form.graph wrote no abs.pwf beside it"
done

# A file another program holds locked: the message carries the system's
# reason, and the source counts as a failed file.
cp "$sample" locked.pwf
out=$(wine "$hold" locked.pwf "$exe" -C locked.pwf | tr -d '\r')
contains "locked source" "$out" "locked.pwf: Unable to open file. ("
contains "locked source" "$out" "Exceptions: 1"
contains "locked source" "$out" "Processed: 1"
out=$(wine "$hold" locked.graph "$exe" -C locked.pwf | tr -d '\r')
contains "locked target" "$out" "locked.graph: Unable to save file. ("

echo "windows files (code page $code_page): ok"
