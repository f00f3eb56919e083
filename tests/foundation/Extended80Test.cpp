// Bytes of the 80-bit extended form worked out by hand from its layout
// (sign, 15-bit exponent biased by 16383, 64-bit mantissa with the integer
// bit), not produced by the codec.

#include "foundation/Extended80.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace zav;

TEST(Extended80, KnownValuesBothWays)
{
    struct Case {
        long double value;
        TExtendedBytes bytes;
    };
    // For -999 the exponent is 9, as 999 lies between 512 and 1024, so the biased exponent is
    // 16383 + 9 = 16392. The bytes run from least to most significant, with sign and exponent
    // last.
    const Case cases[] = {
        {1.0L, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}},
        {-999.0L, {0, 0, 0, 0, 0, 0, 0xC0, 0xF9, 0x08, 0xC0}},
        {0.0L, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {0.5L, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFE, 0x3F}},
        {360.0L, {0, 0, 0, 0, 0, 0, 0, 0xB4, 0x07, 0x40}},
        {HUGE_VALL, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F}},
        {-HUGE_VALL, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0xFF}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<double>(c.value));
        EXPECT_EQ(EncodeExtended(c.value), c.bytes);
        EXPECT_EQ(DecodeExtended(c.bytes), c.value);
    }
}

TEST(Extended80, DoublesSurviveTheRoundTripExactly)
{
    // A double's 53-bit mantissa and 11-bit exponent fit inside the extended form, so equality is
    // exact, even for the smallest subnormal, 4.9e-324.
    for (double d : {0.1, -2.5e-300, 1e300, 4.9e-324, std::numeric_limits<double>::max(), 123456.789}) {
        SCOPED_TRACE(d);
        EXPECT_EQ(static_cast<double>(DecodeExtended(EncodeExtended(d))), d);
    }
    // Negative zero equals zero and NaN equals nothing, so neither can be checked by comparison.
    EXPECT_TRUE(std::signbit(DecodeExtended(EncodeExtended(-0.0L))));
    EXPECT_TRUE(std::isnan(DecodeExtended(EncodeExtended(std::nanl("")))));
}

TEST(Extended80, StreamHelpersWriteTenBytes)
{
    TMemoryStream s;
    WriteExtended(s, -999.0L);
    ASSERT_EQ(s.Size(), 10);
    s.SetPosition(0);
    EXPECT_EQ(ReadExtended(s), -999.0L);
    // One byte short of a value: the read must raise, not return a partial number.
    TMemoryStream shortStream(std::string(9, '\0'));
    EXPECT_THROW(ReadExtended(shortStream), EReadError);
}
