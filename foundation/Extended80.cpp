/*
 * Converts between long double and a fixed 10-byte form using arithmetic only, so neither the byte
 * order nor the long double layout of the machine matters. Encoding splits the value with frexp
 * into exponent and mantissa and packs them; decoding scales the mantissa back with ldexp. The
 * stream functions wrap these two and move exactly 10 bytes.
 */
#include "foundation/Extended80.h"

#include <cmath>

namespace zav {

namespace {

constexpr int ExponentBias = 16383;
constexpr uint16_t MaxExponent = 0x7FFF;
constexpr uint64_t IntegerBit = uint64_t{1} << 63;

// Low byte first: mantissa in bytes 0 to 7, then exponent with the sign as top bit. 1.0 has
// exponent 0x3FFF and only the integer bit set, giving seven 00 bytes, then 80 FF 3F.
TExtendedBytes pack(bool negative, uint16_t exponent, uint64_t mantissa)
{
    TExtendedBytes bytes{};
    for (int i = 0; i < 8; ++i)
        bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(mantissa >> (8 * i));
    const uint16_t top = static_cast<uint16_t>((negative ? 0x8000 : 0) | (exponent & MaxExponent));
    bytes[8] = static_cast<uint8_t>(top);
    bytes[9] = static_cast<uint8_t>(top >> 8);
    return bytes;
}

} // namespace

TExtendedBytes EncodeExtended(long double value)
{
    const bool negative = std::signbit(value);
    // Every NaN is written as the same quiet NaN; only its sign survives.
    if (std::isnan(value))
        return pack(negative, MaxExponent, IntegerBit | (IntegerBit >> 1));
    if (std::isinf(value))
        return pack(negative, MaxExponent, IntegerBit);
    // Zero has no leading bit to normalise, and frexp's exponent 0 would give a nonzero field. The
    // sign of -0.0 is kept.
    if (value == 0)
        return pack(negative, 0, 0);
    int exponent = 0;
    // fraction in [0.5, 1): the integer bit stands at 2^(exponent - 1).
    const long double fraction = std::frexp(std::fabs(value), &exponent);
    // For 1.0 frexp gives 0.5 and exponent 1, so the field is 16383 and 0.5 scaled by 2^64 is the
    // integer bit.
    int biased = exponent - 1 + ExponentBias;
    int shift = 64;
    if (biased <= 0) {
        // Below the normal range: exponent field 0, which stands for
        // 2^(1 - bias), and a mantissa without its integer bit.
        shift += biased - 1;
        biased = 0;
    }
    if (biased >= MaxExponent)
        return pack(negative, MaxExponent, IntegerBit);
    const long double scaled = std::ldexp(fraction, shift);
    // Converting a value of 2^64 or more to uint64_t is undefined, hence the cap; mantissa bits
    // beyond 64 are cut off, not rounded.
    const uint64_t mantissa = scaled >= 0x1p64L ? ~uint64_t{0} : static_cast<uint64_t>(scaled);
    return pack(negative, static_cast<uint16_t>(biased), mantissa);
}

long double DecodeExtended(const TExtendedBytes &bytes)
{
    uint64_t mantissa = 0;
    for (int i = 7; i >= 0; --i)
        mantissa = (mantissa << 8) | bytes[static_cast<size_t>(i)];
    const uint16_t top = static_cast<uint16_t>(bytes[8] | (bytes[9] << 8));
    const bool negative = (top & 0x8000) != 0;
    const int exponent = top & MaxExponent;
    long double magnitude;
    if (exponent == MaxExponent) {
        // The shift drops the integer bit, so the fraction alone separates infinity from NaN.
        magnitude = (mantissa << 1) == 0 ? HUGE_VALL : std::nanl("");
    } else {
        // The mantissa in two halves, each exact in any long double.
        const long double m = std::ldexp(static_cast<long double>(mantissa >> 32), 32) +
                              static_cast<long double>(mantissa & 0xFFFFFFFFu);
        // The integer bit is bit 63, hence the -63. Field 0 scales like field 1, matching the
        // encoder: 2^62 comes back as 2^(62 + 1 - 16383 - 63) = 2^-16383.
        magnitude = std::ldexp(m, (exponent == 0 ? 1 : exponent) - ExponentBias - 63);
    }
    return negative ? -magnitude : magnitude;
}

void WriteExtended(TStream &stream, long double value)
{
    const TExtendedBytes bytes = EncodeExtended(value);
    stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
}

long double ReadExtended(TStream &stream)
{
    TExtendedBytes bytes{};
    stream.ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    return DecodeExtended(bytes);
}

} // namespace zav
