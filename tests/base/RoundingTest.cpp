/*
 * Checks that exact halves round to the even neighbour, truncation drops the fraction towards
 * zero, and a result beyond the integer limits, or NaN, raises ERangeError instead of giving a
 * wrapped number.
 */
#include "base/Exceptions.h"
#include "base/Rounding.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zav;

TEST(Rounding, HalvesGoToEven)
{
    EXPECT_EQ(Round(2.5), 2);
    EXPECT_EQ(Round(3.5), 4);
    EXPECT_EQ(Round(-2.5), -2);
    EXPECT_EQ(Round(2.4999), 2);
    EXPECT_EQ(Trunc(-2.9), -2);
}

TEST(Rounding, OutOfRangeRaisesInsteadOfWrapping)
{
    EXPECT_EQ(Round(2147483647.0), 2147483647);
    EXPECT_EQ(Round(-2147483648.0), -2147483648LL);
    EXPECT_THROW(Round(2147483648.0), ERangeError);
    EXPECT_THROW(Trunc(-2147483649.0), ERangeError);
    EXPECT_THROW(Round(NAN), ERangeError);
    EXPECT_THROW(Round64(1e300), ERangeError);
}
