// The histogram builder and the road every builder takes: titles and
// captions with subgroup and filter, class widths of the calendar and
// compass kinds, stacked subgroups with their statistics, silent removal
// of an empty page, removal and re-raise on an exception, and the
// frequency table in the results window.

#include "tests/graphs/GraphBuilderTestSupport.h"

#include "PlxChart/ZavHistChart.h"
#include "app/ResultsWin.h"
#include "base/Exceptions.h"
#include "datamodel/ZavGroup.h"
#include "graphs/GraphBuilderSupport.h"
#include "platform/grid/ui/PlxSpreadDLL.h"

#include <cmath>

using namespace zav;
using namespace zavtest;

namespace {

// Drives BuildHistogram through a real graphics window and reads the result back from the page it
// leaves active. Each test makes a small data set current, sets grouping, weights or filter on it,
// takes a sample and only then builds, since the sample is formed under the grouping in force at
// that moment. The checks cover the chart's fields, the page captions and the counts of pages and
// groups. Two tests follow the ways a page can vanish again, by an empty subgroup and by an
// exception, and one follows the frequency table into the results window.
class GraphBuildersHistTest : public GraphBuilderTest {};

TEST_F(GraphBuildersHistTest, WeekSubgroupCaptionAndFilteredTitle)
{
    // The dates read day first: 5, 6 and 7 January 2026 fall in week 2 and 12 January in week 3,
    // so the sample of week 2 holds three cases.
    TZav2Dat &data = Use(MakeData({{vtAngles, "Dir", {"10", "20", "30", "200"}},
                                   {vtDate, "When", {"05/01/2026", "06/01/2026", "07/01/2026", "12/01/2026"}},
                                   {vtLinear, "Len", {"6", "7", "8", "9"}}}));
    data.SetGrouping(data.GetVariable(2), dsWeek);
    ASSERT_TRUE(data.Grouping);
    auto &length = Number(3);
    length.FilterRelation = frGreater;
    // All lengths exceed 5, so the filter removes no case and shows only in the title.
    length.SetFilterNumber(5);
    data.SetFilterVar(3);
    data.SetFilterActive(true);

    const auto sample = Sample(1, "2");
    ASSERT_EQ(sample->GetN(), 3);
    THistOptions options;
    win->BuildHistogram(*sample, options);
    ASSERT_EQ(win->PageCount(), 1);
    EXPECT_EQ(win->GetPageCaption(0), "Dir - Week 2");
    EXPECT_EQ(Active<TZavHistChart>().Title, "Dir - Week 2 (Len > '5')");
    EXPECT_EQ(Active<TZavHistChart>().PageTitle, "Dir - Week 2");
    EXPECT_TRUE(win->GetModified());

    // Without the subgroup the title loses the filter text too, although the sample is still that
    // of week 2.
    options.AppendSubgroup = false;
    win->BuildHistogram(*sample, options);
    EXPECT_EQ(win->GetPageCaption(1), "Dir");
    EXPECT_EQ(Active<TZavHistChart>().Title, "Dir");

    // A typed title replaces only the variable's name; subgroup and filter are appended to it as
    // before.
    options.MainTitle = "Typed";
    options.AppendSubgroup = true;
    win->BuildHistogram(*sample, options);
    EXPECT_EQ(win->GetPageCaption(2), "Typed - Week 2");
    EXPECT_EQ(Active<TZavHistChart>().Title, "Typed - Week 2 (Len > '5')");
}

TEST_F(GraphBuildersHistTest, CalendarAndCompassKindsKeepTheirClassesWhateverNumBars)
{
    Use(MakeData({{vtDayOfWeek, "Day", {"Monday", "Tuesday", "Sunday"}},
                  {vtCompass, "Wind", {"N", "NE", "SSW"}},
                  {vtMonthOfYear, "Month", {"January", "March", "July"}},
                  {vtAngles, "Dir", {"10", "20", "300"}}}));
    struct Case {
        int32_t variable;
        int numBars;
        double width;
        double xMax;
        size_t classes;
        bool fixed;
    };
    // The calendar and compass kinds have a fixed number of classes and an axis counted in
    // classes: a compass has 16 of 360 / 16 = 22.5 degrees. Plain angles follow NumBars and keep
    // an axis in degrees, so 8 bars give a width of 45 and a maximum of 360.
    for (const Case &c : {Case{1, 36, 360.0 / 7, 7, 7, true}, Case{1, 4, 360.0 / 7, 7, 7, true},
                          Case{2, 36, 22.5, 16, 16, true}, Case{3, 5, 30, 12, 12, true},
                          Case{4, 36, 10, 360, 36, false}, Case{4, 8, 45, 360, 8, false}}) {
        SCOPED_TRACE(testing::Message() << "variable " << c.variable << ", NumBars " << c.numBars);
        THistOptions options;
        options.NumBars = c.numBars;
        // The temporary sample lives only until the end of this statement, so what is checked
        // below must already be held by the chart.
        win->BuildHistogram(*Sample(c.variable), options);
        const auto &chart = Active<TZavHistChart>();
        EXPECT_DOUBLE_EQ(chart.ClassWidth, c.width);
        EXPECT_EQ(chart.XMax, c.xMax);
        EXPECT_EQ(chart.FixedClassWidth, c.fixed);
        // The row count is asserted because the next line indexes the first row.
        ASSERT_EQ(chart.FreqTable.size(), 1u);
        EXPECT_EQ(chart.FreqTable[0].size(), c.classes);
        EXPECT_EQ(chart.SampleSize, 3);
    }
}

TEST_F(GraphBuildersHistTest, StackedRoseWithMissingGroupsHasOneNoGroupSeries)
{
    TZav2Dat &data = Use(MakeData({{vtAngles, "Dir", {"10", "20", "30", "200", "210", "90", ""}},
                                   {vtSubgroup, "Site", {"A", "A", "B", "B", "", "", "A"}}}));
    data.SetGrouping(data.GetVariable(2), dsNone);
    THistOptions options;
    options.Rose = false;
    options.StackRose = true;
    options.SubgroupMeans = true;
    win->BuildHistogram(*Sample(1), options);
    const auto &chart = Active<TZavHistChart>();
    EXPECT_EQ(chart.GroupNames, TStringList({"A", "B", "No group"}));
    EXPECT_EQ(chart.SeriesCount, 3);
    EXPECT_EQ(chart.LegendTitle, "Site");
    // Every case is a point, the missing angle included; the count skips it.
    EXPECT_EQ(chart.XData.size(), 7u);
    // The cases without a group get the index after the last named one, here 2, and so form a
    // series of their own.
    EXPECT_EQ(chart.GroupIndex, TPlxDynArrayInt({0, 0, 1, 1, 2, 2, 0}));
    double total = 0;
    for (const auto &row : chart.FreqTable)
        for (double f : row)
            total += f;
    EXPECT_EQ(total, 6);

    // The statistics are numbered from 1, while the group indices above start at 0.
    ASSERT_EQ(chart.SubStats.Count(), 3);
    EXPECT_EQ(chart.SubStats.Get(1).Name, "A");
    EXPECT_EQ(chart.SubStats.Get(2).Name, "B");
    EXPECT_EQ(chart.SubStats.Get(3).Name, "No group");
    // 210 and 90 degrees: the mean of the cases without group.
    EXPECT_NEAR(chart.SubStats.Get(3).MeanAngle, 150, 1e-9);
    // The third case of A has no angle, so the mean is that of 10 and 20 only.
    EXPECT_NEAR(chart.SubStats.Get(1).MeanAngle, 15, 1e-9);
}

TEST_F(GraphBuildersHistTest, OneSubgroupTakesItsCasesAndTheirWeights)
{
    TZav2Dat &data = Use(MakeData({{vtAngles, "Dir", {"10", "20", "", "200"}},
                                   {vtLinear, "Len", {"1", "2", "3", "4"}},
                                   {vtSubgroup, "Site", {"A", "", "A", "A"}}}));
    // The paired variable supplies the weights, which must stay with their own cases: the angles
    // 10 and 200 of group A bring 1 and 4. Its third case drops out together with its weight for
    // want of an angle.
    Circular(1).SetPairedVar(data.GetVariable(2));
    data.SetGrouping(data.GetVariable(3), dsNone);
    THistOptions options;
    win->BuildHistogram(*Sample(1, "A"), options);
    EXPECT_EQ(Active<TZavHistChart>().XData, TPlxDynArrayDouble({10, 200}));
    EXPECT_EQ(Active<TZavHistChart>().Weights, TPlxDynArrayDouble({1, 4}));
    EXPECT_EQ(Active<TZavHistChart>().WeightVarName, "Len");
    EXPECT_EQ(win->GetPageCaption(0), "Dir - A");

    // The name for missing groups selects the one case whose group cell is empty, the angle 20.
    win->BuildHistogram(*Sample(1, MissingGroupName), options);
    EXPECT_EQ(Active<TZavHistChart>().XData, TPlxDynArrayDouble({20}));
    EXPECT_EQ(win->GetPageCaption(1), "Dir - No group");
}

TEST_F(GraphBuildersHistTest, ASubgroupWithoutCasesRemovesItsPageSilently)
{
    TZav2Dat &data = Use(MakeData({{vtAngles, "Dir", {"10", "20", "30"}},
                                   {vtSubgroup, "Site", {"A", "B", "B"}}}));
    data.SetGrouping(data.GetVariable(2), dsNone);
    const auto sample = Sample(1, "A");
    // The case of group A loses its angle after the sample was taken.
    Circular(1).SetMissingValue(1);
    // Cleared first, so that the check below can tell whether building and removing the page marks
    // the window as modified.
    win->SetModified(false);
    win->BuildHistogram(*sample, THistOptions());
    EXPECT_EQ(win->PageCount(), 0);
    // Here the emptied group stays, unlike after an exception.
    EXPECT_EQ(win->GroupCount(), 1);
    EXPECT_FALSE(win->GetModified());
    EXPECT_TRUE(Messages().empty());
}

TEST_F(GraphBuildersHistTest, AnExceptionRemovesThePageAndItsEmptiedGroupAndGoesOn)
{
    Use(MakeData({{vtAngles, "Dir", {"10", "20", "30"}}}));
    win->BuildHistogram(*Sample(1), THistOptions());
    // The new group is still empty, so the failing page is its only one and takes the group away
    // with it.
    win->AddGroup("Second", -1, false);
    // The return type is spelled out because a body that only throws would otherwise be deduced as
    // void.
    const auto failing = [](TZavHistChart &) -> bool { throw Exception("Illegal value for a mean vector (400)"); };
    EXPECT_THROW(BuildChartPage<TZavHistChart>(*win, failing), Exception);
    EXPECT_EQ(win->PageCount(), 1);
    // Asserted before the caption is read by index.
    ASSERT_EQ(win->GroupCount(), 1);
    EXPECT_EQ(win->GroupCaption(0), "Graphs");

    // A group that keeps an earlier page stays.
    EXPECT_THROW(BuildChartPage<TZavHistChart>(*win, failing), Exception);
    EXPECT_EQ(win->PageCount(), 1);
    EXPECT_EQ(win->GroupCount(), 1);
    EXPECT_EQ(win->GroupPageCount(0), 1);
}

TEST_F(GraphBuildersHistTest, FrequencyTableGoesToTheResultsWindow)
{
    Use(MakeData({{vtAngles, "Dir", {"10", "20", "100", "350"}}}));
    THistOptions options;
    options.PrintFreqTab = true;
    options.NumBars = 4;
    // No results window may exist yet, so the one found afterwards was opened by the builder.
    ASSERT_EQ(ResultsWin, nullptr);
    win->BuildHistogram(*Sample(1), options);
    ASSERT_NE(ResultsWin, nullptr);
    EXPECT_EQ(ResultsWin->PageCount(), 1);
    TPlxSpreadDLL *grid = ResultsWin->GetActiveSheet();
    bool titled = false;
    // The search runs down the first column over all used rows, so the test does not depend on the
    // row where the title stands.
    for (int row = 1; row <= grid->Store().DataExtent().Row; ++row)
        titled = titled || grid->GetData(1, row) == "Graph title: Dir";
    EXPECT_TRUE(titled);

    win->BuildHistogram(*Sample(1), options);
    // The second table gets a page of its own in the same results window.
    EXPECT_EQ(ResultsWin->PageCount(), 2);
    EXPECT_EQ(win->PageCount(), 2);
}

TEST_F(GraphBuildersHistTest, AxialArrowAndRawDataPages)
{
    Use(MakeData({{vtAxial, "Axes", {"10", "20", "190", "100"}}}));
    THistOptions options;
    options.Rose = false;
    options.Arrow = true;
    // The width asked for is 360 / 7, about 51.4 degrees, and 180 / 51.4 is 3.5 classes; 45
    // degrees gives four whole ones.
    options.NumBars = 7;
    win->BuildHistogram(*Sample(1), options);
    const auto &chart = Active<TZavHistChart>();
    EXPECT_TRUE(chart.Axial);
    // 360/7 does not divide the half circle: the width fits it.
    EXPECT_DOUBLE_EQ(chart.ClassWidth, 45);
    EXPECT_EQ(chart.HistType, htArrow);
    SaveWidgetShot(*win, "GraphBuildersHist_arrow");

    // Raw data count each degree: the class width of the options stays for
    // a later change of kind.
    THistOptions raw;
    raw.DialogClass = TGraphDialogClass::Raw;
    raw.NumBars = 7;
    win->BuildHistogram(*Sample(1), raw);
    const auto &points = Active<TZavHistChart>();
    EXPECT_EQ(points.HistType, htRaw);
    EXPECT_DOUBLE_EQ(points.ClassWidth, 45);
    ASSERT_EQ(points.FreqTable.size(), 1u);
    // There is one class for each degree of the full circle, although the variable is axial and
    // the stored width is 45.
    EXPECT_EQ(points.FreqTable[0].size(), 360u);
    EXPECT_EQ(points.YDataMax, 4);
}

} // namespace
