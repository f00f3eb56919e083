// Printing a chart on a recording printer of 300 dpi: 8 x 11 inch page
// (2400 x 3300 pixels) with 50 unprintable pixels at the top left. The
// page is 203 x 279 mm by Round(pixels x 25.4 / dpi), so a millimetre
// counts as 2400 div 203 = 3300 div 279 = 11 pixels, and a 10 mm margin
// as 11 x 10 - 50 = 60 pixels.

#include "PlxChart/PlxHistChart.h"
#include "PlxChart/PlxScatterChart.h"
#include "ChartTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>

using namespace zav;
using namespace charttest;

namespace {

class RecordingPrinter : public TPrinterDevice {
public:
    TPrinterGeometry Geometry() const override { return {300, 300, 2550, 3300, 2400, 3300, 50, 50}; }
    std::string Title() const override { return title; }
    void SetTitle(const std::string &t) override { title = t; }
    TPrinterOrientation Orientation() const override { return TPrinterOrientation::poPortrait; }
    void SetOrientation(TPrinterOrientation) override {}
    bool MakesCopies() const override { return makesCopies; }
    bool BeginDoc() override
    {
        if (refuseBegin)
            return false;
        printing = true;
        pages = 1;
        return true;
    }
    bool NewPage() override
    {
        if (refuseNewPage)
            return false;
        ++pages;
        return true;
    }
    bool EndDoc() override
    {
        printing = false;
        ++ended;
        return true;
    }
    bool Printing() const override { return printing; }
    int PageNumber() const override { return printing ? pages : 0; }
    TCanvas &Canvas() override { return canvas; }

    TRecordingCanvas canvas;
    std::string title;
    bool makesCopies = false;
    bool refuseBegin = false;
    bool refuseNewPage = false;
    bool printing = false;
    int pages = 0;
    int ended = 0;
};

// A chart whose drawing fails on demand.
class FailingChart : public TPlxScatterChart {
public:
    bool fail = false;

protected:
    void DrawChart(TCanvas &canvas) override
    {
        if (fail)
            throw std::runtime_error("cannot draw");
        TPlxScatterChart::DrawChart(canvas);
    }
};

struct ChartPrintTest : ::testing::Test {
    void SetUp() override
    {
        const TPlxDynArrayDouble x{1, 2, 3};
        chart.SetData(&x, &x, -1, 3, nullptr, nullptr, nullptr);
        chart.Title = "Printed";
        chart.ShowMainTitle = true;
        chart.PrintOutline = true;
        drawAt400x300(chart);
    }

    FailingChart chart;
    RecordingPrinter printer;
    const TPrintMargins margins{10, 10, 10, 10};
};

// Six angles about 30 degrees with the statistics lines of kind, the
// critical circle among them.
void drawWithStatistics(TPlxHistChart &chart, THistType type, uint8_t kind)
{
    chart.SetHistType(type);
    chart.SetStatsKind(kind);
    chart.SetMeanVector(30);
    chart.SetVectorLength(0.8);
    chart.SetConfInt95(20);
    chart.SetConfInt99(30);
    chart.SetPlotCritical(true);
    chart.SetCriticalP(0.05);
    chart.SetSampleSize(20);
    const TPlxDynArrayDouble angles{20, 25, 30, 30, 35, 40};
    chart.SetData(&angles, nullptr, -1, 6, nullptr, nullptr, nullptr);
    chart.CalcFrequencies();
    drawAt400x300(chart);
}

} // namespace

TEST_F(ChartPrintTest, FillsTheWidthCentredVerticallyWithScaledFonts)
{
    chart.Print(printer, 1, margins);
    EXPECT_EQ(printer.title, "Zavina");
    EXPECT_EQ(printer.pages, 1);
    EXPECT_EQ(printer.ended, 1);

    // Available 2400 - 120 = 2280 by 3300 - 120 = 3180; the chart takes
    // the width, 0.75 x 2280 = 1710 high, (3180 - 1710) / 2 + 60 from the
    // top.
    const auto &ops = printer.canvas.Ops();
    ASSERT_FALSE(ops.empty());
    EXPECT_EQ(ops.front().kind, TCanvasOpKind::Rectangle);
    EXPECT_EQ(ops.front().rect, (TRect{60 - 1, 795 - 1, 60 + 2280 + 1, 795 + 1710 + 1}));

    // Fonts scaled by 2280 / 2400 = 0.95, each plus 1: the title's 24
    // points print at 23.
    const auto title = std::find_if(ops.begin(), ops.end(), [](const TCanvasOp &op) {
        return (op.kind == TCanvasOpKind::TextRect || op.kind == TCanvasOpKind::TextOut) && op.text == "Printed";
    });
    ASSERT_NE(title, ops.end());
    EXPECT_EQ(title->font.size, 23);
    EXPECT_EQ(title->font.pixelsPerInch, 300);
    EXPECT_GE(title->rect.left, 60);

    EXPECT_EQ(chart.TitleFont.size, 24) << "fonts restored";
    EXPECT_EQ(chart.UpdateCount, 0);
    EXPECT_EQ(chart.ChartWidth, 400) << "the window's picture recorded again";
}

TEST_F(ChartPrintTest, CopiesArePrintedByTheDeviceWhenItCan)
{
    chart.Print(printer, 3, margins);
    EXPECT_EQ(printer.pages, 3);
    printer.makesCopies = true;
    chart.Print(printer, 3, margins);
    EXPECT_EQ(printer.pages, 1);
}

TEST_F(ChartPrintTest, FailuresRestoreFontsAndEndTheJob)
{
    printer.refuseBegin = true;
    EXPECT_THROW(chart.Print(printer, 1, margins), Exception);
    EXPECT_EQ(printer.ended, 0);
    EXPECT_EQ(chart.TitleFont.size, 24);

    printer.refuseBegin = false;
    printer.refuseNewPage = true;
    EXPECT_THROW(chart.Print(printer, 2, margins), Exception);
    EXPECT_EQ(printer.ended, 1);
    EXPECT_EQ(chart.TitleFont.size, 24);
    EXPECT_EQ(chart.UpdateCount, 0);

    printer.refuseNewPage = false;
    chart.fail = true;
    EXPECT_THROW(chart.Print(printer, 1, margins), std::runtime_error);
    EXPECT_EQ(printer.ended, 2);
    EXPECT_EQ(chart.TitleFont.size, 24);
    EXPECT_EQ(chart.AxisLargeFont.size, 8);
    EXPECT_EQ(chart.UpdateCount, 0);
}

// Statistics lines of the plot colour invert what lies under them on the
// screen; paper and metafiles cannot show that, so there they take a
// colour that stands out from the blue bars and the white background.
TEST(ChartStatsLines, OfThePlotColourStandOutOnPaperAndInMetafiles)
{
    struct Case {
        const char *what;
        THistType type;
        uint8_t statsKind;
    };
    for (const Case &c : {Case{"rose: r vector and Rayleigh circle", htRose, skRVector},
                          Case{"linear: mean and 95% lines", htLin, skMean95}}) {
        SCOPED_TRACE(c.what);
        TPlxHistChart chart;
        chart.SetStatsLinesColor(clBlue);
        drawWithStatistics(chart, c.type, c.statsKind);
        const auto inverting = [](const std::vector<TCanvasOp> &ops) {
            return std::count_if(ops.begin(), ops.end(),
                                 [](const TCanvasOp &op) { return op.pen.mode == TPenMode::pmNot; });
        };
        const auto inRed = [](const std::vector<TCanvasOp> &ops) {
            return std::count_if(ops.begin(), ops.end(), [](const TCanvasOp &op) {
                return op.kind != TCanvasOpKind::FillRect && op.pen.color == clRed;
            });
        };
        EXPECT_GT(inverting(chart.Metafile().Ops()), 0) << "the screen inverts";

        RecordingPrinter printer;
        chart.Print(printer, 1, TPrintMargins{10, 10, 10, 10});
        EXPECT_EQ(inverting(printer.canvas.Ops()), 0);
        EXPECT_GT(inRed(printer.canvas.Ops()), 0);
        EXPECT_GT(inverting(chart.Metafile().Ops()), 0) << "the window's picture inverts again";

        // The metafiles hold no inverting raster operation (SETROP2 with
        // R2_NOT: record 20 in EMF, function 0x0104 in WMF).
        const std::filesystem::path dir = ::testing::TempDir();
        const std::string emf = (dir / "stats-lines.emf").string();
        chart.SaveToFile(emf, 0);
        chart.SaveToFile(emf, 1);
        const auto bytesOf = [](const std::filesystem::path &path) {
            std::ifstream in(path, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        };
        EXPECT_EQ(bytesOf(emf).find(std::string("\x14\0\0\0\x0C\0\0\0\x06\0\0\0", 12)), std::string::npos);
        EXPECT_EQ(bytesOf(dir / "stats-lines.wmf").find(std::string("\x04\x01\x06\0", 4)), std::string::npos);
        EXPECT_GT(inverting(chart.Metafile().Ops()), 0);
    }
}

// A monochrome chart prints its statistics lines in black or white, never
// in a colour.
TEST(ChartStatsLines, OfAMonochromeChartPrintInBlackOrWhite)
{
    for (const THistType type : {htRose, htLin}) {
        SCOPED_TRACE(static_cast<int>(type));
        TPlxHistChart chart;
        chart.SetPatternedBars(true);
        drawWithStatistics(chart, type, type == htRose ? skRVector : skMean95);
        RecordingPrinter printer;
        chart.Print(printer, 1, TPrintMargins{10, 10, 10, 10});
        int lines = 0;
        for (const TCanvasOp &op : printer.canvas.Ops()) {
            if (op.kind != TCanvasOpKind::Line && op.kind != TCanvasOpKind::Ellipse && op.kind != TCanvasOpKind::Polygon)
                continue;
            ++lines;
            EXPECT_TRUE(op.pen.color == clBlack || op.pen.color == clWhite) << std::hex << op.pen.color;
        }
        EXPECT_GT(lines, 0);
    }
}

// Pens keep their weight on paper as the fonts do: a line of w screen
// pixels (96 per inch) prints w x 0.95 (the chart's share of the page) x
// 300 / 96 printer pixels wide, and a one-pixel line (the frame, the
// outline) is no hairline.
TEST(ChartPrintPens, AreScaledAsTheFontsAre)
{
    TPlxHistChart chart;
    chart.SetStatsWidth(2);
    chart.SetStatsLinesColor(clRed);
    chart.SetPrintOutline(true);
    drawWithStatistics(chart, htRose, skRVector);
    RecordingPrinter printer;
    chart.Print(printer, 1, TPrintMargins{10, 10, 10, 10});

    ASSERT_EQ(printer.canvas.Ops().front().kind, TCanvasOpKind::Rectangle);
    EXPECT_EQ(printer.canvas.Ops().front().pen.width, 3) << "the outline";
    const auto widths = [](const std::vector<TCanvasOp> &ops, TColor colour) {
        std::set<int> found;
        for (const TCanvasOp &op : ops)
            if (op.kind != TCanvasOpKind::FillRect && op.kind != TCanvasOpKind::TextOut &&
                op.kind != TCanvasOpKind::TextRect && op.pen.style != TPenStyle::psClear && op.pen.color == colour)
                found.insert(op.pen.width);
        return found;
    };
    EXPECT_EQ(widths(chart.Metafile().Ops(), clRed), std::set<int>{2}) << "the screen keeps its pixels";
    // The r vector and the Rayleigh circle: 2 x 0.95 x 300 / 96 = 5.9.
    EXPECT_EQ(widths(printer.canvas.Ops(), clRed), std::set<int>{6});
    // The frame: 1 x 0.95 x 300 / 96 = 3.0.
    EXPECT_EQ(widths(printer.canvas.Ops(), clBlack), std::set<int>{3});
}
