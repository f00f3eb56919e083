/*
 * Rounds in double first and checks the range afterwards: 2147483647.4 gives 2147483647, while
 * 2147483647.5 becomes 2^31 and raises ERangeError.
 */
#include "base/Rounding.h"

#include "base/Exceptions.h"
#include "base/StrFormat.h"

#include <cmath>
#include <limits>

namespace zav {

namespace {

template <typename Int>
Int checkedToInt(double whole)
{
    // The upper bound is exclusive: 2^31 (or 2^63) itself does not fit.
    constexpr double lowest = static_cast<double>(std::numeric_limits<Int>::min());
    // Exact as a power of two, whereas the largest int64_t would round when converted to double.
    constexpr double beyond = -lowest;
    // Negated so that NaN, which fails both comparisons, raises too.
    if (!(whole >= lowest && whole < beyond))
        throw ERangeError(Format("Range check error (%g does not fit an integer)", whole));
    return static_cast<Int>(whole);
}

} // namespace

int32_t Round(double x)
{
    return checkedToInt<int32_t>(std::nearbyint(x));
}

int64_t Round64(double x)
{
    return checkedToInt<int64_t>(std::nearbyint(x));
}

int32_t Trunc(double x)
{
    return checkedToInt<int32_t>(std::trunc(x));
}

int64_t Trunc64(double x)
{
    return checkedToInt<int64_t>(std::trunc(x));
}

} // namespace zav
