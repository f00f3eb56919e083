// The histogram and raw-data builder of the graphics window, the titles
// and statistics lines every histogram-type builder shares, and the
// frequency table of a histogram page.

#include "PlxChart/ZavHistChart.h"
#include "datamodel/CalendarVariables.h"
#include "datamodel/Zav2Dat.h"
#include "graphs/ApplyHistOptions.h"
#include "graphs/GraphBuilderSupport.h"
#include "graphs/GraphicsWin.h"
#include "graphs/GraphicsWinHost.h"
#include "stats/BasicStats.h"
#include "stats/ResultValues.h"

#include <QMdiArea>

namespace zav {

namespace {

// The points of a histogram page: angles, group indices and weights, one
// entry per point.
struct THistPoints {
    // Holds MissingValue for a case without an angle.
    TPlxDynArrayDouble Angles;
    // Stays empty when the points are not split by group; BuildHistogram takes that as a sign to
    // draw a single series.
    TPlxDynArrayInt Groups;
    // Empty without a paired variable, otherwise as long as Angles.
    TPlxDynArrayDouble Weights;
    // Series names, indexed by the values in Groups.
    TStringList Names;
};

// The partner must not be null. It may have fewer cases than the angles, and the cases beyond its
// end get MissingValue.
double WeightOfCase(const TZavFloat *partner, int32_t i)
{
    return i <= partner->Count ? partner->GetDat(i) : MissingValue;
}

// Angle and weight are added together, so that the same index refers to the same case in both
// arrays.
void AddPoint(THistPoints &points, const TZavCircular &data, const TZavFloat *partner, int32_t i)
{
    points.Angles.push_back(CaseValue(data, i));
    if (partner)
        points.Weights.push_back(WeightOfCase(partner, i));
}

// The cases of one subgroup that hold a value; for the group "No group"
// the cases whose group is missing.
THistPoints OneSubgroupPoints(const TZavBasicStats &sample, const TZavFloat *partner)
{
    THistPoints points;
    const TZavCircular &data = *sample.DataVar;
    const TZavVariable &grouping = *sample.GroupVar;
    const bool noGroup = sample.GroupName == NoGroupName;
    for (int32_t i = 1; i <= data.Count; ++i) {
        // A case beyond the end of the group variable holds no group value and so counts as having
        // no group.
        const bool inGroup = noGroup ? !HoldsValue(grouping, i)
                                     : HoldsValue(grouping, i) && grouping.GetAsString(i) == sample.GroupName;
        if (inGroup && HoldsValue(data, i))
            AddPoint(points, data, partner, i);
    }
    return points;
}

// Every case, missing values included (the frequency count skips them),
// with the subgroup of each as its series when the sample has a grouping.
THistPoints AllCasePoints(const TZavBasicStats &sample, const TZavFloat *partner, const TZavGroup *grouping)
{
    THistPoints points;
    const TZavCircular &data = *sample.DataVar;
    bool missingGroup = false;
    for (int32_t i = 1; i <= data.Count; ++i) {
        AddPoint(points, data, partner, i);
        if (!grouping)
            continue;
        int32_t group = GroupOfCase(*grouping, i);
        if (group == MissingInt) {
            // Label positions start at 0, so the label count is the next free series: with 3
            // labels, cases without group go to series 3, the fourth.
            group = grouping->GetLabelCount();
            missingGroup = true;
        }
        points.Groups.push_back(group);
    }
    if (grouping) {
        points.Names.assign(grouping->Labels.begin(), grouping->Labels.end());
        // The name is added only when such a case occurred, so that the number of names equals the
        // number of series.
        if (missingGroup)
            points.Names.push_back(NoGroupName);
    }
    return points;
}

// The statistics of each series of the chart, drawn as subgroup means.
// Points without group count in the series "No group", zero codes of a
// two-variable histogram in the first series as their bars do.
class TSubStatsBuilder {
public:
    // Keeps a reference, so the chart must outlive the builder.
    explicit TSubStatsBuilder(TPlxHistChart &chart) : m_chart(chart) {}

    // The chart's data, groups and names must be set before this runs, as the statistics are
    // computed from them.
    void Build(bool axial)
    {
        // Cleared before the early return, so that a chart with one series does not keep the
        // statistics of earlier data.
        m_chart.SubStats.Clear();
        const int32_t series = m_chart.GetSeriesCount();
        if (series < 2)
            return;
        const std::vector<std::vector<size_t>> members = Members(series);
        for (int32_t g = 0; g < series; ++g) {
            const size_t index = static_cast<size_t>(g);
            const std::string name = index < m_chart.GroupNames.size() ? m_chart.GroupNames[index] : std::string();
            // A series without points gets an entry too, which keeps the entries in step with the
            // series numbers.
            m_chart.SubStats.Add(StatsOf(members[index], name, axial));
        }
    }

private:
    // Turns a point's group code into a series number. A code that belongs to no series is passed
    // on unchanged, and the range test in Members drops the point.
    int32_t SeriesOfPoint(size_t i, int32_t series) const
    {
        const int32_t g = m_chart.GroupIndex[i];
        // The last series takes these points only if it really is "No group"; otherwise they would
        // be counted in a named subgroup.
        if (g == MissingInt && !m_chart.GroupNames.empty() && m_chart.GroupNames.back() == NoGroupName)
            return series - 1;
        if (g == ZeroValueGroup && !m_chart.ExcludeZeros)
            return 0;
        return g;
    }

    std::vector<std::vector<size_t>> Members(int32_t series) const
    {
        std::vector<std::vector<size_t>> members(static_cast<size_t>(series));
        // The shorter array sets the limit, so a chart without group codes yields empty lists.
        const size_t n = std::min(m_chart.GroupIndex.size(), m_chart.XData.size());
        for (size_t i = 0; i < n; ++i) {
            const int32_t g = SeriesOfPoint(i, series);
            if (g >= 0 && g < series && !IsMarkerValue(m_chart.XData[i]))
                members[static_cast<size_t>(g)].push_back(i);
        }
        return members;
    }

    // Copies the points into a temporary data set, so that a series is computed by the same
    // statistics class as a whole sample. The data set ends with the call; the result holds just
    // the name and the computed figures.
    std::unique_ptr<TSubStats> StatsOf(const std::vector<size_t> &points, const std::string &name, bool axial) const
    {
        TZav2Dat data;
        auto &angles = static_cast<TZavCircular &>(*data.AddVariable(axial ? vtAxial : vtAngles, "TDat"));
        TZavFloat *lengths = nullptr;
        if (!m_chart.Weights.empty()) {
            lengths = static_cast<TZavFloat *>(data.AddVariable(vtLinear, "TLin"));
            // The pairing has to be in place before the statistics are computed, since they find
            // the weights through the angles.
            angles.SetPairedVar(lengths);
        }
        const int32_t n = static_cast<int32_t>(points.size());
        angles.SetLength(n, n);
        if (lengths)
            lengths->SetLength(n, n);
        // Cases count from 1 and the point list from 0: case 1 takes points[0].
        for (int32_t k = 1; k <= n; ++k) {
            const size_t i = points[static_cast<size_t>(k - 1)];
            angles.SetDat(k, m_chart.XData[i]);
            if (lengths)
                lengths->SetDat(k, i < m_chart.Weights.size() ? m_chart.Weights[i] : MissingValue);
        }
        // No group variable or name is given, because the points were already sorted by series.
        const TZavBasicStats stats(angles, nullptr, "", 0, tdUniform, nullptr, false);
        return std::make_unique<TSubStats>(name, static_cast<double>(stats.GetMeanAngle()),
                                           static_cast<double>(stats.GetConfInt95()),
                                           static_cast<double>(stats.GetConfInt99()), static_cast<double>(stats.GetR()),
                                           stats.GetWeightedRScaled(), stats.GetWeightedR(),
                                           stats.GetWeightedMeanAngle(), stats.IsLowConcentration());
    }

    TPlxHistChart &m_chart;
};

// Class width of the calendar and compass kinds; 0 for the others, whose
// width the options chose.
double FixedClassWidthOf(const TZavBasicStats &sample)
{
    // The casts below rely on the data type to tell the class of WorkVar, so the two must agree.
    switch (sample.GetDataType()) {
    case vtDayOfWeek:
        return 360.0 / 7;
    case vtMonthOfYear:
        return 30;
    case vtDayOfYear:
        // The count depends on the calendar data: 365 days give a class of about 0.986 degrees.
        return 360.0 / static_cast<const TZavDOY &>(*sample.WorkVar).GetDayCount();
    case vtWeekOfYear:
        return 360.0 / static_cast<const TZavWOY &>(*sample.WorkVar).GetWeekCount();
    case vtCompass:
        // 16 compass points of 22.5 degrees make the full circle.
        return 22.5;
    default:
        return 0;
    }
}

// The end of a linear X axis in the units of the variable: hours, days, months, weeks or compass
// points. For the other kinds it is in degrees and depends on the chart's LinHistOpt, which must
// be set by then.
double XMaxOf(const TZavBasicStats &sample, const TPlxHistChart &chart)
{
    switch (sample.GetDataType()) {
    case vtTime:
        return 24;
    case vtDayOfWeek:
        return 7;
    case vtMonthOfYear:
        return 12;
    case vtWeekOfYear:
        return static_cast<const TZavWOY &>(*sample.WorkVar).GetWeekCount();
    case vtDayOfYear:
        return static_cast<const TZavDOY &>(*sample.WorkVar).GetDayCount();
    case vtCompass:
        return 16;
    default:
        return chart.LinHistOpt == lhoHalf ? 180 : chart.LinHistOpt == lhoDouble ? 720 : 360;
    }
}

void SetCalendarCounts(TZavHistChart &chart, const TZavBasicStats &sample)
{
    // WorkVar can be of one of these classes or neither; a count that does not apply is left as
    // the chart has it.
    if (const auto *days = dynamic_cast<const TZavDOY *>(sample.WorkVar.get()))
        chart.DaysInYear = days->GetDayCount();
    if (const auto *weeks = dynamic_cast<const TZavWOY *>(sample.WorkVar.get()))
        chart.WeeksInYear = weeks->GetWeekCount();
}

void SetTitleAndCaption(TGraphicsWin &window, TPlxHistChart &chart, const TZavBasicStats &sample,
                        const std::string &secondName, bool keepSecondOutOfTitle)
{
    // A title the chart already has is kept, and the variable names are used only when it is
    // empty.
    std::string title = chart.Title;
    std::string caption = chart.Title;
    if (title.empty()) {
        title = caption = sample.GetVarName();
        if (!secondName.empty()) {
            // Qt reads a single ampersand in a caption as a shortcut mark, so it is doubled there.
            // Variables Direction and Speed give the caption "Direction && Speed" and the title
            // "Direction & Speed".
            caption += " && " + secondName;
            if (!keepSecondOutOfTitle)
                title += " & " + secondName;
        }
    }
    if (!secondName.empty())
        chart.SetWeightVarName(secondName);
    if (chart.AppendSubgroup) {
        std::string suffix = HasSubgroup(sample) ? SubgroupSuffix(sample.GroupName) : std::string();
        // The caption gets the subgroup alone. The filter is added to the suffix afterwards and so
        // appears in the title only.
        caption += suffix;
        suffix += FilterSuffix();
        title += suffix;
    }
    chart.SetTitle(title);
    window.SetPageCaption(window.ActivePageIndex(), caption);
}

void SetStatisticsLines(TPlxHistChart &chart, const TZavBasicStats &sample)
{
    const double mean = static_cast<double>(sample.GetMeanAngle());
    const double r = static_cast<double>(sample.GetR());
    chart.SetVectorLength(r);
    chart.SetMeanVector(mean);
    const double weightedMean = static_cast<double>(sample.GetWeightedMeanAngle());
    // The weighted mean decides for the three weighted figures. When it was not calculated, they
    // take the unweighted values, so the chart does not receive the marker as an angle.
    if (weightedMean != ResultNotCalculated) {
        chart.SetWeightedMeanVector(weightedMean);
        chart.SetWeightedRScaled(static_cast<double>(sample.GetWeightedRScaled()));
        chart.SetWeightedR(static_cast<double>(sample.GetWeightedR()));
    } else {
        chart.SetWeightedMeanVector(mean);
        chart.SetWeightedRScaled(r);
        chart.SetWeightedR(r);
    }
    chart.SetConfInt95(static_cast<double>(sample.GetConfInt95()));
    chart.SetConfInt99(static_cast<double>(sample.GetConfInt99()));
    chart.SetSampleSize(sample.GetN());
}

} // namespace

// The order of the steps matters: the data go in first, then the variable's type and ranges, the
// options, the statistics and last the frequencies.
void TGraphicsWin::BuildHistogram(const TZavBasicStats &sample, const THistOptions &options)
{
    BuildChartPage<TZavHistChart>(*this, [&](TZavHistChart &chart) {
        const TZavFloat *partner = sample.DataVar->GetPairedVar();
        // Null both when there is no group variable and when it is of another class; the cases are
        // then drawn as one series.
        const auto *grouping = dynamic_cast<const TZavGroup *>(sample.GroupVar);
        THistPoints points;
        int32_t selectedGroup = -1;
        if (HasSubgroup(sample)) {
            points = OneSubgroupPoints(sample, partner);
            // Returning false makes BuildChartPage take the new page away again.
            if (points.Angles.empty())
                return false;
        } else {
            points = AllCasePoints(sample, partner, grouping);
            if (grouping) {
                selectedGroup = grouping->IndexOfLabel(sample.GroupName) + 1;
                // Counts the names, so "No group" is included when it occurs.
                chart.SeriesCount = static_cast<int32_t>(points.Names.size());
            }
        }
        const int32_t count = static_cast<int32_t>(points.Angles.size());
        const bool stacked = !points.Groups.empty();
        // A null pointer tells the chart that a part is absent; groups and names are passed
        // together or not at all.
        chart.SetData(&points.Angles, nullptr, selectedGroup, count, stacked ? &points.Names : nullptr,
                      stacked ? &points.Groups : nullptr, partner ? &points.Weights : nullptr);
        chart.SetSeriesCountValue(chart.GetSeriesCount());
        chart.SetLabelType(sample.GetDataType());
        SetCalendarCounts(chart, sample);
        chart.SetVarRange(sample.WorkVar->ValidMax);
        // Must come before AddStatsLines, which reads the title, the class width and the axis
        // option back from the chart.
        ApplyHistOptions(chart, options);
        if (partner)
            chart.SetWeightVarName(partner->Name);
        // The second name is left empty, so the paired variable does not appear in the title; the
        // chart got its name just above.
        AddStatsLines(sample, "", false);
        FinishHistogramPage(chart, options, sample.GroupVar ? sample.GroupVar->Name : "");
        return true;
    });
}

// Takes a chart whose data, options and statistics are set. The frequencies are counted before the
// scale is applied, and the chart is marked valid before the table shows it.
void TGraphicsWin::FinishHistogramPage(TZavHistChart &chart, const THistOptions &options,
                                       const std::string &legendTitle)
{
    // A legend title that is already set is kept.
    if (!legendTitle.empty() && chart.LegendTitle.empty())
        chart.SetLegendTitle(legendTitle);
    chart.CalcFrequencies();
    ApplyHistScale(chart, options);
    chart.SetValid(true);
    if (options.PrintFreqTab)
        ShowFrequencyTable();
}

// Works on the active chart, so the page must be active when this is called; for a chart that is
// no histogram it does nothing.
void TGraphicsWin::AddStatsLines(const TZavBasicStats &sample, const std::string &secondName,
                                 bool keepSecondOutOfTitle)
{
    auto *chart = dynamic_cast<TPlxHistChart *>(ActiveChart());
    if (!chart)
        return;
    SetTitleAndCaption(*this, *chart, sample, secondName, keepSecondOutOfTitle);

    // Set for the time being; the flag is cleared below when the data type does not dictate the
    // width.
    chart->SetFixedClassWidth(true);
    chart->SetVarType(sample.GetDataType());
    chart->SetLowConcentration(sample.IsLowConcentration());
    chart->SetAxial(sample.IsAxial());
    const double fixedWidth = FixedClassWidthOf(sample);
    if (fixedWidth > 0) {
        chart->SetClassWidth(fixedWidth);
    } else {
        // Passes the chart's present width through the setter again, so the chosen width is kept.
        chart->SetClassWidth(chart->ClassWidth);
        chart->SetFixedClassWidth(false);
    }
    chart->SetXMax(XMaxOf(sample, *chart));
    SetStatisticsLines(*chart, sample);
    // Runs for ungrouped charts as well, where it merely clears the old subgroup means.
    TSubStatsBuilder(*chart).Build(sample.IsAxial());
}

void TGraphicsWin::ShowFrequencyTable()
{
    const auto *chart = dynamic_cast<const TPlxHistChart *>(ActiveChart());
    // The host's handler is optional; without one the request is dropped silently.
    if (!chart || !GraphicsWinHost().ShowFrequencyTable)
        return;
    GraphicsWinHost().ShowFrequencyTable(*chart);
    // Showing the table may have activated another window, so this one is made active again. There
    // is no area when the window stands outside one.
    if (QMdiArea *area = mdiArea())
        area->setActiveSubWindow(this);
    raise();
}

} // namespace zav
