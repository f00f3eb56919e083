// Two-variable histograms and circular-linear plots: segments of the
// second variable with their names, zero codes and missing values, the
// log-segment refusal, and the pairs of circular-linear plots.

#include "tests/graphs/GraphBuilderTestSupport.h"

#include "PlxChart/ZavHistChart.h"
#include "base/Exceptions.h"
#include "datamodel/ZavGroup.h"
#include "datamodel/ZavMarkers.h"
#include "graphs/GraphBuilderSegments.h"

using namespace zav;
using namespace zavtest;

namespace {

// Each test loads its columns with Use, builds through win and then reads the chart of the active
// page. Number and Sample count variables from 1, so Number(2) is the second column passed to
// MakeData.
class GraphBuildersTwoVarTest : public GraphBuilderTest {
protected:
    // Rose is switched off so that the stacked rose of the second variable is the plot kind
    // chosen; tests then change only the segment options they are about.
    static THistOptions TwoVar()
    {
        THistOptions o;
        o.DialogClass = TGraphDialogClass::Hist2;
        o.Rose = false;
        o.StackRose2 = true;
        return o;
    }
    static THistOptions CircLin()
    {
        THistOptions o;
        o.DialogClass = TGraphDialogClass::TwoVarVect;
        o.ScatterBtn = true;
        return o;
    }
};

TEST_F(GraphBuildersTwoVarTest, ManualBoundsNameTheirRangesAndZerosGetTheirCode)
{
    Use(MakeData({{vtAngles, "Dir", {"10", "20", "30", "40", "50", "60"}},
                  {vtLinear, "Speed", {"0", "5", "12", "25", "0", ""}}}));
    THistOptions options = TwoVar();
    options.ManualSeg = true;
    options.AutoSeg = false;
    // Two bounds make three ranges: up to 10, above 10 up to 20, and above 20. The empty sixth
    // value adds a fourth group at the end.
    options.Bounds = {10, 20};
    win->BuildTwoVarHistogram(*Sample(1), Number(2), options);
    const auto &chart = Active<TZavHistChart>();
    EXPECT_EQ(chart.GroupNames, TStringList({"0 - 10", ">10 - 20", ">20", "Missing data"}));
    EXPECT_EQ(chart.SeriesCount, 4);
    // Case by case: 0 takes the zero code and not the range "0 - 10", 5 is in segment 0, 12 in 1,
    // 25 in 2, and the empty value goes to index 3, the missing group.
    EXPECT_EQ(chart.GroupIndex, TPlxDynArrayInt({ZeroValueGroup, 0, 1, 2, ZeroValueGroup, 3}));
    // Two zeros among six cases give 33.3 percent: the case with the missing value still counts in
    // the total.
    EXPECT_DOUBLE_EQ(chart.ZeroPercent, 100.0 * 2 / 6);
    EXPECT_TRUE(chart.TwoVariable);
    EXPECT_EQ(chart.LegendTitle, "Speed");
    // The caption names the second variable, the title does not.
    EXPECT_EQ(win->GetPageCaption(0), "Dir && Speed");
    EXPECT_EQ(chart.Title, "Dir");
}

TEST_F(GraphBuildersTwoVarTest, AutomaticSegmentsOfANiceRange)
{
    Use(MakeData({{vtAngles, "Dir", {"10", "20", "30"}}, {vtLinear, "Depth", {"0", "5", "10"}}}));
    THistOptions options = TwoVar();
    // The values run from 0 to 10 and are cut into three segments. The 0 gets the zero code, while
    // 10, the top of the range, belongs to the last segment, index 2. Nothing is missing, so no
    // fourth series appears.
    options.NumSegs = 3;
    win->BuildTwoVarHistogram(*Sample(1), Number(2), options);
    const auto &chart = Active<TZavHistChart>();
    ASSERT_EQ(chart.SeriesCount, 3);
    EXPECT_EQ(chart.GroupNames.size(), 3u);
    EXPECT_EQ(chart.GroupIndex[0], ZeroValueGroup);
    EXPECT_EQ(chart.GroupIndex[2], 2);
    EXPECT_DOUBLE_EQ(chart.ZeroPercent, 100.0 / 3);
}

TEST_F(GraphBuildersTwoVarTest, DistinctValuesAndDaysMakeTheirOwnSegments)
{
    Use(MakeData({{vtAngles, "Dir", {"10", "20", "30", "40"}},
                  {vtLinear, "Count", {"2", "3.5", "2", "7"}},
                  {vtDayOfWeek, "Day", {"Monday", "Sunday", "Monday", "Wednesday"}}}));
    THistOptions options = TwoVar();
    options.UniqueSegments = true;
    options.AutoSeg = false;
    win->BuildTwoVarHistogram(*Sample(1), Number(2), options);
    EXPECT_EQ(Active<TZavHistChart>().GroupNames, TStringList({"2", "3.5", "7"}));
    // The repeated 2 shares one segment, so four cases give three groups.
    EXPECT_EQ(Active<TZavHistChart>().GroupIndex, TPlxDynArrayInt({0, 1, 0, 2}));

    win->BuildTwoVarHistogram(*Sample(1), Number(3), options);
    const auto &days = Active<TZavHistChart>();
    // Days bring all seven names although only three occur in the data. The indexes follow the
    // week from Monday: Sunday is 6 and Wednesday 2.
    ASSERT_EQ(days.GroupNames.size(), 7u);
    EXPECT_EQ(days.GroupNames[0], "Monday");
    EXPECT_EQ(days.GroupIndex, TPlxDynArrayInt({0, 6, 0, 2}));
}

TEST_F(GraphBuildersTwoVarTest, NegativeValuesWithLogSegmentsEndTheCommand)
{
    Use(MakeData({{vtAngles, "Dir", {"10", "20", "30"}}, {vtLinear, "Temp", {"-5", "3", "40"}}}));
    THistOptions options = TwoVar();
    options.LogSegments = true;
    // This group stands in for one already opened for the command. After the refusal it must be
    // gone, leaving a single group with the caption "Graphs".
    win->AddGroup("2-var Rose", -1, false);
    // The -5 alone is enough to stop the build: the message is given, EAbort leaves the command
    // and no page is made.
    EXPECT_THROW(win->BuildTwoVarHistogram(*Sample(1), Number(2), options), EAbort);
    EXPECT_EQ(win->PageCount(), 0);
    ASSERT_EQ(win->GroupCount(), 1);
    EXPECT_EQ(win->GroupCaption(0), "Graphs");
    EXPECT_EQ(Messages(), std::vector<std::string>({"A negative or zero data value was found in variable \"Temp\"."
                                                    "\r\n\r\nThese cannot be plotted on log scale graphs,so they "
                                                    "will be ignored."}));
}

TEST_F(GraphBuildersTwoVarTest, LogSegmentsArePowersOfTen)
{
    Use(MakeData({{vtAngles, "Dir", {"10", "20", "30", "40"}}, {vtLinear, "Size", {"0.5", "3", "40", "150"}}}));
    THistOptions options = TwoVar();
    options.LogSegments = true;
    win->BuildTwoVarHistogram(*Sample(1), Number(2), options);
    EXPECT_EQ(Active<TZavHistChart>().GroupNames, TStringList({"0 - 1", ">1 - 10", ">10"}));
    // 0.5 is in segment 0 and 3 in segment 1. The last segment is open, so 40 and 150 share it
    // although 100 lies between them.
    EXPECT_EQ(Active<TZavHistChart>().GroupIndex, TPlxDynArrayInt({0, 1, 2, 2}));
}

TEST_F(GraphBuildersTwoVarTest, ASecondVariableWithoutValuesPutsEveryCaseInMissingData)
{
    Use(MakeData({{vtAngles, "Dir", {"10", "20"}}, {vtLinear, "None", {"", ""}}}));
    win->BuildTwoVarHistogram(*Sample(1), Number(2), TwoVar());
    const auto &chart = Active<TZavHistChart>();
    // The frame 0 to 1 in two segments, then the missing one.
    EXPECT_EQ(chart.XMin, 0);
    EXPECT_EQ(chart.GroupNames, TStringList({"0 - 0.5", ">0.5", "Missing data"}));
    // Both cases carry the last index, SeriesCount - 1, which is the group "Missing data".
    EXPECT_EQ(chart.GroupIndex, TPlxDynArrayInt({chart.SeriesCount - 1, chart.SeriesCount - 1}));
}

TEST_F(GraphBuildersTwoVarTest, AxialCircularLinearPlotHoldsEveryKeptPairTwice)
{
    Use(MakeData({{vtAxial, "Axes", {"10", "", "100", "30"}}, {vtLinear, "Len", {"1", "2", "3", ""}}}));
    win->BuildCircLinPlot(*Sample(1), Number(2), CircLin());
    const auto &chart = Active<TZavHistChart>();
    ASSERT_EQ(chart.FreqTable.size(), 2u);
    // The second and fourth cases lack one half of their pair and drop out. The axes 10 and 100
    // that remain are repeated at their opposite ends, 190 and 280.
    EXPECT_EQ(chart.FreqTable[0], TPlxDynArrayDouble({10, 100, 190, 280}));
    // The lengths repeat in the same order, so entry i here still belongs to angle i.
    EXPECT_EQ(chart.FreqTable[1], TPlxDynArrayDouble({1, 3, 1, 3}));
    EXPECT_EQ(chart.XData, chart.FreqTable[0]);
    EXPECT_EQ(chart.GroupIndex.size(), 4u);
    EXPECT_EQ(chart.HistType, htCircLinScatter);
    EXPECT_EQ(win->GetPageCaption(0), "Axes && Len");
    EXPECT_EQ(chart.Title, "Axes & Len");
}

TEST_F(GraphBuildersTwoVarTest, CircularLinearSubgroupsInOnePlotAndAnEmptySubgroup)
{
    TZav2Dat &data = Use(MakeData({{vtAngles, "Dir", {"10", "20", "30", "40"}},
                                   {vtLinear, "Len", {"1", "2", "", "4"}},
                                   {vtSubgroup, "Site", {"A", "B", "C", ""}}}));
    data.SetGrouping(data.GetVariable(3), dsNone);
    THistOptions options = CircLin();
    options.SubgrSinglePlot = true;
    options.SubgroupMeans = true;
    win->BuildCircLinPlot(*Sample(1), Number(2), options);
    const auto &chart = Active<TZavHistChart>();
    EXPECT_EQ(chart.GroupNames, TStringList({"A", "B", "C", "No group"}));
    EXPECT_EQ(chart.SeriesCount, 4);
    // Only kept pairs have an entry. The third case has no length and is left out, and the case
    // without a site carries MissingInt rather than 3, the place of "No group" in the names.
    EXPECT_EQ(chart.GroupIndex, TPlxDynArrayInt({0, 1, MissingInt}));
    EXPECT_EQ(chart.LegendTitle, "Site");
    ASSERT_EQ(chart.SubStats.Count(), 4);
    // Get counts from 1: entry 4 is "No group", whose single case lies at 40 degrees. Entry 3 is
    // C, which has no kept pair, so its mean is the marker -999.
    EXPECT_NEAR(chart.SubStats.Get(4).MeanAngle, 40, 1e-9);
    EXPECT_EQ(chart.SubStats.Get(3).MeanAngle, -999);

    // Group C's only case lacks its length: nothing to plot.
    options.SubgrSinglePlot = false;
    // The build ends quietly: the page and group counted below are those of the first plot, and no
    // message is given.
    win->BuildCircLinPlot(*Sample(1, "C"), Number(2), options);
    EXPECT_EQ(win->PageCount(), 1);
    EXPECT_EQ(win->GroupCount(), 1);
    EXPECT_TRUE(Messages().empty());
    SaveWidgetShot(*win, "GraphBuildersTwoVar_circlin");
}

} // namespace
