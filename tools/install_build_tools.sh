#!/usr/bin/env bash
# Installs, with Debian's apt-get, what the README's build command needs: CMake, g++ (C++20),
# zlib's headers, and pkg-config with libdeflate for the fast check value.
# Only the packages that are missing are installed, as root or through sudo; with none missing it
# does nothing. More package names given as arguments are installed with them
# (tools/install_test_tools.sh adds the tests' packages so).
# usage: tools/install_build_tools.sh [package...]
set -euo pipefail

packages=(cmake g++ zlib1g-dev pkg-config libdeflate-dev "$@")

missing=()
for p in "${packages[@]}"; do
  # A package removed but with its configuration files left is known to dpkg yet not installed.
  dpkg-query -W -f='${db:Status-Status}\n' "$p" 2>/dev/null | grep -qx installed || missing+=("$p")
done
if ((${#missing[@]} == 0)); then
  exit 0
fi

apt_get=(env DEBIAN_FRONTEND=noninteractive apt-get)
if [[ $(id -u) != 0 ]]; then
  command -v sudo >/dev/null || {
    echo "$0: these packages are missing and installing them needs root or sudo: ${missing[*]}" >&2
    exit 1
  }
  apt_get=(sudo "${apt_get[@]}")
fi
echo "Installing ${missing[*]}"
"${apt_get[@]}" update -qq
"${apt_get[@]}" install -y -qq "${missing[@]}"
