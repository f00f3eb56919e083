/*
 * Reads a chart's current settings back into the option structures that the graph dialogs show,
 * leaving the chart itself untouched. The histogram, scatter and distribution converters each
 * start from the shared part built by CommonOptionsOf and then add their own fields. Chart values
 * that a list can't hold are clamped to its nearest entry, and mutually exclusive buttons are
 * derived so that one of the group is on. HistDialogClassOf picks the class that decides which
 * group of type buttons HistOptionsOf sets.
 */
#include "graphs/ChartOptionsOf.h"

#include "PlxChart/PlxUniformChart.h"
#include "PlxChart/ZavHistChart.h"
#include "PlxChart/ZavScatterChart.h"
#include "graphs/GraphControls.h"

#include <algorithm>
#include <cmath>

namespace zav {

namespace {

// Entries of the decimal-places and grid-line lists.
constexpr int DecimalEntries = 5;
// Index 0 is the automatic entry, so the highest index, 13, stands for 14 divisions or more.
constexpr int GridLineEntries = 14;
constexpr int CircleEntries = 14;
constexpr int DefaultBars = 18;

// Keeps the index within 0 to 4: a chart with 7 decimals shows the last entry, and a negative
// count shows the first.
int DecimalsIndex(int decimals)
{
    return std::clamp(decimals, 0, DecimalEntries - 1);
}

// The type buttons of the dialog that edits the kind; the buttons of the
// other dialogs keep their defaults, as that dialog leaves them.
void SetTypeButtons(THistOptions &o, THistType kind)
{
    // The dialog class picks the button group and the kind picks the button within it. In each
    // group one button is computed as "none of the others", so a kind the group doesn't name still
    // leaves exactly one button on.
    switch (o.DialogClass) {
    case TGraphDialogClass::Raw:
        // Stacking is separate from placement, which is why each placement test accepts both the
        // plain and the stacked kind.
        o.Stacked = IsHistKind(kind, hksStacked);
        o.RawMarginOut = kind == htRawOuter || kind == htStackRawOuter;
        o.RawCenterOut = kind == htRawCenter || kind == htStackRawCenter;
        o.RawMarginIn = !(o.RawMarginOut || o.RawCenterOut);
        return;
    case TGraphDialogClass::TwoVarVect:
        o.ArrowBtn = kind == htCircLinArrow;
        o.BarBtn = kind == htCircLinBar;
        o.WedgeBtn = kind == htCircLinWedge;
        o.ScatterBtn = !(o.ArrowBtn || o.BarBtn || o.WedgeBtn);
        return;
    case TGraphDialogClass::Hist2:
        o.StackCirc2 = kind == htStackCirc;
        o.StepCirc2 = kind == htStepCirc;
        o.StackLinear2 = kind == htStackLin;
        o.StackRose2 = !(o.StackCirc2 || o.StepCirc2 || o.StackLinear2);
        return;
    // Any class not named above is handled as the plain histogram dialog, with rose as the
    // fallback button.
    default:
        o.Circ = kind == htCirc;
        o.Linear = kind == htLin;
        o.Arrow = kind == htArrow;
        o.StackCirc = kind == htStackCirc;
        o.StackRose = kind == htStackRose;
        o.StepCirc = kind == htStepCirc;
        o.StackLinear = kind == htStackLin;
        o.Rose = !(o.Circ || o.Linear || o.Arrow || o.StackCirc || o.StackRose || o.StepCirc || o.StackLinear);
        return;
    }
}

// Splits one statistics kind into several buttons that may be on together. For example,
// skWeightedRVector sets RVect and WeightedMean but not Mean, while skMean99 sets Mean, ConfInt
// and Conf99.
void SetStatsButtons(THistOptions &o, uint8_t kind)
{
    o.NoStats = kind == skNone;
    o.RVect = kind == skRVector || kind == skWeightedRVector;
    o.Mean = !o.NoStats && !o.RVect;
    o.WeightedMean = kind == skWeightedMean || kind == skWeightedRVector;
    o.ConfInt = kind == skMean95 || kind == skMean99;
    o.Conf99 = kind == skMean99;
    // Conf95 is on even when no interval is drawn, so the 95/99 pair always has a choice; ConfInt
    // tells whether it applies.
    o.Conf95 = !o.Conf99;
}

// The Y maximum as the dialog shows it, a count or a percentage of the
// total. Drawing an area scale keeps the square root in YMax, so a manual
// one is the user's own maximum.
double ShownMaxY(const TPlxHistChart &chart)
{
    // With an automatic area scale a YMax of 4 is shown as 16. The squaring has to come before the
    // percentage step, because YDataMax is divided into the unrooted value.
    double maxY = chart.CircHistOpt != choArea ? chart.YMax
                  : chart.AutoScaleY          ? chart.YMax * chart.YMax
                                              : chart.UserMaxY;
    // A maximum of 16 with a YDataMax of 50 is shown as 32 percent. When YDataMax is zero the
    // division is skipped and the value stays a count.
    if (chart.PercentScale && chart.YDataMax > 0)
        maxY = maxY / chart.YDataMax * 100;
    return maxY;
}

} // namespace

// Turns a class width in degrees into the nearest whole number of bars in the circle: 20 gives 18,
// and 7 gives 51. Widths that are not finite, not positive, or outside 1 to 360 bars after
// rounding give no value, such as 800, which rounds to 0 bars, or 0.5, which gives 720.
std::optional<int> BarsForWidth(double width)
{
    if (!std::isfinite(width) || width <= 0)
        return std::nullopt;
    const double bars = std::round(360.0 / width);
    // Checked while still a double, because a tiny width can give a quotient too large for an int,
    // and converting that would be undefined.
    if (!(bars >= 1 && bars <= 360))
        return std::nullopt;
    return static_cast<int>(bars);
}

// The order matters: a raw or circular-linear kind decides the class before TwoVariable is looked
// at, so that flag only separates the two remaining histogram dialogs.
TGraphDialogClass HistDialogClassOf(const TPlxHistChart &chart)
{
    if (IsHistKind(chart.HistType, hksRaw))
        return TGraphDialogClass::Raw;
    if (IsHistKind(chart.HistType, hksCircLin))
        return TGraphDialogClass::TwoVarVect;
    return chart.TwoVariable ? TGraphDialogClass::Hist2 : TGraphDialogClass::Hist;
}

// An automatic axis gives 0 whatever its divisions; otherwise 5 divisions give 4, and 20 are held
// at 13. One division or fewer also lands on 0.
int GridLinesIndex(bool automatic, int divisions)
{
    return automatic ? 0 : std::clamp(divisions - 1, 0, GridLineEntries - 1);
}

// Box styles, legend position and representation are copied as stored, with no clamping here,
// unlike the list indexes computed by the converters that call this.
TGraphOptions CommonOptionsOf(const TPlxBaseChart &chart)
{
    TGraphOptions o;
    o.MainTitle = chart.Title;
    o.XAxisTitle = chart.XAxisTitle;
    o.YAxisTitle = chart.YAxisTitle;
    o.LegendTitle = chart.LegendTitle;
    o.ShowMainTitle = chart.ShowMainTitle;
    o.ShowXTitle = chart.ShowXTitle;
    o.ShowYTitle = chart.ShowYTitle;
    o.ShowLegendTitle = chart.ShowLegendTitle;
    o.AppendSubgroup = chart.AppendSubgroup;
    o.TitleBox = chart.TitleBoxStyle;
    o.LegendBox = chart.LegendBoxStyle;
    o.LegendPos = chart.LegendPosition;
    o.TitleFont = chart.TitleFont;
    o.AxesFont = chart.AxesLabelFont;
    o.LargeAxFont = chart.AxisLargeFont;
    o.SmallAxFont = chart.AxisSmallFont;
    o.LegendFont = chart.LegendFont;
    o.ChartBack = chart.BackgroundColor;
    o.GridBack = chart.GridBackgroundColor;
    o.TitleBack = chart.TitleBackgroundColor;
    o.LegendBack = chart.LegendBackgroundColor;
    o.AxesColor = chart.AxesColor;
    o.GridColor = chart.GridColor;
    o.StatsColor = chart.StatsLinesColor;
    o.InaccStatsColor = chart.InaccStatsColor;
    o.MonoPlot = chart.PatternedBars;
    // The option has the opposite sense to the chart's flag, so it is on when API hatching is off.
    o.AltHatchPrint = !chart.UseAPIHatching;
    o.DrawGrid = chart.DrawGrid;
    o.OutlineShapes = chart.OutlineShapes;
    o.OutlineSymbols = chart.OutlineSymbols;
    o.AxesStyle = static_cast<int>(chart.AxesStyle);
    o.AxesWidth = chart.AxesWidth;
    o.GridStyle = static_cast<int>(chart.GridStyle);
    o.GridWidth = chart.GridWidth;
    o.StatsStyle = static_cast<int>(chart.StatsStyle);
    o.StatsWidth = chart.StatsWidth;
    o.RepreSubgroups = chart.Representation;
    o.SymbSize = chart.SymbolSize;
    // The loop appends, so any colours a default TGraphOptions brings would otherwise stay in
    // front and shift every series index.
    o.PlotSeries.clear();
    for (int i = 0; i < SeriesColorCount; ++i)
        o.PlotSeries.push_back(chart.GetSeriesColor(i));
    // Only the low byte of the pattern is kept, so a stored 0x0203 becomes 3.
    for (int i = 0; i < PatternCount; ++i)
        o.PatternSeries.push_back(chart.GetSeriesPattern(i) & 0xFF);
    for (int i = 0; i < SymbolCount; ++i)
        o.SymbolSeries.push_back(chart.GetSeriesSymbol(i));
    return o;
}

// The caller passes the dialog class instead of having it worked out here, so the type buttons
// follow the dialog being shown.
THistOptions HistOptionsOf(const TPlxHistChart &chart, TGraphDialogClass dialogClass)
{
    THistOptions o;
    // Assigning through the base reference replaces the whole shared part and leaves the histogram
    // fields at their defaults. It must come first, or it could overwrite shared fields set later.
    static_cast<TGraphOptions &>(o) = CommonOptionsOf(chart);
    o.DialogClass = dialogClass;
    // Reads o.DialogClass, so the class has to be stored before this call.
    SetTypeButtons(o, chart.HistType);
    o.RoseType = chart.CircHistOpt;
    o.LinType = chart.LinHistOpt;
    SetStatsButtons(o, chart.StatsKind);
    o.SubgroupMeans = chart.ShowSubgroupMeans;
    o.PlotCritical = chart.PlotCritical;
    o.PValue = chart.CriticalP;
    // Not taken from the chart: the option starts off each time.
    o.PrintFreqTab = false;
    o.NPlacement = chart.NPlacement;
    o.Rotation = chart.Clockwise ? 0 : 1;
    o.MinorDiv = chart.MinorDivisions;
    o.AngDeciPlaces = DecimalsIndex(chart.XDecimals);
    o.XLabRot = ShownLabelAngle(chart.XLabelRotation);
    o.CenterBars = chart.CenterBars;
    o.CompassAlways = chart.CompassLabels;
    o.LabelMinDiv = chart.LabelMinorDivisions;
    o.MaxY = ShownMaxY(chart);
    o.NumGridLinesY = GridLinesIndex(chart.AutoYDivisions, chart.YDivisions);
    // Diameters up to 2 show entry 0, 3 shows entry 1, and 15 or more stays on the last entry, 13.
    o.CircleDiam = chart.CircleDiameter > 2 ? std::min(chart.CircleDiameter - 2, CircleEntries - 1) : 0;
    o.CircDeciPlaces = DecimalsIndex(chart.YDecimals);
    // A class width that gives no usable bar count shows 18 bars.
    o.NumBars = BarsForWidth(chart.ClassWidth).value_or(DefaultBars);
    o.YLabRot = ShownLabelAngle(chart.YLabelRotation);
    o.ManScale = !chart.AutoScaleY;
    o.PercentScale = chart.PercentScale;
    o.LogScale = chart.LogY;
    o.LabelYGrid = chart.LabelYGrid;
    o.ArrowSize = chart.ArrowSize;
    o.VarArrowhead = chart.VarArrowhead;
    o.RotateSymb = chart.RotateSymbols;
    o.ExcludeZeros = chart.ExcludeZeros;
    return o;
}

// Accepts any chart, since the fields read here are on the base class except Scale360.
TScatterOptions ScatterOptionsOf(const TPlxBaseChart &chart)
{
    TScatterOptions o;
    static_cast<TGraphOptions &>(o) = CommonOptionsOf(chart);
    o.DialogClass = TGraphDialogClass::Scatter2;
    // The cast gives null for a chart of another type; GraphType is then 1 and Scale360 keeps its
    // default.
    const auto *scatter = dynamic_cast<const TZavScatterChart *>(&chart);
    o.GraphType = scatter ? 0 : 1;
    o.Scale360 = scatter ? scatter->Scale360 : o.Scale360;
    o.ReverseXY = chart.ReversedXY;
    o.DeciPlacesX = DecimalsIndex(chart.XDecimals);
    o.DeciPlacesY = DecimalsIndex(chart.YDecimals);
    o.NumGridLinesX = GridLinesIndex(chart.AutoXDivisions, chart.XDivisions);
    o.NumGridLinesY = GridLinesIndex(chart.AutoYDivisions, chart.YDivisions);
    o.XLabRot = ShownLabelAngle(chart.XLabelRotation);
    o.YLabRot = ShownLabelAngle(chart.YLabelRotation);
    // The limits are filled in even when scaling is automatic, so they show the range the chart
    // currently holds.
    o.MinX = chart.XMin;
    o.MaxX = chart.XMax;
    o.MinY = chart.YMin;
    o.MaxY = chart.YMax;
    o.LogScaleX = chart.LogX;
    o.LogScaleY = chart.LogY;
    o.ManScaleX = !chart.AutoScaleX;
    o.ManScaleY = !chart.AutoScaleY;
    return o;
}

TDistOptions DistOptionsOf(const TPlxUniformChart &chart)
{
    TDistOptions o;
    static_cast<TGraphOptions &>(o) = CommonOptionsOf(chart);
    o.DialogClass = TGraphDialogClass::DistGr;
    // Any kind other than von Mises shows entry 0.
    o.DistType = chart.DistKind == dkVonMises ? 1 : 0;
    o.ExtAxesBox = chart.ExtendedAxes ? 1 : 0;
    o.NumGridLines = chart.AutoScaleX ? 0 : std::clamp(chart.XDivisions - 1, 0, GridLineEntries - 1);
    o.DeciPlacesX = DecimalsIndex(chart.XDecimals);
    o.DeciPlacesY = DecimalsIndex(chart.YDecimals);
    o.XLabRot = ShownLabelAngle(chart.XLabelRotation);
    o.YLabRot = ShownLabelAngle(chart.YLabelRotation);
    return o;
}

} // namespace zav
