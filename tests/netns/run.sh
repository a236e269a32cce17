#!/bin/sh
# Runs the end-to-end test of the graph database commands with the build-time
# hosts on port 80 (the other database tests use loopback ports of their own
# and run anywhere) in a private network namespace: only a loopback interface
# exists there, and a hosts file bind-mounted over /etc/hosts names both
# database hosts 127.0.0.1, so the real binary talks to the tests' own server
# on port 80 and to nothing else.
# Needs root (unshare, mount, port 80).
#
# Usage: tests/netns/run.sh BUILD_DIR|BUILD_DIR/nodix [more arguments for e2e_tests]
set -eu

build=${1:?usage: tests/netns/run.sh BUILD_DIR|BUILD_DIR/nodix [e2e_tests arguments]}
shift
# The binary's directory is its build directory.
if [ -f "$build" ]; then
  build=$(dirname "$build")
fi
config="$build/generated/app/build_config.h"
host_of() {
  sed -n "s/^#define $1 \"\\(.*\\)\"\$/\\1/p" "$config"
}
download=$(host_of NODIX_DOWNLOAD_HOST)
upload=$(host_of NODIX_UPLOAD_HOST)
if [ -z "$download" ] || [ -z "$upload" ] || [ ! -x "$build/e2e_tests" ]; then
  echo "run.sh: $build has no e2e_tests or no database hosts" >&2
  exit 2
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
printf '127.0.0.1 localhost %s %s\n' "$download" "$upload" > "$scratch/hosts"

status=0
unshare --net --mount sh -c '
  set -e
  ip link set lo up
  mount --bind "$1" /etc/hosts
  shift
  exec "$@"
' run.sh "$scratch/hosts" "$build/e2e_tests" --gtest_filter='DefaultDatabaseHosts.*' "$@" \
  > "$scratch/log" 2>&1 || status=$?
cat "$scratch/log"
# A test skipped for want of the private network means the namespace did not
# work as meant (other skips, such as no way to drop privileges, are reported
# by the test itself).
if grep -q 'needs the private network' "$scratch/log"; then
  echo "run.sh: the default-host test skipped inside the private network" >&2
  exit 1
fi
exit "$status"
