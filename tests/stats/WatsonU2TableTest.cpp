/*
 * Checks the table of critical values directly, without the lookup. One test pins the order of the
 * size pairs, one compares chosen rows with published numbers, and one checks the order of the
 * values within every row. Rows have eleven columns: the two sizes, then nine critical values.
 */
#include "stats/WatsonU2Table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace zav;

namespace {

// Returns a pointer to the whole row of eleven, or nullptr when the pair is absent. The loop binds
// by reference, so the pointer leads into the table and not to a copy. Infinity equals itself, so
// the last case below is found too.
const double (*findRow(double m, double n))[11]
{
    for (const auto &row : WatsonU2Table)
        if (row[0] == m && row[1] == n)
            return &row;
    return nullptr;
}

} // namespace

TEST(WatsonU2Table, RowKeysFollowTheLookupOrder)
{
    std::vector<std::pair<int, int>> expected;
    // Both ends are included: block(7, 7, 18) adds 12 rows, and the next call starts at 20,
    // leaving out 7/19.
    auto block = [&](int m, int first, int last) {
        for (int n = first; n <= last; ++n)
            expected.emplace_back(m, n);
    };
    block(4, 4, 30);
    block(5, 5, 30);
    block(6, 6, 30);
    block(7, 7, 18);
    block(7, 20, 23);
    block(8, 8, 20);
    block(9, 9, 16);
    block(10, 10, 15);
    block(11, 11, 13);
    block(12, 12, 12);
    // Guards the list built here, before it is used to judge the table.
    ASSERT_EQ(expected.size(), 125u);
    for (int m : {14, 16, 18, 20, 25, 30, 35, 40, 50, 60, 80, 100})
        expected.emplace_back(m, m);
    for (std::size_t r = 0; r < expected.size(); ++r) {
        EXPECT_EQ(WatsonU2Table[r][0], expected[r].first) << "row " << r + 1;
        EXPECT_EQ(WatsonU2Table[r][1], expected[r].second) << "row " << r + 1;
    }
    EXPECT_TRUE(std::isinf(WatsonU2Table[WatsonU2InfinityRow][0]));
    EXPECT_EQ(WatsonU2Table[WatsonU2FirstEqualRow][0], 14);
}

// Published critical values; the small rows are also what exact
// enumeration of the arrangements gives.
TEST(WatsonU2Table, PublishedRowsStandAsGiven)
{
    struct Case {
        double m, n;
        double values[9];
    };
    const double inf = INFINITY;
    const Case cases[] = {
        {4, 4, {0.1172, 0.1875, 1, 1, 1, 1, 1, 1, 1}},
        {5, 5, {0.089, 0.161, 0.225, 0.225, 1, 1, 1, 1, 1}},
        {6, 6, {0.088, 0.1319, 0.1713, 0.206, 0.2639, 1, 1, 1, 1}},
        {8, 8, {0.0781, 0.125, 0.1563, 0.1836, 0.2256, 0.25, 0.2959, 0.3438, 1}},
        {10, 10, {0.075, 0.1225, 0.1545, 0.185, 0.225, 0.2545, 0.2825, 0.317, 0.345}},
        {12, 12, {0.0752, 0.1215, 0.1528, 0.1863, 0.2266, 0.2558, 0.2844, 0.3192, 0.3438}},
        {14, 14, {0.07, 0.117, 0.151, 0.183, 0.226, 0.258, 0.289, 0.33, 0.361}},
        {20, 20, {0.069, 0.117, 0.151, 0.185, 0.228, 0.261, 0.293, 0.335, 0.367}},
        {100, 100, {0.069, 0.117, 0.152, 0.187, 0.233, 0.267, 0.3, 0.345, 0.378}},
        {inf, inf, {0.071, 0.1167, 0.1518, 0.1869, 0.2333, 0.2684, 0.3035, 0.35, 0.3851}},
    };
    for (const Case &c : cases) {
        const auto *row = findRow(c.m, c.n);
        // Must end the test, as the loop below dereferences the pointer.
        ASSERT_NE(row, nullptr) << c.m << "/" << c.n;
        for (int k = 0; k < 9; ++k)
            EXPECT_DOUBLE_EQ((*row)[k + 2], c.values[k]) << c.m << "/" << c.n << " level " << k;
    }
}

TEST(WatsonU2Table, CriticalValuesRiseWithTheLevel)
{
    for (const auto &row : WatsonU2Table) {
        for (int k = 3; k < 11; ++k) {
            // A 1 marks a level that cannot be reached and is passed over. A smaller value after a
            // 1 still fails, so the 1s can only end a row. Equal neighbours are allowed, as 0.225
            // twice in 5/5.
            if (row[k] != 1) {
                EXPECT_GE(row[k], row[k - 1]) << row[0] << "/" << row[1] << " column " << k;
            }
        }
    }
}
