#!/usr/bin/env bash
# Installs the Debian package as a user would (apt-get install ./tovrik_*.deb), checks where its
# files went and what its copyright file, changelog and manual page say, runs the installed tovrik
# on the demo map it brings and compares what it prints and writes with the expected texts; the
# package is removed again on every exit.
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
docs=/usr/share/doc/tovrik
for file in /usr/bin/tovrik $docs/README.md $docs/Demo.WWD $docs/copyright $docs/changelog.gz \
  /usr/share/man/man1/tovrik.1.gz; do
  dpkg -L tovrik | grep -qx "$file" || { echo "the package does not hold $file"; exit 1; }
done

# The copyright file is machine-readable and carries the licence's terms word for word.
head -n 1 $docs/copyright | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/'
sed -n '/^License: Expat$/,$p' $docs/copyright | tail -n +2 | sed 's/^ //; s/^\.$//' >"$work/terms"
sed -n '/^Permission is hereby granted/,$p' "$source_dir/LICENSE" | cmp - "$work/terms"

# The changelog's newest entry is the version that was installed.
version=$(dpkg-query -W -f='${Version}' tovrik)
zcat $docs/changelog.gz >"$work/changelog"
test "$(dpkg-parsechangelog -l "$work/changelog" -S Version)" = "$version"

# The manual page is found by man, renders without a warning and covers every form of the command.
test "$(man -w tovrik)" = /usr/share/man/man1/tovrik.1.gz
MANWIDTH=80 man --warnings tovrik 2>"$work/man-warnings" >"$work/man.txt"
test ! -s "$work/man-warnings" || { cat "$work/man-warnings"; exit 1; }
for text in '--json' '--csv' '--help' '--version' 'EXIT STATUS' '_statz(2).txt'; do
  grep -qF -- "$text" "$work/man.txt" || { echo "the manual page does not mention $text"; exit 1; }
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
