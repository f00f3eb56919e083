// The chart window: it records the picture on resize, replays it on paint,
// and survives a chart that cannot be drawn. Every kind of chart is shot
// at 400 x 300 into test-artifacts/charts/ for a look by eye.

#include "PlxChart/PlxUniformChart.h"
#include "PlxChart/ZavHistChart.h"
#include "PlxChart/ZavScatterChart.h"
#include "PlxChart/ui/ChartWidget.h"
#include "platform/ui/QtCanvas.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <random>

using namespace zav;

namespace {

// Fills Plx and Zav charts with fixed data, puts each one in a TChartWidget and checks the grabbed
// pixels, the chart's record counter or its recorded canvas operations. For most screenshots the
// data run from makeSample() through histogram() or a chart set up in the test into shoot(), which
// takes the chart over and gives back only an image. Tests that question the chart later take a
// reference before they move it into the widget, which then keeps it alive. Where a chart is to
// appear, the order is resize, show, event processing, SetValid(true) and only then the grab.
constexpr double Pi = std::numbers::pi;

// Two samples of bearings: foragers leaving towards 60 degrees and a
// smaller group towards 200 degrees, with a linear value (distance) each.
struct Sample {
    TPlxDynArrayDouble angles;
    TPlxDynArrayInt groups;
    TPlxDynArrayDouble values;
};

// The fixed seed makes runs with the same standard library repeat the same 60 cases of group 0 and
// 30 of group 1. Another library may shape the normal distribution differently, so tests should
// not count on exact values. The three arrays run in parallel: index i is one case in each of
// them.
Sample makeSample()
{
    std::mt19937 random(7);
    std::normal_distribution<double> spread(0, 1);
    Sample s;
    for (int i = 0; i < 90; ++i) {
        const bool first = i < 60;
        // A draw of 1 puts a case of the first group at 85 degrees and one of the second at 240,
        // so the second group is both smaller and wider.
        double a = (first ? 60 : 200) + (first ? 25 : 40) * spread(random);
        // The inner fmod keeps the sign, so -10 stays -10 and needs the 360 to become 350. The
        // outer one takes that 360 off again where it was not needed: 85 becomes 445 and then 85.
        a = std::fmod(std::fmod(a, 360) + 360, 360);
        // Rounding follows the wrap, so 359.6 ends up as 360: the bearings run from 0 to 360 with
        // both ends possible.
        s.angles.push_back(std::round(a));
        s.groups.push_back(first ? 0 : 1);
        s.values.push_back(std::round(20 + 8 * spread(random) + (first ? 10 : 0)));
    }
    return s;
}

struct MeanVector {
    double angle = 0;
    double r = 0;
};

// Averages unit vectors, because bearings cannot be averaged as plain numbers: 350 and 30 have the
// arithmetic mean 190, but their vectors give 10 degrees with r about 0.94. The array must not be
// empty, or the division by its size yields NaN.
MeanVector meanOf(const TPlxDynArrayDouble &angles)
{
    double c = 0;
    double s = 0;
    for (double a : angles) {
        c += std::cos(a * Pi / 180);
        s += std::sin(a * Pi / 180);
    }
    c /= double(angles.size());
    s /= double(angles.size());
    double mean = std::atan2(s, c) * 180 / Pi;
    // atan2 answers from -180 to 180 degrees, so a mean of -90 is turned into the bearing 270.
    if (mean < 0)
        mean += 360;
    // The length of the averaged vector is 1 when all bearings agree and falls towards 0 as they
    // cancel out.
    return {mean, std::hypot(c, s)};
}

// Common settings come first and the blocks for single kinds then overwrite some of them, so their
// order matters: for the circular-linear kinds the class width goes from 15 to 4 before the
// frequencies are calculated.
std::unique_ptr<TZavHistChart> histogram(THistType type, const Sample &s)
{
    auto chart = std::make_unique<TZavHistChart>();
    chart->SetHistType(type);
    chart->SetTitle(std::string("Forager bearings - kind ") + std::to_string(int(type)));
    chart->SetShowMainTitle(true);
    const TStringList names{"Hive A", "Hive B"};
    const bool stacked = IsHistKind(type, hksStacked);
    const bool circLin = IsHistKind(type, hksCircLin);
    // Only the stacked and circular-linear kinds receive names and groups. The others get null
    // pointers and take all 90 bearings as one sample.
    chart->SetData(&s.angles, nullptr, -1, static_cast<int32_t>(s.angles.size()),
                   stacked || circLin ? &names : nullptr, stacked || circLin ? &s.groups : nullptr, nullptr);
    // A circular-linear chart stays at one series although it was given the groups.
    chart->SetSeriesCountValue(stacked ? 2 : 1);
    chart->SetLegendPosition(1);
    chart->SetLegendTitle("Hive");
    chart->SetShowLegendTitle(true);
    chart->SetLegendBoxStyle(plxboxSingle);
    chart->SetClassWidth(15);
    chart->SetDrawGrid(true);
    chart->SetShowAngularGrid(true);
    chart->SetMinorDivisions(1);
    chart->SetLabelledDivisions(8);
    chart->SetCircleDiameter(IsHistKind(type, hksBasalCircle) ? 5 : 0);
    chart->SetAutoYDivisions(true);
    chart->SetLabelYGrid(5);

    // The mean vector is that of both groups pooled, also for the stacked kinds; means by group
    // are set up in SubgroupMeansWithIntervals.
    const MeanVector m = meanOf(s.angles);
    chart->SetMeanVector(m.angle);
    chart->SetVectorLength(m.r);
    // The interval widths are fixed numbers, not worked out from the sample, so the pictures show
    // how intervals are drawn and not correct statistics.
    chart->SetConfInt95(12);
    chart->SetConfInt99(16);
    chart->SetSampleSize(static_cast<int32_t>(s.angles.size()));
    chart->SetStatsKind(skMean95);

    if (IsHistKind(type, hksLinear)) {
        chart->SetXLabels({"0", "90", "180", "270", "360"});
        chart->SetShowXTitle(true);
        chart->SetShowYTitle(true);
        chart->SetXAxisTitle("Bearing");
    }
    // These kinds get their table by hand, bearings beside linear values, and calculate over an
    // explicit number of cases instead of calling CalcFrequencies().
    if (circLin) {
        chart->FreqTable = {s.angles, s.values};
        chart->SetStatsKind(skRVector);
        chart->SetClassWidth(4);
        chart->CalcFrequencyRange(static_cast<int32_t>(s.angles.size()), false, true, false);
        chart->SetRepresentation(2);
    } else {
        chart->CalcFrequencies();
    }
    // Stands after the other blocks so that it has the last word on the statistics kind.
    if (IsHistKind(type, hksRaw))
        chart->SetStatsKind(skRVector);
    return chart;
}

class ChartShots : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. Existing directories are no error, and the
    // path is relative to the working directory of the test run.
    static void SetUpTestSuite() { std::filesystem::create_directories("test-artifacts/charts"); }

    // Shows the chart in a 400 x 300 window and keeps what the window shows.
    static QImage shoot(std::unique_ptr<TPlxBaseChart> chart, const std::string &name)
    {
        // The widget owns the chart from here on and destroys it when shoot() returns, so a caller
        // makes all its settings beforehand.
        TChartWidget widget(std::move(chart));
        widget.resize(400, 300);
        widget.show();
        QApplication::processEvents();
        // Must come before the grab: a chart that was never marked valid shows its background
        // alone, as InvalidChartShowsOnlyItsBackground checks.
        widget.chart().SetValid(true);
        const QImage image = widget.grab().toImage();
        // EXPECT and not ASSERT, because ASSERT returns without a value and would not compile in a
        // function that returns an image.
        EXPECT_TRUE(image.save(QString::fromStdString("test-artifacts/charts/" + name + ".png")));
        return image;
    }
};

// Dark means a weighted grey below 128. Colours count by their brightness: pure red has grey 87
// and is dark, pure yellow has 215 and is not.
int darkPixels(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qGray(image.pixel(x, y)) < 128;
    return n;
}

} // namespace

TEST(ChartWidgetTest, ResizeRecordsAndPaintOnlyReplays)
{
    auto owned = std::make_unique<TPlxScatterChart>();
    // Taken before the move, as the unique pointer is empty afterwards; the reference is good as
    // long as the widget lives.
    TPlxScatterChart &chart = *owned;
    const TPlxDynArrayDouble x{1, 2, 3};
    chart.SetData(&x, &x, -1, 3, nullptr, nullptr, nullptr);
    TChartWidget widget(std::move(owned));
    widget.resize(400, 300);
    widget.show();
    QApplication::processEvents();
    chart.SetValid(true);
    // Showing the window may record any number of times, so the count reached here is the base and
    // only changes from it are judged.
    const int recorded = chart.RecordCount();
    EXPECT_EQ(chart.ChartWidth, 400);

    // Two paints by different ways: grab() renders into a pixmap and repaint() paints at once
    // without waiting for the event loop.
    widget.grab();
    widget.repaint();
    EXPECT_EQ(chart.RecordCount(), recorded) << "painting replays the cached picture";

    widget.resize(300, 200);
    QApplication::processEvents();
    EXPECT_EQ(chart.ChartWidth, 300);
    // Asks only for more recordings than before, leaving open how many one resize makes.
    EXPECT_GT(chart.RecordCount(), recorded);
}

TEST(ChartWidgetTest, InvalidChartShowsOnlyItsBackground)
{
    auto chart = std::make_unique<TPlxScatterChart>();
    chart->SetBackgroundColor(clYellow);
    TChartWidget widget(std::move(chart));
    widget.resize(100, 80);
    const QImage image = widget.grab().toImage();
    EXPECT_EQ(image.pixelColor(50, 40), QColor(255, 255, 0));
    // Yellow itself is not dark, so a single dark pixel would mean that an axis, a label or a
    // symbol was drawn after all.
    EXPECT_EQ(darkPixels(image), 0);
}

TEST(ChartWidgetTest, SmallestPointSymbolsStayVisible)
{
    // At 400 x 300 a point symbol is 2 pixels wide.
    auto owned = std::make_unique<TPlxScatterChart>();
    TPlxScatterChart &chart = *owned;
    const TPlxDynArrayDouble x{0, 5, 10};
    chart.SetData(&x, &x, -1, 3, nullptr, nullptr, nullptr);
    TChartWidget widget(std::move(owned));
    widget.resize(400, 300);
    widget.show();
    QApplication::processEvents();
    chart.SetValid(true);
    const QImage image = widget.grab().toImage();
    // The point (5, 5) lies half way between the other two, so it is sought in the middle of the
    // plot area. Pixel rows grow downwards, hence the height is taken off the bottom.
    const int px = chart.PlotLeft + chart.PlotWidth / 2;
    const int py = chart.PlotBottom - chart.PlotHeight / 2;
    // The centre rounds half away and the symbol's box ends short of it, so
    // the pixel may sit two rows off the plot's arithmetic middle.
    int blue = 0;
    // One pixel of the 25 is enough, but it has to be pure blue; a symbol blended into its ground
    // would not count.
    for (int y = py - 2; y <= py + 2; ++y)
        for (int x = px - 2; x <= px + 2; ++x)
            blue += image.pixel(x, y) == qRgb(0, 0, 255);
    EXPECT_GT(blue, 0);
}

TEST_F(ChartShots, EveryHistogramKind)
{
    const Sample s = makeSample();
    // The cast relies on the kinds being numbered from 0 without gaps up to HistTypeCount.
    for (int type = 0; type < HistTypeCount; ++type) {
        SCOPED_TRACE(type);
        const QImage image = shoot(histogram(THistType(type), s), "hist-" + std::to_string(type));
        // A low bar, 200 of 120,000 pixels: it catches an empty picture, while a wrong drawing is
        // left to the eye.
        EXPECT_GT(darkPixels(image), 200);
    }
}

TEST_F(ChartShots, PatternedStackedRose)
{
    const Sample s = makeSample();
    auto chart = histogram(htStackRose, s);
    // What is set after histogram() replaces its choices, such as the single legend box and
    // skMean95.
    chart->SetPatternedBars(true);
    chart->SetOutlineShapes(true);
    chart->SetSeriesPattern(0, 4);
    chart->SetSeriesPattern(1, 7);
    chart->SetLegendBoxStyle(plxboxDropShadow);
    chart->SetPlotCritical(true);
    chart->SetCriticalP(0.05);
    chart->SetStatsKind(skRVector);
    shoot(std::move(chart), "stacked-rose-patterned");
}

TEST_F(ChartShots, SubgroupMeansWithIntervals)
{
    const Sample s = makeSample();
    for (THistType type : {htStackRose, htStackLin}) {
        auto chart = histogram(type, s);
        for (int g = 0; g < 2; ++g) {
            TPlxDynArrayDouble angles;
            for (size_t i = 0; i < s.angles.size(); ++i)
                if (s.groups[i] == g)
                    angles.push_back(s.angles[i]);
            const MeanVector m = meanOf(angles);
            // The two groups differ on purpose: intervals of 9 and 12 for Hive A, 15 and 20 for
            // Hive B, and the closing flag is true for Hive B alone.
            chart->SubStats.Add(std::make_unique<TSubStats>(g == 0 ? "Hive A" : "Hive B", m.angle, 9.0 + 6 * g,
                                                            12.0 + 8 * g, m.r, m.r, m.r, m.angle, g == 1));
        }
        chart->SetShowSubgroupMeans(true);
        chart->SetStatsLinesColor(clBlack);
        chart->SetInaccStatsColor(clGray);
        shoot(std::move(chart), type == htStackRose ? "subgroup-means-rose" : "subgroup-means-linear");
    }
}

TEST_F(ChartShots, ScatterUniformVonMisesAndQQ)
{
    const Sample s = makeSample();
    const TStringList names{"Hive A", "Hive B"};

    auto scatter = std::make_unique<TZavScatterChart>();
    scatter->SetData(&s.angles, &s.values, -1, static_cast<int32_t>(s.angles.size()), &names, &s.groups, nullptr);
    scatter->SetTitle("Scatterplot");
    scatter->SetShowMainTitle(true);
    scatter->SetXAxisTitle("Bearing");
    scatter->SetYAxisTitle("Distance (m)");
    scatter->SetShowXTitle(true);
    scatter->SetShowYTitle(true);
    scatter->SetRepresentation(2);
    scatter->SetSymbolSize(4);
    scatter->SetLegendPosition(2);
    scatter->SetLegendBoxStyle(plxboxSingle);
    scatter->SetDrawGrid(true);
    shoot(std::move(scatter), "scatter");

    // Declared outside the lambda, like the names and the sample, so that the addresses passed to
    // SetData stay good until each chart has been shot.
    const TPlxDynArrayDouble zeros(s.angles.size(), 0.0);
    auto quantiles = [&](TDistKind kind, bool extended, const std::string &title) {
        auto chart = std::make_unique<TPlxUniformChart>();
        chart->SetExtendedAxes(extended);
        chart->SetDistKind(kind);
        chart->SetAutoXDivisions(true);
        const MeanVector m = meanOf(s.angles);
        chart->SetMeanAngle(m.angle);
        chart->SetKappa(1.2);
        chart->SetPlotStyle(5);
        chart->SetTitle(title);
        chart->SetShowMainTitle(true);
        chart->SetXAxisTitle(kind == dkUniform ? "Uniform Quantiles" : "Von Mises Quantiles");
        chart->SetYAxisTitle("Sample Quantiles");
        chart->SetShowXTitle(true);
        chart->SetShowYTitle(true);
        chart->SetRepresentation(1);
        chart->SetSymbolSize(4);
        chart->SetLegendPosition(3);
        chart->SetData(&zeros, &s.angles, -1, static_cast<int32_t>(s.angles.size()), &names, &s.groups, nullptr);
        return chart;
    };
    shoot(quantiles(dkUniform, false, "Uniform plot"), "uniform");
    shoot(quantiles(dkUniform, true, "Uniform plot, extended"), "uniform-extended");
    shoot(quantiles(dkVonMises, false, "von Mises plot"), "von-mises");

    auto qq = std::make_unique<TPlxUniformChart>();
    TPlxDynArrayDouble first;
    TPlxDynArrayDouble second;
    // Each bearing becomes the sine of half its distance from 60 degrees: 60 gives 0, 240 gives 1
    // and 0 gives -0.5. Here the groups are two separate arrays instead of one array with group
    // numbers.
    for (size_t i = 0; i < s.angles.size(); ++i)
        (s.groups[i] == 0 ? first : second).push_back(std::sin((s.angles[i] - 60) * Pi / 360));
    qq->SetDistKind(dkTwoSample);
    qq->SetAutoXDivisions(true);
    qq->SetPlotStyle(5);
    qq->SetSymbolSize(4);
    qq->SetTitle("Q-Q Plot");
    qq->SetShowMainTitle(true);
    qq->SetXAxisTitle("Hive A");
    qq->SetYAxisTitle("Hive B");
    qq->SetShowXTitle(true);
    qq->SetShowYTitle(true);
    // The arrays hold 60 and 30 values, so the count is 30; a larger one would reach past the end
    // of the shorter array.
    qq->SetData(&first, &second, -1, static_cast<int32_t>(std::min(first.size(), second.size())), nullptr,
                nullptr, nullptr);
    shoot(std::move(qq), "qq");
}

namespace {

// A name drawn on its own, as the window draws it: its box and its text on
// a clear picture of the window's size.
QImage nameAlone(const TCanvasOp &op, QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels. After this fill, alpha above 0 marks exactly what the
    // name painted.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    TQtCanvas canvas(painter);
    canvas.Font = op.font;
    canvas.Brush = op.brush;
    canvas.TextAlign = op.align;
    canvas.TextOut(op.points[0].x, op.points[0].y, op.text);
    return image;
}

// The smallest rectangle around all painted pixels. An untouched image gives the null rectangle,
// whose bottom and right are -1, so loops over it do not run.
QRect inkOf(const QImage &image)
{
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

// Whether some point of a lies on or beside (within one pixel of) a point of b.
bool touch(const QImage &a, const QRect &inkA, const QImage &b, const QRect &inkB)
{
    // Only b's pixels inside a's box widened by one can touch a. If a ends at column 10 and b
    // starts at 11, column 11 is still searched; boxes further apart leave nothing to loop over.
    const QRect both = inkA.adjusted(-1, -1, 1, 1) & inkB;
    for (int y = both.top(); y <= both.bottom(); ++y)
        for (int x = both.left(); x <= both.right(); ++x)
            if (qAlpha(b.pixel(x, y)) > 0)
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (a.valid(x + dx, y + dy) && qAlpha(a.pixel(x + dx, y + dy)) > 0)
                            return true;
    return false;
}

} // namespace

// The slanting names of subgroup means, as the window shows them, for the
// winds of a file subgrouped by 22 speeds: background stands between any
// two names, and no statistics line (red) runs through a name.
TEST(ChartWidgetTest, SubgroupNamesStandApartAndNoLineCrossesThem)
{
    // Some means nearly coincide, such as 93.4 and 93.7 or 110.4 and 110.9, so names placed simply
    // at their means would overlap.
    const std::vector<std::pair<std::string, double>> means = {
        {"16.500", 51.0},  {"13.000", 74.95}, {"15.500", 96.3}, {"10.200", 79.9}, {"3.300", 0.8},
        {"14.300", 117.9}, {"9.200", 39.8},   {"13.700", 48.0}, {"13.500", 110.9}, {"11.100", 12.6},
        {"9.800", 35.1},   {"15.100", 56.3},  {"9.700", 84.6},  {"4.700", 110.4}, {"17.700", 28.4},
        {"16.300", 26.1},  {"10.800", 46.5},  {"11.300", 93.7}, {"12.200", 68.6}, {"16.000", 41.7},
        {"17.500", 93.4},  {"9.600", 16.7}};
    for (const QSize size : {QSize(1090, 720), QSize(934, 520), QSize(700, 450)}) {
        SCOPED_TRACE(size.width());
        auto owned = std::make_unique<TZavHistChart>();
        TZavHistChart &chart = *owned;
        chart.SetHistType(htStackLin);
        chart.SetShowSubgroupMeans(true);
        chart.SetStatsKind(skMean95);
        // Pure red is the colour the crossing check below looks for, so the two must change
        // together.
        chart.SetStatsLinesColor(clRed);
        chart.SetStatsWidth(2);
        chart.SetMeanVector(50);
        chart.SetConfInt95(6);
        chart.SetConfInt99(8);
        TPlxDynArrayDouble angles;
        TPlxDynArrayInt groups;
        TStringList names;
        for (const auto &[name, mean] : means) {
            chart.SubStats.Add(std::make_unique<TSubStats>(name, mean, 6, 8, 0.9, 0.9, 0.9, mean, false));
            // The size before the push is the index the name is about to get, so group numbers
            // count from 0 in step with names.
            groups.push_back(static_cast<int32_t>(names.size()));
            names.push_back(name);
            angles.push_back(mean);
        }
        // The means serve as data too: 22 groups with one bearing each.
        chart.SetData(&angles, nullptr, -1, static_cast<int32_t>(angles.size()), &names, &groups, nullptr);
        chart.SetSeriesCountValue(static_cast<int32_t>(names.size()));
        chart.CalcFrequencies();
        TChartWidget widget(std::move(owned));
        widget.resize(size);
        widget.show();
        QApplication::processEvents();
        chart.SetValid(true);
        // In this format each pixel is opaque, so it can be compared directly with qRgb(), which
        // also sets full alpha.
        const QImage shown = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);

        std::vector<QImage> alone;
        std::vector<QRect> ink;
        std::vector<std::string> texts;
        // The names are taken from the recorded operations, which give their final places; the
        // orientation separates them from the upright texts.
        for (const TCanvasOp &op : chart.Metafile().Ops())
            if (op.kind == TCanvasOpKind::TextOut && op.font.orientation == 450) {
                alone.push_back(nameAlone(op, size));
                ink.push_back(inkOf(alone.back()));
                texts.push_back(op.text);
            }
        // Without this check a chart that drew no names would pass, as the loops below would have
        // nothing to do.
        ASSERT_EQ(alone.size(), means.size());
        for (size_t a = 0; a < alone.size(); ++a) {
            int crossed = 0;
            // A pixel counts as crossed when the name paints it on its own but the window shows
            // pure red there.
            for (int y = ink[a].top(); y <= ink[a].bottom(); ++y)
                for (int x = ink[a].left(); x <= ink[a].right(); ++x)
                    crossed += qAlpha(alone[a].pixel(x, y)) > 0 && shown.pixel(x, y) == qRgb(255, 0, 0);
            EXPECT_EQ(crossed, 0) << texts[a] << " is crossed by a line";
            // Starting at a + 1 tests each pair once, 231 pairs per window size.
            for (size_t b = a + 1; b < alone.size(); ++b)
                EXPECT_FALSE(touch(alone[a], ink[a], alone[b], ink[b])) << texts[a] << " touches " << texts[b];
        }
    }
}
