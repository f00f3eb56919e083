// Distribution, Q-Q and scatter plot builders: titles and captions, the
// group of each value under one plot of every subgroup, the Q-Q pairs of
// unequal samples, von Mises quantiles against R's circular package, the
// scatterplot's subgroup selection and its log-scale message.

#include "tests/graphs/GraphBuilderTestSupport.h"
#include "tests/support/Checkers.h"

#include "PlxChart/PlxUniformChart.h"
#include "PlxChart/ZavHistChart.h"
#include "PlxChart/ZavScatterChart.h"
#include "base/StrFormat.h"
#include "datamodel/ZavGroup.h"
#include "datamodel/ZavMarkers.h"

#include <QTreeWidget>

#include <cstdio>
#include <sstream>

using namespace zav;
using namespace zavtest;

namespace {

// Builds distribution, Q-Q and scatter plots in a real graphics window and compares the plotted
// points with values worked out by hand or, for von Mises quantiles, computed by R. Samples are
// taken after the grouping is set, and those for Q-Q plots are asked for with their median, from
// which the plotted values are measured. Further tests check that points keep their group after
// sorting and after incomplete cases are dropped, and that pages land in the right window group.
// Active returns the chart of the page built last until another page is chosen.
class GraphBuildersPointsTest : public GraphBuilderTest {};

// Gives evenly spaced angles as cell texts, starting at 5 degrees; with a count of 12 and a step
// of 12 they run from 5 to 137. Count and step must keep the last one below 360 if no wrap is
// wanted.
std::vector<std::string> Angles(int count, double step)
{
    std::vector<std::string> cells;
    for (int i = 0; i < count; ++i)
        cells.push_back(Format("%g", 5 + i * step));
    return cells;
}

// The output of an R expression, one value a line; empty when R failed.
std::vector<double> RValues(const std::string &expression)
{
    // The expression stands inside single quotes for the shell, so it may use double quotes but no
    // single ones. Only standard output is read; R's messages are discarded.
    const std::string command = "Rscript -e 'suppressMessages(library(circular)); " + expression + "' 2>/dev/null";
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe)
        return {};
    std::string text;
    char buffer[256];
    // A line longer than the buffer arrives in pieces, which appending joins again.
    while (fgets(buffer, sizeof buffer, pipe))
        text += buffer;
    pclose(pipe);
    std::istringstream lines(text);
    std::vector<double> values;
    double v = 0;
    // Reading stops at the first word that is not a number, so callers should check how many
    // values they received.
    while (lines >> v)
        values.push_back(v);
    return values;
}

TEST_F(GraphBuildersPointsTest, QQPlotOfTwelveAndTwentyValuesPlotsTwelvePoints)
{
    std::vector<std::string> second = Angles(20, 9);
    // The two middle angles are 65 and 77, hence the median of 71; the smallest, 5, lies 66
    // degrees below it.
    std::vector<std::string> first = Angles(12, 12);
    // Empty cells fill the column up to the length of the other; they count as missing, so the
    // sample size stays 12.
    first.resize(20);
    Use(MakeData({{vtAngles, "A", first}, {vtAngles, "B", second}}));
    const auto a = Sample(1, "", true);
    const auto b = Sample(2, "", true);
    ASSERT_EQ(a->GetN(), 12);
    TScatterOptions options;
    options.GraphType = 1;
    win->BuildQQPlot(*a, *b, options);
    const auto &chart = Active<TPlxUniformChart>();
    EXPECT_EQ(chart.DistKind, dkTwoSample);
    // The smaller sample sets the number of points, and the larger one is reduced to as many
    // quantiles.
    EXPECT_EQ(chart.XData.size(), 12u);
    EXPECT_EQ(chart.YData.size(), 12u);
    EXPECT_EQ(chart.PlotStyle, 5);
    EXPECT_EQ(chart.Title, "Q-Q Plot");
    EXPECT_EQ(win->GetPageCaption(0), "A, B");
    EXPECT_EQ(chart.XAxisTitle, "A");
    EXPECT_EQ(chart.YAxisTitle, "B");
    // Half the distance from the median, as a sine: the smallest angle of
    // A lies 66 degrees below its median 71.
    EXPECT_NEAR(chart.XData.front(), std::sin(-66 * std::numbers::pi / 360), 1e-12);
}

// The command passes the samples of a reversed Q-Q plot the other way
// round; the chart says so, as a reversed scatterplot does.
TEST_F(GraphBuildersPointsTest, AQQPlotOfReversedAxesSaysSo)
{
    Use(MakeData({{vtAngles, "A", Angles(6, 10)}, {vtAngles, "B", Angles(6, 20)}}));
    for (const bool reverse : {false, true}) {
        TScatterOptions options;
        options.GraphType = 1;
        options.ReverseXY = reverse;
        // Both rounds pass the samples in the same order, so only the flag can change what the
        // chart reports.
        win->BuildQQPlot(*Sample(2, "", true), *Sample(1, "", true), options);
        EXPECT_EQ(Active<TPlxUniformChart>().ReversedXY, reverse);
    }
}

TEST_F(GraphBuildersPointsTest, QQValuesTakeTheShortWayRoundFromTheMedian)
{
    // Samples on both sides of 0/360: an angle clockwise of the median is
    // positive, one anticlockwise negative, however the degrees run.
    struct Case {
        const char *what;
        std::vector<std::string> angles;
        double median;
        std::vector<double> distances; // from the median, ascending
    };
    // Differences beyond half a turn are brought back by 360: with the median at 5, the angle 340
    // gives 335 - 360 = -25, and with the median at 333, the angle 40 gives -293 + 360 = 67.
    for (const Case &c :
         {Case{"median just past north", {"340", "350", "5", "15", "25"}, 5, {-25, -15, 0, 10, 20}},
          Case{"median just before north", {"330", "340", "350", "0", "20"}, 350, {-20, -10, 0, 10, 30}},
          Case{"wide spread", {"200", "250", "333", "40", "100"}, 333, {-133, -83, 0, 67, 127}}}) {
        SCOPED_TRACE(c.what);
        Use(MakeData({{vtAngles, "A", c.angles}, {vtAngles, "B", c.angles}}));
        const auto a = Sample(1, "", true);
        // The expected distances hold only for this median, so a different one ends the test here.
        ASSERT_NEAR(static_cast<double>(a->GetMedian()), c.median, 1e-9);
        TScatterOptions options;
        options.GraphType = 1;
        win->BuildQQPlot(*a, *Sample(2, "", true), options);
        const auto &chart = Active<TPlxUniformChart>();
        // Guards the indexing in the loop below.
        ASSERT_EQ(chart.XData.size(), c.distances.size());
        for (size_t i = 0; i < c.distances.size(); ++i)
            EXPECT_NEAR(chart.XData[i], std::sin(c.distances[i] * std::numbers::pi / 360), 1e-9) << i;
    }
}

TEST_F(GraphBuildersPointsTest, VonMisesQuantilesAgreeWithR)
{
    ZAV_NEED_CHECKER(zavtest::HaveRPackage("circular"), "R's circular package (r-cran-circular)");
    Use(MakeData({{vtAngles, "Dir", {"350", "10", "20", "5", "30", "355", "15", "40", "0"}}}));
    const auto sample = Sample(1);
    TDistOptions options;
    options.DistType = 1;
    win->BuildDistributionPlot(*sample, options);
    const auto &chart = Active<TPlxUniformChart>();
    EXPECT_EQ(chart.XAxisTitle, "Von Mises Quantiles");
    EXPECT_EQ(chart.YAxisTitle, "Sample Quantiles");
    EXPECT_EQ(win->GetPageCaption(0), "Dir");
    ASSERT_EQ(chart.XData.size(), 9u);

    // Nine values take the probabilities 1/10 to 9/10, that is j / (n + 1). R's quantiles are
    // computed around pi and shifted back, then turned into the sine of half the angle as in the
    // chart. Seventeen significant digits carry kappa over without loss.
    const std::vector<double> r =
        RValues(Format("p <- (1:9)/10; q <- qvonmises(p, mu=circular(pi), kappa=%.17g); "
                       "cat(format(sin((as.numeric(q)-pi)/2), digits=15), sep=\"\\n\")",
                       static_cast<double>(sample->GetKappa())));
    // A failed R run yields fewer values and is caught here, before they are compared.
    ASSERT_EQ(r.size(), 9u);
    // The program's distribution function stops its series near this kappa
    // (about 9.8) some 3e-7 short in probability; R integrates further.
    for (size_t j = 0; j < r.size(); ++j)
        EXPECT_NEAR(chart.XData[j], r[j], 1e-6) << "quantile " << j + 1;
}

TEST_F(GraphBuildersPointsTest, OnePlotOfEverySubgroupKeepsEachValueWithItsCase)
{
    TZav2Dat &data = Use(MakeData({{vtAngles, "Dir", {"300", "", "100", "200", "50"}},
                                   {vtSubgroup, "Site", {"A", "B", "B", "", "C"}}}));
    // The second case of the data has a group but no angle, so it must drop out without shifting
    // the groups of those after it.
    data.SetGrouping(data.GetVariable(2), dsNone);
    TDistOptions options;
    options.SubgrSinglePlot = true;
    win->BuildDistributionPlot(*Sample(1), options);
    const auto &chart = Active<TPlxUniformChart>();
    EXPECT_EQ(chart.GroupNames, TStringList({"A", "B", "C", "No group"}));
    EXPECT_EQ(chart.XAxisTitle, "Uniform Quantiles");
    // Plotted in ascending order: 50 (C), 100 (B), 200 (no group), 300 (A).
    EXPECT_EQ(chart.SampleData, TPlxDynArrayDouble({50, 100, 200, 300}));
    // A value without a group carries the missing marker here, not the position of "No group" in
    // the list of names.
    EXPECT_EQ(chart.GroupIndex, TPlxDynArrayInt({2, 1, MissingInt, 0}));

    options.SubgrSinglePlot = false;
    options.MainTitle = "Typed";
    win->BuildDistributionPlot(*Sample(1, "B"), options);
    EXPECT_EQ(win->GetPageCaption(1), "Typed - B");
    EXPECT_EQ(Active<TPlxUniformChart>().Title, "Typed - B");
    // With a single subgroup plotted its value has index 0, not the 1 that B had among all groups.
    EXPECT_EQ(Active<TPlxUniformChart>().GroupIndex, TPlxDynArrayInt({0}));
}

TEST_F(GraphBuildersPointsTest, ScatterplotOfTheCasesWithoutGroup)
{
    TZav2Dat &data = Use(MakeData({{vtAngles, "Dir", {"10", "20", "30", "40", ""}},
                                   {vtLinear, "Len", {"1", "2", "3", "", "5"}},
                                   {vtSubgroup, "Site", {"A", "", "", "", "B"}}}));
    data.SetGrouping(data.GetVariable(3), dsNone);
    TScatterOptions options;
    // Three cases have no group, but the one with angle 40 lacks its length, which leaves two
    // pairs.
    win->BuildScatterplot(Number(1), Number(2), options, MissingGroupName);
    const auto &chart = Active<TZavScatterChart>();
    EXPECT_EQ(chart.XData, TPlxDynArrayDouble({20, 30}));
    EXPECT_EQ(chart.YData, TPlxDynArrayDouble({2, 3}));
    EXPECT_EQ(chart.Title, "Scatterplot - No group");
    // In Qt captions a doubled ampersand shows as one, while a single one would mark a shortcut
    // letter.
    EXPECT_EQ(win->GetPageCaption(0), "Dir && Len - No group");
    EXPECT_EQ(chart.XType, vtAngles);
    EXPECT_EQ(chart.YType, vtLinear);
    EXPECT_EQ(chart.XPeriod, 360);

    win->BuildScatterplot(Number(1), Number(2), options, "A");
    EXPECT_EQ(Active<TZavScatterChart>().XData, TPlxDynArrayDouble({10}));
    EXPECT_EQ(win->GetPageCaption(1), "Dir && Len - A");

    // Group B's only case lacks its angle: the page goes silently.
    win->BuildScatterplot(Number(1), Number(2), options, "B");
    // Still the two pages built before.
    EXPECT_EQ(win->PageCount(), 2);
    EXPECT_TRUE(Messages().empty());

    options.SubgrSinglePlot = true;
    win->BuildScatterplot(Number(1), Number(2), options, "");
    EXPECT_EQ(Active<TZavScatterChart>().GroupIndex, TPlxDynArrayInt({0, MissingInt, MissingInt}));
    // B is listed although none of its cases can be plotted: the names come from the grouping, not
    // from the points.
    EXPECT_EQ(Active<TZavScatterChart>().GroupNames, TStringList({"A", "B", "No group"}));
}

TEST_F(GraphBuildersPointsTest, LogAxisWithNonPositiveDataWarnsOnceAndDraws)
{
    // Only Depth holds a zero; Mass is positive throughout, so its log axis must add no second
    // message.
    Use(MakeData({{vtLinear, "Depth", {"0", "2", "30"}}, {vtLinear, "Mass", {"1", "4", "9"}}}));
    TScatterOptions options;
    options.LogScaleX = true;
    options.LogScaleY = true;
    win->BuildScatterplot(Number(1), Number(2), options, "");
    EXPECT_EQ(Messages(), std::vector<std::string>({"A negative or zero data value was found in variable \"Depth\"."
                                                    "\r\n\r\nThese cannot be plotted on log scale graphs,so they "
                                                    "will be ignored."}));
    // Unlike an empty selection, a value that is merely ignored leaves the page in place.
    EXPECT_EQ(win->PageCount(), 1);
    EXPECT_TRUE(Active<TZavScatterChart>().Valid);
}

TEST_F(GraphBuildersPointsTest, TwoGroupsOfPagesOnScreen)
{
    TZav2Dat &data = Use(MakeData({{vtAngles, "Dir", Angles(24, 14)},
                                   {vtAngles, "Wind", Angles(24, 11)},
                                   {vtSubgroup, "Site", {"A", "B", "C", "A", "B", "C", "A", "B", "C", "A", "B", "C",
                                                         "A", "B", "C", "A", "B", "C", "A", "B", "C", "A", "B", ""}}}));
    // The window already has the group "Graphs" at index 0, so this one gets index 1 and the Q-Q
    // group index 2.
    win->AddGroup("Rose", -1, false);
    win->BuildHistogram(*Sample(1), THistOptions());
    // Set only after the first histogram, which therefore shows all cases without subgroups.
    data.SetGrouping(data.GetVariable(3), dsNone);
    THistOptions stacked;
    stacked.Rose = false;
    stacked.StackLinear = true;
    win->BuildHistogram(*Sample(1), stacked);
    // Ends the grouping, so that the Q-Q samples are again taken from the ungrouped data.
    data.ClearGrouping();
    win->AddGroup("Q-Q Plot", -1, false);
    TScatterOptions qq;
    qq.GraphType = 1;
    win->BuildQQPlot(*Sample(1, "", true), *Sample(2, "", true), qq);
    EXPECT_EQ(win->PageCount(), 3);
    EXPECT_EQ(win->GroupPageCount(1), 2);
    EXPECT_EQ(win->GroupPageCount(2), 1);
    // Pages are numbered through the whole window, not within a group: index 1 is the stacked
    // histogram and index 2 the Q-Q plot.
    win->SetActivePageIndex(1);
    SaveWidgetShot(*win, "GraphBuilders_stacked");
    win->SetActivePageIndex(2);
    SaveWidgetShot(*win, "GraphBuilders_qq");
}

} // namespace
