/*
 * Turns the choices of the histogram, raw data and two-variable dialogs into settings of a
 * histogram chart. ApplyHistOptions settles the kind of plot first and builds the x labels late,
 * because they are worked out from decimals, minor divisions and other settings already stored in
 * the chart. ApplyHistScale then sets up the y axis and depends on the automatic-divisions flag
 * that ApplyHistOptions leaves behind, so it has to run second.
 */
#include "graphs/ApplyHistOptions.h"

#include "PlxChart/ZavHistChart.h"
#include "base/Locale.h"
#include "datamodel/CircText.h"
#include "datamodel/CompassObj.h"
#include "datamodel/ZavVarType.h"
#include "foundation/PlxDLib.h"
#include "graphs/ApplyCommonOptions.h"
#include "graphs/AxisLabelText.h"
#include "graphs/GraphBuilderSupport.h"

#include <cmath>

namespace zav {

namespace {

// Repeated adding of a step can end a hair below the full range; without this margin the axis
// would get an extra label there.
constexpr double AngleTolerance = 1e-9;

// Histograms from older desktops keep no label type: their axis shows
// angles.
uint8_t LabelTypeOf(const TPlxHistChart &chart)
{
    const auto *labelled = dynamic_cast<const TZavHistChart *>(&chart);
    return labelled ? labelled->LabelType : 0;
}

// For these dialogs subgroup means are allowed on plots that are not stacked, and the exclusion of
// zeros is applied.
bool IsTwoVariableDialog(TGraphDialogClass c)
{
    return c == TGraphDialogClass::Hist2 || c == TGraphDialogClass::TwoVarVect;
}

// Several options may be on at once, so the order of the tests decides: NoStats beats everything,
// weighting comes next, and the vector beats the mean. Confidence limits count only for the
// unweighted mean; RVect, Mean and ConfInt together give skRVector.
uint8_t StatsKindOf(const THistOptions &o)
{
    if (o.NoStats)
        return skNone;
    if (o.WeightedMean)
        return o.RVect ? skWeightedRVector : o.Mean ? skWeightedMean : skNone;
    if (o.RVect)
        return skRVector;
    if (!o.Mean)
        return skNone;
    if (!o.ConfInt)
        return skMean;
    return o.Conf95 ? skMean95 : skMean99;
}

// Between radius and area the linear values of a circular-linear chart
// are squared or rooted, so the wedges keep what they stand for.
void ConvertWedgeValues(TPlxHistChart &chart, TCircHistOpt wanted)
{
    // An unchanged option returns at once, so applying the same dialog twice does not convert
    // twice. The values sit in the second row of the table: 25 becomes 5 on the way to area and 25
    // again on the way back. Values of zero or less stay as they are, since a negative one has no
    // root.
    if (chart.CircHistOpt == wanted || chart.FreqTable.size() < 2)
        return;
    for (double &value : chart.FreqTable[1])
        if (value > 0)
            value = wanted == choArea ? std::sqrt(value) : value * value;
}

// Calendar types give their number of classes negated, such as -7 for weekdays, whatever the minor
// divisions are. Other types give a positive number that follows MinorDivisions, which must
// already be set on the chart.
int LabelledDivisionsOf(const TPlxHistChart &chart)
{
    switch (LabelTypeOf(chart)) {
    case vtDayOfWeek:
        return -7;
    case vtMonthOfYear:
        return -12;
    case vtWeekOfYear:
        return -chart.WeeksInYear;
    case vtDayOfYear:
        return -chart.DaysInYear;
    default:
        break;
    }
    switch (chart.MinorDivisions) {
    case 1:
        return 8;
    case 2:
        return 16;
    case 3:
        return 36;
    default:
        return 0;
    }
}

void SetEmptyTitle(TPlxBaseChart &chart, const char *title)
{
    if (chart.XAxisTitle.empty())
        chart.SetXAxisTitle(title);
}

// Linear adds a closing label in the time and angle runs, Sparse blanks the minor labels but keeps
// their places, and Fine lets the minor divisions set the step.
struct TLabelRun {
    bool Linear;
    bool Sparse;
    bool Fine;
};

// The step between labels: Divisor(division) parts of the whole range when
// fine, else the coarse default.
double LabelStep(const TPlxHistChart &chart, const TLabelRun &run, std::array<double, 3> fineSteps, double coarse)
{
    // Minor divisions 0 and 4 have no fine step and take the coarse one even when Fine is set,
    // which also keeps the index inside the array.
    const int division = chart.MinorDivisions;
    if (run.Fine && division >= 1 && division <= 3)
        return fineSteps[static_cast<size_t>(division - 1)];
    return coarse;
}

TStringList TimeLabels(TPlxHistChart &chart, const TLabelRun &run)
{
    TStringList labels;
    // Steps are in hours: 8, 16 or 24 labels when fine, and 0, 6, 12 and 18 when coarse.
    const double step = LabelStep(chart, run, {3, 1.5, 1}, 6);
    for (double v = 0; v <= 23; v += step) {
        // Rounding makes no half step look like a multiple of 6: 4.5 becomes 5 and 7.5 becomes 8.
        if (run.Sparse && std::lround(v) % 6 != 0)
            labels.push_back("");
        else
            labels.push_back(ShortTimeLabel(v));
    }
    if (run.Linear)
        labels.push_back(EndOfDayLabel());
    // Division 3 means hourly labels here, so the 36 set earlier by LabelledDivisionsOf is
    // replaced.
    if (chart.MinorDivisions == 3)
        chart.SetLabelledDivisions(24);
    SetEmptyTitle(chart, "Time");
    return labels;
}

TStringList CountLabels(TPlxHistChart &chart, int count, int every, const char *title)
{
    TStringList labels;
    // Blank entries keep one label for each class, so positions stay in step: 52 weeks with every
    // 5 give 52 labels, ten of them with text.
    for (int n = 1; n <= count; ++n)
        labels.push_back(n % every == 0 ? std::to_string(n) : "");
    chart.SetSparseXLabels(true);
    SetEmptyTitle(chart, title);
    return labels;
}

TStringList CompassLabels(TPlxHistChart &chart, const TLabelRun &run, const THistOptions &o)
{
    TStringList labels;
    const TZavCompassObj &points = ProgramCompass();
    const double step = LabelStep(chart, run, {2, 1, 4}, 4);
    // Points count from 1. On a compass of 16 points, a step of 4 visits 1, 5, 9 and 13.
    for (double p = 1; p <= points.GetCount(); p += step) {
        const int point = static_cast<int>(std::lround(p));
        labels.push_back(run.Sparse && !TZavCompassObj::IsCardinal(point) ? "" : points.GetAbbrev(point));
    }
    SetEmptyTitle(chart, "Direction");
    // A compass variable always has its bars centred on the points; another variable shown with
    // compass names follows the dialog.
    const bool centred = LabelTypeOf(chart) == vtCompass || o.CenterBars;
    chart.SetXLabelsCentred(centred);
    chart.SetCenterBars(centred);
    return labels;
}

TStringList AngleLabels(TPlxHistChart &chart, const TLabelRun &run)
{
    TStringList labels;
    const double range = chart.VarRange;
    const double step = LabelStep(chart, run, {range / 8, range / 16, range / 36}, range / 4);
    // A range of 360 steps by 45, 22.5 or 10 when fine and by 90 when coarse. A zero range makes
    // the step zero too, but the loop then ends before its first pass.
    for (double a = 0; a < range && std::fabs(a - range) > AngleTolerance; a += step)
        labels.push_back(run.Sparse && std::lround(a) % 90 != 0 ? "" : FloatToStrDigits(chart.XDecimals, a));
    if (run.Linear)
        labels.push_back(FloatToStrDigits(chart.XDecimals, range));
    SetEmptyTitle(chart, "Angles");
    return labels;
}

TStringList XLabelsFor(TPlxHistChart &chart, const THistOptions &o)
{
    const bool linear = IsHistKind(chart.HistType, hksLinear);
    // A linear axis always steps finely and, unless minor divisions are labelled, blanks those in
    // between; a circular one simply takes the coarse step.
    const TLabelRun run{linear, linear && !o.LabelMinDiv, linear || o.LabelMinDiv};
    auto namedClasses = [&chart](TStringList labels, const char *title) {
        SetEmptyTitle(chart, title);
        chart.SetXLabelsCentred(true);
        chart.SetCyclicLabels(true);
        return labels;
    };
    // Tested before the label type, so CompassAlways puts compass names on any variable.
    if (LabelTypeOf(chart) == vtCompass || o.CompassAlways)
        return CompassLabels(chart, run, o);
    switch (LabelTypeOf(chart)) {
    case vtTime: {
        TStringList labels = TimeLabels(chart, run);
        chart.SetCenterBars(o.CenterBars);
        return labels;
    }
    case vtDayOfWeek: {
        const auto days = MondayFirstLongDayNames();
        return namedClasses(TStringList(days.begin(), days.end()), "DOW");
    }
    case vtMonthOfYear: {
        const auto &months = CurrentLocale().LongMonthNames;
        return namedClasses(TStringList(months.begin(), months.end()), "MOY");
    }
    case vtWeekOfYear: {
        TStringList labels = CountLabels(chart, chart.WeeksInYear, 5, "WOY");
        chart.SetXLabelsCentred(true);
        chart.SetCyclicLabels(true);
        return labels;
    }
    case vtDayOfYear: {
        TStringList labels = CountLabels(chart, chart.DaysInYear, 20, "DOY");
        chart.SetXLabelsCentred(true);
        chart.SetCyclicLabels(true);
        return labels;
    }
    default: {
        TStringList labels = AngleLabels(chart, run);
        chart.SetCenterBars(o.CenterBars);
        return labels;
    }
    }
}

// Half width keeps the first half of the labels, double width repeats them.
void AdjustLinearWidth(TStringList &labels, TLinHistOpt width, uint8_t labelType)
{
    // Day and month names have no closing label, unlike an angle axis that ends on its full range.
    // Half width turns nine labels, 0 to 360 by 45, into five, 0 to 180, and twelve months into
    // six.
    const bool named = labelType == vtDayOfWeek || labelType == vtMonthOfYear;
    if (width == lhoHalf) {
        // The minimum keeps an empty list empty instead of growing it to one label.
        labels.resize(std::min(labels.size(), labels.size() / 2 + 1));
        if (named && !labels.empty())
            labels.pop_back();
    } else if (width == lhoDouble && !labels.empty()) {
        // Copied first because inserting a vector's own elements into itself is not allowed. The
        // repeat skips the first angle label, which falls where the closing one stands: nine
        // labels become 17, twelve months 24.
        const TStringList first = labels;
        labels.insert(labels.end(), first.begin() + (named ? 0 : 1), first.end());
    }
}

} // namespace

// Within each dialog the first option found set wins, and a plain fallback covers the case where
// none is: scatter for TwoVarVect, centred for Raw, rose otherwise.
THistType HistKindOf(const THistOptions &o)
{
    switch (o.DialogClass) {
    case TGraphDialogClass::TwoVarVect:
        return o.ArrowBtn ? htCircLinArrow : o.BarBtn ? htCircLinBar : o.WedgeBtn ? htCircLinWedge : htCircLinScatter;
    case TGraphDialogClass::Hist2:
        return o.StackLinear2 ? htStackLin : o.StackRose2 ? htStackRose : o.StackCirc2 ? htStackCirc
               : o.StepCirc2  ? htStepCirc
                              : htRose;
    case TGraphDialogClass::Raw:
        if (o.Stacked)
            return o.RawMarginIn ? htStackRaw : o.RawMarginOut ? htStackRawOuter : htStackRawCenter;
        return o.RawMarginIn ? htRaw : o.RawMarginOut ? htRawOuter : htRawCenter;
    default:
        break;
    }
    if (o.StackLinear)
        return htStackLin;
    if (o.StackRose)
        return htStackRose;
    if (o.StackCirc)
        return htStackCirc;
    if (o.StepCirc)
        return htStepCirc;
    if (o.Circ)
        return htCirc;
    if (o.Linear)
        return htLin;
    if (o.Arrow)
        return htArrow;
    return htRose;
}

void ApplyHistOptions(TPlxHistChart &chart, const THistOptions &o)
{
    const THistType kind = HistKindOf(o);
    chart.SetHistType(kind);
    chart.SetStatsKind(StatsKindOf(o));
    // Only kinds drawn with wedges can scale by area; the rest get choRadius even if RoseType
    // still says area.
    const bool areaKind = kind == htRose || kind == htStackRose || kind == htCircLinWedge;
    const TCircHistOpt circOpt = areaKind && o.RoseType == choArea ? choArea : choRadius;
    // Must come before SetCircHistOpt, as the conversion compares the wanted option with the one
    // the chart still holds.
    if (o.DialogClass == TGraphDialogClass::TwoVarVect)
        ConvertWedgeValues(chart, circOpt);
    chart.SetCircHistOpt(circOpt);
    chart.SetLinHistOpt(static_cast<TLinHistOpt>(std::clamp(o.LinType, 0, 2)));
    // 16 bars give classes of 22.5 degrees. With no bar count, or a fixed width, the chart keeps
    // its width.
    if (!chart.FixedClassWidth && o.NumBars > 0)
        chart.SetClassWidth(360.0 / o.NumBars);
    chart.SetSymbolSize(o.SymbSize);
    chart.SetArrowSize(o.ArrowSize);
    chart.SetVarArrowhead(o.VarArrowhead);
    if (o.DialogClass == TGraphDialogClass::Raw || o.DialogClass == TGraphDialogClass::TwoVarVect)
        chart.SetRotateSymbols(o.RotateSymb);
    chart.SetShowSubgroupMeans(o.SubgroupMeans &&
                               (IsHistKind(kind, hksStacked) || IsTwoVariableDialog(o.DialogClass)));
    if (IsTwoVariableDialog(o.DialogClass))
        chart.SetExcludeZeros(o.ExcludeZeros);
    chart.SetNPlacement(static_cast<TNPlaceType>(std::clamp(o.NPlacement, 0, 7)));
    chart.SetClockwise(o.Rotation == 0);
    chart.SetMinorDivisions(static_cast<uint8_t>(std::clamp(o.MinorDiv, 0, 4)));
    chart.SetLabelMinorDivisions(o.LabelMinDiv);
    chart.SetYDecimals(o.CircDeciPlaces);
    chart.SetXDecimals(o.AngDeciPlaces);
    chart.SetCompassLabels(o.CompassAlways);
    chart.SetLogY(o.LogScale);
    chart.SetPercentScale(o.PercentScale);
    chart.SetXLabelRotation(ChartLabelRotation(o.XLabRot));
    chart.SetYLabelRotation(ChartLabelRotation(o.YLabRot));
    // Zero is passed on unchanged; other choices are shifted by two, so 1 becomes 3.
    chart.SetCircleDiameter(o.CircleDiam == 0 ? 0 : o.CircleDiam + 2);
    chart.SetLabelledDivisions(LabelledDivisionsOf(chart));

    chart.SetXLabels({});
    chart.SetXDivisions(0);
    TStringList labels = XLabelsFor(chart, o);
    if (IsHistKind(kind, hksLinear))
        AdjustLinearWidth(labels, chart.LinHistOpt, LabelTypeOf(chart));
    chart.SetXLabels(std::move(labels));

    // Minor division 4 hides the angular grid, and a count of 1 hides the radial one, while 0
    // leaves the y divisions automatic.
    chart.SetShowAngularGrid(o.MinorDiv != 4);
    chart.SetShowRadialGrid(o.NumGridLinesY != 1);
    chart.SetAutoYDivisions(o.NumGridLinesY == 0);
    chart.SetLabelYGrid(static_cast<uint8_t>(o.LabelYGrid));
    chart.SetPlotCritical(o.PlotCritical);
    chart.SetCriticalP(o.PValue);
    ApplyCommonOptions(chart, o);
}

void ApplyHistScale(TPlxHistChart &chart, const THistOptions &o)
{
    chart.SetYDivisions(chart.AutoYDivisions ? 0 : o.NumGridLinesY + 1);
    // Only a circular-linear plot can hold such values: those of its
    // second variable, whose name the chart keeps.
    if (o.LogScale && chart.HasNonPositiveLogData())
        ShowLogScaleMessage(chart.WeightVarName);
    chart.SetYMin(0);
    if (!o.ManScale) {
        chart.SetAutoScaleY(true);
        chart.SetYMax(0);
        return;
    }
    chart.SetAutoScaleY(false);
    // A percentage of no total stays a count.
    const bool percent = o.PercentScale && chart.YDataMax > 0;
    // With a percent scale MaxY is a share of YDataMax: 50 with a YDataMax of 40 gives a maximum
    // of 20.
    chart.SetYMax(percent ? o.MaxY / 100 * chart.YDataMax : o.MaxY);
    chart.SetUserMaxY(chart.YMax);
    // A manual maximum does not go with automatic divisions, so the axis gets five equal parts: a
    // maximum of 20 is divided every 4.
    if (chart.AutoYDivisions) {
        chart.SetYDivisions(5);
        chart.SetAutoYDivisions(false);
    }
}

} // namespace zav
