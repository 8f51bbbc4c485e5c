#!/usr/bin/env bash
# Installs, with Debian's apt-get, what the README's test command needs: the compilers, zlib,
# libdeflate (for its fast check value), GoogleTest and nlohmann/json for the tests; emscripten,
# Chromium and Node/npm for the browser edition's tests; mingw-w64, wine and the icon's tools for
# tovrik.exe and its tests under wine.
# Only the packages that are missing are installed, as root or through sudo. More package names
# given as arguments are installed with them (CI adds its own tools so).
# usage: tools/install_test_tools.sh [package...]
set -euo pipefail

packages=(cmake g++ pkg-config zlib1g-dev libdeflate-dev libgtest-dev nlohmann-json3-dev
  emscripten chromium
  g++-mingw-w64-x86-64 libz-mingw-w64-dev binutils-mingw-w64-x86-64 wine wine64 librsvg2-bin icoutils
  "$@")

missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
# Any Node of 18 or later will do; Debian's is installed only where there is none.
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
if ((${#missing[@]} == 0)); then
  exit 0
fi

apt_get=(env DEBIAN_FRONTEND=noninteractive apt-get)
if ((EUID != 0)); then
  command -v sudo >/dev/null || {
    echo "$0: these packages are missing and installing them needs root or sudo: ${missing[*]}" >&2
    exit 1
  }
  apt_get=(sudo "${apt_get[@]}")
fi
echo "Installing ${missing[*]}"
"${apt_get[@]}" update -qq
"${apt_get[@]}" install -y -qq "${missing[@]}"
