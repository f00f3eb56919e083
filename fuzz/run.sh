#!/usr/bin/env bash
# Builds one fuzz target with clang (sanitizers on) and runs it:
#   fuzz/run.sh NAME [SECONDS] [more libFuzzer flags]
# ZAV_FUZZ_TIMEOUT (seconds, 70 unless set) is the wall time one input may
# take before libFuzzer calls it a hang: above what the targets' growth
# limit allows the largest input (10 s and 50 ms per KB of 1 MB, in CPU
# time), so that the limit judges slow inputs and the timeout only hangs.
# NAME is a target under fuzz/ without "Fuzz" (DataFile, GridSheet,
# Settings, HugeArray, Snapshot, ClipboardText, TypedText, Desktop,
# ChartStream, Workbook, XlsxParts, BiffRecords, DelimitedText, Conversion,
# DBaseMemo, UpdateList). New inputs
# go to build-fuzz/corpus/NAME, findings to build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."

name=${1:?usage: fuzz/run.sh NAME [SECONDS] [libFuzzer flags]}
seconds=${2:-60}
shift $(( $# >= 2 ? 2 : 1 ))
build=${ZAV_FUZZ_BUILD:-build-fuzz}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}

if [[ ! -x $build/fuzz_$name || -z ${ZAV_FUZZ_NO_BUILD:-} ]]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZAV_FUZZ=ON -DZAV_BUILD_TESTS=OFF -DZAV_BUILD_BENCHMARKS=OFF >/dev/null
  cmake --build "$build" -j "${ZAV_FUZZ_JOBS:-4}" --target "fuzz_$name"
fi

mkdir -p "$build/corpus/$name" "$build/findings"
seeds=("fuzz/corpus/$name")
[[ -d fuzz/regressions/$name ]] && seeds+=("fuzz/regressions/$name")
exec "$build/fuzz_$name" -max_total_time="$seconds" -dict="fuzz/dict/$name.dict" \
  -rss_limit_mb=2048 -timeout="${ZAV_FUZZ_TIMEOUT:-70}" -print_final_stats=1 \
  -artifact_prefix="$build/findings/$name-" "$@" "$build/corpus/$name" "${seeds[@]}"
