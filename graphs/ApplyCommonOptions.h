#pragma once

#include "graphs/GraphOptions.h"

namespace zav {

class TPlxBaseChart;

// Copies what every graph dialog shares into a chart: titles, boxes,
// legend, fonts, colours, lines, series colours, patterns and symbols.
void ApplyCommonOptions(TPlxBaseChart &chart, const TGraphOptions &options);

// A label angle of the dialogs (-90..90, positive turns anticlockwise) as
// the chart's label rotation in degrees.
constexpr int ChartLabelRotation(int angle)
{
    return angle < 1 ? -angle : 360 - angle;
}

} // namespace zav
