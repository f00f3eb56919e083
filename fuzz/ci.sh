#!/usr/bin/env bash
# The fuzzing job of the CI: builds the fuzz targets (and nothing else)
# with clang and runs them as many at once as there are cores
# (ZAV_FUZZ_JOBS to change), sharing 13 x 30 seconds of one core: the job
# takes 13 x 30 / jobs seconds (FUZZ_SECONDS to set each target's time).
# Without clang it says so and succeeds, except in CI (the rule of
# tests/support/checkers.sh):
# scripts/deps.sh installs clang there, so its absence is a fault of the
# job. The mutations start from a fixed seed
# (FUZZ_SEED, 1 unless set), so that a run that passed passes again on a
# machine as fast: a change fails the job by what it changed, not by the
# draw. Long runs (fuzz/run.sh) draw a new seed each. Each target's
# executions are printed; a finding fails the job and shows the end of
# that target's log. A target that ran fewer inputs than
# ZAV_FUZZ_MIN_EXECUTIONS (10,000 unless set) in its time, which would be
# fuzzed in name only, runs on until it has (a slow machine's job takes
# longer); one that has not even after ZAV_FUZZ_TOP_UP_SECONDS more (600
# unless set) fails the job. Every log stays in build-fuzz/logs. With
# ZAV_FUZZ_NO_BUILD set the targets already built are run as they are.
set -euo pipefail
cd "$(dirname "$0")/.."
source tests/support/checkers.sh

if ! command -v clang++ >/dev/null; then
  if in_ci; then
    echo "clang++ is not installed, though scripts/deps.sh installs it for the CI: fuzzing cannot run" >&2
    exit 1
  fi
  echo "clang++ is not installed: fuzz targets skipped"
  exit 0
fi
build=${ZAV_FUZZ_BUILD:-build-fuzz}
jobs=${ZAV_FUZZ_JOBS:-$(nproc)}
seed=${FUZZ_SEED:-1}
started=$SECONDS

targets=()
for source in fuzz/*Fuzz.cpp; do
  # Desktop needs every window built with the sanitizers, minutes more than
  # the job's budget on two cores: CTest replays its inputs instead.
  [[ $source == */DesktopFuzz.cpp ]] && continue
  targets+=("$(basename "$source" Fuzz.cpp)")
done
# The targets run in rounds of one per core, and the rounds share the
# 13 x 30 / jobs seconds equally, so that the job ends in that time
# however many targets there are.
rounds=$(( (${#targets[@]} + jobs - 1) / jobs ))
seconds=${FUZZ_SECONDS:-$(( 13 * 30 / (jobs * rounds) ))}
if [[ -z ${ZAV_FUZZ_NO_BUILD:-} ]]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZAV_FUZZ=ON -DZAV_BUILD_TESTS=OFF -DZAV_BUILD_BENCHMARKS=OFF >/dev/null
  cmake --build "$build" -j "$jobs" --target "${targets[@]/#/fuzz_}"
  echo "fuzz targets built in $((SECONDS - started)) s"
fi

mkdir -p "$build/logs"
export ZAV_FUZZ_BUILD=$build ZAV_FUZZ_NO_BUILD=1 ZAV_FUZZ_MIN_EXECUTIONS=${ZAV_FUZZ_MIN_EXECUTIONS:-10000} \
  ZAV_FUZZ_TOP_UP_SECONDS=${ZAV_FUZZ_TOP_UP_SECONDS:-600}
# The executions libFuzzer reported in a log.
executions_in() {
  grep -a -oE 'number_of_executed_units: [0-9]+' "$1" | awk '{ n += $2 } END { print n + 0 }'
}
# A target runs its share of the time; where the machine is too slow for
# the floor in that time, it runs on from the inputs it found until it has
# made the floor's executions (within ZAV_FUZZ_TOP_UP_SECONDS), so that
# every target is really mutated on any machine. Fewer executions than the
# floor even then fail the job.
run_one() {
  local name=$1 log=$ZAV_FUZZ_BUILD/logs/$1.log executions
  # Entropic scheduling weighs every input's features after each run:
  # worth it over hours, but in half a minute it costs up to two thirds of
  # the inputs and finds less.
  if ! bash fuzz/run.sh "$name" "$2" -seed="$3" -entropic=0 >"$log" 2>&1; then
    echo "== $name: FINDING (log $log)"
    tail -n 40 "$log"
    return 1
  fi
  executions=$(executions_in "$log")
  if (( executions < ZAV_FUZZ_MIN_EXECUTIONS )); then
    if ! bash fuzz/run.sh "$name" "$ZAV_FUZZ_TOP_UP_SECONDS" -seed="$3" -entropic=0 \
      -runs=$(( ZAV_FUZZ_MIN_EXECUTIONS - executions )) >>"$log" 2>&1; then
      echo "== $name: FINDING (log $log)"
      tail -n 40 "$log"
      return 1
    fi
    executions=$(executions_in "$log")
  fi
  if (( executions < ZAV_FUZZ_MIN_EXECUTIONS )); then
    echo "== $name: only $executions executions, fewer than $ZAV_FUZZ_MIN_EXECUTIONS (log $log)"
    tail -n 20 "$log"
    return 1
  fi
  echo "== $name: $executions executions; $(grep -a -m1 -E '^#[0-9]+[[:space:]]+DONE' "$log" || tail -n 1 "$log")"
}
export -f executions_in
export -f run_one
status=0
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$1" "$2" "$3"' _ {} "$seconds" "$seed" || status=1
echo "fuzzing took $((SECONDS - started)) s in all"
exit $status
