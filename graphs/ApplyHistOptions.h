#pragma once

#include "PlxChart/HistKinds.h"
#include "graphs/GraphOptions.h"

namespace zav {

class TPlxHistChart;

// Copies the options of a histogram dialog (or a descendant) into a
// histogram chart: kind, statistics lines, class width, symbols, the
// angular axis with its labels, grids and the critical value, and then the
// common options.
void ApplyHistOptions(TPlxHistChart &chart, const THistOptions &options);

// Y divisions and the manual or percentage Y scale. Reads the chart's
// total frequency, so it runs after the frequencies were counted. With a
// log scale on data that cannot take one, the user is told once.
void ApplyHistScale(TPlxHistChart &chart, const THistOptions &options);

// The kind the options ask for.
THistType HistKindOf(const THistOptions &options);

} // namespace zav
