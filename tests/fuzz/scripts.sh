#!/usr/bin/env bash
# The fuzzing scripts, run over fake fuzz targets (scripts that print their
# arguments and the statistics libFuzzer prints), so that no clang is
# needed: fuzz/run.sh gives each target its input length and never the
# regression inputs, every seed fits that length, and fuzz/ci.sh fails
# without clang under CI=true and for a target that ran too few inputs
# even after running on for them, and gives each target its share of the
# job's time.
set -uo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

targets=()
for source in "$root"/fuzz/*Fuzz.cpp; do
  targets+=("$(basename "$source" Fuzz.cpp)")
done

# Fake targets: each keeps its arguments and reports $FAKE_EXECUTIONS
# executions, or $FAKE_FEW_EXECUTIONS for the target named $FAKE_FEW.
build=$work/build
mkdir -p "$build"
for name in "${targets[@]}"; do
  cat >"$build/fuzz_$name" <<'EOF'
#!/usr/bin/env bash
name=$(basename "$0")
printf '%s\n' "$@" >"$(dirname "$0")/args-${name#fuzz_}"
n=$FAKE_EXECUTIONS
[[ ${name#fuzz_} == "${FAKE_FEW:-}" ]] && n=$FAKE_FEW_EXECUTIONS
# A run told how many inputs to run runs them, or a number of its own.
for arg; do [[ $arg == -runs=* ]] && n=${FAKE_TOP_UP_EXECUTIONS:-${arg#-runs=}}; done
printf '#%d\tDONE   cov: 1 ft: 1 corp: 1/1b lim: 4 exec/s: 1 rss: 1Mb\n' "$n"
echo "stat::number_of_executed_units: $n"
EOF
  chmod +x "$build/fuzz_$name"
done
export ZAV_FUZZ_BUILD=$build ZAV_FUZZ_NO_BUILD=1 FAKE_EXECUTIONS=20000

# run.sh: an input length for every target, the seeds and the inputs found
# before, never the regressions; every seed within the length.
for name in "${targets[@]}"; do
  bash "$root/fuzz/run.sh" "$name" 1 >/dev/null || fail "run.sh $name failed"
  args=$build/args-$name
  max_len=$(grep -oE '^-max_len=[0-9]+$' "$args" | cut -d= -f2)
  [[ -n $max_len ]] || fail "run.sh gives $name no -max_len"
  grep -q regressions "$args" && fail "run.sh gives $name its regression inputs to mutate"
  grep -qx "fuzz/corpus/$name" "$args" || fail "run.sh gives $name no seeds"
  for seed in "$root/fuzz/corpus/$name"/*; do
    size=$(stat -c %s "$seed")
    (( size <= ${max_len:-0} )) || fail "seed $seed has $size bytes, more than $name's $max_len"
  done
done
bash "$root/fuzz/run.sh" NoSuchTarget 1 >/dev/null 2>&1 && fail "run.sh runs a target without an input length"

# ci.sh without clang: skipped, but a failure under CI=true.
nobin=$work/nobin
mkdir -p "$nobin"
ln -s "$(command -v dirname)" "$nobin/dirname"
PATH=$nobin CI= /bin/bash "$root/fuzz/ci.sh" >"$work/out" 2>&1 || fail "ci.sh without clang fails outside CI: $(cat "$work/out")"
grep -q "clang++ is not installed" "$work/out" || fail "ci.sh does not say that clang is missing"
PATH=$nobin CI=true /bin/bash "$root/fuzz/ci.sh" >"$work/out" 2>&1 && fail "ci.sh without clang succeeds under CI=true"
grep -q "clang++ is not installed" "$work/out" || fail "ci.sh under CI=true does not say that clang is missing"

# ci.sh with (fake) clang: each target's executions are printed, and a
# target of fewer than 10,000 fails the job, naming it.
fakebin=$work/fakebin
mkdir -p "$fakebin"
printf '#!/bin/sh\nexit 0\n' >"$fakebin/clang++"
chmod +x "$fakebin/clang++"
export PATH=$fakebin:$PATH FUZZ_SECONDS=1 ZAV_FUZZ_JOBS=2
bash "$root/fuzz/ci.sh" >"$work/out" 2>&1 || fail "ci.sh fails when every target ran enough inputs: $(cat "$work/out")"
for name in "${targets[@]}"; do
  [[ $name == Desktop ]] && continue
  grep -q "== $name: 20000 executions" "$work/out" || fail "ci.sh does not print the executions of $name"
done
# Without FUZZ_SECONDS the targets share 13 x 30 seconds of one core: on
# two jobs, in rounds of two, they end within 195 seconds and leave less
# than a second of it to each round unused. libFuzzer runs a second past
# the time it is given.
FUZZ_SECONDS= bash "$root/fuzz/ci.sh" >"$work/out" 2>&1 || fail "ci.sh without FUZZ_SECONDS fails: $(cat "$work/out")"
rounds=$(( ${#targets[@]} / 2 )) # Desktop is left out
times=$(for name in "${targets[@]}"; do
  [[ $name != Desktop ]] && grep -oE -- '^-max_total_time=[0-9]+$' "$build/args-$name" | cut -d= -f2
done | sort -u)
[[ $times =~ ^[0-9]+$ ]] || fail "ci.sh gives the targets unequal times: $times"
(( (times + 1) * rounds <= 195 )) || fail "$rounds rounds of $((times + 1)) seconds take more than 195 seconds"
(( (times + 2) * rounds > 195 )) || fail "$rounds rounds of $((times + 1)) seconds leave more of 195 seconds unused"
# A target too slow for the floor in its time runs on for the inputs it
# lacks; one that still lacks some fails the job, named.
FAKE_FEW=Settings FAKE_FEW_EXECUTIONS=4000 bash "$root/fuzz/ci.sh" >"$work/out" 2>&1 ||
  fail "ci.sh fails though Settings ran on to 10,000 inputs: $(cat "$work/out")"
grep -qx -- "-runs=6000" "$build/args-Settings" || fail "ci.sh does not run Settings on for the 6,000 inputs it lacks"
grep -q "== Settings: 10000 executions" "$work/out" || fail "ci.sh does not count the inputs Settings ran on"
FAKE_FEW=Settings FAKE_FEW_EXECUTIONS=4000 FAKE_TOP_UP_EXECUTIONS=5999 bash "$root/fuzz/ci.sh" >"$work/out" 2>&1 &&
  fail "ci.sh succeeds though Settings ran 9,999 inputs"
grep -q "== Settings: only 9999 executions" "$work/out" || fail "ci.sh does not name the target that ran too few inputs"

if (( failures > 0 )); then
  echo "$failures failures"
  exit 1
fi
echo "fuzzing scripts: all checks passed"
