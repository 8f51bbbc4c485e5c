#!/usr/bin/env bash
# Installs, with Debian's apt-get, what the README's test command needs: what the build needs
# (tools/install_build_tools.sh: CMake, g++, zlib, libdeflate for its fast check value) and
# GoogleTest and nlohmann/json for the tests; emscripten, Chromium and Node/npm for the browser
# edition's tests; mingw-w64, wine and the icon's tools for tovrik.exe and its tests under wine.
# Only the packages that are missing are installed, as root or through sudo. More package names
# given as arguments are installed with them (CI adds its own tools so).
# usage: tools/install_test_tools.sh [package...]
set -euo pipefail

packages=(libgtest-dev nlohmann-json3-dev
  emscripten chromium
  g++-mingw-w64-x86-64 libz-mingw-w64-dev binutils-mingw-w64-x86-64 wine wine64 librsvg2-bin icoutils
  "$@")
# Any Node of 18 or later will do; Debian's is installed only where there is none.
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)

exec "$(dirname "$0")/install_build_tools.sh" "${packages[@]}"
