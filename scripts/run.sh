#!/usr/bin/env bash
# Builds the program and starts it; on a machine without a display it runs
# under a virtual X server.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)" --target zavina

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  exec xvfb-run -a build/zavina "$@"
fi
exec build/zavina "$@"
