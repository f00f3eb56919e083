#!/usr/bin/env bash
# Installs the Debian packages the build needs, when any is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev libgl-dev
  qt6-svg-dev adwaita-icon-theme
  zlib1g-dev libjpeg62-turbo-dev libminizip-dev
  libfreexl-dev pxlib-dev libgif-dev libcurl4-openssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  python3-openpyxl python3-xlrd python3-dbfread libwps-tools
  libwps-dev python3-dbf libreoffice-calc-nogui libreoffice-draw-nogui
  libreoffice-base-drivers
  r-cran-circular
  xvfb xauth
  xdotool xclip openbox
  poppler-utils imagemagick
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
