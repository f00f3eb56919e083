#include "stats/WatsonU2Lookup.h"

#include "stats/WatsonU2Table.h"

namespace zav {

namespace {

constexpr int LevelCount = 9;
// A level whose critical value cannot be reached with the sizes.
constexpr double Unreachable = 1;

std::array<double, 9> rowValues(int row)
{
    std::array<double, 9> values{};
    for (int level = 0; level < LevelCount; ++level)
        values[level] = WatsonU2Table[row][level + 2];
    return values;
}

// The exact row of (m, n) among the small sizes, or -1.
int smallSizeRow(int m, int n)
{
    for (int row = 0; row < WatsonU2FirstEqualRow; ++row)
        if (WatsonU2Table[row][0] == m && WatsonU2Table[row][1] == n)
            return row;
    return -1;
}

// The last equal-size row whose size does not exceed m, or -1.
int equalSizeRowAtOrBelow(int m)
{
    for (int row = WatsonU2InfinityRow - 1; row >= WatsonU2FirstEqualRow; --row)
        if (WatsonU2Table[row][0] <= m)
            return row;
    return -1;
}

} // namespace

std::array<double, 9> WatsonU2CriticalValues(int m, int n)
{
    if (m <= 12) {
        const int row = smallSizeRow(m, n);
        return rowValues(row >= 0 ? row : WatsonU2InfinityRow);
    }
    const int row = m <= 100 ? equalSizeRowAtOrBelow(m) : -1;
    if (row < 0)
        return rowValues(WatsonU2InfinityRow);
    const double size = WatsonU2Table[row][0];
    if (size == m)
        return rowValues(row);
    // Critical values change nearly linearly in 1/m between the listed sizes.
    const double nextSize = WatsonU2Table[row + 1][0];
    const double f = (100 / size - 100.0 / m) / (100 / size - 100 / nextSize);
    std::array<double, 9> values = rowValues(row);
    const std::array<double, 9> next = rowValues(row + 1);
    for (int level = 0; level < LevelCount; ++level)
        values[level] = next[level] + (1 - f) * (values[level] - next[level]);
    return values;
}

int WatsonU2Band(double u2, const std::array<double, 9> &critical)
{
    for (int level = LevelCount - 1; level >= 0; --level)
        if (critical[level] != Unreachable && critical[level] <= u2)
            return level + 1;
    return 0;
}

} // namespace zav
