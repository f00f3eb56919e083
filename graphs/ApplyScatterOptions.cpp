/*
 * Turns the choices of the two-sample dialog into settings of a scatter or Q-Q chart.
 * ApplyScatterOptions first writes decimals, divisions and scales to the chart; MakeAxisLabels
 * then receives those values back from the chart, so this order matters. For a scatterplot,
 * LabelAxis picks labels, range and division count from the axis' type code, and MakeAxisLabels
 * copies that result to the x or the y side. A Q-Q plot skips the labelling and gets its
 * distribution kind instead. The common options are applied last in both cases.
 */
#include "graphs/ApplyScatterOptions.h"

#include "PlxChart/PlxUniformChart.h"
#include "PlxChart/ZavScatterChart.h"
#include "base/Locale.h"
#include "datamodel/CircText.h"
#include "datamodel/CompassObj.h"
#include "datamodel/ZavVarType.h"
#include "foundation/PlxDLib.h"
#include "graphs/ApplyCommonOptions.h"
#include "graphs/AxisLabelText.h"

namespace zav {

namespace {

// What the labeller decides for one axis.
struct TAxisLabelling {
    TStringList Labels;
    std::string EmptyTitle; // the title an axis without one gets
    bool Centred = false;
    double Min = 0;
    double Max = 360;
    int Divisions = 0;
};

// Spreads the labels evenly from 0 to the period, both ends included, and reports the count
// through divisions. With period 360 and divisions 0 the count becomes 5 and the labels stand for
// 0, 90, 180, 270 and 360.
TStringList PeriodLabels(int decimals, double period, int &divisions)
{
    if (divisions == 0)
        divisions = 5;
    TStringList labels;
    for (int k = 0; k < divisions; ++k)
        labels.push_back(FloatToStrDigits(decimals, k * period / (divisions - 1)));
    return labels;
}

// The last label comes from EndOfDayLabel because ShortTimeLabel wraps hour 24 to 0. Five
// divisions give the hours 0, 6, 12 and 18 and then the closing label.
TStringList TimeLabels(bool automatic, int &divisions)
{
    if (automatic || divisions == 0)
        divisions = 5;
    TStringList labels;
    for (int k = 0; k <= divisions - 2; ++k)
        labels.push_back(ShortTimeLabel(24.0 * k / (divisions - 1)));
    labels.push_back(EndOfDayLabel());
    divisions = static_cast<int>(labels.size());
    return labels;
}

// Fewer divisions mean a wider step between named points. On a compass of 16 points, steps 8, 4, 2
// and 1 give 3, 5, 9 and 17 labels, the repeated first point included. Zero or more than 10
// divisions name each point.
int CompassStep(bool automatic, int divisions)
{
    if (automatic)
        return 4;
    if (divisions >= 1 && divisions <= 3)
        return 8;
    if (divisions >= 4 && divisions <= 6)
        return 4;
    if (divisions >= 7 && divisions <= 10)
        return 2;
    return 1;
}

// Points count from 1, and the first is repeated at the end because the axis closes the circle.
// With 16 points and step 4 the labels are points 1, 5, 9, 13 and 1.
TStringList CompassLabels(bool automatic, int divisions)
{
    const TZavCompassObj &compass = ProgramCompass();
    const int step = CompassStep(automatic, divisions);
    TStringList labels;
    for (int point = 1; point <= compass.GetCount(); point += step)
        labels.push_back(compass.GetAbbrev(point));
    labels.push_back(compass.GetAbbrev(1));
    return labels;
}

TStringList NumberLabels(std::initializer_list<int> numbers)
{
    TStringList labels;
    for (int n : numbers)
        labels.push_back(std::to_string(n));
    return labels;
}

// Labels of a count axis (weeks, days of the year) whose period has a
// fixed set of labels; any other period gets none and no range.
void CountLabels(TAxisLabelling &result, int period, int longPeriod, std::initializer_list<int> longLabels,
                 std::initializer_list<int> shortLabels)
{
    // The fixed labels are evenly spaced and end on the period: 1, 14, 27, 40, 53 are 13 apart for
    // 53 weeks, while 52 weeks use steps of 17.
    if (period == longPeriod)
        result.Labels = NumberLabels(longLabels);
    else if (period == longPeriod - 1)
        result.Labels = NumberLabels(shortLabels);
    else {
        result.Max = 0;
        result.Divisions = 0;
    }
}

// Labelled types keep the range 0 to 360 whatever their period is; types without labels return 0
// and 0. The division count starts as the caller's and is replaced where the labels fix it, such
// as 7 for weekdays.
TAxisLabelling LabelAxis(const TZavScatterChart &chart, int type, int period, bool automatic, int decimals,
                         int divisions)
{
    TAxisLabelling result;
    result.Divisions = divisions;
    switch (type) {
    case vtCircProport:
    case vtCircPercent:
        result.Labels = PeriodLabels(decimals, period, result.Divisions);
        break;
    case vtTime:
        result.Labels = TimeLabels(automatic, result.Divisions);
        result.EmptyTitle = "Time";
        break;
    case vtDayOfWeek: {
        const auto days = MondayFirstLongDayNames();
        result.Labels.assign(days.begin(), days.end());
        result.EmptyTitle = "DOW";
        result.Centred = true;
        result.Divisions = 7;
        break;
    }
    case vtMonthOfYear: {
        const auto &months = CurrentLocale().LongMonthNames;
        result.Labels.assign(months.begin(), months.end());
        result.EmptyTitle = "MOY";
        result.Centred = true;
        result.Divisions = 12;
        break;
    }
    case vtWeekOfYear:
        CountLabels(result, period, 53, {1, 14, 27, 40, 53}, {1, 18, 35, 52});
        result.EmptyTitle = "WOY";
        break;
    case vtDayOfYear:
        CountLabels(result, period, 366, {1, 74, 147, 220, 293, 366}, {1, 53, 105, 157, 209, 261, 313, 365});
        result.EmptyTitle = "DOY";
        break;
    case vtCompass:
        result.Labels = CompassLabels(automatic, divisions);
        result.EmptyTitle = "Direction";
        result.Divisions = static_cast<int>(result.Labels.size());
        break;
    case vtLinear:
        result.Max = 0;
        break;
    // Other types, angles among them, are labelled like a circular period when the 0-360 scale is
    // on and the axis scales itself.
    default:
        if (chart.Scale360 && automatic)
            result.Labels = PeriodLabels(decimals, period, result.Divisions);
        else
            result.Max = 0;
        break;
    }
    return result;
}

// Angles, axial data and linear values can be scaled by hand; the other
// types keep the scale of their period.
bool ManualScaleAllowed(int type)
{
    return type == vtAngles || type == vtAxial || type == vtLinear;
}

// Reads AutoXDivisions, so the division settings must be in the chart before this call. A manual
// scale with automatic divisions is given 5 fixed ones; a count the user chose stays.
void ApplyXScale(TPlxScatterChart &chart, bool manual, double min, double max)
{
    chart.SetAutoScaleX(!manual);
    chart.SetXMin(manual ? min : 0);
    chart.SetXMax(manual ? max : 0);
    if (manual && chart.AutoXDivisions) {
        chart.SetXDivisions(5);
        chart.SetAutoXDivisions(false);
    }
}

void ApplyYScale(TPlxScatterChart &chart, bool manual, double min, double max)
{
    chart.SetAutoScaleY(!manual);
    chart.SetYMin(manual ? min : 0);
    chart.SetYMax(manual ? max : 0);
    if (manual && chart.AutoYDivisions) {
        chart.SetYDivisions(5);
        chart.SetAutoYDivisions(false);
    }
}

} // namespace

void MakeAxisLabels(TZavScatterChart &chart, char axis, int type, bool automatic, int decimals, int divisions)
{
    const bool x = axis == 'x';
    TAxisLabelling labelling = LabelAxis(chart, type, x ? chart.XPeriod : chart.YPeriod, automatic, decimals,
                                         divisions);
    const std::string &title = x ? chart.XAxisTitle : chart.YAxisTitle;
    // The title is copied before the setters below run, since title refers to the chart's own
    // string. A title already present wins over the default.
    const std::string newTitle = title.empty() ? labelling.EmptyTitle : title;
    if (x) {
        chart.SetXLabels(std::move(labelling.Labels));
        chart.SetXAxisTitle(newTitle);
        chart.SetXDivisions(labelling.Divisions);
        chart.SetXLabelsCentred(labelling.Centred);
        // A manual range set by ApplyXScale must survive the labelling, so the limits are written
        // for an automatic scale alone.
        if (chart.AutoScaleX) {
            chart.SetXMin(labelling.Min);
            chart.SetXMax(labelling.Max);
        }
    } else {
        chart.SetYLabels(std::move(labelling.Labels));
        chart.SetYAxisTitle(newTitle);
        chart.SetYDivisions(labelling.Divisions);
        chart.SetYLabelsCentred(labelling.Centred);
        if (chart.AutoScaleY) {
            chart.SetYMin(labelling.Min);
            chart.SetYMax(labelling.Max);
        }
    }
}

void ApplyScatterOptions(TPlxScatterChart &chart, const TScatterOptions &options)
{
    chart.SetSymbolSize(options.SymbSize);
    chart.SetXDecimals(options.DeciPlacesX);
    chart.SetYDecimals(options.DeciPlacesY);
    chart.SetAutoXDivisions(options.NumGridLinesX == 0);
    chart.SetAutoYDivisions(options.NumGridLinesY == 0);
    // Grid lines lie between divisions, so 4 lines make 5 divisions. Zero lines stands for
    // automatic and passes 0 on.
    chart.SetXDivisions(options.NumGridLinesX == 0 ? 0 : options.NumGridLinesX + 1);
    chart.SetYDivisions(options.NumGridLinesY == 0 ? 0 : options.NumGridLinesY + 1);

    auto *scatter = dynamic_cast<TZavScatterChart *>(&chart);
    // A Q-Q plot has no variable types: its scales are its own.
    const int xType = scatter ? int(scatter->XType) : int(vtUnknown);
    const int yType = scatter ? int(scatter->YType) : int(vtUnknown);
    // A manual scale requested for a type such as time or compass is dropped here and the axis
    // stays automatic.
    ApplyXScale(chart, options.ManScaleX && ManualScaleAllowed(xType), options.MinX, options.MaxX);
    ApplyYScale(chart, options.ManScaleY && ManualScaleAllowed(yType), options.MinY, options.MaxY);
    const bool scatterplot = options.GraphType == 0;
    chart.SetLogX(options.LogScaleX && xType == vtLinear && scatterplot);
    chart.SetLogY(options.LogScaleY && yType == vtLinear && scatterplot);
    chart.SetXLabelRotation(ChartLabelRotation(options.XLabRot));
    chart.SetYLabelRotation(ChartLabelRotation(options.YLabRot));

    if (scatterplot && scatter) {
        // Must come before the labelling, because LabelAxis reads Scale360 from the chart.
        scatter->SetScale360(options.Scale360);
        MakeAxisLabels(*scatter, 'x', xType, chart.AutoScaleX, chart.XDecimals, chart.XDivisions);
        MakeAxisLabels(*scatter, 'y', yType, chart.AutoScaleY, chart.YDecimals, chart.YDivisions);
    } else if (auto *quantiles = dynamic_cast<TPlxUniformChart *>(&chart); quantiles && !scatterplot) {
        quantiles->SetDistKind(dkTwoSample);
        quantiles->SetExtendedAxes(false);
    }
    ApplyCommonOptions(chart, options);
}

} // namespace zav
