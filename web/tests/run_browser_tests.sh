#!/usr/bin/env bash
# Builds the browser edition if needed and runs its tests in headless Chromium.
# usage: run_browser_tests.sh <source dir> <native build dir> <tovrik> <make_bench_map>
# Exits with 77 (skipped) when emscripten, Chromium or Node is missing.
set -euo pipefail
source_dir=$1 build_dir=$2
skip() {
  echo "SKIPPED: $* - the browser edition's tests need emscripten, chromium and nodejs/npm (Debian packages)"
  exit 77
}
command -v emcmake >/dev/null || skip "emscripten (emcmake) is not installed"
chromium=${TOVRIK_CHROMIUM:-/usr/bin/chromium}
[ -x "$chromium" ] || skip "Chromium is not installed at $chromium"
command -v node >/dev/null || skip "node is not installed"
command -v npm >/dev/null || skip "npm is not installed"

web_build="$build_dir/build-web"
if [ ! -f "$web_build/CMakeCache.txt" ]; then
  emcmake cmake -S "$source_dir" -B "$web_build" -DTOVRIK_WERROR=ON
fi
cmake --build "$web_build" -j2

cd "$source_dir/web/tests"
if [ ! -f node_modules/.package-lock.json ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  npm ci --no-audit --no-fund
fi
export TOVRIK_WEB_DIR="$web_build/web" TOVRIK_SOURCE_DIR="$source_dir" TOVRIK_EXE=$3 TOVRIK_MAKE_BENCH_MAP=$4
export TOVRIK_CHROMIUM="$chromium" TOVRIK_SCREENSHOT="$build_dir/browser-edition.png"
node --test browser.test.mjs
