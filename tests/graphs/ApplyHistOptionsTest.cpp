// Copying histogram dialog choices into charts: the kind, the angular
// labels by label type and width, the Y scale, the wedge values between
// radius and area, and the common options.

#include "PlxChart/ZavHistChart.h"
#include "base/Locale.h"
#include "foundation/MessageSink.h"
#include "graphs/ApplyCommonOptions.h"
#include "graphs/ApplyHistOptions.h"

#include <gtest/gtest.h>

using namespace zav;

namespace {

// Switches from the rose to the linear kind; both flags have to change together. An untouched
// THistOptions gives the labels of a rose, as the last check on angles shows.
THistOptions Linear(int linType = 0)
{
    THistOptions o;
    o.Rose = false;
    o.Linear = true;
    o.LinType = linType;
    return o;
}

// Each call uses a new chart, so no labels carry over from one check to the next. The options are
// copied because the minor division is set on them here.
TStringList LabelsFor(uint8_t labelType, const THistOptions &o, uint8_t minorDiv = 0)
{
    TZavHistChart chart;
    chart.SetLabelType(labelType);
    THistOptions options = o;
    options.MinorDiv = minorDiv;
    ApplyHistOptions(chart, options);
    return chart.XLabels;
}

// The 25 labels are the hours 0 to 24 with both ends included, so the index is the hour. Only each
// sixth has text; the others stay empty but keep their place on the axis.
TEST(ApplyHistOptions, LinearTimeLabelsWithFineDivisions)
{
    const TScopedLocale english(EnglishLocale());
    const TStringList labels = LabelsFor(5, Linear(), 3);
    ASSERT_EQ(labels.size(), 25u);
    EXPECT_EQ(labels[0], "00:00");
    EXPECT_EQ(labels[1], "");
    EXPECT_EQ(labels[6], "06:00");
    EXPECT_EQ(labels[12], "12:00");
    EXPECT_EQ(labels[18], "18:00");
    EXPECT_EQ(labels[23], "");
    EXPECT_EQ(labels[24], "24:00");
}

TEST(ApplyHistOptions, LinearWidthsOfMonthsAndAngles)
{
    // Month names follow the current locale, so it is fixed to English for this test.
    const TScopedLocale english(EnglishLocale());
    const TStringList half = LabelsFor(7, Linear(lhoHalf));
    EXPECT_EQ(half, TStringList({"January", "February", "March", "April", "May", "June"}));
    const TStringList twice = LabelsFor(7, Linear(lhoDouble));
    ASSERT_EQ(twice.size(), 24u);
    // Double width repeats the year: entry 12 is January again and entry 23 the second December.
    EXPECT_EQ(twice[12], "January");
    EXPECT_EQ(twice[23], "December");
    // Half the linear axis includes its end, 180. The rose below stops at 270, because 360 would
    // fall on 0.
    EXPECT_EQ(LabelsFor(0, Linear(lhoHalf)), TStringList({"0", "90", "180"}));
    EXPECT_EQ(LabelsFor(0, THistOptions()), TStringList({"0", "90", "180", "270"}));
}

// Subgroup means are asked for in every case, but the chart gets them only when it is stacked or
// when the dialog handles two variables. A plain Hist or Raw chart has to ignore the request.
TEST(ApplyHistOptions, KindAndSubgroupMeansByDialog)
{
    struct Case {
        TGraphDialogClass dialog;
        bool stacked;
        THistType kind;
        bool means;
    };
    for (const Case &c : {Case{TGraphDialogClass::Hist, false, htRose, false},
                          Case{TGraphDialogClass::Hist, true, htStackRose, true},
                          Case{TGraphDialogClass::Raw, false, htRaw, false},
                          Case{TGraphDialogClass::Raw, true, htStackRaw, true},
                          Case{TGraphDialogClass::Hist2, false, htRose, true},
                          Case{TGraphDialogClass::TwoVarVect, false, htCircLinScatter, true}}) {
        THistOptions o;
        o.DialogClass = c.dialog;
        o.SubgroupMeans = true;
        // The Hist dialog has its own stacking flag, while Raw goes by Stacked.
        o.StackRose = c.stacked && c.dialog == TGraphDialogClass::Hist;
        o.Stacked = c.stacked;
        o.StackRose2 = false;
        TZavHistChart chart;
        ApplyHistOptions(chart, o);
        EXPECT_EQ(chart.HistType, c.kind) << static_cast<int>(c.dialog);
        EXPECT_EQ(chart.ShowSubgroupMeans, c.means) << static_cast<int>(c.dialog);
    }
}

// The manual maximum is a percentage of YDataMax: 50 percent of 80 is 40. With a total of 0 there
// is nothing to take a percentage of, and the 50 is used as it stands. Going back to automatic
// scaling clears YMax to 0.
TEST(ApplyHistScale, PercentOfTheTotalAndNoDivisionByZero)
{
    THistOptions o;
    o.ManScale = true;
    o.PercentScale = true;
    o.MaxY = 50;
    TZavHistChart chart;
    chart.YDataMax = 80;
    ApplyHistScale(chart, o);
    EXPECT_FALSE(chart.AutoScaleY);
    EXPECT_DOUBLE_EQ(chart.YMax, 40);
    EXPECT_DOUBLE_EQ(chart.UserMaxY, 40);
    chart.YDataMax = 0;
    ApplyHistScale(chart, o);
    EXPECT_DOUBLE_EQ(chart.YMax, 50);
    o.ManScale = false;
    ApplyHistScale(chart, o);
    EXPECT_TRUE(chart.AutoScaleY);
    EXPECT_DOUBLE_EQ(chart.YMax, 0);
}

// Row 1 holds the values. Drawing by area replaces them by their square roots, 4, 0, 9 becoming 2,
// 0, 3, and going back squares them again. The chart itself carries this state, so both calls have
// to use the same one.
TEST(ApplyHistOptions, WedgeValuesFollowRadiusAndArea)
{
    TZavHistChart chart;
    chart.FreqTable = {{10, 20, 30}, {4, 0, 9}};
    THistOptions o;
    o.DialogClass = TGraphDialogClass::TwoVarVect;
    o.ScatterBtn = false;
    o.WedgeBtn = true;
    o.RoseType = choArea;
    ApplyHistOptions(chart, o);
    EXPECT_EQ(chart.CircHistOpt, choArea);
    EXPECT_EQ(chart.FreqTable[1], std::vector<double>({2, 0, 3}));
    // Leaving wedges for bars draws radii again: the values come back.
    o.WedgeBtn = false;
    o.BarBtn = true;
    ApplyHistOptions(chart, o);
    // RoseType still says choArea; bars use the radius regardless.
    EXPECT_EQ(chart.CircHistOpt, choRadius);
    EXPECT_EQ(chart.FreqTable[1], std::vector<double>({4, 0, 9}));
}

// Some choices change name or form on the way: MonoPlot becomes PatternedBars, and the number 3
// becomes the pen style psDashDot. Series are counted from 0, so index 1 reads the second entry of
// each list.
TEST(ApplyCommonOptions, EveryChoiceReachesTheChart)
{
    TGraphOptions o;
    o.MainTitle = "Winds";
    o.ShowXTitle = false;
    o.LegendPos = 4;
    o.TitleBox = plxboxDropShadow;
    o.TitleFont.name = "DejaVu Serif";
    o.ChartBack = clCream;
    o.GridStyle = 3;
    o.StatsWidth = 5;
    o.MonoPlot = true;
    o.PlotSeries = {clRed, clLime};
    o.PatternSeries = {4, 6};
    o.SymbolSeries = {9};
    TZavHistChart chart;
    ApplyCommonOptions(chart, o);
    EXPECT_EQ(chart.Title, "Winds");
    EXPECT_FALSE(chart.ShowXTitle);
    EXPECT_EQ(chart.LegendPosition, 4);
    EXPECT_EQ(chart.TitleBoxStyle, plxboxDropShadow);
    EXPECT_EQ(chart.TitleFont.name, "DejaVu Serif");
    EXPECT_EQ(chart.BackgroundColor, clCream);
    EXPECT_EQ(chart.GridStyle, TPenStyle::psDashDot);
    EXPECT_EQ(chart.StatsWidth, 5);
    EXPECT_TRUE(chart.PatternedBars);
    EXPECT_EQ(chart.GetSeriesColor(1), clLime);
    EXPECT_EQ(chart.GetSeriesPattern(1), 6);
    EXPECT_EQ(chart.GetSeriesSymbol(0), 9);
}

} // namespace

namespace {

// A circular-linear chart whose linear values include one below zero.
void NegativeLinearValues(TZavHistChart &chart)
{
    chart.SetHistType(htCircLinScatter);
    chart.FreqTable = {{10, 20}, {-1, 4}};
    // The table is filled directly, so its minimum has to be set by hand to match the -1 in the
    // second row.
    chart.FreqTabMin = -1;
    chart.SetWeightVarName("Depth"); // the second variable, as the builder names it
}

TEST(ApplyHistScale, LogScaleOfNonPositiveDataIsReportedOnce)
{
    ScriptedMessageSink sink;
    const ScopedMessageSink scoped(sink);
    THistOptions o;
    o.DialogClass = TGraphDialogClass::TwoVarVect;
    o.LogScale = true;
    TZavHistChart chart;
    NegativeLinearValues(chart);
    ApplyHistOptions(chart, o);
    // Puts the kind and the negative values back, so the second call meets the same data whatever
    // the first did to the chart.
    NegativeLinearValues(chart);
    ApplyHistScale(chart, o);
    // Both calls met a log scale with a negative value, yet only one message may reach the sink.
    ASSERT_EQ(sink.Requests().size(), 1u);
    EXPECT_EQ(sink.Requests()[0].type, mtInformation);
    EXPECT_NE(sink.Requests()[0].text.find("variable \"Depth\""), std::string::npos);

    // Without the log scale, or with positive values, nothing is said.
    o.LogScale = false;
    ApplyHistOptions(chart, o);
    ApplyHistScale(chart, o);
    chart.FreqTabMin = 1;
    o.LogScale = true;
    ApplyHistOptions(chart, o);
    ApplyHistScale(chart, o);
    // Still the single message from above: none of the four later calls added another.
    EXPECT_EQ(sink.Requests().size(), 1u);
}

} // namespace
