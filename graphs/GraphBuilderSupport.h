#pragma once

// What the graph builders of the graphics window share: the road every
// builder takes with its page, the subgroup and filter parts of titles and
// captions, the cases a sample was drawn from, and the single-plot
// subgrouping.

#include "PlxChart/ChartAxis.h"
#include "graphs/GraphicsWin.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zav {

class TPlxBaseChart;
class TZavBasicStats;
class TZavGroup;
class TZavTempGroup;
class TZavVariable;

// Adds the chart as page "P" at the end of the last group (the page
// becomes the active one) and lets build fill it. When build returns
// false nothing was left to draw: the page goes again silently, its group
// stays and the modified flag is untouched. An exception removes the page,
// and its group when that becomes empty, and goes on to the caller.
// Success marks the window modified.
void BuildChartPage(TGraphicsWin &window, std::unique_ptr<TPlxBaseChart> chart,
                    const std::function<bool()> &build);

template <class TChart, class TBuild>
void BuildChartPage(TGraphicsWin &window, TBuild build)
{
    auto owned = std::make_unique<TChart>();
    TChart &chart = *owned;
    BuildChartPage(window, std::move(owned), [&] { return build(chart); });
}

// The current subgrouping of CurrentData, or null.
TZavTempGroup *CurrentGrouping();

// The sample was drawn from one subgroup (or from the cases without group).
bool HasSubgroup(const TZavBasicStats &sample);

// " - Week " and the group name when the current subgrouping summarises a
// date by week, " - Day " and the name by day of the year, else " - " and
// the name.
std::string SubgroupSuffix(const std::string &groupName);

// " (variable relation 'value')" while CurrentData's filter is on, else
// empty.
std::string FilterSuffix();

// A case that holds a value (neither missing nor empty).
bool HoldsValue(const TZavVariable &variable, int32_t i);

// The case numbers of the data variable behind the sample's values, in the
// order of its WorkVar: the cases holding a value, of its subgroup when it
// has one (the cases without group for the group "No group").
std::vector<int32_t> SampleCases(const TZavBasicStats &sample);

// The grouping's label position of case i; MissingInt when the case has
// no group.
int32_t GroupOfCase(const TZavGroup &grouping, int32_t i);

// The series names of one plot of every subgroup: the labels, then
// "No group" when a case has no group.
TStringList SinglePlotNames(const TZavGroup &grouping);

// The angle of case i of a circular variable, or its raw value; the
// missing marker for a case without value.
double CaseValue(const TZavVariable &variable, int32_t i);

// "A negative or zero data value ... " for the named variable, shown once
// as information.
void ShowLogScaleMessage(const std::string &varName);
// The same text, for callers that raise it.
std::string LogScaleMessage(const std::string &varName);
// The message for the first log axis of a point plot that leaves out
// data at or below zero, named after that axis' variable.
void WarnNonPositiveLogData(const TPlxBaseChart &chart, const std::string &xName, const std::string &yName);

} // namespace zav
