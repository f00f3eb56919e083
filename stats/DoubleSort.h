#pragma once

#include <span>

namespace zav {

// Sorts numbers ascending as std::sort does, in time linear in their count:
// a least-significant-digit radix sort on the bit pattern that orders
// doubles as numbers. The sort is stable, and -0 and +0 count as equal
// (they keep their order). The values must not be NaN.
void SortDoubles(std::span<double> values);

} // namespace zav
