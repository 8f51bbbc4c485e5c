#!/usr/bin/env bash
# Runs tools/install_build_tools.sh and tools/install_test_tools.sh against stand-ins for
# dpkg-query, id, sudo, apt-get, node and npm, on a PATH that holds only them and the few tools
# the scripts use, and checks for each case what they install, through what, and how they end.
# Nothing is really installed.
# Usage: tests/packages/install_tools_test.sh
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bash_path=$(command -v bash)

# The stand-ins. Every package counts as installed but those in $STUB_MISSING, each written as
# name (unknown to dpkg) or name:status (known, in that state); "*" makes every package unknown.
stubs="$work/stubs"
mkdir "$stubs"
cat >"$stubs/dpkg-query" <<STUB
#!$bash_path
p=\${!#}
read -ra entries <<<"\$STUB_MISSING"
for entry in "\${entries[@]}"; do
  if [[ \$entry == '*' || \$entry == "\$p" ]]; then
    echo "dpkg-query: no packages found matching \$p" >&2
    exit 1
  elif [[ \$entry == "\$p":* ]]; then
    echo "\${entry#*:}"
    exit 0
  fi
done
echo installed
STUB
cat >"$stubs/id" <<STUB
#!$bash_path
[[ \$* == -u ]] && echo "\$STUB_UID"
STUB
cat >"$stubs/apt-get" <<STUB
#!$bash_path
echo "apt-get \$* (DEBIAN_FRONTEND=\$DEBIAN_FRONTEND)" >>"\$STUB_LOG"
STUB
cat >"$stubs/sudo" <<STUB
#!$bash_path
echo "sudo \$*" >>"\$STUB_LOG"
exec "\$@"
STUB
for tool in node npm; do
  printf '#!%s\n' "$bash_path" >"$stubs/$tool"
done
chmod +x "$stubs"/*

failures=0
# run_case NAME SCRIPT UID COMMANDS MISSING ARGS EXIT LOG [STDERR]: runs tools/SCRIPT with ARGS as
# user UID, with the stand-ins named in COMMANDS (of sudo, node, npm) on PATH and the packages
# MISSING, and checks its exit status, the lines sudo and apt-get logged and, if given, that its
# error output holds STDERR.
run_case() {
  local name=$1 script=$2 uid=$3 commands=$4 missing=$5 args=$6 want_exit=$7 want_log=$8
  local want_stderr=${9:-}
  local dir="$work/$name" tool status=0
  mkdir -p "$dir/bin"
  for tool in bash env dirname grep; do
    ln -s "$(command -v "$tool")" "$dir/bin/$tool"
  done
  for tool in dpkg-query id apt-get $commands; do
    ln -s "$stubs/$tool" "$dir/bin/$tool"
  done
  touch "$dir/log"
  # shellcheck disable=SC2086 # ARGS is a list of package names.
  PATH="$dir/bin" STUB_UID=$uid STUB_MISSING=$missing STUB_LOG="$dir/log" \
    "$source_dir/tools/$script" $args >"$dir/stdout" 2>"$dir/stderr" || status=$?
  if [[ $status != "$want_exit" || $(<"$dir/log") != "$want_log" ]] ||
    { [[ -n $want_stderr ]] && ! grep -qF -- "$want_stderr" "$dir/stderr"; }; then
    echo "FAIL $name: exit $status (wanted $want_exit)"
    printf '  logged:\n%s\n  wanted:\n%s\n  stderr:\n%s\n' "$(<"$dir/log")" "$want_log" \
      "$(<"$dir/stderr")"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

apt=(DEBIAN_FRONTEND=noninteractive)
update="apt-get update -qq (${apt[*]})"
install() { echo "apt-get install -y -qq $* (${apt[*]})"; }
build_packages=(cmake g++ zlib1g-dev pkg-config libdeflate-dev)
test_packages=(libgtest-dev nlohmann-json3-dev emscripten chromium
  g++-mingw-w64-x86-64 libz-mingw-w64-dev binutils-mingw-w64-x86-64 wine wine64
  librsvg2-bin icoutils)

# Nothing missing: nothing is asked of sudo or apt-get, not even by a user who could.
run_case build-all-there install_build_tools.sh 1000 "sudo" "" "" 0 ""
run_case build-all-there-no-sudo install_build_tools.sh 1000 "" "" "" 0 ""
run_case test-all-there install_test_tools.sh 1000 "sudo node npm" "" "valgrind" 0 ""
# As root, exactly the missing ones, one update first; a package dpkg knows but has not installed,
# or whose files were removed and only its configuration left, is missing too.
run_case build-some-missing-root install_build_tools.sh 0 "" \
  "cmake zlib1g-dev:not-installed libdeflate-dev:config-files" "" 0 "$update
$(install cmake zlib1g-dev libdeflate-dev)"
run_case build-all-missing-root install_build_tools.sh 0 "" "*" "" 0 "$update
$(install "${build_packages[@]}")"
# Through sudo when not root.
run_case build-some-missing-sudo install_build_tools.sh 1000 "sudo" "pkg-config" "" 0 \
  "sudo env ${apt[*]} apt-get update -qq
$update
sudo env ${apt[*]} apt-get install -y -qq pkg-config
$(install pkg-config)"
# Neither root nor sudo: the missing packages are named and nothing is run.
run_case build-missing-no-sudo install_build_tools.sh 1000 "" "zlib1g-dev libdeflate-dev" "" 1 "" \
  "needs root or sudo: zlib1g-dev libdeflate-dev"
run_case test-missing-no-sudo install_test_tools.sh 1000 "node npm" "cmake libgtest-dev" "" 1 "" \
  "needs root or sudo: cmake libgtest-dev"
# The test tools are the build's packages and their own, each once, then the ones given, then Node
# and npm where there are none.
run_case test-all-missing-root install_test_tools.sh 0 "" "*" "valgrind file" 0 "$update
$(install "${build_packages[@]}" "${test_packages[@]}" valgrind file nodejs npm)"
run_case test-some-missing-root install_test_tools.sh 0 "npm" "g++ wine valgrind nodejs" \
  "valgrind file" 0 "$update
$(install g++ wine valgrind nodejs)"

((failures == 0)) || { echo "$failures case(s) failed"; exit 1; }
