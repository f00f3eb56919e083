// The radix sort of the statistics against std::sort: the same numbers in
// the same order, bit for bit, on data with many ties.

#include "stats/DoubleSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

using namespace zav;

namespace {

// The argument is a copy, so the caller's data stay unsorted. Comparing bytes tells -0 from +0,
// which std::sort may leave in either order, so input holding both belongs in the separate test of
// signed zeros.
void ExpectSortedLikeStdSort(std::vector<double> values)
{
    std::vector<double> expected = values;
    std::sort(expected.begin(), expected.end());
    SortDoubles(values);
    ASSERT_EQ(values.size(), expected.size());
    EXPECT_EQ(std::memcmp(values.data(), expected.data(), values.size() * sizeof(double)), 0);
}

} // namespace

TEST(DoubleSort, SortsLikeStdSortOnManyTiesAndAnySpread)
{
    std::mt19937_64 random(2024);
    std::uniform_int_distribution<int> degree(0, 359);
    std::uniform_real_distribution<double> anyValue(-1e6, 1e6);
    std::normal_distribution<double> spread(100, 45);
    std::vector<double> wholeDegrees(1000000), thousandths(1000000), anywhere(200000);
    for (double &v : wholeDegrees)
        v = degree(random);
    // The inner fmod lies between -360 and 360, so adding 360 before the second brings negative
    // draws onto the circle: -30.25 becomes 329.75. Rounding to thousandths leaves at most 360001
    // different values among a million, which forces ties.
    for (double &v : thousandths)
        v = std::round(std::fmod(std::fmod(spread(random), 360) + 360, 360) * 1000) / 1000;
    for (double &v : anywhere)
        v = anyValue(random);
    anywhere[7] = 1e300;
    anywhere[8] = -1e-300;
    anywhere[9] = std::numeric_limits<double>::infinity();
    anywhere[10] = -std::numeric_limits<double>::infinity();
    anywhere[11] = 5e-324;
    for (const auto &values : {wholeDegrees, thousandths, anywhere})
        ExpectSortedLikeStdSort(values);
    // Prefixes of the same data: empty, one and two values, then the lengths around 512.
    for (size_t n : {0, 1, 2, 511, 512, 513})
        ExpectSortedLikeStdSort(std::vector<double>(wholeDegrees.begin(), wholeDegrees.begin() + long(n)));
}

// -0 and +0 are equal numbers: they keep their order, as a stable sort does.
TEST(DoubleSort, SignedZerosAreEqualAndKeepTheirOrder)
{
    // Sorted, the zeros fill places 1 to 3 behind -1. Ordering by raw sign bit would give -0, -0,
    // +0 instead of the input's -0, +0, -0; only signbit shows the difference.
    std::vector<double> values(1000, 1.0);
    values[100] = -0.0;
    values[200] = 0.0;
    values[300] = -0.0;
    values[400] = -1.0;
    SortDoubles(values);
    EXPECT_EQ(values[0], -1.0);
    EXPECT_TRUE(std::signbit(values[1]));
    EXPECT_FALSE(std::signbit(values[2]));
    EXPECT_TRUE(std::signbit(values[3]));
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
}
