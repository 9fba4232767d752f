#!/usr/bin/env bash
# Installs every Debian 12 package that building, testing and playing Tumblewick needs.
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail

packages=(
  build-essential cmake pkg-config ninja-build git clang-format
  clang libclang-rt-14-dev
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libsdl2-image-dev
  libepoxy-dev libgl-dev libglm-dev
  libbox2d-dev libbullet-dev
  libsqlite3-dev nlohmann-json3-dev libimgui-dev
  libgtest-dev libgmock-dev libbenchmark-dev util-linux
  librsvg2-bin sox fonts-dejavu-core
  libgl1-mesa-dri libegl-mesa0
  desktop-file-utils appstream file
  emscripten nodejs chromium dpkg-dev tcl python3
)
# The browser test's npm client comes with nodejs where nodejs is not Debian's own.
command -v npm >/dev/null 2>&1 || packages+=(npm)

# The web build compiles its libraries from Debian's source packages (apt-get source): it needs the
# deb-src lines of the binary archive.
src_list=/etc/apt/sources.list.d/tumblewick-deb-src.sources
need_src=0
if ! grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  need_src=1
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ] && [ $need_src -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  if [ $need_src -eq 1 ]; then
    cat >"$src_list" <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  fi
  apt-get update -qq
  [ ${#missing[@]} -eq 0 ] || apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Missing packages. Install them with:"
    echo "  sudo apt-get install -y ${missing[*]}"
  fi
  if [ $need_src -eq 1 ]; then
    echo "The web build needs Debian's source packages: add a deb-src line for bookworm main"
    echo "  (e.g. $src_list, as this script writes when run as root) and run apt-get update."
  fi
  exit 1
fi
