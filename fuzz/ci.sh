#!/usr/bin/env bash
# The fuzzing job of the CI: when clang is installed, builds every fuzz
# target and runs each for 30 seconds (FUZZ_SECONDS to change); without
# clang it says so and succeeds. A finding fails the job.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v clang++ >/dev/null; then
  echo "clang++ is not installed: fuzz targets skipped"
  exit 0
fi
build=${ZAV_FUZZ_BUILD:-build-fuzz}
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZAV_FUZZ=ON -DZAV_BUILD_TESTS=OFF -DZAV_BUILD_BENCHMARKS=OFF >/dev/null
targets=()
for source in fuzz/*Fuzz.cpp; do
  name=$(basename "$source" Fuzz.cpp)
  targets+=("$name")
done
cmake --build "$build" -j "${ZAV_FUZZ_JOBS:-4}" --target "${targets[@]/#/fuzz_}"
for name in "${targets[@]}"; do
  echo "== $name"
  ZAV_FUZZ_NO_BUILD=1 bash fuzz/run.sh "$name" "${FUZZ_SECONDS:-30}" 2>&1 | tail -n 12
done
