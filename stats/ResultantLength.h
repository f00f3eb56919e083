#pragma once

#include <cmath>

namespace zav {

// A real counts as zero at magnitude 1e-12 or less.
constexpr long double ResultantTolerance = 1e-12L;

// A mean resultant length snapped to 1 within 1e-12 of it and to 0 below
// 1e-12, so that rounding neither pushes it beyond 1 (identical angles)
// nor leaves a spurious direction (balanced samples such as 0/120/240).
inline long double SnapResultantLength(long double r)
{
    if (std::fabs(r - 1) <= ResultantTolerance)
        return 1;
    if (r < ResultantTolerance)
        return 0;
    return r;
}

} // namespace zav
