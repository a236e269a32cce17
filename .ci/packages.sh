#!/usr/bin/env bash
# Builds both release packages and uses them as a user would. The .deb must
# pass lintian without an error, install with dpkg -i and with apt as the
# README says, and the installed nodix, manual page and completion must work
# on a copy of the installed examples. The ZIP is unpacked and its nodix.exe
# runs under Wine on the examples it carries.
# Needs root (dpkg, apt), lintian, man-db, bash-completion, unzip and Wine.
#
# Usage: .ci/packages.sh LINUX_BUILD_DIR WINDOWS_BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
linux=$(realpath "$1")
windows=$(realpath "$2")
work=$(mktemp -d)
cleanup() {
  dpkg -r nodix >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "packages: $*" >&2; exit 1; }

# Converts a copy of the examples in $1 with the nodix command $2 and checks
# the summary and one written graph. Since the examples hold a file beyond
# repair, the run may end with 254.
convert_examples() {
  local examples=$1 nodix=$2
  rm -rf "$work/maps"
  cp -r "$examples" "$work/maps"
  (cd "$work" && "$nodix" -C maps > convert.out) || [ $? -eq 254 ] || fail "conversion crashed"
  grep -qx 'Processed: 4' "$work/convert.out" || fail "summary: $(cat "$work/convert.out")"
  grep -qx 'Saved: 2' "$work/convert.out" || fail "summary: $(cat "$work/convert.out")"
  (cd "$work" && "$nodix" -V maps/graph/consistent.graph) | grep -q '"valid":true' ||
    fail "the converted graph does not check"
}

echo "--- .deb"
(cd "$linux" && rm -f nodix_*.deb nodix_*.deb.sha256 && cpack -G DEB)
debs=("$linux"/nodix_*.deb)
deb=${debs[0]}
lintian --fail-on error "$deb"
dpkg -i "$deb"
[ "$(command -v nodix)" = /usr/bin/nodix ] || fail "nodix is not /usr/bin/nodix"
upstream=$(dpkg-query -W -f='${Version}' nodix)
upstream=${upstream%-*}
nodix --version | grep -qF "Orvo Nodix $upstream, " || fail "package $upstream, program $(nodix --version)"
man -w nodix | grep -qx /usr/share/man/man1/nodix.1.gz || fail "no manual page"
MANWIDTH=80 man nodix 2>/dev/null | grep -q -- '--convert=OBJECT' || fail "manual page text"
# The installed completion as bash-completion loads it on first use.
bash -c 'source /usr/share/bash-completion/bash_completion && __load_completion nodix &&
         complete -p nodix' | grep -q _nodix || fail "completion not loaded"
convert_examples /usr/share/doc/nodix/examples nodix
dpkg -r nodix
[ ! -e /usr/bin/nodix ] || fail "dpkg -r left /usr/bin/nodix"

echo "--- .deb through apt, as the README installs it"
(cd "$linux" && apt install -y ./nodix_*.deb)
nodix --version | grep -qF "Orvo Nodix $upstream, " || fail "apt install"
dpkg -r nodix

echo "--- Windows ZIP"
(cd "$windows" && rm -f nodix-*-win64.zip nodix-*-win64.zip.sha256 && cpack -G ZIP)
zips=("$windows"/nodix-*-win64.zip)
unzip -q "${zips[0]}" -d "$work/zip"
unpacked="$work/zip/$(basename "${zips[0]}" .zip)"
for file in nodix.exe README.md "nodix manual.txt" "Using nodix on Windows.txt" COPYRIGHT.txt \
            examples/sample.graph; do
  [ -f "$unpacked/$file" ] || fail "the ZIP lacks $file"
done
bash .ci/windows-smoke.sh "$unpacked/nodix.exe" "$unpacked/examples"
echo "packages: ok"
