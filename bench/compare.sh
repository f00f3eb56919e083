#!/usr/bin/env bash
# Times Zavina beside two outside references on the same data:
#  - descriptive statistics and the Rayleigh, Rao spacing, Watson U2 and
#    Kuiper tests on a million angles against R's circular package
#    (r-cran-circular), in a warm benchmark loop and as the first call of a
#    fresh process; goal: 25 times faster;
#  - reading a 1,000,000 x 4 numeric data file, and importing the same
#    numbers from a comma-separated file, against Python's csv module
#    turning every field into a float (streaming, keeping no rows); goals:
#    7 and 5 times faster;
#  - opening that data file in the program, from the open command to its
#    summary shown, as the first open of a fresh program; goal: half a
#    second.
# Every figure is the median of several runs, so that a busy machine
# disturbs it less. Each reference is skipped when it is not installed.
# Run from the source folder after building:
#   bash bench/compare.sh [build folder] [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The median, in seconds, of a benchmark's repetitions.
zavina() {
  "$build/$1" --benchmark_filter="$2" --benchmark_repetitions="$runs" \
    --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
    awk -F, '/_median"?,/ { print $3 / 1000 }'
}
# The median, in seconds, of one benchmark run alone in a fresh process
# each time.
zavina_fresh() {
  for _ in $(seq "$runs"); do
    "$build/$1" --benchmark_filter="$2" --benchmark_format=csv 2>/dev/null |
      awk -F, -v name="$2" '$1 ~ name { print $3 / 1000 }'
  done | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
ms() { awk -v s="$1" 'BEGIN { printf "%.0f ms", s * 1000 }'; }
ratio() {
  awk -v ref="$1" -v own="$2" -v goal="$3" 'BEGIN {
    r = ref / own
    printf "Zavina is %.1f times faster (goal %d): %s\n", r, goal, (r >= goal) ? "met" : "missed" }'
}

# The sample: normal about 100 degrees (sd 45), wrapped, whole thousandths.
python3 - "$work/angles.txt" <<'PY'
import random, sys
random.seed(42)
with open(sys.argv[1], "w") as out:
    for _ in range(1000000):
        a = round((random.gauss(100, 45) % 360) * 1000) / 1000
        out.write("%.3f\n" % (0 if a >= 360 else a))
PY

echo "== one-sample statistics, 1,000,000 angles (median of $runs runs)"
export ZAV_BENCH_ANGLES="$work/angles.txt"
zav=$(zavina bench_OneSampleBench 'BM_UniformityTests$')
cold=$(zavina_fresh bench_OneSampleBench 'BM_UniformityTestsFirstCall')
all=$(zavina bench_OneSampleBench 'BM_UniformityTestsAndMedian$')
unset ZAV_BENCH_ANGLES
echo "Zavina (descriptive, Rayleigh, Rao, Watson U2, Kuiper): $(ms "$zav")"
echo "Zavina, the same as the first call of a fresh process: $(ms "$cold")"
echo "Zavina (the same with the median and the V test): $(ms "$all")"
if command -v Rscript >/dev/null && Rscript -e 'library(circular)' >/dev/null 2>&1; then
  r=$(Rscript - "$work/angles.txt" "$runs" <<'R'
suppressMessages(library(circular))
args <- commandArgs(TRUE)
x <- circular(scan(args[1], quiet = TRUE), units = "degrees")
times <- replicate(as.integer(args[2]), system.time({
  m <- mean(x); r <- rho.circular(x); k <- A1inv(r); v <- var(x); s <- sd(x)
  rayleigh.test(x); rao.spacing.test(x); watson.test(x); kuiper.test(x)
})[["elapsed"]])
cat(median(times), "\n")
R
)
  echo "R circular (mean, rho, A1inv, var, sd, Rayleigh, Rao, Watson, Kuiper): $(ms "$r")"
  echo -n "warm: "
  ratio "$r" "$zav" 25
  echo -n "first call of a fresh process: "
  ratio "$r" "$cold" 25
else
  echo "R with the circular package is not installed: skipped"
fi

echo "== reading 1,000,000 cases x 4 variables (median of $runs runs)"
python3 - "$work/table.csv" <<'PY'
import csv, sys
with open(sys.argv[1], "w", newline="") as out:
    w = csv.writer(out)
    for i in range(1, 1000001):
        w.writerow(["%.2f" % ((i * 37) % 36000 / 100), "%.3f" % ((i * 11) % 86400 / 240), "%.3f" % (i * 0.001), str(36526 + i % 9000)])
PY
zav=$(zavina bench_DataFileBench 'BM_ReadMillionCases/')
opened=$(zavina_fresh bench_DataFileBench 'BM_OpenMillionCasesInProgram')
export ZAV_BENCH_CSV="$work/table.csv"
csv=$(zavina bench_SpreadsheetImportBench 'BM_CsvImportIntoDataSet$')
preview=$(zavina bench_SpreadsheetImportBench 'BM_CsvPreview$')
unset ZAV_BENCH_CSV
echo "Zavina data file: $(ms "$zav")"
awk -v s="$opened" 'BEGIN {
  printf "Zavina opening it in a fresh program, up to the data shown: %.0f ms (goal 500 ms): %s\n", s * 1000, (s <= 0.5) ? "met" : "missed" }'
echo "Zavina comma-separated import into a data set: $(ms "$csv") (its preview: $(ms "$preview"))"
if command -v python3 >/dev/null; then
  py=$(python3 - "$work/table.csv" "$runs" <<'PY'
import csv, statistics, sys, time
path, runs = sys.argv[1], int(sys.argv[2])
times = []
for _ in range(runs):
    start = time.perf_counter()
    with open(path, newline="") as f:
        for row in csv.reader(f):
            [float(x) for x in row]
    times.append(time.perf_counter() - start)
print(statistics.median(times))
PY
)
  echo "Python csv, every field a float, streaming: $(ms "$py")"
  echo -n "data file: "
  ratio "$py" "$zav" 7
  echo -n "comma-separated import: "
  ratio "$py" "$csv" 5
else
  echo "python3 is not installed: skipped"
fi

echo "== distribution plots of 1,000,000 angles (median of $runs runs)"
plot_goal() {
  awk -v s="$(zavina bench_GraphBench "$2\$")" -v goal="$3" -v what="$1" 'BEGIN {
    printf "%s: %.0f ms (goal %d ms): %s\n", what, s * 1000, goal, (s > 0 && s * 1000 <= goal) ? "met" : "missed" }'
}
plot_goal "Graphs > Distribution > von Mises, dialog to drawn page" BM_VonMisesCommandToDrawnPage 1000
plot_goal "a desktop's three von Mises pages read" BM_DesktopSectionOfThreeVonMisesPagesRead 2000
plot_goal "Edit Graph of a von Mises page undone and redone" BM_EditGraphUndoRedoOnAVonMisesPage 1000
plot_goal "Graphs > Distribution > Uniform, dialog to drawn page" BM_UniformCommandToDrawnPage 500
