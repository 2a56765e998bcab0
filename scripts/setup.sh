#!/usr/bin/env bash
# Installs every Debian package DJ Drive needs to build, test and run.
# Idempotent: packages already present are skipped. Runs apt-get when root,
# otherwise prints the exact command to run and stops.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config mold clang libclang-rt-14-dev
  libsdl2-dev libepoxy-dev libegl-dev libgl-dev libgles-dev libgl1-mesa-dri libegl1-mesa
  libbullet-dev libopenal-dev libsndfile1-dev
  libsqlite3-dev sqlite3 nlohmann-json3-dev
  libfreetype-dev fonts-dejavu-core fonts-symbola fonts-noto-color-emoji
  libstb-dev librecast-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth python3
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "setup: missing packages: ${missing[*]}"
  echo "setup: run this, then try again:"
  echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}"
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
echo "setup: installed ${missing[*]}"
