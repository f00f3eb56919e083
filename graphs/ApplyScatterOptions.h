#pragma once

#include "graphs/GraphOptions.h"

namespace zav {

class TPlxScatterChart;
class TZavScatterChart;

// Copies the options of the two-sample dialog into a scatterplot
// (TZavScatterChart) or a Q-Q plot (TPlxUniformChart): symbol size,
// decimals, grid lines, manual or automatic scales, log axes, label
// angles, the scatterplot's axis labels or the Q-Q kind, then the common
// options.
void ApplyScatterOptions(TPlxScatterChart &chart, const TScatterOptions &options);

// Labels one axis ('x' or 'y') of a scatterplot after the type code of
// its variable: names for days and months, times, compass points, weeks
// and days of the year, circular proportions and percentages and, with
// the 0-360 scale, angles; none for linear variables. Sets the axis'
// labels, title (when empty), division count and centring, and its range
// when the scale is automatic.
void MakeAxisLabels(TZavScatterChart &chart, char axis, int type, bool automatic, int decimals, int divisions);

} // namespace zav
