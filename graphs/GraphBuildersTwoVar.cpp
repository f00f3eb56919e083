// The builders that plot a circular sample against a second variable:
// two-variable histograms, stacked by segments of the second variable, and
// circular-linear plots, one arrow, bar, wedge or point per case.

#include "PlxChart/ZavHistChart.h"
#include "datamodel/ZavGroup.h"
#include "foundation/PlxDLib.h"
#include "graphs/ApplyHistOptions.h"
#include "graphs/GraphBuilderSegments.h"
#include "graphs/GraphBuilderSupport.h"
#include "graphs/GraphicsWin.h"
#include "stats/BasicStats.h"

namespace zav {

namespace {

// The label position of the sample's subgroup, MissingInt for the group
// "No group".
int32_t TargetGroup(const TZavBasicStats &sample, const TZavGroup &grouping)
{
    // The result is compared with what GroupOfCase returns, so both must number the groups alike.
    return sample.GroupName == NoGroupName ? MissingInt : grouping.IndexOfLabel(sample.GroupName);
}

// A missing second value becomes the MissingValue marker instead of dropping the case, so the
// histogram's arrays stay in step.
double SecondValue(const TZavFloat &second, int32_t i)
{
    return HoldsValue(second, i) ? second.GetDat(i) : MissingValue;
}

// The cases a two-variable histogram shows: those of the sample's
// subgroup, or all. Missing angles stay in: the frequency count skips them.
std::vector<int32_t> TwoVarCases(const TZavBasicStats &sample)
{
    // The cast gives null when there is no grouping variable or it is of another class; every case
    // is then kept.
    const auto *grouping = dynamic_cast<const TZavGroup *>(sample.GroupVar);
    const bool byGroup = grouping && HasSubgroup(sample);
    const int32_t target = byGroup ? TargetGroup(sample, *grouping) : 0;
    std::vector<int32_t> cases;
    for (int32_t i = 1; i <= sample.DataVar->Count; ++i)
        if (!byGroup || GroupOfCase(*grouping, i) == target)
            cases.push_back(i);
    return cases;
}

void SetSegmentAxis(TPlxBaseChart &chart, const TSegmentFrame &frame)
{
    // A fixed frame leaves the chart's own axis limits alone.
    if (frame.Fixed)
        return;
    chart.SetXMin(frame.Start);
    chart.SetXMax(frame.End);
    // The divisions number one less than the classes: 6 classes give 5.
    chart.SetXDivisions(frame.Classes - 1);
}

// The order matters: a compass sample against a linear variable qualifies, the reverse does not.
bool CompassAgainstLinear(const TZavBasicStats &sample, const TZavFloat &second)
{
    return sample.GetDataType() == vtCompass && second.VarType == vtLinear;
}

// The pairs of a circular-linear plot: angle, weight, series and second
// value of each kept case; axial samples hold each pair twice, the second
// time turned half a circle.
struct TCircLinPairs {
    // The arrays run in parallel, except that Weights stays empty when the sample has no paired
    // variable.
    TPlxDynArrayDouble Angles;
    TPlxDynArrayDouble Weights;
    TPlxDynArrayInt Groups;
    TPlxDynArrayDouble Values;

    // Pass the same withWeight on every call for one set of pairs, or Weights falls out of step
    // with the other arrays.
    void Add(double angle, double weight, int32_t group, double value, bool withWeight)
    {
        Angles.push_back(angle);
        if (withWeight)
            Weights.push_back(weight);
        Groups.push_back(group);
        Values.push_back(value);
    }

    void DoubleAxial(bool withWeight)
    {
        // The count is taken before the loop because Add lengthens the arrays; testing against the
        // growing size would never end.
        const size_t n = Angles.size();
        // An angle of 30 gains a copy at 210, and 200 gains one at 20, as 380 wraps round. Weight,
        // series and value are copied unchanged.
        for (size_t l = 0; l < n; ++l)
            Add(static_cast<double>(PosMod(360, Angles[l] + 180)), withWeight ? Weights[l] : 0, Groups[l], Values[l],
                withWeight);
    }
};

TCircLinPairs CircLinPairs(const TZavBasicStats &sample, const TZavFloat &second, const TZavGroup *singlePlot)
{
    const TZavCircular &data = *sample.DataVar;
    const TZavFloat *partner = data.GetPairedVar();
    const auto *grouping = dynamic_cast<const TZavGroup *>(sample.GroupVar);
    // A single plot overrides the subgroup filter, since it shows all groups as separate series.
    const bool byGroup = !singlePlot && grouping && HasSubgroup(sample);
    const int32_t target = byGroup ? TargetGroup(sample, *grouping) : 0;
    TCircLinPairs pairs;
    for (int32_t l = 1; l <= data.Count; ++l) {
        if (byGroup && GroupOfCase(*grouping, l) != target)
            continue;
        // Unlike in TwoVarCases, a case missing either value is dropped here, because each pair is
        // drawn by itself.
        if (!HoldsValue(data, l) || !HoldsValue(second, l))
            continue;
        // A missing weight does not remove the case; it is stored as MissingValue.
        const double weight = partner && HoldsValue(*partner, l) ? partner->GetDat(l) : MissingValue;
        pairs.Add(data.GetAngle(l), weight, singlePlot ? GroupOfCase(*singlePlot, l) : 0, second.GetDat(l),
                  partner != nullptr);
    }
    // Doubling comes after the filtering, so 12 kept cases of an axial sample become 24 entries.
    if (sample.IsAxial())
        pairs.DoubleAxial(partner != nullptr);
    return pairs;
}

} // namespace

void TGraphicsWin::BuildTwoVarHistogram(const TZavBasicStats &sample, TZavFloat &secondVar,
                                        const THistOptions &options)
{
    BuildChartPage<TZavHistChart>(*this, [&](TZavHistChart &chart) {
        chart.SetTwoVariable(true);
        chart.SetCompassAgainstLinear(CompassAgainstLinear(sample, secondVar));
        chart.SetExcludeZeros(options.ExcludeZeros);

        const std::vector<int32_t> cases = TwoVarCases(sample);
        if (cases.empty())
            return false;
        // One frame feeds both the axis and the segments, which keeps their limits in agreement.
        const TSegmentFrame frame = SegmentFrame(secondVar, options.NumSegs);
        SetSegmentAxis(chart, frame);
        TSegments segments = MakeSegments(frame, options, secondVar);

        const TZavCircular &data = *sample.DataVar;
        const TZavFloat *partner = data.GetPairedVar();
        TPlxDynArrayDouble angles, weights;
        TPlxDynArrayInt groups;
        int32_t zeros = 0;
        for (const int32_t i : cases) {
            angles.push_back(CaseValue(data, i));
            if (partner)
                weights.push_back(HoldsValue(*partner, i) ? partner->GetDat(i) : MissingValue);
            // Cases in the zero group are counted but still added, so groups keeps one entry for
            // each angle.
            const int32_t group = segments.IndexOf(SecondValue(secondVar, i));
            if (group == ZeroValueGroup)
                ++zeros;
            groups.push_back(group);
        }
        chart.SeriesCount = segments.Count();
        const TStringList names = SegmentNames(segments, secondVar);
        chart.SetData(&angles, nullptr, -1, static_cast<int32_t>(angles.size()), &names, &groups,
                      partner ? &weights : nullptr);
        chart.SetSeriesCountValue(chart.GetSeriesCount());
        // The percentage is based on the data variable's full case count: 10 zeros among 40 cases
        // give 25. An empty variable gives 0 instead of dividing by zero.
        chart.SetZeroPercent(data.Count > 0 ? 100.0 * zeros / data.Count : 0);
        chart.SetVarRange(sample.WorkVar->ValidMax);

        ApplyHistOptions(chart, options);
        AddStatsLines(sample, secondVar.Name, true);
        FinishHistogramPage(chart, options, secondVar.Name);
        return true;
    });
}

void TGraphicsWin::BuildCircLinPlot(const TZavBasicStats &sample, TZavFloat &secondVar, const THistOptions &options)
{
    BuildChartPage<TZavHistChart>(*this, [&](TZavHistChart &chart) {
        chart.SetTwoVariable(true);
        chart.SetCompassAgainstLinear(CompassAgainstLinear(sample, secondVar));

        const TZavGroup *grouping = CurrentGrouping();
        // This is null when the option is off or no grouping exists, and CircLinPairs then falls
        // back to the sample's own subgroup.
        const TZavGroup *singlePlot = options.SubgrSinglePlot ? grouping : nullptr;
        TCircLinPairs pairs = CircLinPairs(sample, secondVar, singlePlot);
        if (pairs.Angles.empty())
            return false;
        // The size is taken now because the angles are moved out of pairs further down.
        const int32_t entries = static_cast<int32_t>(pairs.Angles.size());
        const TStringList names = singlePlot ? SinglePlotNames(*singlePlot) : TStringList();
        const bool weighted = sample.DataVar->GetPairedVar() != nullptr;
        chart.SetData(&pairs.Angles, nullptr, -1, entries, singlePlot ? &names : nullptr, &pairs.Groups,
                      weighted ? &pairs.Weights : nullptr);
        // Without a single plot the series count is left as the chart has it.
        if (singlePlot)
            chart.SeriesCount = static_cast<int32_t>(names.size());
        // The moves must follow SetData, which reads the same angles. Angles become the first
        // column and the second variable's values the second; for axial samples both include the
        // turned copies.
        chart.FreqTable = {std::move(pairs.Angles), std::move(pairs.Values)};

        chart.SetLabelType(sample.GetDataType());
        chart.SetVarRange(sample.WorkVar->ValidMax);
        ApplyHistOptions(chart, options);
        AddStatsLines(sample, secondVar.Name, false);
        // The grouping's name serves as legend title even without a single plot, but never
        // replaces one already set.
        if (chart.LegendTitle.empty() && grouping)
            chart.SetLegendTitle(grouping->Name);
        // Frequencies are calculated after the table and options are in place, and the scale is
        // applied after them.
        chart.CalcFrequencies();
        ApplyHistScale(chart, options);
        chart.SetValid(true);
        return true;
    });
}

} // namespace zav
