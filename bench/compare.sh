#!/usr/bin/env bash
# Times Zavina beside two outside references on the same data:
#  - one-sample statistics and the Rayleigh, Rao, Watson U2 and Kuiper tests
#    on a million angles against R's circular package (r-cran-circular);
#  - reading a 1,000,000 x 4 numeric file against Python's csv module
#    turning every field into a float.
# Each reference is skipped when it is not installed. Run from the source
# folder after building: bash bench/compare.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The sample: normal about 100 degrees (sd 45), wrapped, whole thousandths.
python3 - "$work/angles.txt" <<'PY'
import random, sys
random.seed(42)
with open(sys.argv[1], "w") as out:
    for _ in range(1000000):
        a = round((random.gauss(100, 45) % 360) * 1000) / 1000
        out.write("%.3f\n" % (0 if a >= 360 else a))
PY

ms() { awk '{ printf "%.0f", $1 * 1000 }'; }

echo "== one-sample statistics, 1,000,000 angles"
zav=$(ZAV_BENCH_ANGLES="$work/angles.txt" "$build/bench_OneSampleBench" \
        --benchmark_filter='BM_UniformityTestsAndMedian$' --benchmark_format=csv 2>/dev/null |
      awk -F, '/UniformityTestsAndMedian/ { print $3 / 1000 }')
echo "Zavina (descriptive, median, Rayleigh, V, Rao, Watson U2, Kuiper): $(echo "$zav" | ms) ms"
if command -v Rscript >/dev/null && Rscript -e 'library(circular)' >/dev/null 2>&1; then
  r=$(Rscript - "$work/angles.txt" <<'R'
suppressMessages(library(circular))
x <- circular(scan(commandArgs(TRUE)[1], quiet = TRUE), units = "degrees")
t <- system.time({
  m <- mean(x); r <- rho.circular(x); k <- A1inv(r); v <- var(x); s <- sd(x)
  rayleigh.test(x); rao.spacing.test(x); watson.test(x); kuiper.test(x)
})
cat(t[["elapsed"]], "\n")
R
)
  echo "R circular (mean, rho, A1inv, var, sd, Rayleigh, Rao, Watson, Kuiper): $(echo "$r" | ms) ms"
  awk -v z="$zav" -v r="$r" 'BEGIN { printf "Zavina is %.1f times faster\n", r / z }'
else
  echo "R with the circular package is not installed: skipped"
fi

echo "== reading 1,000,000 cases x 4 variables"
zav=$("$build/bench_DataFileBench" --benchmark_filter='BM_ReadMillionCases' --benchmark_format=csv 2>/dev/null |
      awk -F, '/ReadMillionCases/ { print $3 / 1000 }')
echo "Zavina data file: $(echo "$zav" | ms) ms"
if command -v python3 >/dev/null; then
  py=$(python3 - "$work/table.csv" <<'PY'
import csv, random, sys, time
path = sys.argv[1]
random.seed(1)
with open(path, "w", newline="") as out:
    w = csv.writer(out)
    for i in range(1, 1000001):
        w.writerow(["%.2f" % ((i * 37) % 36000 / 100), "%.3f" % ((i * 11) % 86400 / 240), "%.3f" % (i * 0.001), str(36526 + i % 9000)])
start = time.perf_counter()
with open(path, newline="") as f:
    rows = [[float(x) for x in row] for row in csv.reader(f)]
print(time.perf_counter() - start)
PY
)
  echo "Python csv, every field a float: $(echo "$py" | ms) ms"
  awk -v z="$zav" -v p="$py" 'BEGIN { printf "Zavina is %.1f times faster\n", p / z }'
else
  echo "python3 is not installed: skipped"
fi
