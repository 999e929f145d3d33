#!/usr/bin/env bash
# Installs from Debian what a fresh machine lacks:
#   scripts/install_deps.sh          what the build needs (compiler, CMake,
#                                    GoogleTest, nlohmann-json for zudhost,
#                                    zlib and libpng for its images)
#   scripts/install_deps.sh --tests  that, and what the test command needs
#                                    (clang's fuzzer runtime, Chromium and
#                                    Node.js for the page check, psd-tools as
#                                    the independent reader the corpus's layers
#                                    are compared with, git for the diff
#                                    drivers' check)
set -euo pipefail
packages=(cmake g++ make libgtest-dev nlohmann-json3-dev zlib1g-dev libpng-dev)
if [ "${1:-}" = --tests ]; then
  packages+=(clang libclang-rt-14-dev chromium nodejs python3-psd-tools git)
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
