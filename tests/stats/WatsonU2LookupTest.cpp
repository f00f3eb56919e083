/*
 * Checks how two sample sizes become nine critical values, and how a U² value is then put in a
 * band of p. Most expected values are read from WatsonU2Table itself, so the tests pin the choice
 * of row and the interpolation, not the numbers. The band tests pass the result of
 * WatsonU2CriticalValues to WatsonU2Band and compare the text at the index it returns.
 */
#include "stats/WatsonU2Lookup.h"

#include "stats/WatsonU2Table.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

using namespace zav;

namespace {

// Columns 0 and 1 hold the sizes, so level 0 is column 2. The index is not checked: a -1 from
// rowOf must not get here.
std::array<double, 9> row(int index)
{
    std::array<double, 9> values{};
    for (int level = 0; level < 9; ++level)
        values[level] = WatsonU2Table[index][level + 2];
    return values;
}

// The zero-based row holding (m, n).
int rowOf(double m, double n)
{
    for (int r = 0; r < WatsonU2TableRows; ++r)
        if (WatsonU2Table[r][0] == m && WatsonU2Table[r][1] == n)
            return r;
    return -1;
}

} // namespace

TEST(WatsonU2Lookup, SizesTakeTheirRowOrTheAsymptoticOne)
{
    struct Case {
        int m, n;
        int expectedRow;
    } const cases[] = {
        {4, 4, rowOf(4, 4)},
        {7, 18, rowOf(7, 18)},
        {7, 19, WatsonU2InfinityRow}, // the one gap among the small sizes
        {12, 12, rowOf(12, 12)},
        {12, 13, WatsonU2InfinityRow},
        {13, 40, WatsonU2InfinityRow}, // below the first equal-size row
        {14, 14, rowOf(14, 14)},
        {20, 35, rowOf(20, 20)},       // only the smaller size counts
        {100, 100, rowOf(100, 100)},
        {101, 101, WatsonU2InfinityRow},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "m " << c.m << ", n " << c.n);
        ASSERT_GE(c.expectedRow, 0);
        // Exact equality: a size with its own row must get the stored values, with no rounding
        // from an interpolation.
        EXPECT_EQ(WatsonU2CriticalValues(c.m, c.n), row(c.expectedRow));
    }
}

TEST(WatsonU2Lookup, SizesBetweenEqualRowsAreInterpolatedIn100OverM)
{
    const auto r14 = row(rowOf(14, 14));
    const auto r16 = row(rowOf(16, 16));
    // (7.1429 - 6.6667) / (7.1429 - 6.25) = 8/15, a little over half way, since the scale is 100/m
    // and not m.
    const double f = (100.0 / 14 - 100.0 / 15) / (100.0 / 14 - 100.0 / 16);
    const auto values = WatsonU2CriticalValues(15, 15);
    for (int level = 0; level < 9; ++level)
        EXPECT_NEAR(values[level], r16[level] + (1 - f) * (r14[level] - r16[level]), 1e-15) << level;
    // 0.05 level: 0.1864 + (1 - 8/15)(0.183 - 0.1864), by hand.
    EXPECT_NEAR(values[3], 0.1864 + (7.0 / 15) * (0.183 - 0.1864), 1e-12);

    const auto r80 = row(rowOf(80, 80));
    const auto r100 = row(rowOf(100, 100));
    // Again the smaller size decides, so 90 lies between rows 80 and 100.
    const auto at90 = WatsonU2CriticalValues(90, 95);
    for (int level = 0; level < 9; ++level)
        EXPECT_TRUE(at90[level] >= std::min(r80[level], r100[level]) &&
                    at90[level] <= std::max(r80[level], r100[level]))
            << level;
}

TEST(WatsonU2Lookup, BandsFollowTheHighestLevelReached)
{
    const auto c10 = WatsonU2CriticalValues(10, 10); // 0.075 0.1225 ... 0.345
    struct Case {
        double u2;
        const char *text;
    } const cases[] = {
        {0, "> 0.5"},
        {0.0749, "> 0.5"},
        {0.075, "0.5 > p > 0.2"},
        {0.185, "< 0.05"},
        {0.2545, "< 0.01"},
        {0.5, "< 0.001"},
    };
    // A value equal to a critical value has reached that level: 0.185 is the fourth and gives "<
    // 0.05".
    for (const Case &c : cases)
        EXPECT_STREQ(WatsonU2BandTexts[WatsonU2Band(c.u2, c10)], c.text) << c.u2;
}

TEST(WatsonU2Lookup, UnreachableLevelsNeverMatch)
{
    // 0.1172 and 0.1875, then 1 for the levels four cases cannot reach: a
    // U² above 1 still stops at the 0.20 level.
    const auto c4 = WatsonU2CriticalValues(4, 4);
    // Compared as ordinary numbers, the seven 1s would all lie below 1.5 and give "< 0.001".
    EXPECT_STREQ(WatsonU2BandTexts[WatsonU2Band(1.5, c4)], "0.2 > p > 0.1");
}
