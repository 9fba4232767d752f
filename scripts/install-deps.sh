#!/usr/bin/env bash
# Installs every Debian 12 package that building, testing and playing Tumblewick needs.
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail

packages=(
  build-essential cmake pkg-config ninja-build git clang-format
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libsdl2-image-dev
  libepoxy-dev libgl-dev libglm-dev
  libbox2d-dev libbullet-dev
  libsqlite3-dev nlohmann-json3-dev libimgui-dev
  libgtest-dev libgmock-dev libbenchmark-dev util-linux
  librsvg2-bin sox fonts-dejavu-core
  libgl1-mesa-dri libegl-mesa0
  desktop-file-utils appstream file
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "Missing packages. Install them with:"
  echo "  sudo apt-get install -y ${missing[*]}"
  exit 1
fi
