#pragma once

// A chart's options as its dialog shows them: the inverse of the apply
// routines. Edit Graph loads its dialog from these, so that OK without a
// change gives the chart back every option it had; the chart stream keeps
// every field they are read from.

#include "graphs/GraphOptions.h"

#include <optional>

namespace zav {

class TPlxBaseChart;
class TPlxHistChart;
class TPlxUniformChart;

// The options every graph dialog shares.
TGraphOptions CommonOptionsOf(const TPlxBaseChart &chart);
// The histogram dialog that edits the chart.
TGraphDialogClass HistDialogClassOf(const TPlxHistChart &chart);
// A histogram's options, as the histogram dialog of the class shows them.
THistOptions HistOptionsOf(const TPlxHistChart &chart, TGraphDialogClass dialogClass);
// A scatterplot's or a Q-Q plot's options.
TScatterOptions ScatterOptionsOf(const TPlxBaseChart &chart);
// A distribution plot's options.
TDistOptions DistOptionsOf(const TPlxUniformChart &chart);

// 360 / width as a number of bars: rounded, within 1..360; none for a
// width that gives no such number.
std::optional<int> BarsForWidth(double width);

// The grid-line list entry of an axis: 0 "Auto", else divisions - 1.
int GridLinesIndex(bool automatic, int divisions);

} // namespace zav
