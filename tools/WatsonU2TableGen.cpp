// Generates the critical values of Watson's two-sample U² statistic for
// small sample sizes by exact enumeration of all arrangements of the two
// samples (no ties), for the rows of the lookup table that are not taken
// from published values.
//
// With i and j observations of the samples (sizes m and n) seen after k
// steps, the scaled difference of the distribution functions is
// D = n·i - m·j, and
//     U² = (N·ΣD² - (ΣD)²) / (N³·m·n),   N = m + n.
// A dynamic programme over the lattice paths carries, for each (i, j), the
// number of paths reaching it with each pair (ΣD, ΣD²); the pairs at (m, n)
// give the exact null distribution.
//
// For each level a, the critical value is the smallest attainable U² = c
// with P(U² >= c) <= a, rounded half up to 4 decimals; 1 where no value
// qualifies. Output: the source file stats/WatsonU2Table.cpp; with two
// arguments m n, the one row for those sizes.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

const double Levels[9] = {0.50, 0.20, 0.10, 0.05, 0.02, 0.01, 0.005, 0.002, 0.001};

struct SumsKey {
    int64_t s1;
    int64_t s2;
    bool operator==(const SumsKey &o) const { return s1 == o.s1 && s2 == o.s2; }
};

struct SumsHash {
    std::size_t operator()(const SumsKey &k) const
    {
        return std::hash<int64_t>()(k.s1 * 1000003 + k.s2);
    }
};

using PathCounts = std::unordered_map<SumsKey, double, SumsHash>;

void addStep(PathCounts &target, const PathCounts &source, int64_t d)
{
    for (const auto &[key, count] : source)
        target[{key.s1 + d, key.s2 + d * d}] += count;
}

// Exact distribution of U² as (value, probability) pairs, ascending.
std::vector<std::pair<double, double>> exactDistribution(int m, int n)
{
    std::vector<std::vector<PathCounts>> grid(m + 1, std::vector<PathCounts>(n + 1));
    grid[0][0][{0, 0}] = 1.0;
    for (int i = 0; i <= m; ++i) {
        for (int j = 0; j <= n; ++j) {
            if (i == 0 && j == 0)
                continue;
            const int64_t d = int64_t(n) * i - int64_t(m) * j;
            PathCounts here;
            if (i > 0)
                addStep(here, grid[i - 1][j], d);
            if (j > 0)
                addStep(here, grid[i][j - 1], d);
            grid[i][j] = std::move(here);
        }
        if (i > 0)
            std::vector<PathCounts>(n + 1).swap(grid[i - 1]);
    }

    const double N = m + n;
    double total = 0;
    std::map<int64_t, double> byNumerator; // exact integer numerators
    for (const auto &[key, count] : grid[m][n]) {
        byNumerator[int64_t(N) * key.s2 - key.s1 * key.s1] += count;
        total += count;
    }
    std::vector<std::pair<double, double>> dist;
    const double scale = N * N * N * m * n;
    for (const auto &[numerator, count] : byNumerator)
        dist.emplace_back(double(numerator) / scale, count / total);
    return dist;
}

double roundHalfUp4(double x)
{
    return std::floor(x * 10000.0 + 0.5 + 1e-9) / 10000.0;
}

std::vector<double> criticalValues(int m, int n)
{
    const auto dist = exactDistribution(m, n);
    // Upper tail P(U² >= value) for each attainable value.
    std::vector<double> upper(dist.size());
    double tail = 0;
    for (std::size_t k = dist.size(); k-- > 0;) {
        tail += dist[k].second;
        upper[k] = tail;
    }
    std::vector<double> result;
    for (double level : Levels) {
        double critical = 1;
        for (std::size_t k = 0; k < dist.size(); ++k) {
            if (upper[k] <= level * (1 + 1e-12)) {
                critical = roundHalfUp4(dist[k].first);
                break;
            }
        }
        result.push_back(critical);
    }
    return result;
}

void printRow(int m, int n, const std::vector<double> &values)
{
    std::printf("    {%d, %d", m, n);
    for (double c : values)
        std::printf(", %.4g", c);
    std::printf("},\n");
    std::fflush(stdout);
}

// Published rows, used as they stand.
const std::vector<double> Row14 = {0.07, 0.117, 0.151, 0.183, 0.226, 0.258, 0.289, 0.33, 0.361};
const std::vector<double> Row20 = {0.069, 0.117, 0.151, 0.185, 0.228, 0.261, 0.293, 0.335, 0.367};
const std::vector<double> Row100 = {0.069, 0.117, 0.152, 0.187, 0.233, 0.267, 0.3, 0.345, 0.378};
const std::vector<double> RowInfinity = {0.071, 0.1167, 0.1518, 0.1869, 0.2333,
                                         0.2684, 0.3035, 0.35, 0.3851};

// Beyond 40 per sample the exact distribution no longer fits in memory;
// those rows are interpolated linearly in 1/m between the exact row for 40
// and the published row for 100, as the table lookup itself interpolates.
std::vector<double> interpolatedRow(int m, const std::vector<double> &row40)
{
    const double f = (1.0 / 40 - 1.0 / m) / (1.0 / 40 - 1.0 / 100);
    std::vector<double> result;
    for (std::size_t k = 0; k < row40.size(); ++k)
        result.push_back(roundHalfUp4(row40[k] + f * (Row100[k] - row40[k])));
    return result;
}

void printTableSource()
{
    std::printf("// Generated by tools/WatsonU2TableGen.cpp; do not edit.\n"
                "#include \"stats/WatsonU2Table.h\"\n\n"
                "#include <limits>\n\n"
                "namespace zav {\n\n"
                "const double WatsonU2Table[WatsonU2TableRows][11] = {\n");
    struct Block { int m, nFirst, nLast; };
    const Block blocks[] = {{4, 4, 30}, {5, 5, 30}, {6, 6, 30}, {7, 7, 18}, {7, 20, 23},
                            {8, 8, 20}, {9, 9, 16}, {10, 10, 15}, {11, 11, 13}, {12, 12, 12}};
    for (const Block &b : blocks)
        for (int n = b.nFirst; n <= b.nLast; ++n)
            printRow(b.m, n, criticalValues(b.m, n));

    printRow(14, 14, Row14);
    for (int m : {16, 18})
        printRow(m, m, criticalValues(m, m));
    printRow(20, 20, Row20);
    std::vector<double> row40;
    for (int m : {25, 30, 35, 40}) {
        auto row = criticalValues(m, m);
        printRow(m, m, row);
        row40 = row;
    }
    for (int m : {50, 60, 80})
        printRow(m, m, interpolatedRow(m, row40));
    printRow(100, 100, Row100);

    std::printf("    {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()");
    for (double c : RowInfinity)
        std::printf(", %.4g", c);
    std::printf("},\n};\n\n} // namespace zav\n");
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3) {
        const int m = std::atoi(argv[1]);
        const int n = std::atoi(argv[2]);
        printRow(m, n, criticalValues(m, n));
        return 0;
    }
    printTableSource();
    return 0;
}
