#pragma once

#include "graphs/GraphOptions.h"

namespace zav {

class TPlxBaseChart;

// Copies what every graph dialog shares into a chart: titles, boxes,
// legend, fonts, colours, lines, series colours, patterns and symbols.
void ApplyCommonOptions(TPlxBaseChart &chart, const TGraphOptions &options);

} // namespace zav
