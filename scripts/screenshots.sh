#!/usr/bin/env bash
# Screenshots of the real program at two screen sizes, as a user first sees
# it: the main window with a data file, the results of Analyses > Stats and
# a rose diagram, each into build/test-artifacts/program-WxH-*.png.
# Needs build/zavina, Xvfb, openbox, xdotool and ImageMagick's import.
set -euo pipefail
cd "$(dirname "$0")/.."
out=build/test-artifacts
mkdir -p "$out"
data="$(realpath tests/fixtures/wind_ozone.zav)"

# One key at a time, each given time to open what it opens.
keys() {
  for key in "$@"; do
    sleep 0.5
    xdotool key "$key"
  done
}

shoot() {
  local size=$1 display=$2
  local home
  home=$(mktemp -d)
  Xvfb ":$display" -screen 0 "${size}x24" >/dev/null 2>&1 &
  local xvfb=$!
  sleep 1
  DISPLAY=":$display" openbox >/dev/null 2>&1 &
  local wm=$!
  sleep 1
  # A fresh home: the first start, with no window placement stored.
  DISPLAY=":$display" HOME="$home" build/zavina "$data" >/dev/null 2>&1 &
  local program=$!
  export DISPLAY=":$display"
  xdotool search --sync --name '^Zavina 3' >/dev/null
  sleep 2
  import -window root "$out/program-$size-main.png"
  # Analyses > Stats, with the standard error and confidence intervals.
  # (The document windows live inside the main window: only the dialogs
  # can be waited for by name.)
  keys alt+a s
  xdotool search --sync --name '^Statistics$' >/dev/null
  keys alt+e alt+i Return
  sleep 2
  import -window root "$out/program-$size-results.png"
  # Graphs > Histograms: a rose diagram of every variable.
  keys alt+g h
  xdotool search --sync --name '^Histograms$' >/dev/null
  keys Return
  sleep 3
  import -window root "$out/program-$size-graphics.png"
  kill "$program" "$wm" "$xvfb" 2>/dev/null || true
  wait "$program" "$wm" "$xvfb" 2>/dev/null || true
  rm -rf "$home"
}

shoot 1280x800 97
shoot 1920x1080 98
echo "Screenshots in $out"
