#!/usr/bin/env bash
# Installs every Debian package the build, the tools and the tests need.
# Safe to run again: packages already present are skipped.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libstb-dev fonts-liberation2
  libx11-dev libxtst-dev libsndfile1-dev libcli11-dev
  lv2-dev liblilv-dev lilv-utils sordi
  sox
  g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64
  wine64 xvfb xauth
  clang libclang-rt-14-dev clang-format
  googletest
  ladspa-sdk swh-plugins
  ardour
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ "${#missing[@]}" -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
