#pragma once

#include "foundation/GraphConsts.h"

#include <cstdint>
#include <span>

namespace zav {

class TZavCircular;

// Counts angles (degrees) into classes of equal width, one row per group:
// for the chi-squared tests and for the histogram and rose charts.
//
// - groupCount rows of Round(360 / width) classes, or Round(720 / width)
//   in the doubled layout, where a second copy of the circle starts at
//   class Round(360 / width) (linear histograms over 720 degrees).
// - The cases are the angles of var when given, else angles; groupIdx (when
//   not empty) holds each case's 0-based group, MissingInt for none and
//   ZeroValueGroup for the cases whose second value is 0 in a two-variable
//   histogram (skipped with skipZeroValues, else counted in row 0).
// - With groupCount 1 only the cases of wantedGroup (group index + 1) are
//   counted; -1 without groups counts them all. With more rows, cases
//   without group go to the last row.
// - offset shifts the class boundaries (classes centred on multiples of
//   the width); axial data are reduced to [0, 180) and counted in both
//   directions.
// Raises Exception when no case was counted and ERangeError for a group
// outside the rows.
void BuildFrequencyTable(int32_t groupCount, bool doubled, bool axial, double width,
                         TPlx2dDynArrayDouble &table, const TZavCircular *var,
                         std::span<const double> angles, std::span<const int32_t> groupIdx,
                         int32_t wantedGroup, double offset, bool skipZeroValues);

} // namespace zav
