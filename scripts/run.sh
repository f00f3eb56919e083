#!/usr/bin/env bash
# Builds the program and starts it, with any data or desktop file named on
# the command line open (bash scripts/run.sh tests/fixtures/every_type.zav).
# On a machine without a display it runs under a virtual X server.
set -euo pipefail

# File names are taken relative to the folder the script was started from.
args=()
for arg in "$@"; do
  if [[ "$arg" != -* && -e "$arg" ]]; then
    args+=("$(realpath "$arg")")
  else
    args+=("$arg")
  fi
done

cd "$(dirname "$0")/.."

bash scripts/deps.sh
# The program alone: the tests and benchmarks need packages a user does not.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZAV_BUILD_TESTS=OFF -DZAV_BUILD_BENCHMARKS=OFF
cmake --build build -j "$(nproc)" --target zavina

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 1280x900x24" build/zavina "${args[@]}"
fi
exec build/zavina "${args[@]}"
