/*
 * Puts the distribution plot dialog's choices into a quantile chart, then recalculates its points
 * if the distribution or extent differs from before. The former state must therefore be read ahead
 * of the setters that replace it.
 */
#include "graphs/ApplyDistOptions.h"

#include "PlxChart/PlxUniformChart.h"
#include "graphs/ApplyCommonOptions.h"

namespace zav {

void ApplyDistOptions(TPlxUniformChart &chart, const TDistOptions &options)
{
    chart.SetSymbolSize(options.SymbSize);
    chart.SetXDecimals(options.DeciPlacesX);
    chart.SetYDecimals(options.DeciPlacesY);
    // Zero grid lines means automatic scales and divisions; otherwise n lines cut each axis into n
    // + 1 parts, so 4 lines give 5 divisions.
    const bool automatic = options.NumGridLines == 0;
    chart.SetAutoScaleX(automatic);
    chart.SetAutoScaleY(automatic);
    chart.SetAutoXDivisions(automatic);
    chart.SetAutoYDivisions(automatic);
    const int divisions = automatic ? 0 : options.NumGridLines + 1;
    chart.SetXDivisions(divisions);
    chart.SetYDivisions(divisions);
    chart.SetXLabelRotation(ChartLabelRotation(options.XLabRot));
    chart.SetYLabelRotation(ChartLabelRotation(options.YLabRot));

    const bool wasExtended = chart.ExtendedAxes;
    const uint8_t wasKind = chart.DistKind;
    const bool uniform = options.DistType == 0;
    // Extended axes exist for the uniform distribution only; any other choice switches them off.
    chart.SetExtendedAxes(uniform && options.ExtAxesBox == 1);
    chart.SetDistKind(uniform ? dkUniform : dkVonMises);
    // The plotted pairs follow the distribution and the extent: an edited
    // chart would otherwise keep the points of its former choice.
    if (chart.SampleCount > 0 && (chart.ExtendedAxes != wasExtended || chart.DistKind != wasKind))
        chart.CalcQuantiles();
    ApplyCommonOptions(chart, options);
}

} // namespace zav
