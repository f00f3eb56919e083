#!/usr/bin/env bash
# Builds everything with warnings as errors, runs every test, then the
# fuzz targets for 30 seconds each (fuzz/ci.sh, built with clang).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh --tests
jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZAV_WERROR=ON -DZAV_DEBUG_INFO=OFF \
  -DZAV_BUILD_TESTS=ON -DZAV_BUILD_BENCHMARKS=ON
cmake --build build -j "$jobs"
(cd build && ctest -j "$jobs" --output-on-failure --timeout 300)
bash fuzz/ci.sh
