#!/usr/bin/env bash
# Installs what KAE needs to build and test, from Debian's packages.
# Does nothing when everything is already there.
set -euo pipefail
packages=(
  cmake g++ make pkg-config
  qt6-base-dev libgl-dev
  qt6-multimedia-dev
  libpng-dev libjpeg62-turbo-dev zlib1g-dev libzip-dev
  libgtest-dev
  fonts-dejavu-core
  dbus
  clang libclang-rt-14-dev
  xvfb xauth
  fiu-utils
  desktop-file-utils dpkg-dev lintian appstream
  python3-pyatspi at-spi2-core
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq || true
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
