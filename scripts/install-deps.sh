#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the program need, and only those that are
# missing. This is the one list of packages: add new build dependencies here and nowhere else.
set -euo pipefail

PACKAGES=(
  # tool chain
  cmake g++ make pkg-config git
  # Qt 6: widgets, SQL with the SQLite driver, network, XML, test, translation tools, offscreen platform
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite qt6-qpa-plugins
  qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools libgl-dev
  # ACE (threads, tasks, CDR, sockets, timers), Boost (signals2 and friends), OpenSSL libcrypto
  libace-dev libboost-dev libssl-dev
  # tests and benchmarks
  libgtest-dev libbenchmark-dev sqlite3
  # the CSV export test reads its file back with Python's csv module
  python3
  # clang and its runtime for the libFuzzer targets
  clang libclang-rt-14-dev
  # the SVG pictures of data/images are rendered to PNG at build time
  librsvg2-bin
  # fonts for headless rendering, CJK glyphs included
  fonts-wqy-microhei fontconfig
  # screenshots taken offscreen are written as PNG by Qt itself; nothing more is needed for them
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#PACKAGES[@]} packages present"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
