#!/usr/bin/env bash
# Installs from Debian what a fresh machine lacks:
#   scripts/install_deps.sh          what the build needs (compiler, CMake,
#                                    GoogleTest, nlohmann-json for zudhost)
#   scripts/install_deps.sh --tests  that, and what the test command needs
#                                    (clang's fuzzer runtime, Chromium and
#                                    Node.js for the page check)
set -euo pipefail
packages=(cmake g++ make libgtest-dev nlohmann-json3-dev)
if [ "${1:-}" = --tests ]; then
  packages+=(clang libclang-rt-14-dev chromium nodejs)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  sudo=
  [ "$(id -u)" = 0 ] || sudo=sudo
  $sudo apt-get update -q
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
