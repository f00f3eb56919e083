// Scatter, distribution and Q-Q plots: the plotted pairs, the groups that
// travel with them, the axes the quantile chart sets itself, and what is
// drawn where.

#include "PlxChart/PlxUniformChart.h"
#include "PlxChart/ZavScatterChart.h"
#include "ChartTestSupport.h"
#include "foundation/ScopedFlag.h"
#include "foundation/StatusCtrls.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace zav;
using namespace charttest;

namespace {

// The kind is set before the data because SetData already works out the points: the tests read
// XData and YData right after this call. x and y are taken by value, so a test can pass braced
// lists and the helper can hand on their addresses. An empty groups list becomes a null pointer,
// meaning no groups. count is given apart from the vectors since a two-sample plot may have X and
// Y of different lengths.
void setSample(TPlxUniformChart &chart, TDistKind kind, TPlxDynArrayDouble x, TPlxDynArrayDouble y,
               int32_t count, TPlxDynArrayInt groups = {})
{
    chart.SetDistKind(kind);
    chart.SetData(&x, &y, -1, count, nullptr, groups.empty() ? nullptr : &groups, nullptr);
}

void expectValues(const TPlxDynArrayDouble &actual, const TPlxDynArrayDouble &expected)
{
    // The size check must be fatal, as the loop indexes actual by the length of expected. It
    // leaves this helper but not the calling test, which goes on with its next check.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-12) << "at " << i;
}

} // namespace

TEST(ScatterChartTest, UniformQuantilesOfFourAngles)
{
    TPlxUniformChart chart;
    // The zeros for X are placeholders that the quantiles replace: point i of n gets i / (n + 1),
    // so four points give 1/5 to 4/5. The angles are sorted and divided by 360, so 90 becomes 0.25
    // and 270 becomes 0.75.
    setSample(chart, dkUniform, TPlxDynArrayDouble(4, 0.0), {270, 0, 180, 90}, 4);
    expectValues(chart.XData, {0.2, 0.4, 0.6, 0.8});
    expectValues(chart.YData, {0, 0.25, 0.5, 0.75});
}

TEST(ScatterChartTest, QuantilePointsKeepTheirGroups)
{
    // Sorting takes each value's group along; a second calculation finds
    // the same pairs.
    TPlxUniformChart chart;
    // Each group number is its angle divided by 90 (270 has 3, 180 has 2), so after sorting by
    // angle the groups must read 0, 1, 2, 3.
    setSample(chart, dkUniform, TPlxDynArrayDouble(4, 0.0), {270, 0, 180, 90}, 4, {3, 0, 2, 1});
    EXPECT_EQ(chart.GroupIndex, (TPlxDynArrayInt{0, 1, 2, 3}));
    // By now YData holds fractions, not degrees. Dividing them by 360 a second time would turn
    // 0.25 into about 0.0007, so this call shows that a recalculation does not feed on its own
    // result.
    chart.CalcQuantiles();
    EXPECT_EQ(chart.GroupIndex, (TPlxDynArrayInt{0, 1, 2, 3}));
    expectValues(chart.YData, {0, 0.25, 0.5, 0.75});

    // Drawn in the colours of their own groups.
    chart.SetRepresentation(1);
    drawAt400x300(chart);
    const auto symbols = opsOf(chart, TCanvasOpKind::Ellipse);
    ASSERT_EQ(symbols.size(), 4u);
    std::vector<std::pair<int, TColor>> byHeight;
    // Canvas y grows downwards, so the negated top sorts the symbols from the lowest on the plot
    // to the highest. That is the order of the values, and here also of the groups 0 to 3,
    // whatever order they were drawn in.
    for (const TCanvasOp &op : symbols)
        byHeight.emplace_back(-op.rect.top, op.brush.color);
    std::sort(byHeight.begin(), byHeight.end());
    for (size_t g = 0; g < 4; ++g)
        EXPECT_EQ(byHeight[g].second, chart.GetSeriesColor(static_cast<int>(g)));
}

// A builder hands its sample over instead of a copy; the chart is the
// one SetData gives. The groups of a plot of every subgroup follow the
// cases, which can outnumber the values: each point keeps one.
TEST(ScatterChartTest, ASampleHandedOverGivesTheChartOfSetData)
{
    const TPlxDynArrayDouble angles{270, 0, 180, 90};
    // Six groups for four angles: the last two entries have no value to go with, and GroupIndex
    // must end up with four.
    const TPlxDynArrayInt groups{3, 0, 2, 1, 1, 0};
    const TStringList names{"a", "b", "c", "d"};
    for (TDistKind kind : {dkUniform, dkVonMises}) {
        SCOPED_TRACE(int(kind));
        TPlxUniformChart given;
        TPlxUniformChart handed;
        for (TPlxUniformChart *chart : {&given, &handed}) {
            chart->SetDistKind(kind);
            // Kappa and the mean angle are in place before either chart gets its sample, because
            // the points are calculated when the data arrive.
            chart->SetKappa(0.5);
            chart->SetMeanAngle(100);
        }
        const TPlxDynArrayDouble zeros(angles.size(), 0);
        given.SetData(&zeros, &angles, -1, 4, &names, &groups, nullptr);
        handed.SetSample(angles, 4, &names, groups);
        // The vectors are compared exactly, without a tolerance: both ways in must lead through
        // the same arithmetic.
        EXPECT_EQ(handed.XData, given.XData);
        EXPECT_EQ(handed.YData, given.YData);
        EXPECT_EQ(handed.SampleData, given.SampleData);
        EXPECT_EQ(handed.GroupNames, names);
        EXPECT_EQ(handed.GroupIndex, given.GroupIndex);
        EXPECT_EQ(given.GroupIndex.size(), 4u);
    }
}

TEST(ScatterChartTest, VonMisesQuantilesAreRepeatable)
{
    TPlxUniformChart chart;
    chart.SetKappa(2);
    chart.SetMeanAngle(10);
    // Values are ordered by their signed distance from the mean 10, not by the angle itself. 195
    // is 185 above it, which wraps to -175; 350 becomes -20, 10 becomes 0, 20 becomes 10 and 100
    // becomes 90. The sorted groups therefore start with 2, although 195 is neither the smallest
    // nor the largest angle.
    setSample(chart, dkVonMises, TPlxDynArrayDouble(5, 0.0), {350, 20, 195, 10, 100}, 5, {0, 1, 2, 3, 4});
    // These are copies, not references, because the second CalcQuantiles writes to the same
    // members they are compared with.
    const TPlxDynArrayDouble x = chart.XData;
    const TPlxDynArrayDouble y = chart.YData;
    const TPlxDynArrayInt g = chart.GroupIndex;
    EXPECT_TRUE(std::is_sorted(y.begin(), y.end()));
    EXPECT_EQ(g.front(), 2) << "195 lies furthest below the mean 10";
    EXPECT_NEAR(x[2], 0, 1e-6) << "the median quantile of a distribution centred on its mean";
    chart.CalcQuantiles();
    EXPECT_EQ(chart.XData, x);
    EXPECT_EQ(chart.YData, y);
    EXPECT_EQ(chart.GroupIndex, g);
}

TEST(ScatterChartTest, ExtendedUniformPlotAddsWrappedCopies)
{
    TPlxUniformChart chart;
    chart.SetExtendedAxes(true);
    TPlxDynArrayDouble angles;
    TPlxDynArrayInt groups;
    for (int i = 0; i < 10; ++i) {
        angles.push_back(36.0 * i);
        groups.push_back(i);
    }
    setSample(chart, dkUniform, TPlxDynArrayDouble(10, 0.0), angles, 10, groups);
    // Ten points gain four copies: the first two shifted up by one at indices 10 and 11, and the
    // last two shifted down by one at 12 and 13, starting from the last. With X at i / 11, the
    // copy of the last point lies at 10/11 - 1, about -0.09, and the next at about -0.18, both
    // inside the axis that starts at -0.2.
    ASSERT_EQ(chart.PlotCount, 14);
    EXPECT_NEAR(chart.XData[10], chart.XData[0] + 1, 1e-12);
    EXPECT_NEAR(chart.YData[11], chart.YData[1] + 1, 1e-12);
    EXPECT_NEAR(chart.XData[12], chart.XData[9] - 1, 1e-12);
    EXPECT_NEAR(chart.YData[13], chart.YData[8] - 1, 1e-12);
    EXPECT_EQ(chart.GroupIndex[11], 1);
    EXPECT_EQ(chart.GroupIndex[12], 9) << "the copy of the last point keeps its group";

    chart.SetRepresentation(1); // one symbol, a colour per group
    drawAt400x300(chart);
    EXPECT_EQ(chart.XMin, -0.2);
    EXPECT_EQ(chart.XLabels.front(), "-0.2");
    // Steps of 0.2 from -0.2 to 1.2 make eight labels.
    EXPECT_EQ(chart.XLabels.size(), 8u);
    EXPECT_EQ(opsOf(chart, TCanvasOpKind::Ellipse).size(), 14u);
}

TEST(ScatterChartTest, TwoSampleQuantilesReadTheLargerSampleAtMatchingPositions)
{
    TPlxUniformChart chart;
    // The count is the size of the smaller sample, whichever side it is on. Rank i of five is
    // paired with rank 2i of ten, and as the larger sample holds 1 to 10, its values equal their
    // ranks: 1 goes with 2, and 5 with 10. Each group is its X value less one, so the sorted
    // groups read 0 to 4.
    setSample(chart, dkTwoSample, {5, 1, 4, 2, 3}, {10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, 5, {4, 0, 3, 1, 2});
    expectValues(chart.XData, {1, 2, 3, 4, 5});
    expectValues(chart.YData, {2, 4, 6, 8, 10});
    EXPECT_EQ(chart.GroupIndex, (TPlxDynArrayInt{0, 1, 2, 3, 4})) << "each point keeps its X value's group";

    TPlxUniformChart larger;
    setSample(larger, dkTwoSample, {10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, {5, 1, 4, 2, 3}, 5);
    expectValues(larger.XData, {2, 4, 6, 8, 10});
    expectValues(larger.YData, {1, 2, 3, 4, 5});
    // XData has shrunk from ten values to five by now, and calculating again must leave the pairs
    // as they are.
    larger.CalcQuantiles();
    expectValues(larger.XData, {2, 4, 6, 8, 10});
    expectValues(larger.YData, {1, 2, 3, 4, 5});

    // A stream may ask for extended axes, which a two-sample plot never
    // has: the points recomputed after loading stay the pairs.
    TPlxUniformChart extended;
    extended.SetExtendedAxes(true);
    setSample(extended, dkTwoSample, {5, 1, 4, 2, 3}, {10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, 5);
    extended.CalcQuantiles();
    // expectValues also compares the lengths, so wrapped copies added to the five pairs would fail
    // here.
    expectValues(extended.XData, {1, 2, 3, 4, 5});
    expectValues(extended.YData, {2, 4, 6, 8, 10});
}

TEST(ScatterChartTest, QuantileAxesAndDiagonal)
{
    TPlxUniformChart chart;
    chart.SetAutoXDivisions(true);
    chart.SetPlotStyle(5);
    chart.SetXAxisTitle("Uniform Quantiles");
    setSample(chart, dkVonMises, TPlxDynArrayDouble(3, 0.0), {10, 20, 30}, 3);
    // Kappa changes after the sample has been set, so CalcQuantiles is called to place the points
    // for kappa 1. The title set above names the wrong distribution on purpose: the chart must
    // replace it with its own.
    chart.SetKappa(1);
    chart.CalcQuantiles();
    drawAt400x300(chart);
    EXPECT_EQ(chart.XLabels, (TStringList{"-1", "-0.5", "0", "0.5", "1"}));
    EXPECT_EQ(chart.YLabels, chart.XLabels);
    EXPECT_EQ(chart.XAxisTitle, "Von Mises Quantiles");
    // Of the lines starting in the lower left corner the last one is taken. Both axes carry the
    // same labels, so a line from there to the upper right corner is the one where X equals Y.
    const auto diagonal = linesFrom(chart, {chart.PlotLeft, chart.PlotBottom});
    ASSERT_FALSE(diagonal.empty());
    EXPECT_EQ(diagonal.back().points[1], (TPoint{chart.PlotRight, chart.PlotTop}));
    EXPECT_EQ(diagonal.back().pen.width, 2);
}

TEST(ScatterChartTest, ScatterPointsStandWhereTheirValuesSay)
{
    TZavScatterChart chart;
    const TPlxDynArrayDouble x{0, 10, 5};
    const TPlxDynArrayDouble y{0, 10, 10};
    chart.SetData(&x, &y, -1, 3, nullptr, nullptr, nullptr);
    // With automatic scaling off and both maxima at 10, the values 0 and 10 fall exactly on the
    // edges of the plot, so the expected centres need no scaling sum of their own.
    chart.SetAutoScaleX(false);
    chart.SetAutoScaleY(false);
    chart.SetXMax(10);
    chart.SetYMax(10);
    chart.SetXDivisions(3);
    chart.SetYDivisions(3);
    drawAt400x300(chart);
    EXPECT_EQ(chart.XAxisTitle, "X");
    const auto symbols = opsOf(chart, TCanvasOpKind::Ellipse);
    ASSERT_EQ(symbols.size(), 3u);
    auto centre = [](const TCanvasOp &op) {
        return TPoint{(op.rect.left + op.rect.right) / 2, (op.rect.top + op.rect.bottom) / 2};
    };
    EXPECT_EQ(centre(symbols[0]), (TPoint{chart.PlotLeft, chart.PlotBottom}));
    EXPECT_EQ(centre(symbols[1]), (TPoint{chart.PlotRight, chart.PlotTop}));
    // 96 / 12 is 8. The even width also keeps the integer division in centre exact.
    EXPECT_EQ(symbols[0].rect.width(), 8) << "a twelfth of an inch at 96 pixels per inch and SymbolSize 2";
}

TEST(ScatterChartTest, EveryPlotDrawsAtAnySize)
{
    for (const TSize size : {TSize{0, 0}, TSize{1, 1}, TSize{30, 20}, TSize{2000, 1500}})
        for (uint8_t kind : {dkUniform, dkVonMises, dkTwoSample}) {
            SCOPED_TRACE(testing::Message() << int(kind) << " at " << size.cx << " x " << size.cy);
            TPlxUniformChart chart;
            chart.SetKappa(1);
            // Extended axes go with the uniform kind alone; the other two are drawn with ordinary
            // ones. An empty plot area at 0 x 0 must get through the title, legend and symbols
            // without an exception.
            chart.SetExtendedAxes(kind == dkUniform);
            chart.SetTitle("Title");
            chart.SetShowMainTitle(true);
            chart.SetLegendPosition(6);
            const TStringList names{"a"};
            setSample(chart, TDistKind(kind), {10, 20, 30, 40}, {350, 20, 190, 10}, 4, {0, 0, 0, 0});
            // setSample passes no names, so they are assigned directly for the legend.
            chart.GroupNames = names;
            chart.SetSize(size.cx, size.cy);
            EXPECT_NO_THROW(chart.SetValid(true));
        }
}

// Sorted data put long runs of points on one pixel. Drawing the symbol just
// drawn again changes no pixel, so each run draws once; a symbol of another
// colour in between is drawn, and the first colour again on top of it.
TEST(ScatterChartTest, ARunOfPointsOnOnePixelDrawsItsSymbolOnce)
{
    TZavScatterChart chart;
    const TPlxDynArrayDouble x{0, 0, 0, 10, 10, 0, 0, 10};
    const TPlxDynArrayDouble y{0, 0, 0, 10, 10, 0, 0, 10};
    // Points 0 to 2 make one symbol at the origin, 3 and 4 one at the corner. Point 5 has group 1
    // and is drawn, point 6 returns to group 0 at the same place and is drawn too, and point 7 is
    // back at the corner: five symbols from eight points. A point is left out just when it repeats
    // the symbol directly before it.
    const TPlxDynArrayInt groups{0, 0, 0, 0, 0, 1, 0, 0};
    chart.SetData(&x, &y, -1, int32_t(x.size()), nullptr, &groups, nullptr);
    // This representation colours by group; without it point 5 would look like its neighbours and
    // join their run.
    chart.SetRepresentation(1);
    chart.SetAutoScaleX(false);
    chart.SetAutoScaleY(false);
    chart.SetXMax(10);
    chart.SetYMax(10);
    drawAt400x300(chart);
    const auto symbols = opsOf(chart, TCanvasOpKind::Ellipse);
    ASSERT_EQ(symbols.size(), 5u);
    auto centre = [](const TCanvasOp &op) {
        return TPoint{(op.rect.left + op.rect.right) / 2, (op.rect.top + op.rect.bottom) / 2};
    };
    const TPoint origin{chart.PlotLeft, chart.PlotBottom};
    const TPoint corner{chart.PlotRight, chart.PlotTop};
    const std::vector<TPoint> expected{origin, corner, origin, origin, corner};
    for (size_t i = 0; i < symbols.size(); ++i)
        EXPECT_EQ(centre(symbols[i]), expected[i]) << "symbol " << i;
    EXPECT_NE(symbols[2].brush.color, symbols[0].brush.color);
    EXPECT_EQ(symbols[3].brush.color, symbols[0].brush.color);
}

namespace {

// A status bar that keeps the percentages it shows, and asks for the
// abort on the pump chosen.
class TPercentBar : public TStatusAdapter {
public:
    std::string StatusText() const override { return {}; }
    void SetStatusText(const std::string &) override {}
    void SetModifiedText(const std::string &) override {}
    void SetAbortEnabled(bool) override {}
    void SetProgressPercent(int p) override { Percents.push_back(p); }
    void SetHintsSuspended(bool) override {}
    void UpdatePointerCursor(bool) override {}
    void ProcessPendingEvents() override
    {
        // Pumps is raised before the comparison, so it is at least 1 and an AbortAtPump of 0 asks
        // for nothing. Testing for equality makes the request once; later pumps have passed the
        // number.
        if (++Pumps == AbortAtPump)
            StatusCtrls->AbortRequested = true;
    }
    bool ConfirmAbort(const std::string &) override { return true; }
    std::vector<int> Percents;
    int Pumps = 0;
    int AbortAtPump = 0;
};

} // namespace

// Working out the von Mises quantiles of a big sample moves the bar and
// can be cancelled; the running operation's count comes back afterwards.
TEST(ScatterChartTest, VonMisesQuantilesShowProgressAndCanBeCancelled)
{
    // The bar is declared before the status object built on it. Locals are destroyed in reverse
    // order, so the bar is still there when status ends.
    TPercentBar bar;
    const TScopedValue status(StatusCtrls, std::make_unique<TStatusCtrls>(bar));
    StatusCtrls->SetBusy(true);
    StatusCtrls->SetMaxProgress(4);
    // One step of four done is 25 percent. Percentages between 25 and 100 must therefore come from
    // the quantiles moving the bar on within the running operation.
    StatusCtrls->SetProgress(1);
    const TPlxDynArrayDouble angles(50000, 10);
    TPlxUniformChart chart;
    chart.SetKappa(1.2345);
    setSample(chart, dkVonMises, TPlxDynArrayDouble(angles.size(), 0), angles, int32_t(angles.size()));
    EXPECT_TRUE(std::any_of(bar.Percents.begin(), bar.Percents.end(), [](int p) { return p > 25 && p < 100; }));
    EXPECT_EQ(StatusCtrls->MaxProgress(), 4);
    EXPECT_EQ(StatusCtrls->Position(), 1);

    // The bar has been pumped before, so the target is relative to its present count. It falls on
    // the second pump of the next calculation, when work is under way. The new kappa makes that a
    // calculation the first chart has not done.
    bar.AbortAtPump = bar.Pumps + 2;
    TPlxUniformChart cancelled;
    cancelled.SetKappa(2.3456);
    EXPECT_THROW(setSample(cancelled, dkVonMises, TPlxDynArrayDouble(angles.size(), 0), angles,
                           int32_t(angles.size())),
                 EAbort);
    EXPECT_EQ(StatusCtrls->MaxProgress(), 4);
}

// Plots that share a kept von Mises side work it out once for a sample
// size and kappa; a cancelled calculation leaves nothing kept, so the next
// plot of that kind gets the right points and not half of them.
TEST(ScatterChartTest, PlotsSharingAVonMisesSideWorkItOutOnce)
{
    TPercentBar bar;
    const TScopedValue status(StatusCtrls, std::make_unique<TStatusCtrls>(bar));
    StatusCtrls->SetBusy(true);
    const TPlxDynArrayDouble angles(40000, 10);
    TPlxUniformChart alone;
    alone.SetKappa(1.5);
    setSample(alone, dkVonMises, {}, angles, int32_t(angles.size()));

    // The charts get a pointer to this object, so it has to outlive them. It is declared outside
    // plot, whose charts last no longer than the statements that use them.
    TVonMisesSides sides;
    auto plot = [&](double kappa) {
        auto chart = std::make_unique<TPlxUniformChart>();
        // The shared sides must be set before setSample, which already calculates.
        chart->SetVonMisesSides(&sides);
        chart->SetKappa(kappa);
        setSample(*chart, dkVonMises, {}, angles, int32_t(angles.size()));
        return chart;
    };
    bar.AbortAtPump = bar.Pumps + 2;
    EXPECT_THROW(plot(1.5), EAbort);
    // Read after the cancelled plot, so its pumps don't count. Pumps has also passed AbortAtPump,
    // and the following plots run to their end.
    const int before = bar.Pumps;
    EXPECT_EQ(plot(1.5)->XData, alone.XData);
    const int once = bar.Pumps - before;
    EXPECT_GT(once, 0);
    EXPECT_EQ(plot(1.5)->XData, alone.XData);
    // The pumps serve as the measure of work: an unchanged difference means the second plot pumped
    // nothing.
    EXPECT_EQ(bar.Pumps - before, once) << "the second plot works nothing out";
    plot(2.5);
    // The sample size is the same, so another kappa costs the same number of pumps and the total
    // doubles.
    EXPECT_EQ(bar.Pumps - before, 2 * once) << "another kappa is worked out";
}
