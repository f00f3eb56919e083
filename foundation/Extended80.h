#pragma once

// The 10-byte extended floating-point form that binary files keep: sign
// bit, 15-bit exponent biased by 16383, and a 64-bit mantissa that carries
// its integer bit. Encoded from the value itself, never from the memory
// of a long double, so files read the same on every platform.

#include "foundation/Stream.h"

#include <array>
#include <cstdint>

namespace zav {

using TExtendedBytes = std::array<uint8_t, 10>;

TExtendedBytes EncodeExtended(long double value);
// Infinities and NaNs come back as such; a value beyond the range of long
// double becomes an infinity of its sign.
long double DecodeExtended(const TExtendedBytes &bytes);

void WriteExtended(TStream &stream, long double value);
long double ReadExtended(TStream &stream);

} // namespace zav
