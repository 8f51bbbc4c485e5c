#!/usr/bin/env bash
# Builds the browser edition if needed and runs its tests in headless Chromium.
# usage: run_browser_tests.sh <source dir> <native build dir> <tovrik> <make_bench_map> <make_plan_map>
# Exits with 77 (skipped) when emscripten, Chromium or Node is missing, or when npm can install
# none of the test tools, zlib's sources and the page's tools (no network and no cached copy);
# a native build with TOVRIK_ALL_TESTS counts that as a failure, and has built the edition already.
set -euo pipefail
source_dir=$1 build_dir=$2
skip() {
  echo "SKIPPED: $*"
  exit 77
}
needs="the browser edition's tests need emscripten, chromium and nodejs/npm (Debian packages)"
command -v emcmake >/dev/null || skip "emscripten (emcmake) is not installed - $needs"
chromium=${TOVRIK_CHROMIUM:-/usr/bin/chromium}
[ -x "$chromium" ] || skip "Chromium is not installed at $chromium - $needs"
command -v node >/dev/null || skip "node is not installed - $needs"
command -v npm >/dev/null || skip "npm is not installed - $needs"
offline="npm's registry cannot be reached and npm's cache holds no copy of"

# The test tools (playwright-core) are installed into the build folder, pinned by the lock file.
tools="$build_dir/web-test-tools"
mkdir -p "$tools"
if ! cmp -s "$source_dir/web/tests/package-lock.json" "$tools/installed-lock.json"; then
  cp "$source_dir/web/tests/package.json" "$source_dir/web/tests/package-lock.json" "$tools/"
  (cd "$tools" && npm ci --no-audit --no-fund --prefer-offline) || skip "$offline playwright-core"
  cp "$tools/package-lock.json" "$tools/installed-lock.json"
fi

web_build="$build_dir/build-web"
if [ ! -f "$web_build/CMakeCache.txt" ] || [ ! -f "$web_build/zlib-sources/installed-lock.json" ] ||
  [ ! -f "$web_build/web-page-tools/installed-lock.json" ]; then
  if ! emcmake cmake -S "$source_dir" -B "$web_build" -DTOVRIK_WERROR=ON; then
    [ -f "$web_build/zlib-sources/installed-lock.json" ] || skip "$offline zlib's sources (zlib-sync)"
    [ -f "$web_build/web-page-tools/installed-lock.json" ] || skip "$offline the page's tools (esbuild, ESLint)"
    exit 1
  fi
fi
cmake --build "$web_build" -j2

export TOVRIK_WEB_DIR="$web_build/web" TOVRIK_CAPPED_WEB_DIR="$web_build/web-capped"
export TOVRIK_SOURCE_DIR="$source_dir" TOVRIK_EXE=$3 TOVRIK_MAKE_BENCH_MAP=$4 TOVRIK_MAKE_PLAN_MAP=$5 TOVRIK_TEST_TOOLS="$tools"
export TOVRIK_CHROMIUM="$chromium" TOVRIK_SCREENSHOT="$build_dir/browser-edition.png"
node --test "$source_dir/web/tests/browser.test.mjs" "$source_dir/web/tests/pack.test.mjs" \
  "$source_dir/web/tests/page.test.mjs" "$source_dir/web/tests/pack_table.test.mjs" \
  "$source_dir/web/tests/plan.test.mjs" "$source_dir/web/tests/terrain.test.mjs" "$source_dir/web/tests/machinery.test.mjs" \
  "$source_dir/web/tests/play.test.mjs"
