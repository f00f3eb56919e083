#!/usr/bin/env bash
# The fuzzing job of the CI: when clang is installed, builds the fuzz
# targets (and nothing else) and runs them for 13 x 30 seconds shared
# among them (FUZZ_SECONDS to set each target's time), as many at once
# as there are cores (ZAV_FUZZ_JOBS to change); without clang it says so and succeeds. The mutations start
# from a fixed seed (FUZZ_SEED, 1 unless set), so that a run that passed
# passes again on a machine as fast: a change fails the job by what it
# changed, not by the draw. Long runs (fuzz/run.sh) draw a new seed each. A finding fails the job
# and shows the end of that target's log; every log stays in
# build-fuzz/logs.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v clang++ >/dev/null; then
  echo "clang++ is not installed: fuzz targets skipped"
  exit 0
fi
build=${ZAV_FUZZ_BUILD:-build-fuzz}
jobs=${ZAV_FUZZ_JOBS:-$(nproc)}
seed=${FUZZ_SEED:-1}
started=$SECONDS

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZAV_FUZZ=ON -DZAV_BUILD_TESTS=OFF -DZAV_BUILD_BENCHMARKS=OFF >/dev/null
targets=()
for source in fuzz/*Fuzz.cpp; do
  # Desktop needs every window built with the sanitizers, minutes more than
  # the job's budget on two cores: CTest replays its inputs instead.
  [[ $source == */DesktopFuzz.cpp ]] && continue
  targets+=("$(basename "$source" Fuzz.cpp)")
done
# The job's time stays that of 13 targets of 30 seconds, shared by all.
seconds=${FUZZ_SECONDS:-$(( 13 * 30 / ${#targets[@]} ))}
cmake --build "$build" -j "$jobs" --target "${targets[@]/#/fuzz_}"
echo "fuzz targets built in $((SECONDS - started)) s"

mkdir -p "$build/logs"
export ZAV_FUZZ_BUILD=$build ZAV_FUZZ_NO_BUILD=1
run_one() {
  local name=$1 log=$ZAV_FUZZ_BUILD/logs/$1.log
  if bash fuzz/run.sh "$name" "$2" -seed="$3" >"$log" 2>&1; then
    echo "== $name: $(grep -a -m1 -E '^#[0-9]+[[:space:]]+DONE' "$log" || tail -n 1 "$log")"
  else
    echo "== $name: FINDING (log $log)"
    tail -n 40 "$log"
    return 1
  fi
}
export -f run_one
status=0
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$1" "$2" "$3"' _ {} "$seconds" "$seed" || status=1
echo "fuzzing took $((SECONDS - started)) s in all"
exit $status
