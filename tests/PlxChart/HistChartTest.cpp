// Histogram and rose charts: the option rules, the frequency table behind
// the bars, the frequency scale and the geometry of each kind, checked on
// the recorded picture of a 400 x 300 chart without a title (centre 200,
// 150; Radius 120).

#include "PlxChart/PlxHistChart.h"
#include "PlxChart/SubStats.h"
#include "PlxChart/ZavHistChart.h"
#include "ChartTestSupport.h"
#include "datamodel/ZavMarkers.h"
#include "stats/VonMises.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>

using namespace zav;
using namespace charttest;

namespace {

// Half of 400 by 300. The tests compare points with it exactly, so it fits only pictures drawn at
// that size from the origin; another size or offset needs a centre of its own.
constexpr TPoint Centre{200, 150};

// A chart of one kind over the given angles, counted and drawn.
void drawHistogram(TPlxHistChart &chart, THistType type, const TPlxDynArrayDouble &angles)
{
    // The kind is set before the counting, and the counting comes before the drawing, because the
    // bars are drawn from the frequency table. Any option that shapes the classes, such as axial
    // data or centred bars, must therefore be set on the chart before this helper is called.
    chart.SetHistType(type);
    // The -1 selects no single group, so all the angles are counted. The null pointers leave out
    // the group names and the group numbers, which later tests pass in the fifth and sixth places.
    chart.SetData(&angles, nullptr, -1, static_cast<int32_t>(angles.size()), nullptr, nullptr, nullptr);
    chart.CalcFrequencies();
    drawAt400x300(chart);
}

// Keeps the lines whose first point is the centre and whose pen has the colour of the statistics.
// A line recorded towards the centre, as the angular ticks are, is not found, so the direction in
// which a mean line is drawn matters here.
std::vector<TCanvasOp> statsLinesFromCentre(const TPlxHistChart &chart)
{
    std::vector<TCanvasOp> result;
    for (const TCanvasOp &op : linesFrom(chart, Centre))
        if (op.pen.color == chart.StatsLinesColor)
            result.push_back(op);
    return result;
}

} // namespace

// The wanted width is changed to the nearest one that gives a whole number of classes, over 360
// degrees or, for axial data, over 180.
TEST(HistChartTest, ClassWidthDividesTheCircle)
{
    struct Case {
        bool axial;
        double width;
        double expected;
    };
    // For 7 degrees, 360 / 7 = 51.4 gives 51 classes and 180 / 7 = 25.7 gives 26. For 100 degrees,
    // 360 / 100 = 3.6 gives 4 classes of 90. A width of 0 becomes 1, which avoids a division by
    // zero, and 15 already divides the circle into 24.
    for (const Case &c : {Case{false, 7, 360.0 / 51}, Case{true, 7, 180.0 / 26}, Case{false, 100, 90},
                          Case{false, 0, 1}, Case{false, 15, 15}}) {
        SCOPED_TRACE(c.width);
        TPlxHistChart chart;
        chart.SetAxial(c.axial);
        chart.SetClassWidth(c.width);
        EXPECT_DOUBLE_EQ(chart.ClassWidth, c.expected);
    }
    TPlxHistChart chart;
    chart.SetHistType(htRaw);
    EXPECT_EQ(chart.GetClassWidth(), 1.0) << "point kinds count whole degrees";
}

// A mean may lie from 0 to 360 with both ends included, or be -999, the mark for a missing value.
// Other values throw, and the message carries the refused number.
TEST(HistChartTest, StatisticsOutsideTheirRangeAreRefused)
{
    TPlxHistChart chart;
    for (double kept : {-999.0, 0.0, 360.0}) {
        chart.SetMeanVector(kept);
        EXPECT_EQ(chart.MeanVector, kept);
    }
    // Caught by hand rather than with EXPECT_THROW because the text is checked too. FAIL stops the
    // test if nothing was thrown.
    try {
        chart.SetMeanVector(361);
        FAIL();
    } catch (const Exception &e) {
        EXPECT_STREQ(e.what(), "Illegal value for a mean vector (361)");
    }
    EXPECT_THROW(chart.SetWeightedMeanVector(-1), Exception);

    // Rounding just past 0 or 1 is clamped, not refused.
    chart.SetVectorLength(1 + 1e-10);
    EXPECT_EQ(chart.VectorLength, 1);
    chart.SetVectorLength(-1e-10);
    EXPECT_EQ(chart.VectorLength, 0);
    try {
        chart.SetVectorLength(1.1);
        FAIL();
    } catch (const Exception &e) {
        EXPECT_STREQ(e.what(), "Illegal value for a vector length (1.1)");
    }
}

// A bearing is the zero angle plus or minus the data angle, brought back into one turn. Running
// counterclockwise, a class extends backwards from its start, so the lower bearing of a bar is one
// class width less than that of the bare angle.
TEST(HistChartTest, PlacementAndDirectionTurnTheAngles)
{
    TPlxHistChart chart;
    chart.SetNPlacement(nptRight);
    EXPECT_EQ(chart.ZeroAngle, 90);
    chart.SetClockwise(false);
    EXPECT_EQ(chart.ToPlotAngle(true, 0), 80) << "class [0, 10) covers bearings 80..90";
    EXPECT_EQ(chart.ToPlotAngle(false, 0), 90);
    EXPECT_EQ(chart.ToPlotAngle(false, 10), 80) << "angles grow towards the top";
    // Zero at the bottom left lies at bearing 225, and 225 + 200 = 425 comes back to 65 after a
    // full turn.
    chart.SetNPlacement(nptBottomLeft);
    chart.SetClockwise(true);
    EXPECT_EQ(chart.ToPlotAngle(false, 200), 65);
}

// Four observations fall in [0, 10) and nine in [10, 20), so the table holds the roots 2 and 3.
// The total must stay 4 + 9 = 13 and not become 5, since it is a number of observations and not a
// sum of radii.
TEST(HistChartTest, AreaScaleTakesSquareRootsButKeepsTheTotal)
{
    TPlxHistChart chart;
    chart.SetCircHistOpt(choArea);
    TPlxDynArrayDouble angles(4, 5.0);
    angles.insert(angles.end(), 9, 15.0);
    drawHistogram(chart, htRose, angles);
    EXPECT_EQ(chart.FreqTable[0][0], 2);
    EXPECT_EQ(chart.FreqTable[0][1], 3);
    EXPECT_EQ(chart.YDataMax, 13);
    // The ring labels show frequencies, the squares of the radii.
    EXPECT_EQ(chart.YMax, 3);
    EXPECT_EQ(chart.YLabels.back(), "9");
    // Wedge radii 2 and 3 on a scale of 3: 80 and 120 pixels.
    const auto wedges = opsOf(chart, TCanvasOpKind::Polygon);
    ASSERT_EQ(wedges.size(), 2u);
    EXPECT_EQ(wedges[0].points[1], (TPoint{200, 70}));
    // The second class begins at 10 degrees: 120 * sin 10 = 20.8 and 120 * cos 10 = 118.2, rounded
    // to 21 and 118.
    EXPECT_EQ(wedges[1].points[1], (TPoint{200 + 21, 150 - 118}));
}

// An axial observation also counts at the opposite end of its axis, so ten angles add up to 20 in
// the table. YDataMax stays at 10, so that shares of the total are not halved.
TEST(HistChartTest, AxialDataCountBothEndsButTotalTheObservations)
{
    TPlxHistChart chart;
    chart.SetAxial(true);
    drawHistogram(chart, htRose, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100});
    double counted = 0;
    for (double f : chart.FreqTable[0])
        counted += f;
    EXPECT_EQ(counted, 20);
    EXPECT_EQ(chart.YDataMax, 10);
}

// Rounding goes away from zero, so the lowest value still lies on the scale: -23 becomes -25 and
// -7.5 becomes -8.
TEST(HistChartTest, ManualFrequencyScaleRoundsANegativeMinimumDown)
{
    TPlxHistChart chart;
    chart.YDivisions = 5;
    chart.SetFrequencyScale(true, 10, -23);
    EXPECT_EQ(chart.YMin, -25);
    EXPECT_EQ(chart.YLabels.front(), "-25");
    chart.SetFrequencyScale(true, 10, -7.5);
    EXPECT_EQ(chart.YMin, -8);
    // With both limits equal the scale would have no span to divide by, so the maximum is set one
    // above the minimum.
    chart.SetFrequencyScale(true, -40, -40);
    EXPECT_EQ(chart.YMax, chart.YMin + 1) << "a maximum not above the minimum";
}

// The total is set by hand because nothing is counted here. The top of the scale, 10 out of 40,
// then reads as 25%.
TEST(HistChartTest, PercentScaleLabelsShareOfTheTotal)
{
    TPlxHistChart chart;
    chart.YDataMax = 40;
    chart.SetPercentScale(true);
    chart.SetAutoYDivisions(true);
    chart.SetFrequencyScale(false, 10, 0);
    EXPECT_EQ(chart.YMax, 10);
    EXPECT_EQ(chart.YLabels.front(), "0%");
    EXPECT_EQ(chart.YLabels.back(), "25%");
}

// Each of the three classes holds one observation, yet the axis reaches up to 10, since a top at
// log10(1) = 0 would leave the scale without length. The empty classes do not count as data
// without a logarithm, so the last check expects false.
TEST(HistChartTest, LogFrequencyAxisReachesTenAndSkipsLengthsWithoutPositiveLog)
{
    TPlxHistChart chart;
    chart.SetLogY(true);
    drawHistogram(chart, htRose, {5, 15, 25});
    EXPECT_EQ(chart.YMax, 10);
    EXPECT_EQ(chart.YDivisions, 2);
    EXPECT_EQ(opsOf(chart, TCanvasOpKind::Polygon).size(), 0u) << "log10(1) = 0: no length";
    EXPECT_FALSE(chart.HasNonPositiveLogData());
}

TEST(HistChartTest, CircularLayoutOf400By300)
{
    TPlxHistChart chart;
    // The basal circle has a fifth of the plot's diameter, hence its radius of 120 / 5 = 24
    // pixels.
    chart.SetCircleDiameter(5);
    chart.SetShowAngularGrid(true);
    drawHistogram(chart, htCirc, {5});
    EXPECT_EQ(chart.PlotLeft, 200);
    EXPECT_EQ(chart.PlotBottom, 150);
    EXPECT_EQ(chart.Radius, 120);
    EXPECT_EQ(chart.TickLength, 14) << "12, lengthened for the labels and the statistics";
    // The cross axes reach one (short) tick length past the rim.
    EXPECT_FALSE(linesFrom(chart, {200, 150 - 132}).empty());
    // The basal circle (radius 24) is drawn last, over the bars' feet.
    const auto ellipses = opsOf(chart, TCanvasOpKind::Ellipse);
    ASSERT_FALSE(ellipses.empty());
    // The recorded rectangle reaches 25 pixels from the centre on each side, one more than the
    // radius of 24.
    EXPECT_EQ(ellipses.back().rect, (TRect{175, 125, 225, 175}));
    EXPECT_EQ(chart.Metafile().Ops().back().kind, TCanvasOpKind::Ellipse);

    // Rim labels at Radius + TickLength = 134; "0" is 7 x 11 pixels.
    struct Label {
        const char *text;
        TPoint topLeft;
    };
    // Each label touches the circle of 134 pixels with the side that faces the centre and is
    // centred along the other direction with whole-number halves: "180" is 21 pixels wide and
    // starts 10 to the left, and a height of 11 puts the side labels 5 above the centre.
    for (const Label &l : {Label{"0", {200 - 3, 150 - 134 - 11}}, Label{"90", {200 + 134, 150 - 5}},
                           Label{"180", {200 - 10, 150 + 134}}, Label{"270", {200 - 134 - 21, 150 - 5}}}) {
        SCOPED_TRACE(l.text);
        const TCanvasOp *op = findText(chart, l.text);
        ASSERT_TRUE(op);
        EXPECT_EQ(op->points[0], l.topLeft);
    }
}

TEST(HistChartTest, BarsWithoutBasalCircleUseASmallReferenceCircle)
{
    // C = 12 pi: a 90 degree class is 9.42 pixels wide.
    TPlxHistChart chart;
    chart.SetClassWidth(90);
    drawHistogram(chart, htCirc, {45});
    const auto bars = opsOf(chart, TCanvasOpKind::Polygon);
    ASSERT_EQ(bars.size(), 1u);
    const TPoint p0 = bars[0].points[0];
    const TPoint p3 = bars[0].points[3];
    // Points 0 and 3 are the two corners of the bar's foot. The tolerance of one pixel is needed
    // because each corner is rounded to whole pixels.
    EXPECT_NEAR(std::hypot(p3.x - p0.x, p3.y - p0.y), 90.0 / 360 * 12 * std::numbers::pi, 1.0);
    // A foot of 9.42 pixels centred on the middle of the plot has each corner half of that, 4.7
    // pixels, away from it.
    EXPECT_NEAR(std::hypot(p0.x - 200, p0.y - 150), 4.7, 1.0) << "the bar stands on the centre";
    EXPECT_EQ(opsOf(chart, TCanvasOpKind::Ellipse).size(), 1u) << "the rim alone, no basal circle";
}

// The only class holds the highest count, so its wedge reaches the full radius of 120. Centring
// shifts the class [0, 10) to run from 355 to 5, which still contains the angle 2.
TEST(HistChartTest, RoseWedgesStartOrAreCentredOnTheClass)
{
    for (bool centred : {false, true}) {
        SCOPED_TRACE(centred);
        TPlxHistChart chart;
        chart.SetCenterBars(centred);
        drawHistogram(chart, htRose, {2});
        const auto wedges = opsOf(chart, TCanvasOpKind::Polygon);
        ASSERT_EQ(wedges.size(), 1u);
        // At 5 degrees the rim lies 120 * sin 5 = 10.5 pixels sideways, recorded as 10. At 10
        // degrees it lies 20.8 sideways and 118.2 up, giving 221 and 32.
        const std::vector<TPoint> expected =
            centred ? std::vector<TPoint>{Centre, {190, 30}, {210, 30}} // 355 to 5
                    : std::vector<TPoint>{Centre, {200, 30}, {221, 32}}; // 0 to 10
        EXPECT_EQ(wedges[0].points, expected);
    }
}

// Two hundred equal angles cannot each have a symbol of 2 pixels along a radius of 120, so one
// symbol stands for several. With 7 to a symbol, 200 / 7 = 28.6 rounds up to 29, the last symbol
// standing for fewer.
TEST(HistChartTest, RawDataOfManyObservationsShareSymbols)
{
    TPlxHistChart chart;
    drawHistogram(chart, htRaw, TPlxDynArrayDouble(200, 0.0));
    EXPECT_EQ(chart.SymbolPx, 2);
    EXPECT_EQ(chart.ObsPerSymbol, 7);
    EXPECT_TRUE(findText(chart, " = 7 observations"));
    // 29 symbols inward from the rim, and one in the note.
    EXPECT_EQ(opsOf(chart, TCanvasOpKind::Ellipse).size(), 1u + 29 + 1);
}

// An axial mean is an axis and not a direction, so it gets a second line the opposite way. A mean
// of -999 gives no line, even though the data are drawn.
TEST(HistChartTest, MeanLinesFollowTheStatistics)
{
    struct Case {
        const char *what;
        bool axial;
        double mean;
        size_t lines;
    };
    for (const Case &c : {Case{"one mean", false, 30, 1}, Case{"axial: both ways", true, 30, 2},
                          Case{"no mean", false, -999, 0}}) {
        SCOPED_TRACE(c.what);
        TPlxHistChart chart;
        chart.SetAxial(c.axial);
        chart.SetStatsKind(skMean);
        chart.SetMeanVector(c.mean);
        drawHistogram(chart, htRose, {25, 35});
        const auto lines = statsLinesFromCentre(chart);
        // An assertion rather than an expectation, because the checks below index into the lines.
        ASSERT_EQ(lines.size(), c.lines);
        if (c.lines > 0) {
            // The line is 120 + 4 = 124 pixels long: 124 * sin 30 = 62 to the right and 124 * cos
            // 30 = 107 up. The axial line opposite has the same offsets with their signs reversed.
            EXPECT_EQ(lines[0].points[1], (TPoint{262, 43})) << "Radius + TickLength div 3 along 30 degrees";
        }
        if (c.lines > 1) {
            EXPECT_EQ(lines[1].points[1], (TPoint{138, 257}));
        }
    }
}

// An interval of 200 degrees is too wide to mark a direction, and -999 means there is none. In
// both cases only the arc is left out; the mean line must still be there.
TEST(HistChartTest, ConfidenceArcOnlyForAnIntervalBelowHalfACircle)
{
    struct Case {
        double ci99;
        size_t arcs;
    };
    for (const Case &c : {Case{20, 1}, Case{200, 0}, Case{-999, 0}}) {
        SCOPED_TRACE(c.ci99);
        TPlxHistChart chart;
        chart.SetStatsKind(skMean99);
        chart.SetMeanVector(30);
        chart.SetConfInt99(c.ci99);
        drawHistogram(chart, htRose, {25, 35});
        EXPECT_EQ(statsLinesFromCentre(chart).size(), 1u);
        EXPECT_EQ(opsOf(chart, TCanvasOpKind::Polyline).size(), c.arcs);
    }
}

// The circle shows the vector length that is just significant, so it needs a probability strictly
// between 0 and 1, a sample that is not empty and a circular plot on which a length can be a
// radius.
TEST(HistChartTest, CriticalCircleNeedsAProbabilityASampleAndACircle)
{
    struct Case {
        const char *what;
        THistType type;
        double p;
        int n;
        bool drawn;
    };
    for (const Case &c : {Case{"rose", htRose, 0.05, 20, true}, Case{"p = 0", htRose, 0, 20, false},
                          Case{"p = 1", htRose, 1, 20, false}, Case{"n = 0", htRose, 0.05, 0, false},
                          Case{"linear", htLin, 0.05, 20, false}}) {
        SCOPED_TRACE(c.what);
        TPlxHistChart chart;
        chart.SetStatsKind(skRVector);
        chart.SetMeanVector(30);
        chart.SetVectorLength(0.5);
        chart.SetPlotCritical(true);
        chart.SetCriticalP(c.p);
        chart.SetSampleSize(c.n);
        drawHistogram(chart, c.type, {25, 35});
        size_t circles = 0;
        // The rim and other circles are ellipses too. The clear brush together with the colour of
        // the statistics tells the critical circle apart from them.
        for (const TCanvasOp &op : opsOf(chart, TCanvasOpKind::Ellipse))
            if (op.brush.style == TBrushStyle::bsClear && op.pen.color == chart.StatsLinesColor) {
                ++circles;
                // The fixed 20 and 0.05 hold because the one case that should draw a circle has
                // just these values. A vector length of 1 corresponds to the full radius of 120,
                // so the critical length is multiplied by it.
                EXPECT_EQ(op.rect.width() / 2, static_cast<int>(std::lround(120 * RayleighCriticalR(20, 0.05))));
            }
        EXPECT_EQ(circles, c.drawn ? 1u : 0u);
    }
}

// A weighted direction alone is not enough for a line, because the vector's length comes from the
// scaled weighted value. The valid unweighted mean set beside it must not be drawn in its place.
TEST(HistChartTest, WeightedVectorWithoutLengthIsNotDrawn)
{
    TPlxHistChart chart;
    chart.SetStatsKind(skWeightedRVector);
    chart.SetMeanVector(30);
    chart.SetWeightedMeanVector(30);
    chart.SetWeightedRScaled(-999);
    drawHistogram(chart, htRose, {25, 35});
    EXPECT_TRUE(statsLinesFromCentre(chart).empty());
    chart.SetWeightedRScaled(0.5);
    // The chart is already valid after the first drawing, so the picture is recorded again by an
    // explicit Redraw.
    chart.Redraw();
    EXPECT_EQ(statsLinesFromCentre(chart).size(), 1u);
}

// With zeros excluded, a name starting at 0 gets a ">" in front. With two variables and zeros
// included, a stored ">" is dropped. With neither setting the name is drawn as it stands.
TEST(HistChartTest, LegendMarksExcludedZerosWithoutTouchingTheNames)
{
    struct Case {
        bool excludeZeros;
        bool twoVariable;
        const char *stored;
        const char *drawn;
    };
    for (const Case &c : {Case{true, true, "0 - 5", ">0 - 5"}, Case{false, true, ">0 - 5", "0 - 5"},
                          Case{false, false, ">0 - 5", ">0 - 5"}}) {
        SCOPED_TRACE(c.drawn);
        TPlxHistChart chart;
        chart.SetExcludeZeros(c.excludeZeros);
        chart.SetTwoVariable(c.twoVariable);
        chart.SetHistType(htStackRose);
        chart.SetLegendPosition(1);
        const TPlxDynArrayDouble angles{10, 20, 30};
        const TPlxDynArrayInt groups{0, 1, 1};
        const TStringList names{c.stored, ">5"};
        chart.SetData(&angles, nullptr, -1, 3, &names, &groups, nullptr);
        chart.SetSeriesCountValue(2);
        auto sub = std::make_unique<TSubStats>(c.stored, 10, 0, 0, 1, 0, 0, 0, false);
        // The chart's collection takes ownership of the statistics, so the pointer is moved in.
        // Its entries are read back counting from 1, unlike the group numbers, which start at 0.
        chart.SubStats.Add(std::move(sub));
        chart.CalcFrequencies();
        drawAt400x300(chart);
        EXPECT_TRUE(findText(chart, c.drawn));
        // The mark belongs to the drawn text only. A stored name changed by drawing would no
        // longer match the caller's names, and the next drawing would start from the altered text.
        EXPECT_EQ(chart.GroupNames, (TStringList{c.stored, ">5"}));
        EXPECT_EQ(chart.SubStats.Get(1).Name, c.stored);
        EXPECT_EQ(findText(chart, "Zero values - 0.00%") != nullptr, c.excludeZeros);
    }
}

// A legend of more series than the chart has room for counts the ones it
// leaves out on its last line and stays on the chart.
TEST(HistChartTest, LegendSaysHowManyEntriesItLeavesOut)
{
    TPlxHistChart chart;
    chart.SetHistType(htStackRose);
    chart.SetLegendPosition(1);
    TStringList names;
    TPlxDynArrayDouble angles;
    TPlxDynArrayInt groups;
    for (int week = 1; week <= 52; ++week) {
        names.push_back("Week " + std::to_string(week));
        angles.push_back(week * 6.0);
        groups.push_back(week - 1);
    }
    chart.SetData(&angles, nullptr, -1, 52, &names, &groups, nullptr);
    chart.SetSeriesCountValue(52);
    chart.CalcFrequencies();
    drawAt400x300(chart);
    EXPECT_LE(chart.LegendRect.bottom, 300);
    // Counts the names from the first one on until one is absent. findText compares whole texts,
    // so "Week 1" is not mistaken for "Week 10".
    int shown = 0;
    while (shown < 52 && findText(chart, names[static_cast<size_t>(shown)]))
        ++shown;
    // Some names must be drawn and some left out, otherwise there would be no closing line to
    // check. The number on that line and the names drawn must add up to 52.
    ASSERT_GT(shown, 0);
    ASSERT_LT(shown, 52);
    EXPECT_TRUE(findText(chart, "and " + std::to_string(52 - shown) + " more"));
}

// Kinds that plot a length against an angle read one case per column of the table, angles in the
// first row and lengths in the second. The group list here has one entry for three cases, and that
// entry is missing, so each case must fall back to the first series without reading past the
// list's end.
TEST(HistChartTest, CircularLinearCasesReadTheirGroupsWithinBounds)
{
    TPlxHistChart chart;
    chart.SetHistType(htCircLinScatter);
    chart.SetRepresentation(1);
    const TPlxDynArrayDouble angles{10, 20, 30};
    const TPlxDynArrayInt groups{MissingInt}; // shorter than the table, no names
    chart.SetData(&angles, nullptr, -1, 3, nullptr, &groups, nullptr);
    // The table is filled directly instead of by CalcFrequencies, since its rows hold cases and
    // not counts. CalcFrequencyRange then sets the scale for the three cases.
    chart.FreqTable = {{10, 20, 30}, {1, 2, 3}};
    chart.CalcFrequencyRange(3, false, true, false);
    drawAt400x300(chart);
    const auto symbols = opsOf(chart, TCanvasOpKind::Ellipse);
    ASSERT_EQ(symbols.size(), 1u + 3);
    // The rim is the first ellipse recorded, so the symbols start at index 1.
    for (size_t i = 1; i < symbols.size(); ++i)
        EXPECT_EQ(symbols[i].brush.color, chart.GetSeriesColor(0));
}

// Of the lengths 0, 1 and 100, the first has no logarithm and the second has the logarithm 0, so
// only 100 gives an arrow: one line from the centre and one polygon for its head.
TEST(HistChartTest, LogCircularLinearLengthsNeedAPositiveLog)
{
    TPlxHistChart chart;
    chart.SetHistType(htCircLinArrow);
    chart.SetLogY(true);
    chart.FreqTable = {{10, 20, 30}, {0, 1, 100}};
    chart.CalcFrequencyRange(3, false, true, false);
    drawAt400x300(chart);
    const auto arrows = linesFrom(chart, Centre);
    ASSERT_EQ(arrows.size(), 1u);
    EXPECT_EQ(opsOf(chart, TCanvasOpKind::Polygon).size(), 1u);

    // A negative length must be reported as data without a logarithm, and drawing must pass over
    // it. The range is calculated again because the table was changed directly.
    chart.FreqTable[1][0] = -5;
    chart.CalcFrequencyRange(3, false, true, false);
    EXPECT_TRUE(chart.HasNonPositiveLogData());
    EXPECT_NO_THROW(chart.Redraw());
}

// With no table at all, the circular kind still draws its rim and nothing else in ellipses or
// wedges. The linear kind is only required not to throw.
TEST(HistChartTest, EmptyTableDrawsTheBareFrame)
{
    TPlxHistChart chart;
    EXPECT_NO_THROW(drawAt400x300(chart));
    EXPECT_EQ(opsOf(chart, TCanvasOpKind::Ellipse).size(), 1u);
    EXPECT_TRUE(opsOf(chart, TCanvasOpKind::Polygon).empty());
    TZavHistChart zav;
    zav.SetHistType(htLin);
    EXPECT_NO_THROW(drawAt400x300(zav));
}

// The class [0, 10) holds one observation of the first series and two of the second, so a bar of
// height 3 is drawn first and one of height 1 over it. The class [90, 100) holds one of the first
// series only, yet both of its bars are recorded, which makes four.
TEST(HistChartTest, StackedLinearBarsOverpaintFromTheTopSeriesDown)
{
    TPlxHistChart chart;
    chart.SetHistType(htStackLin);
    const TPlxDynArrayDouble angles{5, 5, 5, 95};
    const TPlxDynArrayInt groups{0, 1, 1, 0};
    chart.SetData(&angles, nullptr, -1, 4, nullptr, &groups, nullptr);
    chart.SetSeriesCountValue(2);
    chart.CalcFrequencies();
    drawAt400x300(chart);
    const auto bars = opsOf(chart, TCanvasOpKind::Rectangle);
    ASSERT_EQ(bars.size(), 4u) << "each class: the sum of both series, then the lower one over it";
    EXPECT_EQ(bars[0].brush.color, chart.GetSeriesColor(1));
    EXPECT_EQ(bars[1].brush.color, chart.GetSeriesColor(0));
    // Pixel rows count downwards, so the taller bar has the smaller top.
    EXPECT_LT(bars[0].rect.top, bars[1].rect.top);
    EXPECT_EQ(bars[0].rect.bottom, chart.PlotBottom);
    EXPECT_EQ(bars[0].rect.left, chart.PlotLeft);
    EXPECT_EQ(chart.XAxisTitle, "Classes");
}

TEST(HistChartTest, AngularTicksSkipTheAxesAndThinOutManyNamedClasses)
{
    struct Case {
        int32_t divisions;
        size_t ticks;
    };
    // 8: every 45 degrees but the four axes; -7 days: the middles of the
    // days, of which the fourth lies on the axis at 180; -365 days: every
    // twentieth.
    for (const Case &c : {Case{8, 4}, Case{-7, 6}, Case{-365, 18}, Case{0, 0}}) {
        SCOPED_TRACE(c.divisions);
        TPlxHistChart chart;
        chart.SetShowAngularGrid(true);
        chart.SetMinorDivisions(1);
        chart.SetLabelledDivisions(c.divisions);
        drawHistogram(chart, htRose, {5});
        size_t ticks = 0;
        // Ticks are recorded from the outside in, so they end at the centre. The case without
        // divisions shows that no other line in this picture does.
        for (const TCanvasOp &op : opsOf(chart, TCanvasOpKind::Line))
            ticks += op.points[1] == Centre;
        EXPECT_EQ(ticks, c.ticks);
    }
}

// The setting picks the axes along which the ring values are written: 0 gives all four, 5 gives
// two, 1 gives one and 7 none.
TEST(HistChartTest, RingLabelsStandWhereLabelYGridSays)
{
    struct Case {
        uint8_t where;
        size_t perRing;
    };
    for (const Case &c : {Case{0, 4}, Case{5, 2}, Case{1, 1}, Case{7, 0}}) {
        SCOPED_TRACE(int(c.where));
        TPlxHistChart chart;
        chart.SetDrawGrid(true);
        chart.SetLabelYGrid(c.where);
        chart.SetAutoYDivisions(true);
        drawHistogram(chart, htRose, {5, 5, 5, 5, 15});
        // Frequencies up to 4: rings at 1, 2, 3 and 4 (the outermost).
        ASSERT_EQ(chart.YLabels, (TStringList{"0", "1", "2", "3", "4"}));
        size_t outer = 0;
        // Only the outermost ring is labelled "4", and no rim label has that text, so the matches
        // count the labels of one ring.
        for (const TCanvasOp &op : opsOf(chart, TCanvasOpKind::TextOut))
            outer += op.text == "4";
        EXPECT_EQ(outer, c.perRing);
        EXPECT_EQ(findText(chart, "0") != nullptr, true) << "the rim label, never a ring label";
    }
}

// Sixteen rings within 120 pixels lie about 7 pixels apart, too close for a label on each. The
// scale is fixed by hand, as the four observations would not give such large numbers.
TEST(HistChartTest, RingLabelsOfLargeCountsAreThinnedAndStandOverTheBars)
{
    TPlxHistChart chart;
    chart.SetDrawGrid(true);
    chart.SetAutoScaleY(false);
    chart.SetYMax(150000);
    chart.SetUserMaxY(150000);
    chart.SetYDivisions(16);
    drawHistogram(chart, htRose, {5, 15, 15, 200});
    const auto &ops = chart.Metafile().Ops();
    std::vector<TRect> labels;
    size_t firstLabel = ops.size();
    for (size_t i = 0; i < ops.size(); ++i) {
        const TCanvasOp &op = ops[i];
        // Ring labels are recognised by the size of the small axis font; texts of another size are
        // passed over.
        if (op.kind != TCanvasOpKind::TextOut || op.font.size != chart.AxisSmallFont.size)
            continue;
        firstLabel = std::min(firstLabel, i);
        const int h = op.font.pixelHeight();
        // The recording canvas rounds the width of one character to whole pixels before
        // multiplying by their number, so the boxes must be built in the same order to match it.
        const int w = static_cast<int>(op.text.size()) * static_cast<int>(std::lround(h * 0.6));
        labels.push_back({op.points[0].x, op.points[0].y, op.points[0].x + w, op.points[0].y + h});
    }
    ASSERT_GE(labels.size(), 4u) << "thinned, not dropped";
    for (size_t a = 0; a < labels.size(); ++a)
        for (size_t b = a + 1; b < labels.size(); ++b) {
            const TRect &p = labels[a];
            const TRect &q = labels[b];
            // The strict comparisons let two boxes share an edge, which is not an overlap.
            EXPECT_FALSE(p.left < q.right && q.left < p.right && p.top < q.bottom && q.top < p.bottom)
                << a << " and " << b << " overlap";
        }
    size_t lastWedge = 0;
    for (size_t i = 0; i < ops.size(); ++i)
        if (ops[i].kind == TCanvasOpKind::Polygon)
            lastWedge = i;
    EXPECT_GT(firstLabel, lastWedge) << "wedges never hide a ring label";
}

TEST(HistChartTest, SubgroupStatisticsStayApart)
{
    // Three subgroups whose means lie close together.
    const auto withSubgroups = [](TPlxHistChart &chart, THistType type) {
        chart.SetShowSubgroupMeans(true);
        chart.SetStatsKind(skMean95);
        chart.SetMeanVector(100);
        chart.SetConfInt95(15);
        chart.SetConfInt99(20);
        // The first entry names std::pair, from which the element type of the whole list is
        // deduced; the others can then be plain braces.
        for (const auto &[name, mean] : {std::pair{"Spring", 100.0}, {"Summer", 104.0}, {"Autumn", 108.0}})
            chart.SubStats.Add(std::make_unique<TSubStats>(name, mean, 15, 20, 0.6, 0, 0, 0, false));
        const TPlxDynArrayDouble angles{95, 100, 105, 110, 100, 104};
        const TPlxDynArrayInt groups{0, 0, 1, 1, 2, 2};
        const TStringList names{"Spring", "Summer", "Autumn"};
        chart.SetHistType(type);
        chart.SetData(&angles, nullptr, -1, 6, &names, &groups, nullptr);
        chart.SetSeriesCountValue(3);
        chart.CalcFrequencies();
        drawAt400x300(chart);
    };
    {
        SCOPED_TRACE("stacked rose: each 95% arc on a radius of its own");
        TPlxHistChart chart;
        withSubgroups(chart, htStackRose);
        // A set keeps each radius once, so two arcs lying on the same circle would leave fewer
        // than three. The first point is enough to measure an arc, as its points are equally far
        // from the centre.
        std::set<int> radii;
        for (const TCanvasOp &op : opsOf(chart, TCanvasOpKind::Polyline)) {
            const double dx = op.points.front().x - Centre.x;
            const double dy = op.points.front().y - Centre.y;
            radii.insert(static_cast<int>(std::lround(std::hypot(dx, dy))));
        }
        EXPECT_EQ(radii.size(), 3u);
    }
    {
        SCOPED_TRACE("stacked linear: names of close means step down");
        TPlxHistChart chart;
        withSubgroups(chart, htStackLin);
        std::set<int> baselines;
        for (const char *name : {"Spring", "Summer", "Autumn"}) {
            const TCanvasOp *op = findText(chart, name);
            ASSERT_NE(op, nullptr) << name;
            baselines.insert(op->points[0].y);
        }
        EXPECT_EQ(baselines.size(), 3u);
    }
}

// With zero at bearing 90 and angles growing counterclockwise, an angle a lies at bearing 90 - a.
// The label "90" therefore stands at the top, where "0" stands by default.
TEST(HistChartTest, CounterClockwiseFromTheRightPutsZeroAtTheRight)
{
    TPlxHistChart chart;
    chart.SetNPlacement(nptRight);
    chart.SetClockwise(false);
    drawHistogram(chart, htRose, {2});
    // Rim label "0" at bearing 90, "90" at the top.
    EXPECT_EQ(findText(chart, "0")->points[0], (TPoint{200 + 134, 150 - 5}));
    EXPECT_EQ(findText(chart, "90")->points[0], (TPoint{200 - 7, 150 - 134 - 11}));
    // Class [0, 10) covers bearings 80..90, just above the right end.
    const auto wedges = opsOf(chart, TCanvasOpKind::Polygon);
    ASSERT_EQ(wedges.size(), 1u);
    // At bearing 80 the rim lies 120 * sin 80 = 118.2 to the right and 120 * cos 80 = 20.8 up. The
    // wedge's points run clockwise, so the end of the class comes before its start.
    EXPECT_EQ(wedges[0].points[1], (TPoint{200 + 118, 150 - 21}));
    EXPECT_EQ(wedges[0].points[2], (TPoint{200 + 120, 150}));
}

TEST(HistChartTest, DrawingOnAnotherDeviceScalesItsFontsAndMovesThePicture)
{
    TPlxHistChart chart;
    chart.SetHistType(htRose);
    TRecordingCanvas printer;
    // The picture starts at 50, 20 and is 400 by 300 pixels at 300 pixels per inch. The resolution
    // enlarges the fonts only: the label still stands 134 pixels from the centre, as in the
    // window.
    chart.DrawToCanvas(printer, 50, 20, 300, 400, 300);
    const auto &ops = printer.Ops();
    const auto label = std::find_if(ops.begin(), ops.end(), [](const TCanvasOp &op) { return op.text == "90"; });
    ASSERT_NE(label, ops.end());
    EXPECT_EQ(label->font.pixelsPerInch, 300);
    // 8 points at 300 ppi: 33 pixels high, so the label stands 16 above the centre.
    EXPECT_EQ(label->points[0], (TPoint{50 + 200 + 134, 20 + 150 - 16}));
    EXPECT_EQ(chart.Metafile().Ops().size(), ops.size());
}

// Each kind is drawn at four sizes with nearly every decoration switched on, so that their
// geometry also passes through the degenerate sizes. The angles include 0, 180 and 359.5, and one
// observation has no group.
TEST(HistChartTest, EveryKindDrawsAtAnySize)
{
    // Tiny windows give zero and negative plot sizes: nothing may divide by
    // zero into a coordinate that cannot be rounded.
    const TPlxDynArrayDouble angles{0, 10, 10, 95, 180, 181, 359.5};
    const TPlxDynArrayInt groups{0, 1, 1, 0, 1, 0, MissingInt};
    const TStringList names{"a", "b", "No group"};
    for (int type = 0; type < HistTypeCount; ++type)
        for (const TSize size : {TSize{0, 0}, TSize{1, 1}, TSize{30, 20}, TSize{2000, 1500}}) {
            SCOPED_TRACE(testing::Message() << "kind " << type << " at " << size.cx << " x " << size.cy);
            TPlxHistChart chart;
            chart.SetHistType(THistType(type));
            chart.SetData(&angles, nullptr, -1, 7, &names, &groups, nullptr);
            chart.SetSeriesCountValue(3);
            chart.SetLegendPosition(3);
            chart.SetDrawGrid(true);
            chart.SetShowAngularGrid(true);
            chart.SetMinorDivisions(2);
            chart.SetLabelledDivisions(16);
            chart.SetCircleDiameter(4);
            chart.SetStatsKind(skMean95);
            chart.SetMeanVector(20);
            chart.SetConfInt95(10);
            chart.SetPlotCritical(true);
            chart.SetCriticalP(0.01);
            chart.SetSampleSize(7);
            // These kinds take their angles and lengths straight from the table, so it is filled
            // here and the range calculated from it; the other kinds count their table from the
            // data.
            if (IsHistKind(THistType(type), hksCircLin)) {
                chart.FreqTable = {angles, {1, 2, 3, 4, 5, 6, 7}};
                chart.CalcFrequencyRange(7, false, true, false);
            } else {
                chart.CalcFrequencies();
            }
            chart.SetSize(size.cx, size.cy);
            EXPECT_NO_THROW(chart.SetValid(true));
        }
}

// The selection counts groups from 1 while the stored numbers start at 0, so selecting 2 takes the
// two observations numbered 1. Both 0 and -1 select everything. One row and one series result each
// time, although two series were announced.
TEST(HistChartTest, OneGroupChartCountsOnlyItsSelectedGroup)
{
    const TPlxDynArrayDouble angles{5, 15, 25};
    const TPlxDynArrayInt groups{0, 1, 1};
    struct Case {
        int32_t selected;
        double total;
    };
    for (const Case &c : {Case{2, 2}, Case{1, 1}, Case{0, 3}, Case{-1, 3}}) {
        SCOPED_TRACE(c.selected);
        TPlxHistChart chart;
        chart.SetData(&angles, nullptr, c.selected, 3, nullptr, &groups, nullptr);
        chart.SetSeriesCountValue(2);
        chart.CalcFrequencies();
        EXPECT_EQ(chart.FreqTable.size(), 1u);
        EXPECT_EQ(chart.YDataMax, c.total);
        EXPECT_EQ(chart.SeriesCount, 1);
    }
}

// The slanting names of subgroup means lie in boxes that never meet, in
// whatever order the means come: a name stepped down a level runs up to
// the right, towards the names above it.
TEST(HistChartTest, SlantingSubgroupNamesNeverMeet)
{
    using TCorner = std::pair<double, double>;
    // Where a name's text lies: turned about its bottom left corner by the
    // font's orientation, anticlockwise.
    const auto boxOf = [](const TRecordingCanvas &picture, const TCanvasOp &op) {
        const TSize size = picture.MeasureText(op.font, op.text);
        // The font gives its orientation in tenths of a degree, so 450 is a slant of 45 degrees.
        const double a = op.font.orientation / 10.0 * std::numbers::pi / 180;
        const auto at = [&](double along, double up) {
            return TCorner{op.points[0].x + along * std::cos(a) - up * std::sin(a),
                           op.points[0].y - along * std::sin(a) - up * std::cos(a)};
        };
        return std::vector<TCorner>{at(0, 0), at(size.cx, 0), at(size.cx, size.cy), at(0, size.cy)};
    };
    // Gives the side of the line from o to a on which b lies. Because pixel rows count downwards,
    // a point within a box listed in the order of boxOf gives a value of zero or less for each
    // edge.
    const auto cross = [](TCorner o, TCorner a, TCorner b) {
        return (a.first - o.first) * (b.second - o.second) - (a.second - o.second) * (b.first - o.first);
    };
    const auto inside = [&](const std::vector<TCorner> &box, TCorner p) {
        for (size_t i = 0; i < 4; ++i)
            if (cross(box[i], box[(i + 1) % 4], p) > 0)
                return false;
        return true;
    };
    // Two edges cross when the ends of each lie on opposite sides of the other. The strict
    // comparison means that merely touching does not count.
    const auto edgesCross = [&](TCorner p, TCorner q, TCorner r, TCorner s) {
        return cross(p, q, r) * cross(p, q, s) < 0 && cross(r, s, p) * cross(r, s, q) < 0;
    };
    const auto meet = [&](const std::vector<TCorner> &a, const std::vector<TCorner> &b) {
        for (size_t i = 0; i < 4; ++i)
            for (size_t j = 0; j < 4; ++j)
                if (edgesCross(a[i], a[(i + 1) % 4], b[j], b[(j + 1) % 4]))
                    return true;
        // If no edges cross, the boxes are either apart or one lies wholly within the other, and a
        // single corner of each is enough to tell which.
        return inside(a, b[0]) || inside(b, a[0]);
    };

    using TMeans = std::vector<double>;
    // Falling, rising and mixed orders, the last with one mean set well apart, since the level
    // given to a name may depend on the names placed before it.
    for (const TMeans &means : {TMeans{108, 104, 100, 96}, TMeans{96, 100, 104, 108}, TMeans{100, 140, 104, 96}}) {
        SCOPED_TRACE(means.front());
        TPlxHistChart chart;
        chart.SetHistType(htStackLin);
        chart.SetShowSubgroupMeans(true);
        chart.SetStatsKind(skMean);
        chart.SetMeanVector(100);
        std::vector<std::string> names;
        for (const double mean : means) {
            // The names are long on purpose: at this slant a short text would end before it
            // reached the neighbouring names.
            names.push_back("Samples of the subgroup at " + std::to_string(static_cast<int>(mean)));
            chart.SubStats.Add(std::make_unique<TSubStats>(names.back(), mean, 15, 20, 0.6, 0, 0, 0, false));
        }
        const TPlxDynArrayDouble angles{95, 100, 105, 110};
        const TPlxDynArrayInt groups{0, 1, 2, 3};
        const TStringList groupNames(names.begin(), names.end());
        chart.SetData(&angles, nullptr, -1, 4, &groupNames, &groups, nullptr);
        chart.SetSeriesCountValue(4);
        chart.CalcFrequencies();
        drawAt400x300(chart);
        std::vector<std::vector<TCorner>> boxes;
        for (const std::string &name : names) {
            const TCanvasOp *op = findText(chart, name);
            ASSERT_NE(op, nullptr) << name;
            // The slant itself is required; level names could pass the pairwise check without
            // testing what is meant here.
            ASSERT_EQ(op->font.orientation, 450);
            boxes.push_back(boxOf(chart.Metafile(), *op));
        }
        for (size_t a = 0; a < boxes.size(); ++a)
            for (size_t b = a + 1; b < boxes.size(); ++b)
                EXPECT_FALSE(meet(boxes[a], boxes[b])) << names[a] << " meets " << names[b];
    }
}
