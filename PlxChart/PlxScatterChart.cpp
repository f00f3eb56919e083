#include "PlxChart/PlxScatterChart.h"

#include "base/Rounding.h"
#include "foundation/GraphSymbols.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace zav {

namespace {

constexpr uint8_t QuantilePlotStyle = 5;

// Where a value lies between lo and hi, as a fraction; none for a value
// that a log axis cannot show.
std::optional<double> fraction(double v, double lo, double hi, bool log)
{
    if (!log)
        return (v - lo) / (hi - lo);
    if (!(v > 0 && lo > 0 && hi > 0))
        return std::nullopt;
    return (std::log10(v) - std::log10(lo)) / (std::log10(hi) - std::log10(lo));
}

// A pixel offset, or none beyond the 32-bit range.
std::optional<int> pixels(double extent, double fraction)
{
    const double v = extent * fraction;
    if (!(std::abs(v) < 2147483647.0))
        return std::nullopt;
    return Round(v);
}

// A symbol as drawn: where, which and in what colour (pen and brush follow
// from the colour).
struct TDrawnSymbol {
    TPoint Centre;
    int32_t Symbol = 0;
    TColor Color = 0;
    friend bool operator==(const TDrawnSymbol &, const TDrawnSymbol &) = default;
};

} // namespace

TPlxScatterChart::TPlxScatterChart()
{
    SymbolSize = 2;
}

void TPlxScatterChart::SetPlotStyle(uint8_t v)
{
    setAndChange(PlotStyle, v);
}

void TPlxScatterChart::DrawChart(TCanvas &canvas)
{
    if (PointCount == 0)
        PointCount = static_cast<int32_t>(XData.size());
    PlotLeft = 0;
    PlotBottom = ChartHeight;
    if (XAxisTitle.empty())
        XAxisTitle = "X";
    if (YAxisTitle.empty())
        YAxisTitle = "Y";
    DrawTitle(canvas);
    if (LegendPosition != 0 && !GroupNames.empty())
        DrawLegend(canvas);
    else
        LegendRect = {};
    DrawAxes(canvas);
    drawPoints(canvas);
    if (PlotStyle == QuantilePlotStyle) {
        canvas.Pen = {GridColor, TPenStyle::psSolid, 2, TPenMode::pmCopy};
        canvas.Line({PlotLeft, PlotBottom}, {PlotRight, PlotTop});
    }
    ResetCanvas(canvas);
}

void TPlxScatterChart::drawPoints(TCanvas &canvas)
{
    const int size = symbolPixels();
    const size_t count = std::min({static_cast<size_t>(std::max(PointCount, 0)), XData.size(), YData.size()});
    std::optional<TDrawnSymbol> last;
    for (size_t i = 0; i < count; ++i) {
        const auto h = fraction(XData[i], XMin, XMax, LogX);
        const auto v = fraction(YData[i], YMin, YMax, LogY);
        if (!h || !v)
            continue;
        const auto dx = pixels(PlotWidth, *h);
        const auto dy = pixels(PlotHeight, *v);
        if (!dx || !dy)
            continue;
        const TPoint p{PlotLeft + *dx, PlotBottom - *dy};
        if (p.x < PlotLeft || p.x > PlotRight || p.y < PlotTop || p.y > PlotBottom)
            continue;
        const TSeriesLook look = SeriesLook(PointGroup(i));
        // Sorted data put long runs of points on one pixel; drawing the
        // symbol just drawn again would change no pixel.
        const TDrawnSymbol drawn{p, look.Symbol, look.Color};
        if (drawn == last)
            continue;
        last = drawn;
        canvas.Pen = {OutlineSymbols ? clBlack : look.Color, TPenStyle::psSolid, 1, TPenMode::pmCopy};
        canvas.Brush = {look.Color, TBrushStyle::bsSolid};
        DrawSymbol(canvas, p, size, 0, look.Symbol);
    }
    ResetCanvas(canvas);
}

int TPlxScatterChart::symbolPixels() const
{
    // A twelfth of an inch at the default size factor 2, more on a large
    // chart, so that symbols stay visible at any window size.
    const int unit = std::max(Round((ChartHeight + ChartWidth) / 600.0), DrawingPixelsPerInch() / 24);
    return std::max(unit * SymbolSize, 1);
}

void TPlxScatterChart::DrawLegend(TCanvas &canvas)
{
    TStringList names = GroupNames;
    names.resize(std::max(names.size(), static_cast<size_t>(std::max(GetSeriesCount(), 0))));
    DrawSeriesLegend(canvas, names, true, {});
}

} // namespace zav
