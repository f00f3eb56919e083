#pragma once

#include <functional>
#include <span>

namespace zav {

// The circular median of angles sorted ascending (degrees in 0..360; for
// axial data the doubled angles, and the result is halved back): the
// sample angle about which the mean angular deviation
//   D(x) = 180 - (1/N) Σ |180 - |a_i - x||
// is least. With an even N two neighbouring angles may share the least
// deviation; the median is then their circular mean. -999 when the
// median is not unique: several distinct angles tie (two for an odd N,
// more than two for an even N), or the two tied angles are exactly
// opposite. Deviations that differ by a few units in the last place of the
// sums count as equal, so that symmetric samples are found whichever way
// their rounding falls.
//
// One sweep over the sorted angles with running sums, linear in N.
// abortPoint (when given) is called at the start and then regularly during
// the sweep; it may raise to end the calculation.
double CircularMedian(std::span<const double> sorted, bool axial, const std::function<void()> &abortPoint = {});

} // namespace zav
