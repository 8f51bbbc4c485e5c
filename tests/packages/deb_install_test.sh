#!/usr/bin/env bash
# Installs the Debian package as a user would (apt-get install ./tovrik_*.deb), checks where its
# files went, runs the installed tovrik on the demo map it brings and compares what it prints and
# writes with the expected texts; the package is removed again on every exit.
# Usage: tests/packages/deb_install_test.sh path/to/tovrik_<version>_amd64.deb   (as root)
set -euo pipefail
deb=$(realpath "$1")
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
export DEBIAN_FRONTEND=noninteractive
cleanup() {
  apt-get remove -y -qq tovrik >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

apt-get install -y -qq "$deb"
test "$(command -v tovrik)" = /usr/bin/tovrik
for file in /usr/bin/tovrik /usr/share/doc/tovrik/README.md /usr/share/doc/tovrik/Demo.WWD; do
  dpkg -L tovrik | grep -qx "$file" || { echo "the package does not hold $file"; exit 1; }
done

# The doc folder belongs to root; the stats file is written beside a copy of the map.
cp /usr/share/doc/tovrik/Demo.WWD "$work/"
(cd "$work" && tovrik Demo.WWD </dev/null >console.txt)
cmp "$work/console.txt" "$source_dir/tests/expected/demo_console.txt"
cmp "$work/Demo_statz.txt" "$source_dir/tests/expected/demo_statz.txt"

apt-get remove -y -qq tovrik
if [ -e /usr/bin/tovrik ]; then
  echo "/usr/bin/tovrik is still there after the package was removed"
  exit 1
fi
echo "the Debian package installs, lists the demo map and is removed cleanly"
