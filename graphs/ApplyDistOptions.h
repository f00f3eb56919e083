#pragma once

#include "graphs/GraphOptions.h"

namespace zav {

class TPlxUniformChart;

// Copies the options of the distribution plot dialog into a quantile
// chart: symbol size, decimals, grid lines and scales, label angles, the
// distribution and the extent of the uniform axes, then the common
// options. A chart that holds a sample has its quantiles worked out again
// when the distribution or the extent changed.
void ApplyDistOptions(TPlxUniformChart &chart, const TDistOptions &options);

} // namespace zav
