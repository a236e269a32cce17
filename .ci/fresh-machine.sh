#!/usr/bin/env bash
# The README's two commands on a fresh Debian 12: a minimal root made with
# debootstrap from the package archive this machine uses, the repository
# (HEAD, without build trees) copied in, and in a chroot the first command
# must end with the conversion summary and the second must pass the tests.
# Needs root. Usage: .ci/fresh-machine.sh [ROOT_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."

# The first Debian archive named in the apt sources (deb822 or one-line form).
mirror() {
  local uri
  uri=$(sed -n 's/^URIs:[[:space:]]*//p' /etc/apt/sources.list.d/*.sources 2>/dev/null |
        tr ' ' '\n' | grep -m1 '/debian/\?$' || true)
  if [ -z "$uri" ]; then
    # "deb [options] URI suite components": the URI is the first word
    # after "deb" that is no bracketed option.
    uri=$(grep -h '^deb[[:space:]]' /etc/apt/sources.list /etc/apt/sources.list.d/*.list \
            2>/dev/null | sed 's/\[[^]]*\]//' | awk '$2 ~ /\/debian\/?$/ {print $2; exit}')
  fi
  echo "${uri:-http://deb.debian.org/debian}"
}

# The README's commands that build: the shell lines that call the script.
readme_command() {
  grep '^scripts/install-build-deps.sh && ' README.md | sed -n "${1}p"
}

root=${1:-$(mktemp -d /var/tmp/nodix-fresh.XXXXXX)}
mounted=()
cleanup() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount -l "${mounted[i]}" 2>/dev/null || true
  done
  rm -rf --one-file-system "$root"
}
trap cleanup EXIT

first=$(readme_command 1)
second=$(readme_command 2)
if [ -z "$first" ] || [ -z "$second" ]; then
  echo "fresh-machine: the README's two commands were not found" >&2
  exit 1
fi

started=$SECONDS
archive=$(mirror)
echo "--- debootstrap bookworm from $archive"
debootstrap --variant=minbase bookworm "$root" "$archive" >"$root.debootstrap.log" 2>&1 ||
  { tail -n 30 "$root.debootstrap.log"; exit 1; }
rm -f "$root.debootstrap.log"
echo "    $((SECONDS - started)) s"

mkdir "$root/nodix"
if git rev-parse --git-dir >/dev/null 2>&1; then
  git archive HEAD | tar -x -C "$root/nodix"
else
  tar -c --exclude='./build*' --exclude='./.git' . | tar -x -C "$root/nodix"
fi
cp /etc/resolv.conf "$root/etc/resolv.conf"
for fs in proc sys dev dev/pts; do
  case $fs in
    proc) mount -t proc proc "$root/proc" ;;
    sys) mount -t sysfs sysfs "$root/sys" ;;
    dev) mount --bind /dev "$root/dev" ;;
    dev/pts) mount -t devpts -o newinstance,ptmxmode=0666 devpts "$root/dev/pts" ;;
  esac
  mounted+=("$root/$fs")
done
in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
                   LANG=C.UTF-8 /bin/bash -c "cd /nodix && $1"; }

echo "--- first command: $first"
step=$SECONDS
status=0
in_root "$first" | tee "$root/first.log" || status=$?
echo "    $((SECONDS - step)) s, exit code $status"
# The sample data has two files that do not convert: 254 and the summary.
summary_end="------------------------------------"
if [ "$status" -ne 254 ] || [ "$(tail -n 1 "$root/first.log")" != "$summary_end" ] ||
   ! grep -qx 'Processed: 4' "$root/first.log"; then
  echo "fresh-machine: the first command did not end with the summary" >&2
  exit 1
fi

echo "--- second command: $second"
step=$SECONDS
in_root "$second" >"$root/second.log" 2>&1 || { tail -n 60 "$root/second.log"; exit 1; }
sed -n '/tests passed/,$p' "$root/second.log"
echo "    $((SECONDS - step)) s"
echo "fresh-machine: both commands passed in $((SECONDS - started)) s"
