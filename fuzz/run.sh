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
# DBaseMemo, UpdateList). The mutations start from the seeds of
# fuzz/corpus/NAME and the inputs found before in build-fuzz/corpus/NAME,
# where new ones go; findings go to build-fuzz/findings/. The regression
# inputs are replayed by CTest, not mutated: one of them large enough to
# show its fault would make every input of the run that large.
set -euo pipefail
cd "$(dirname "$0")/.."

name=${1:?usage: fuzz/run.sh NAME [SECONDS] [libFuzzer flags]}
seconds=${2:-60}
shift $(( $# >= 2 ? 2 : 1 ))
build=${ZAV_FUZZ_BUILD:-build-fuzz}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
# Freed memory waits in a quarantine of 64 MB rather than 256 MB before
# it is used again: enough to catch a use after free within and across
# inputs of a few kilobytes, and the targets run two to three times as
# many inputs, since each allocation no longer maps fresh pages.
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=64}

# The longest input each target is given: room for the seeds and a few
# times their size, so that the time goes to many small inputs. Shapes
# that need more bytes (many sheets, text past the preview's sample) are
# built by the targets from a few bytes that ask for them.
case $name in
  TypedText) max_len=256 ;;
  ClipboardText | HugeArray) max_len=1024 ;;
  ChartStream | GridSheet | Snapshot | UpdateList) max_len=2048 ;;
  BiffRecords | DataFile | DBaseMemo | DelimitedText | Settings) max_len=4096 ;;
  Conversion | Workbook | XlsxParts) max_len=8192 ;;
  Desktop) max_len=16384 ;;
  *) echo "no input length is set for fuzz target $name" >&2; exit 2 ;;
esac

if [[ ! -x $build/fuzz_$name || -z ${ZAV_FUZZ_NO_BUILD:-} ]]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZAV_FUZZ=ON -DZAV_BUILD_TESTS=OFF -DZAV_BUILD_BENCHMARKS=OFF >/dev/null
  cmake --build "$build" -j "${ZAV_FUZZ_JOBS:-4}" --target "fuzz_$name"
fi

mkdir -p "$build/corpus/$name" "$build/findings"
# libFuzzer stops once more whole seconds than its time have passed, a
# second late: it is given a second less.
exec "$build/fuzz_$name" -max_total_time="$(( seconds > 1 ? seconds - 1 : 1 ))" -max_len="$max_len" -dict="fuzz/dict/$name.dict" \
  -rss_limit_mb=2048 -timeout="${ZAV_FUZZ_TIMEOUT:-70}" -print_final_stats=1 \
  -artifact_prefix="$build/findings/$name-" "$@" "$build/corpus/$name" "fuzz/corpus/$name"
