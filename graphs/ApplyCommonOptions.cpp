/*
 * Carries the settings that all graph dialogs share from an options record into a chart,
 * overwriting what the chart held and reading nothing back from it. Line styles arrive as plain
 * integers and are checked on the way; series colours, patterns and symbols are copied list by
 * list. The distribution and histogram appliers call this last, after their own settings.
 */
#include "graphs/ApplyCommonOptions.h"

#include "PlxChart/PlxBaseChart.h"

namespace zav {

namespace {

// A number outside 0 to psClear becomes a solid line, so the chart is not handed an enum value
// beyond the last style. Both ends are accepted: -1 gives psSolid, while the number of psClear
// itself passes through.
TPenStyle PenStyle(int style)
{
    return style >= 0 && style <= static_cast<int>(TPenStyle::psClear) ? static_cast<TPenStyle>(style)
                                                                      : TPenStyle::psSolid;
}

} // namespace

void ApplyCommonOptions(TPlxBaseChart &chart, const TGraphOptions &options)
{
    chart.SetTitle(options.MainTitle);
    chart.SetShowMainTitle(options.ShowMainTitle);
    chart.SetXAxisTitle(options.XAxisTitle);
    chart.SetShowXTitle(options.ShowXTitle);
    chart.SetYAxisTitle(options.YAxisTitle);
    chart.SetShowYTitle(options.ShowYTitle);
    chart.SetLegendTitle(options.LegendTitle);
    chart.SetShowLegendTitle(options.ShowLegendTitle);
    chart.SetAppendSubgroup(options.AppendSubgroup);
    chart.SetTitleBoxStyle(static_cast<TPlxBoxStyle>(options.TitleBox));
    chart.SetLegendBoxStyle(static_cast<TPlxBoxStyle>(options.LegendBox));
    chart.SetLegendPosition(static_cast<uint8_t>(options.LegendPos));
    chart.SetTitleFont(options.TitleFont);
    chart.SetAxesLabelFont(options.AxesFont);
    chart.SetAxisLargeFont(options.LargeAxFont);
    chart.SetAxisSmallFont(options.SmallAxFont);
    chart.SetLegendFont(options.LegendFont);
    chart.SetBackgroundColor(options.ChartBack);
    chart.SetGridBackgroundColor(options.GridBack);
    chart.SetTitleBackgroundColor(options.TitleBack);
    chart.SetLegendBackgroundColor(options.LegendBack);
    chart.SetAxesColor(options.AxesColor);
    chart.SetGridColor(options.GridColor);
    chart.SetStatsLinesColor(options.StatsColor);
    chart.SetInaccStatsColor(options.InaccStatsColor);
    chart.SetOutlineShapes(options.OutlineShapes);
    chart.SetOutlineSymbols(options.OutlineSymbols);
    chart.SetDrawGrid(options.DrawGrid);
    // Fixed here rather than taken from the options, so a chart that had API hatching on loses it.
    chart.SetUseAPIHatching(false);
    // Series count from 0, and a series beyond the end of the list is not touched.
    for (size_t i = 0; i < options.PlotSeries.size(); ++i)
        chart.SetSeriesColor(static_cast<int>(i), options.PlotSeries[i]);
    chart.SetRepresentation(static_cast<uint8_t>(options.RepreSubgroups));
    chart.SetAxesStyle(PenStyle(options.AxesStyle));
    chart.SetAxesWidth(options.AxesWidth);
    chart.SetGridStyle(PenStyle(options.GridStyle));
    chart.SetGridWidth(options.GridWidth);
    chart.SetStatsStyle(PenStyle(options.StatsStyle));
    chart.SetStatsWidth(options.StatsWidth);
    chart.SetPatternedBars(options.MonoPlot);
    // Patterns are copied even when MonoPlot is off, so the chart holds them whichever way the
    // bars are filled.
    for (size_t i = 0; i < options.PatternSeries.size(); ++i)
        chart.SetSeriesPattern(static_cast<int>(i), options.PatternSeries[i]);
    for (size_t i = 0; i < options.SymbolSeries.size(); ++i)
        chart.SetSeriesSymbol(static_cast<int>(i), options.SymbolSeries[i]);
}

} // namespace zav
