#!/usr/bin/env bash
# Installs the Debian packages that are missing: with no argument, what
# building and running the program needs; with --tests, also what building
# and running the tests, benchmarks and fuzz targets needs (the outside
# checkers the tests compare with among them).
set -euo pipefail

program_packages=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev libgl-dev
  qt6-svg-dev adwaita-icon-theme
  zlib1g-dev libjpeg62-turbo-dev libminizip-dev
  pxlib-dev libgif-dev libcurl4-openssl-dev libwps-dev
  xvfb xauth
)

test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  python3-openpyxl python3-xlrd python3-dbfread python3-dbf libwps-tools
  libreoffice-calc-nogui libreoffice-draw-nogui libreoffice-base-drivers
  r-cran-circular
  xdotool xclip openbox dbus-daemon at-spi2-core python3-dbus
  poppler-utils imagemagick
  clang libclang-rt-14-dev
)

packages=("${program_packages[@]}")
case "${1:-}" in
  "") ;;
  --tests) packages+=("${test_packages[@]}") ;;
  *) echo "usage: $0 [--tests]" >&2; exit 2 ;;
esac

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
