// Copying the two-sample and distribution dialogs' choices into charts:
// scales, log axes, the scatterplot's axis labels by variable type, the
// Q-Q kind, and the distribution plot's kind and extent.

#include "PlxChart/PlxUniformChart.h"
#include "PlxChart/ZavScatterChart.h"
#include "base/Locale.h"
#include "datamodel/ZavVarType.h"
#include "graphs/ApplyDistOptions.h"
#include "graphs/ApplyScatterOptions.h"

#include <gtest/gtest.h>

using namespace zav;

namespace {

// Checks that the option-applying functions turn a dialog's settings into the right chart fields.
// The scatter tests first give a chart its variable types through SetTypes, because labels, manual
// scales and log axes all depend on them, and then apply the options and read the chart's fields
// back. The label table calls MakeAxisLabels directly, with a fresh chart for each row. The
// distribution tests apply changed options to one and the same chart, so a later call must also
// undo what an earlier one set.
struct ScatterCase {
    uint8_t type;
    int32_t period;
    bool scale360;
    TStringList labels;
    std::string title;
    bool centred;
    double max; // the automatic range runs from 0 to max
};

// A scatterplot of an X variable of the type and period against a Y
// variable of the type.
void SetTypes(TZavScatterChart &chart, uint8_t xType, int32_t xPeriod, uint8_t yType = vtLinear)
{
    chart.SetXType(xType);
    chart.SetXPeriod(xPeriod);
    chart.SetYType(yType);
    chart.SetYPeriod(360);
}

TEST(ApplyScatterOptions, AxisLabelsByVariableType)
{
    const TScopedLocale english(EnglishLocale());
    // Week and day labels run from 1 to the period in whole steps: 53 weeks give (53 - 1) / 4 = 13
    // and so 1, 14, 27, 40, 53, while 366 days give (366 - 1) / 5 = 73. For 50 weeks no labels are
    // expected and the maximum stays 0.
    const std::vector<ScatterCase> cases = {
        {vtTime, 360, true, {"00:00", "06:00", "12:00", "18:00", "24:00"}, "Time", false, 360},
        {vtDayOfWeek, 360, true, {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"},
         "DOW", true, 360},
        {vtCompass, 360, true, {"N", "E", "S", "W", "N"}, "Direction", false, 360},
        {vtWeekOfYear, 53, true, {"1", "14", "27", "40", "53"}, "WOY", false, 360},
        {vtWeekOfYear, 52, true, {"1", "18", "35", "52"}, "WOY", false, 360},
        {vtWeekOfYear, 50, true, {}, "WOY", false, 0},
        {vtDayOfYear, 365, true, {"1", "53", "105", "157", "209", "261", "313", "365"}, "DOY", false, 360},
        {vtDayOfYear, 366, true, {"1", "74", "147", "220", "293", "366"}, "DOY", false, 360},
        {vtCircPercent, 100, true, {"0", "25", "50", "75", "100"}, "", false, 360},
        {vtAngles, 360, true, {"0", "90", "180", "270", "360"}, "", false, 360},
        {vtAngles, 360, false, {}, "", false, 0},
        {vtLinear, 0, true, {}, "", false, 0},
    };
    for (const ScatterCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << int(c.type) << " period " << c.period);
        TZavScatterChart chart;
        SetTypes(chart, c.type, c.period);
        // Angles depend on this flag: with it they get labels from 0 to 360, without it no labels
        // and a maximum of 0.
        chart.SetScale360(c.scale360);
        MakeAxisLabels(chart, 'x', c.type, true, 0, 0);
        EXPECT_EQ(chart.XLabels, c.labels);
        EXPECT_EQ(chart.XAxisTitle, c.title);
        EXPECT_EQ(chart.XLabelsCentred, c.centred);
        EXPECT_EQ(chart.XMin, 0);
        EXPECT_EQ(chart.XMax, c.max);
    }
}

TEST(ApplyScatterOptions, TimeAgainstLinearLeavesYToTheChart)
{
    const TScopedLocale english(EnglishLocale());
    TZavScatterChart chart;
    SetTypes(chart, vtTime, 360, vtLinear);
    ApplyScatterOptions(chart, TScatterOptions());
    EXPECT_EQ(chart.XLabels, TStringList({"00:00", "06:00", "12:00", "18:00", "24:00"}));
    // The divisions count both ends of the axis, hence five for five labels.
    EXPECT_EQ(chart.XDivisions, 5);
    EXPECT_TRUE(chart.YLabels.empty());
    EXPECT_TRUE(chart.AutoScaleY);
    EXPECT_EQ(chart.YMax, 0);
    EXPECT_TRUE(chart.Scale360);
}

TEST(ApplyScatterOptions, ManualScalesOnlyForAnglesAxialAndLinear)
{
    TScatterOptions o;
    // Both axes ask for a manual scale, so an axis that stays automatic below does so because of
    // its variable type.
    o.ManScaleX = o.ManScaleY = true;
    o.MinX = 10;
    o.MaxX = 90;
    o.MinY = -5;
    o.MaxY = 5;
    TZavScatterChart compass;
    SetTypes(compass, vtCompass, 360, vtLinear);
    ApplyScatterOptions(compass, o);
    EXPECT_TRUE(compass.AutoScaleX);
    EXPECT_EQ(compass.XMax, 360);
    EXPECT_FALSE(compass.AutoScaleY);
    EXPECT_EQ(compass.YMin, -5);
    EXPECT_EQ(compass.YMax, 5);
    EXPECT_EQ(compass.YDivisions, 5);
    EXPECT_FALSE(compass.AutoYDivisions);

    TZavScatterChart angles;
    SetTypes(angles, vtAngles, 360, vtLinear);
    // The chart gets one more than this setting, since the two axis ends count along with the grid
    // lines: 3 + 2 = 5.
    o.NumGridLinesX = 4; // "3" grid lines
    ApplyScatterOptions(angles, o);
    EXPECT_FALSE(angles.AutoScaleX);
    EXPECT_EQ(angles.XMin, 10);
    EXPECT_EQ(angles.XMax, 90);
    EXPECT_EQ(angles.XDivisions, 5);
    EXPECT_FALSE(angles.AutoXDivisions);
    // A range of 10 to 90 replaces the full circle, so the fixed labels from 0 to 360 must not
    // appear.
    EXPECT_TRUE(angles.XLabels.empty());
}

TEST(ApplyScatterOptions, LogAxesOnlyForLinearVariablesInScatterplots)
{
    TScatterOptions o;
    o.LogScaleX = o.LogScaleY = true;
    TZavScatterChart chart;
    SetTypes(chart, vtAngles, 360, vtLinear);
    ApplyScatterOptions(chart, o);
    EXPECT_FALSE(chart.LogX);
    EXPECT_TRUE(chart.LogY);

    TPlxUniformChart qq;
    // Set beforehand, so that the false expected below proves that applying the options clears it.
    qq.SetExtendedAxes(true);
    o.GraphType = 1;
    o.XLabRot = 45;
    o.MainTitle = "Two samples";
    ApplyScatterOptions(qq, o);
    EXPECT_FALSE(qq.LogX);
    EXPECT_FALSE(qq.LogY);
    EXPECT_EQ(qq.DistKind, dkTwoSample);
    EXPECT_FALSE(qq.ExtendedAxes);
    // The dialog and the chart turn labels in opposite senses, and the chart's angle stays within
    // one turn: 360 - 45 = 315.
    EXPECT_EQ(qq.XLabelRotation, 315);
    EXPECT_EQ(qq.Title, "Two samples");
}

TEST(ApplyDistOptions, KindExtentGridAndAngles)
{
    TDistOptions o;
    o.ExtAxesBox = 1;
    o.NumGridLines = 3; // "2" grid lines
    // A negative angle becomes positive in the chart, -30 giving 30, while 90 wraps round to 270.
    o.XLabRot = -30;
    o.YLabRot = 90;
    o.SymbSize = 5;
    TPlxUniformChart chart;
    ApplyDistOptions(chart, o);
    EXPECT_EQ(chart.DistKind, dkUniform);
    EXPECT_TRUE(chart.ExtendedAxes);
    EXPECT_FALSE(chart.AutoScaleX);
    EXPECT_FALSE(chart.AutoYDivisions);
    EXPECT_EQ(chart.XDivisions, 4);
    EXPECT_EQ(chart.YDivisions, 4);
    EXPECT_EQ(chart.XLabelRotation, 30);
    EXPECT_EQ(chart.YLabelRotation, 270);
    EXPECT_EQ(chart.SymbolSize, 5);

    o.DistType = 1;
    // Zero grid lines hand the axis back to automatic scaling, which must replace the four
    // divisions set by the first call.
    o.NumGridLines = 0;
    ApplyDistOptions(chart, o);
    EXPECT_EQ(chart.DistKind, dkVonMises);
    EXPECT_FALSE(chart.ExtendedAxes);
    EXPECT_TRUE(chart.AutoScaleX);
    EXPECT_EQ(chart.XDivisions, 0);
}

TEST(ApplyDistOptions, AnEditedPlotFollowsItsNewExtent)
{
    TPlxUniformChart chart;
    TDistOptions o;
    ApplyDistOptions(chart, o);
    const TPlxDynArrayDouble x(4, 0);
    // The chart stores angles as fractions of a turn, so 90 is expected as 90 / 360 = 0.25.
    const TPlxDynArrayDouble y = {0, 90, 180, 270};
    chart.SetData(&x, &y, -1, 4, nullptr, nullptr, nullptr);
    ASSERT_EQ(chart.PlotCount, 4);
    // The data are not set again: the chart itself must add the two repeated points, the fifth at
    // 1.2 lying beyond the full turn at 1.
    o.ExtAxesBox = 1;
    ApplyDistOptions(chart, o);
    EXPECT_EQ(chart.PlotCount, 6);
    EXPECT_DOUBLE_EQ(chart.XData[4], 1.2);
    // Going back must drop the added points and keep the original four.
    o.ExtAxesBox = 0;
    ApplyDistOptions(chart, o);
    EXPECT_EQ(chart.PlotCount, 4);
    EXPECT_DOUBLE_EQ(chart.YData[1], 0.25);
}

} // namespace
