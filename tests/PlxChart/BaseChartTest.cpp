// The base chart through the scatter chart, its simplest descendant:
// when the picture is recorded, the series tables, the axis scales and the
// title, all checked on the recorded picture.

#include "PlxChart/PlxScatterChart.h"
#include "ChartTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <stdexcept>

using namespace zav;
using namespace charttest;

namespace {

// Takes the arrays by value so that a test can pass braced lists. The count comes from x alone, so
// y may be empty, as the range test needs.
TPlxScatterChart &withPoints(TPlxScatterChart &chart, TPlxDynArrayDouble x, TPlxDynArrayDouble y)
{
    chart.SetData(&x, &y, -1, static_cast<int32_t>(x.size()), nullptr, nullptr, nullptr);
    return chart;
}

// A chart whose drawing fails on demand.
class FailingChart : public TPlxScatterChart {
public:
    // Starts off, so that a test can record a good picture before it asks for the failure.
    bool fail = false;

protected:
    void DrawChart(TCanvas &canvas) override
    {
        if (fail)
            throw std::runtime_error("cannot draw");
        TPlxScatterChart::DrawChart(canvas);
    }
};

} // namespace

TEST(BaseChartTest, RecordsOnlyWhenValidNotUpdatingAndAutoRedrawing)
{
    TPlxScatterChart chart;
    chart.SetSize(400, 300);
    chart.SetTitle("Before");
    // The size and the title set so far must not have recorded anything, or every count below
    // would be shifted.
    EXPECT_EQ(chart.RecordCount(), 0) << "an invalid chart stores without drawing";

    chart.SetValid(true);
    EXPECT_EQ(chart.RecordCount(), 1);
    chart.SetValid(true);
    EXPECT_EQ(chart.RecordCount(), 1) << "already valid: no second recording";

    chart.SetTitle("After");
    EXPECT_EQ(chart.RecordCount(), 2);
    chart.SetXMax(5);
    EXPECT_EQ(chart.RecordCount(), 2) << "range setters only store";

    chart.SetUpdating(true);
    chart.SetGridColor(clRed);
    // Closing the update does not make up for the colour set meanwhile: the count stays at 2 until
    // a later change records.
    chart.SetUpdating(false);
    EXPECT_EQ(chart.RecordCount(), 2);
    chart.SetUpdating(false);
    EXPECT_EQ(chart.UpdateCount, 0) << "the count never goes below 0";
    EXPECT_FALSE(chart.IsUpdating());

    chart.AutoRedraw = false;
    chart.SetAxesColor(clBlue);
    // With AutoRedraw off even a new size is only stored. The next SetSize keeps the width of 500
    // and changes the height, so it is still a real resize.
    chart.SetSize(500, 300);
    EXPECT_EQ(chart.RecordCount(), 2);
    chart.AutoRedraw = true;
    chart.SetSize(500, 320);
    EXPECT_EQ(chart.RecordCount(), 3) << "a resize records again";
    EXPECT_EQ(chart.ChartWidth, 500);

    chart.SetValid(false);
    chart.SetTitle("Later");
    EXPECT_EQ(chart.RecordCount(), 3);
}

TEST(BaseChartTest, FailedRedrawOnResizeLeavesAnEmptyPicture)
{
    FailingChart chart;
    withPoints(chart, {1, 2}, {1, 2});
    drawAt400x300(chart);
    // Without this the final check would prove nothing, since a picture that was never recorded is
    // empty too.
    ASSERT_FALSE(chart.Metafile().Ops().empty());
    chart.fail = true;
    EXPECT_NO_THROW(chart.SetSize(300, 200));
    EXPECT_TRUE(chart.Metafile().Ops().empty());
    // A count left above 0 by the exception would keep the chart from recording any later change.
    EXPECT_EQ(chart.UpdateCount, 0);
}

TEST(BaseChartTest, SeriesTablesAndFontsStartWithTheirDefaults)
{
    TPlxScatterChart chart;
    EXPECT_EQ(chart.GetSeriesColor(0), clBlue);
    // 19 is the last of the 20 slots, so neither colour here has been darkened or lightened.
    EXPECT_EQ(chart.GetSeriesColor(19), clMedGray);
    EXPECT_EQ(chart.GetSeriesPattern(7), 7);
    // Only eight patterns exist within the table, so slot 8 starts again at 0.
    EXPECT_EQ(chart.GetSeriesPattern(8), 0);
    EXPECT_EQ(chart.GetSeriesSymbol(11), 11);
    // Series past the 20 slots of the tables: patterns and symbols start
    // again, colours come back darker, then lighter, so that no two
    // series look alike.
    EXPECT_EQ(chart.GetSeriesPattern(21), 1);
    // 21 falls back to slot 1 because the whole table restarts at 20; symbols are not simply
    // counted on.
    EXPECT_EQ(chart.GetSeriesSymbol(21), 1);
    // 25 - 20 gives slot 5, lime. Its green falls from 255 to 179 (0xB3), about 0.7 of the full
    // value.
    EXPECT_EQ(chart.GetSeriesColor(25), 0x00B300u) << "lime, darker";
    // 45 - 40 is slot 5 again, in the third round: red and blue rise from 0 to 77 (0x4D), about
    // 0.3 of 255, while green stays full.
    EXPECT_EQ(chart.GetSeriesColor(45), 0x4DFF4Du) << "lime, lighter";
    std::set<TColor> colours;
    for (int i = 0; i < 40; ++i)
        colours.insert(chart.GetSeriesColor(i));
    // Forty covers the plain round and the darker one, so a darkened colour may not equal any
    // plain one either.
    EXPECT_EQ(colours.size(), 40u);
    EXPECT_NE(chart.GetSeriesColor(50), chart.GetSeriesColor(51)) << "weeks 51 and 52";
    chart.SetSeriesColor(25, clRed);
    // Setting a colour past the end extends the table just far enough for index 25.
    EXPECT_EQ(chart.SeriesColors.size(), 26u);
    EXPECT_EQ(chart.GetSeriesColor(25), clRed);

    EXPECT_EQ(chart.TitleFont.size, 24);
    EXPECT_EQ(chart.AxesLabelFont.size, 16);
    EXPECT_EQ(chart.AxisLargeFont.size, 8);
    EXPECT_EQ(chart.AxisSmallFont.size, 6);
    EXPECT_EQ(chart.LegendFont.size, 6);
    EXPECT_EQ(chart.GridStyle, TPenStyle::psDash);
    EXPECT_TRUE(chart.AutoScaleX && chart.AutoScaleY && chart.AutoRedraw);
}

TEST(BaseChartTest, TextGrowsWithAChartLargerThanFourInchesAndKeepsTheStoredFonts)
{
    struct Case {
        int width;
        int height;
        int titleSize;
    };
    // 96 pixels per inch: 300 pixels are 3.1 inches, 800 are 8.3 (24 x 2.08).
    for (const Case &c : {Case{400, 300, 24}, Case{1000, 800, 50}}) {
        SCOPED_TRACE(c.width);
        TPlxScatterChart chart;
        const TPlxDynArrayDouble x{1, 2, 3};
        chart.SetData(&x, &x, -1, 3, nullptr, nullptr, nullptr);
        chart.SetTitle("Wind");
        chart.SetShowMainTitle(true);
        // The size is set while the chart is still invalid, so SetValid makes the first recording
        // at the final size.
        chart.SetSize(c.width, c.height);
        chart.SetValid(true);
        const TCanvasOp *title = findText(chart, "Wind");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->font.size, c.titleSize);
        EXPECT_EQ(chart.TitleFont.size, 24) << "the chart's own font stays as stored";
    }
}

TEST(BaseChartTest, SeriesCountComesFromTheStoredCountOrTheDistinctGroups)
{
    TPlxScatterChart chart;
    EXPECT_EQ(chart.GetSeriesCount(), 1);
    chart.SetGroupIndex({0, 2, 2, 5});
    // Distinct values count, not the highest: 0, 2 and 5 make three series, where highest plus one
    // would give 6.
    EXPECT_EQ(chart.GetSeriesCount(), 3);
    chart.SeriesCount = 7;
    // A stored count wins over the groups, which still hold three values.
    EXPECT_EQ(chart.GetSeriesCount(), 7);
}

TEST(BaseChartTest, EmptyArraysKeepTheRangeStartValues)
{
    TPlxScatterChart chart;
    withPoints(chart, {-2, 0, 3}, {});
    EXPECT_EQ(chart.XDataMin, -2);
    EXPECT_EQ(chart.XDataMax, 3);
    // -2 and 0 are passed over; a log axis can only start from a value above 0.
    EXPECT_EQ(chart.XDataMinPositive, 3);
    EXPECT_FLOAT_EQ(chart.YDataMin, 3.4E38f);
    // With no y values neither start value is replaced, so the minimum stays far above the
    // maximum.
    EXPECT_EQ(chart.YDataMax, 1.5E-45);
}

TEST(BaseChartTest, ManualScaleStepsFromMinimumToMaximum)
{
    TPlxScatterChart chart;
    withPoints(chart, {1, 9}, {1, 9});
    chart.SetAutoScaleX(false);
    chart.SetXMin(0);
    chart.SetXMax(10);
    // Divisions count the labels, both ends included: six labels over 0 to 10 leave five steps of
    // 2.
    chart.SetXDivisions(6);
    drawAt400x300(chart);
    EXPECT_EQ(chart.XLabels, (TStringList{"0", "2", "4", "6", "8", "10"}));
    // The first label stands on the Y axis, the last on the right end.
    const TCanvasOp *first = findText(chart, "0");
    const TCanvasOp *last = findText(chart, "10");
    ASSERT_TRUE(first && last);
    EXPECT_EQ(first->points[0].x, chart.PlotLeft);
    EXPECT_EQ(last->points[0].x, chart.PlotRight);
    // 300 / 75 is 4, so the labels begin 8 pixels below the plot.
    EXPECT_EQ(first->points[0].y, chart.PlotBottom + 2 * (300 / 75));
}

TEST(BaseChartTest, DegenerateManualScalesStillDraw)
{
    // A maximum not above the minimum and fewer than 2 divisions would
    // divide by zero.
    TPlxScatterChart chart;
    withPoints(chart, {5}, {5});
    chart.SetAutoScaleX(false);
    chart.SetXMin(5);
    chart.SetXMax(5);
    chart.SetXDivisions(1);
    drawAt400x300(chart);
    // The maximum moves to the minimum plus 1 and the divisions to 2, which gives one step from 5
    // to 6. The corrected values are written back to the chart.
    EXPECT_EQ(chart.XMax, 6);
    EXPECT_EQ(chart.XDivisions, 2);
    EXPECT_EQ(chart.XLabels, (TStringList{"5", "6"}));
    for (const TCanvasOp &op : chart.Metafile().Ops())
        EXPECT_EQ(op.text.find("nan"), std::string::npos);
}

TEST(BaseChartTest, EmptyChartDrawsItsBareFrame)
{
    TPlxScatterChart chart;
    EXPECT_NO_THROW(drawAt400x300(chart));
    EXPECT_EQ(chart.XLabels.front(), "0");
    // Each plotted point is an ellipse, so none may appear without data.
    EXPECT_EQ(opsOf(chart, TCanvasOpKind::Ellipse).size(), 0u);
    EXPECT_EQ(opsOf(chart, TCanvasOpKind::FillRect).size(), 1u) << "the plot area";
}

TEST(BaseChartTest, LogAxisStartsAtTheSmallestPositiveValueAndSkipsTheRest)
{
    TPlxScatterChart chart;
    withPoints(chart, {0, 5, 50}, {1, 2, 3});
    chart.SetLogX(true);
    EXPECT_TRUE(chart.HasNonPositiveLogData());
    drawAt400x300(chart);
    // The smallest positive x is 5, which widens down to the power of ten 1; the largest, 50,
    // widens up to 100. Taking 0 as the start would leave no logarithm to scale from.
    EXPECT_EQ(chart.XMin, 1);
    EXPECT_EQ(chart.XMax, 100);
    EXPECT_EQ(chart.XLabels, (TStringList{"1", "10", "100"}));
    EXPECT_EQ(opsOf(chart, TCanvasOpKind::Ellipse).size(), 2u) << "x = 0 has no log";
}

TEST(BaseChartTest, TitleIsDrawnLiterallyInItsCentredBox)
{
    TPlxScatterChart chart;
    chart.SetTitle("A & B && C");
    chart.SetShowMainTitle(true);
    drawAt400x300(chart);
    const TCanvasOp *title = findText(chart, "A & B && C");
    ASSERT_TRUE(title);
    // Without this flag DrawText would swallow the single ampersand as an underline mark and draw
    // the double one as one.
    EXPECT_TRUE(title->flags & dtNoPrefix);
    EXPECT_TRUE(title->flags & dtCenter);
    // 24 points at 96 ppi: 32 pixels high, 10 characters of 19 pixels.
    const int w = 10 * 19;
    // w is 190, so left is (200 - 95) * 0.95 = 99.75, rounded to 100, and the box runs from 100 to
    // 300 around the middle of the 400 pixels.
    const int left = static_cast<int>(std::lround((200 - w / 2) * 0.95));
    EXPECT_EQ(title->rect, (TRect{left, 5, 400 - left, 42}));
    EXPECT_EQ(chart.TitleHeight, 32);
    // 12 + 32 = 44, two pixels below the bottom of the title box at 42.
    EXPECT_EQ(chart.PlotTop, 3 * 4 + 32);
}

TEST(BaseChartTest, LegendSitsInItsCornerAndKeepsThePlotClear)
{
    TPlxScatterChart chart;
    const TPlxDynArrayDouble x{1, 2, 3};
    const TPlxDynArrayInt groups{0, 1, 1};
    const TStringList names{"North", "South"};
    chart.SetData(&x, &x, -1, 3, &names, &groups, nullptr);
    chart.SetLegendPosition(1);
    drawAt400x300(chart);
    // Position 1 is the top right corner: the legend touches the chart's right edge at 400 and,
    // with no title yet, its top edge.
    EXPECT_EQ(chart.LegendRect.right, 400);
    EXPECT_EQ(chart.LegendRect.top, 0);

    chart.SetTitle("Sites");
    // The setters record the picture again by themselves, so the new layout can be read without
    // another drawing call.
    chart.SetShowMainTitle(true);
    EXPECT_EQ(chart.LegendRect.top, chart.TitleHeight) << "below the title, not over it";
    EXPECT_LE(chart.PlotRight, chart.LegendRect.left);
    ASSERT_TRUE(findText(chart, "South"));
}
