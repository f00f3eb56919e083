/*
 * Supplies the steps that graph builders share: adding a page and undoing it on failure, wording
 * titles and messages, and matching cases with values and subgroups. HoldsValue is the common test
 * for a usable case, and the sample, group and value lookups all go through it, so they agree on
 * which cases count. Titles depend on the global CurrentData and its grouping and filter at the
 * moment of the call.
 */
#include "graphs/GraphBuilderSupport.h"

#include "PlxChart/PlxBaseChart.h"
#include "base/StrFormat.h"
#include "datamodel/Zav2Dat.h"
#include "datamodel/ZavCircular.h"
#include "foundation/MessageSink.h"
#include "stats/BasicStats.h"

namespace zav {

void BuildChartPage(TGraphicsWin &window, std::unique_ptr<TPlxBaseChart> chart, const std::function<bool()> &build)
{
    // The window takes over the chart here. The page is added before build runs, because builders
    // work on the active chart.
    const int page = window.AddPage(std::move(chart), "P", "", -1, -1, -1);
    if (page < 0)
        return;
    try {
        if (!build()) {
            window.RemovePage(page, false);
            return;
        }
    } catch (...) {
        window.RemovePage(page, true);
        throw;
    }
    window.SetModified(true);
}

TZavTempGroup *CurrentGrouping()
{
    return CurrentData ? CurrentData->Grouping.get() : nullptr;
}

// A group variable with an empty group name means the whole sample, not a subgroup.
bool HasSubgroup(const TZavBasicStats &sample)
{
    return sample.GroupVar && !sample.GroupName.empty();
}

std::string SubgroupSuffix(const std::string &groupName)
{
    const TZavTempGroup *grouping = CurrentGrouping();
    const TZavVariable *source = grouping ? grouping->GetSourceVar() : nullptr;
    // Week and day numbers need their word only for groups made from dates: week 12 gives " - Week
    // 12".
    if (source && source->VarType == vtDate) {
        if (grouping->Summary == dsWeek)
            return " - Week " + groupName;
        if (grouping->Summary == dsDayOfYear)
            return " - Day " + groupName;
    }
    return " - " + groupName;
}

std::string FilterSuffix()
{
    if (!CurrentData || !CurrentData->FilterActive)
        return {};
    // The filter can be on while its variable cannot be found; the title then gets no filter part.
    const TZavVariable *filter = CurrentData->GetVariable(CurrentData->FilterVar);
    if (!filter)
        return {};
    return Format(" (%s %s '%s')", filter->Name, std::string(FilterRelationNames.at(filter->FilterRelation)),
                  filter->GetFilterText());
}

bool HoldsValue(const TZavVariable &variable, int32_t i)
{
    // Case numbers start at 1. The length is tested first, since a group variable may be shorter
    // than the data: with 8 groups for 10 cases, cases 9 and 10 hold no value.
    return i <= variable.Count && !variable.IsMissing(i) && !variable.IsEmpty(i);
}

std::vector<int32_t> SampleCases(const TZavBasicStats &sample)
{
    const TZavCircular &data = *sample.DataVar;
    const bool byGroup = HasSubgroup(sample);
    const bool missingGroup = byGroup && sample.GroupName == NoGroupName;
    std::vector<int32_t> cases;
    cases.reserve(static_cast<size_t>(sample.GetN()));
    // Ascending case order matches the results to the sample's values by position: 10, missing, 30
    // gives cases 1 and 3.
    for (int32_t i = 1; i <= data.Count; ++i) {
        if (!HoldsValue(data, i))
            continue;
        if (missingGroup && HoldsValue(*sample.GroupVar, i))
            continue;
        if (byGroup && !missingGroup &&
            (!HoldsValue(*sample.GroupVar, i) || sample.GroupVar->GetAsString(i) != sample.GroupName))
            continue;
        cases.push_back(i);
    }
    return cases;
}

int32_t GroupOfCase(const TZavGroup &grouping, int32_t i)
{
    return HoldsValue(grouping, i) ? grouping.GetLabelIndex(i) : MissingInt;
}

TStringList SinglePlotNames(const TZavGroup &grouping)
{
    // The labels keep their order, because GroupOfCase returns positions in this list.
    TStringList names(grouping.Labels.begin(), grouping.Labels.end());
    if (grouping.HasMissing())
        names.push_back(NoGroupName);
    return names;
}

double CaseValue(const TZavVariable &variable, int32_t i)
{
    if (!HoldsValue(variable, i))
        return MissingValue;
    // The circular test comes first, so a circular variable gives its angle and not its raw
    // number.
    if (const auto *circular = dynamic_cast<const TZavCircular *>(&variable))
        return circular->GetAngle(i);
    if (const auto *number = dynamic_cast<const TZavFloat *>(&variable))
        return number->GetDat(i);
    return variable.GetAsFloat(i);
}

std::string LogScaleMessage(const std::string &varName)
{
    return Format("A negative or zero data value was found in variable \"%s\".\r\n\r\nThese cannot be plotted on "
                  "log scale graphs,so they will be ignored.",
                  varName);
}

void ShowLogScaleMessage(const std::string &varName)
{
    ShowInfoMsg(LogScaleMessage(varName));
}

void WarnNonPositiveLogData(const TPlxBaseChart &chart, const std::string &xName, const std::string &yName)
{
    if (!chart.HasNonPositiveLogData())
        return;
    // The minimum means something only when there are X values. If the X axis is not the cause,
    // the Y axis must be.
    const bool xAxis = chart.LogX && !chart.XData.empty() && chart.XDataMin <= 0;
    ShowLogScaleMessage(xAxis ? xName : yName);
}

} // namespace zav
