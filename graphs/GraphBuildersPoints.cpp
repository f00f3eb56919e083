// The point-plot builders of the graphics window: one sample's quantiles
// against the uniform or von Mises distribution, two samples' quantiles
// against each other, and two variables case by case.

#include "PlxChart/PlxUniformChart.h"
#include "PlxChart/ZavScatterChart.h"
#include "base/Rounding.h"
#include "datamodel/CalendarVariables.h"
#include "datamodel/CircConvert.h"
#include "datamodel/ZavGroup.h"
#include "graphs/ApplyDistOptions.h"
#include "graphs/ApplyScatterOptions.h"
#include "graphs/GraphBuilderSupport.h"
#include "graphs/GraphicsWin.h"
#include "stats/BasicStats.h"
#include "stats/ResultValues.h"

#include <algorithm>
#include <cmath>

namespace zav {

namespace {

// Angle k (1-based) of the sample in case order, as the statistics see
// it: 360 is 0, and axial data are doubled when asked.
double SampleAngle(const TZavBasicStats &sample, int32_t k, bool doubleAxial)
{
    // The index is 1-based and goes straight to WorkVar, so callers loop from 1 to GetN() and not
    // from 0.
    double a = sample.WorkVar->GetAngle(k);
    if (a == 360)
        a = 0;
    // Both axial forms go through DoubleAxialAngle; the undoubled one is halved again afterwards,
    // so any reduction that function makes applies to it as well.
    if (sample.IsAxial())
        a = doubleAxial ? DoubleAxialAngle(a) : DoubleAxialAngle(a) / 2;
    return a;
}

// The series of each of the sample's values under one plot of every
// subgroup, from the case the value came from; zeros otherwise.
TPlxDynArrayInt ValueGroups(const TZavBasicStats &sample, const TZavGroup *singlePlot)
{
    const size_t n = static_cast<size_t>(sample.GetN());
    // Entry k belongs to the sample's value k + 1, because this array counts from 0 and
    // SampleAngle from 1.
    TPlxDynArrayInt groups(n, 0);
    if (!singlePlot)
        return groups;
    const std::vector<int32_t> cases = SampleCases(sample);
    // The loop stops at the shorter of the two lengths; a value without a case number keeps series
    // 0.
    for (size_t k = 0; k < n && k < cases.size(); ++k)
        groups[k] = GroupOfCase(*singlePlot, cases[k]);
    return groups;
}

// Null means either that the option is off or that there is no current grouping. Callers use the
// pointer itself as the single-plot flag, and pass series names to the chart only when it is set.
const TZavGroup *SinglePlotGrouping(bool subgrSinglePlot)
{
    return subgrSinglePlot ? CurrentGrouping() : nullptr;
}

// The sine of half the angular distance of each value from the median.
TPlxDynArrayDouble QQValues(const TZavBasicStats &sample)
{
    // Each sample is measured from its own median, which lets BuildQQPlot compare two samples
    // centred on different directions. For a median of 30, an angle of 90 lies 60 away and gives a
    // sine of 0.5 in size. The values stay in case order, matching ValueGroups.
    const double median = static_cast<double>(sample.GetMedian());
    TPlxDynArrayDouble values;
    values.reserve(static_cast<size_t>(sample.GetN()));
    for (int32_t k = 1; k <= sample.GetN(); ++k)
        values.push_back(HalfDistanceSine(SampleAngle(sample, k, false), median));
    return values;
}

std::string QQSampleName(const TZavBasicStats &sample)
{
    return sample.GetVarName() + (HasSubgroup(sample) ? SubgroupSuffix(sample.GroupName) : std::string());
}

// Each axis is tested separately, so a title already on the chart survives while the other is
// filled in. Call this after the options are applied, or the defaults would be set before the
// chosen titles are known.
void SetEmptyAxisTitles(TPlxBaseChart &chart, const std::string &x, const std::string &y)
{
    if (chart.XAxisTitle.empty())
        chart.SetXAxisTitle(x);
    if (chart.YAxisTitle.empty())
        chart.SetYAxisTitle(y);
}

// The day and week classes are tested first, so their own counts win whatever VarType says.
// Proportions and percentages use their rounded upper limit, for example 100 for a ValidMax of
// 100; everything else, linear variables included, gets 360.
int32_t AxisPeriod(const TZavFloat &variable)
{
    if (const auto *days = dynamic_cast<const TZavDOY *>(&variable))
        return days->GetDayCount();
    if (const auto *weeks = dynamic_cast<const TZavWOY *>(&variable))
        return weeks->GetWeekCount();
    if (variable.VarType == vtCircProport || variable.VarType == vtCircPercent)
        return Round(variable.ValidMax);
    return 360;
}

// The points of a scatterplot: the cases where both values are present,
// of the named subgroup when there is one.
struct TScatterPoints {
    TPlxDynArrayDouble X;
    TPlxDynArrayDouble Y;
    TPlxDynArrayInt Groups;
};

TScatterPoints ScatterPoints(const TZavFloat &xVar, const TZavFloat &yVar, const TZavGroup *grouping,
                             bool singlePlot, const std::string &groupName)
{
    TScatterPoints points;
    // Taking the smaller limit keeps g within the range of both variables.
    const int32_t m = std::min(xVar.GetLastValid(), yVar.GetLastValid());
    for (int32_t g = 1; g <= m; ++g) {
        if (!HoldsValue(xVar, g) || !HoldsValue(yVar, g))
            continue;
        int32_t group = 0;
        if (grouping) {
            // A case without a group value is kept here only when the missing group was asked for,
            // and then stays in series 0. Under a single plot it falls through to the branches
            // below instead.
            if (!HoldsValue(*grouping, g) && !singlePlot) {
                if (groupName != MissingGroupName)
                    continue;
            } else if (!groupName.empty()) {
                if (grouping->GetAsString(g) != groupName)
                    continue;
            } else {
                // Without a group name no case is dropped at this point; the grouping only decides
                // its series.
                group = GroupOfCase(*grouping, g);
            }
        }
        // The three arrays grow together, so one index describes one point in all of them.
        points.X.push_back(CaseValue(xVar, g));
        points.Y.push_back(CaseValue(yVar, g));
        points.Groups.push_back(group);
    }
    return points;
}

} // namespace

void TGraphicsWin::BuildDistributionPlot(const TZavBasicStats &sample, const TDistOptions &options)
{
    BuildChartPage<TPlxUniformChart>(*this, [&](TPlxUniformChart &chart) {
        chart.SetVonMisesSides(VonMisesSides());
        ApplyDistOptions(chart, options);
        const int32_t n = sample.GetN();
        const TZavGroup *singlePlot = SinglePlotGrouping(options.SubgrSinglePlot);
        TPlxDynArrayDouble y;
        y.reserve(static_cast<size_t>(n));
        // Axial angles are doubled here, and the mean direction passed below has to be doubled to
        // match.
        for (int32_t k = 1; k <= n; ++k)
            y.push_back(SampleAngle(sample, k, true));
        TPlxDynArrayInt groups = ValueGroups(sample, singlePlot);
        const TStringList names = singlePlot ? SinglePlotNames(*singlePlot) : TStringList();

        const double mean = static_cast<double>(sample.GetMeanAngle());
        // The ResultNotCalculated marker must pass through unchanged, since doubling it would turn
        // it into an ordinary-looking angle.
        chart.SetMeanAngle(sample.IsAxial() && mean != ResultNotCalculated ? DoubleAxialAngle(mean) : mean);
        chart.SetKappa(static_cast<double>(sample.GetKappa()));
        chart.SetSample(std::move(y), n, singlePlot ? &names : nullptr, std::move(groups));
        chart.SetPlotStyle(5);

        std::string title = chart.Title.empty() ? sample.GetVarName() : chart.Title;
        // The page caption and the chart title start out equal, but only the title also receives
        // the filter suffix.
        std::string caption = title;
        if (chart.AppendSubgroup) {
            std::string suffix = HasSubgroup(sample) ? SubgroupSuffix(sample.GroupName) : std::string();
            caption += suffix;
            title += suffix + FilterSuffix();
        }
        chart.SetTitle(title);
        SetPageCaption(ActivePageIndex(), caption);
        // DistKind is read after the options have been applied, so the default title names the
        // distribution being plotted.
        SetEmptyAxisTitles(chart, chart.DistKind == dkVonMises ? "Von Mises Quantiles" : "Uniform Quantiles",
                           "Sample Quantiles");
        chart.SetValid(true);
        return true;
    });
}

void TGraphicsWin::BuildQQPlot(const TZavBasicStats &first, const TZavBasicStats &second,
                               const TScatterOptions &options)
{
    BuildChartPage<TPlxUniformChart>(*this, [&](TPlxUniformChart &chart) {
        // The command passes the samples the other way round for reversed
        // axes: Edit Graph shows that they are.
        chart.ReversedXY = options.ReverseXY;
        ApplyScatterOptions(chart, options);
        const TZavGroup *singlePlot = SinglePlotGrouping(options.SubgrSinglePlot);
        const TPlxDynArrayDouble a = QQValues(first);
        const TPlxDynArrayDouble b = QQValues(second);
        // The series come from the first sample alone; the second contributes only its values.
        const TPlxDynArrayInt groups = ValueGroups(first, singlePlot);
        const TStringList names = singlePlot ? SinglePlotNames(*singlePlot) : TStringList();
        // The smaller sample sets the point count: 30 and 25 values give 25, although groups still
        // has 30 entries.
        chart.SetData(&a, &b, -1, std::min(first.GetN(), second.GetN()), singlePlot ? &names : nullptr, &groups,
                      nullptr);
        chart.SetPlotStyle(5);

        std::string title = chart.Title.empty() ? "Q-Q Plot" : chart.Title;
        // Only the filter is appended here, because the two samples can belong to different
        // subgroups; QQSampleName puts those in the caption and default axis titles.
        if (chart.AppendSubgroup)
            title += FilterSuffix();
        chart.SetTitle(title);
        const std::string firstName = QQSampleName(first);
        const std::string secondName = QQSampleName(second);
        SetPageCaption(ActivePageIndex(), firstName + ", " + secondName);
        SetEmptyAxisTitles(chart, firstName, secondName);
        chart.SetValid(true);
        return true;
    });
}

void TGraphicsWin::BuildScatterplot(TZavFloat &xVar, TZavFloat &yVar, const TScatterOptions &options,
                                    const std::string &groupName)
{
    BuildChartPage<TZavScatterChart>(*this, [&](TZavScatterChart &chart) {
        chart.SetXType(xVar.VarType);
        chart.SetYType(yVar.VarType);
        chart.SetXPeriod(AxisPeriod(xVar));
        chart.SetYPeriod(AxisPeriod(yVar));
        chart.SetXMax(xVar.GetMaxValue());
        chart.SetYMax(yVar.GetMaxValue());
        chart.ReversedXY = options.ReverseXY;
        ApplyScatterOptions(chart, options);

        const TZavGroup *grouping = CurrentGrouping();
        const bool singlePlot = grouping && options.SubgrSinglePlot;
        const TScatterPoints points = ScatterPoints(xVar, yVar, grouping, singlePlot, groupName);
        // Leaving here happens before any data are set or the chart is marked valid, for example
        // when the named subgroup has no complete pair.
        if (points.X.empty())
            return false;
        const TStringList names = singlePlot ? SinglePlotNames(*grouping) : TStringList();
        chart.SetData(&points.X, &points.Y, -1, static_cast<int32_t>(points.X.size()), singlePlot ? &names : nullptr,
                      &points.Groups, nullptr);
        chart.SetPlotStyle(0);
        WarnNonPositiveLogData(chart, xVar.Name, yVar.Name);

        // The internal name for cases without a group is swapped for the displayed one only after
        // ScatterPoints has compared against it.
        const std::string shownGroup = groupName == MissingGroupName ? NoGroupName : groupName;
        std::string title = chart.Title.empty() ? "Scatterplot" : chart.Title;
        // In Qt captions a single ampersand marks a shortcut key, so it is doubled to appear as
        // one character.
        std::string caption = chart.Title.empty() ? xVar.Name + " && " + yVar.Name : chart.Title;
        if (chart.AppendSubgroup) {
            std::string suffix = grouping && !shownGroup.empty() ? SubgroupSuffix(shownGroup) : std::string();
            caption += suffix;
            title += suffix + FilterSuffix();
        }
        chart.SetTitle(title);
        SetPageCaption(ActivePageIndex(), caption);
        SetEmptyAxisTitles(chart, xVar.Name, yVar.Name);
        chart.SetValid(true);
        return true;
    });
}

} // namespace zav
