#pragma once

// The common base of every chart: data arrays and their ranges, axis
// scales, titles, tick labels, colours, line styles, fonts, the series
// colour, pattern and symbol tables, the legend box and the Cartesian axes.
//
// A chart records its whole picture once, on a recording canvas measured
// on the device it is meant for, and replays that recording whenever its
// window repaints. Printing, raster export and the clipboard redraw on
// their own surfaces through DrawToCanvas.
//
// The fields are public and named as the chart stream keeps them, so that
// the stream and the graph dialogs can read them directly; drawing options
// are changed through the setters, which keep the picture up to date.

#include "PlxChart/ChartAxis.h"
#include "foundation/GraphConsts.h"
#include "foundation/Stream.h"
#include "platform/Canvas.h"
#include "platform/PrinterDevice.h"
#include "platform/RecordingCanvas.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zav {

// Where DrawLegendBox put a legend: the top-left corner of the box and the
// rectangle of its frame.
struct TLegendPlacement {
    TPoint Position;
    TRect Frame;
};

// The layout every chart stream is written in: from 7 on, point plots keep
// whether their axes were reversed; from 8 on, every chart keeps whether its
// Y labels stand in their divisions and histograms the range of their
// variable, so that a stored page draws and edits as it did.
inline constexpr uint16_t ChartStreamVersion = 8;

// Page margins in millimetres.
struct TPrintMargins {
    double Left = 0;
    double Right = 0;
    double Top = 0;
    double Bottom = 0;
};

class TPlxBaseChart {
public:
    TPlxBaseChart();
    virtual ~TPlxBaseChart() = default;
    TPlxBaseChart(const TPlxBaseChart &) = delete;
    TPlxBaseChart &operator=(const TPlxBaseChart &) = delete;

    // ---- Fields, in the order the chart stream knows them ----
    int32_t UpdateCount = 0;
    int32_t ReservedDivisions = 0;
    int32_t YDivisions = 0;
    int32_t XDivisions = 0;
    std::string YAxisTitle;
    std::string XAxisTitle;
    std::string Title;
    std::string ReservedTitle;
    TColor AxesColor = clBlack;
    TColor GridColor = clBlack;
    TColor LegendBackgroundColor = clWhite;
    TColor BackgroundColor = clWhite;
    TColor GridBackgroundColor = clWhite;
    TPlxBoxStyle LegendBoxStyle = plxboxNone;
    TPlxBoxStyle TitleBoxStyle = plxboxNone;
    TPenStyle AxesStyle = TPenStyle::psSolid;
    TPenStyle GridStyle = TPenStyle::psDash;
    TStringList YLabels; // bottom to top
    TStringList XLabels; // left to right
    TStringList GroupNames;
    TStringList ReservedList1;
    TStringList ReservedList2;
    TPlxDynArrayInt SeriesColors;
    TPlxDynArrayInt SeriesPatterns; // brush styles, low byte used
    TFont AxisSmallFont;
    TFont LegendFont;
    TFont TitleFont;
    TFont AxesLabelFont;
    TFont AxisLargeFont;
    TColor TitleBackgroundColor = clWhite;
    bool PatternedBars = false;
    TColor StatsLinesColor = clBlue;
    bool Valid = false;
    std::string FileName;
    int32_t GridWidth = 0;
    int32_t AxesWidth = 0;
    bool OutlineShapes = false;
    double XMax = 0;
    double XMin = 0;
    double YMax = 0;
    double ReservedMin = 0;
    double YMin = 0;
    double ReservedMax = 0;
    bool XLabelsCentred = false;
    bool PrintOutline = false;
    bool UseAPIHatching = false;
    double XDataMax = 0;
    double WeightMin = 0;
    double YDataMax = 0; // histogram charts: the total frequency
    double XDataMin = 0;
    double YDataMin = 0;
    double WeightMax = 0;
    bool DrawGrid = false;
    int32_t SelectedGroup = 0; // -1: all groups
    int32_t SeriesCount = -1;  // -1: count the distinct group indices
    uint8_t LegendPosition = 0; // 0 none, then PositionNames
    std::string LegendTitle;
    bool OutlineSymbols = false;
    bool ShowMainTitle = false;
    bool ShowXTitle = false;
    bool ReservedFlag1 = false;
    bool ShowLegendTitle = false;
    bool ShowYTitle = false;
    std::string PageTitle;
    int32_t SeriesCountValue = 0;
    bool AutoScaleY = true;
    bool AutoScaleX = true;
    bool YLabelsCentred = false;
    int32_t XDecimals = 0; // 0: automatic
    int32_t YDecimals = 0;
    bool SparseXLabels = false;
    int32_t XLabelRotation = 0; // degrees
    bool LogX = false;
    bool LogY = false;
    bool ReservedFlag2 = false;
    bool PercentScale = false;
    bool ReversedXY = false; // kept for the graphics window (in the stream of point plots); the chart never reads it
    int32_t YLabelRotation = 0;
    int32_t SymbolSize = 2;
    TPlxDynArrayInt SeriesSymbols;
    bool AutoXDivisions = false;
    bool AutoYDivisions = false;
    uint8_t Representation = 0; // series told apart by 0 symbols, 1 colours, 2 both
    double XDataMinPositive = 0;
    double YDataMinPositive = 0;
    double WeightMinPositive = 0;
    int32_t ArrowSize = 0;
    TColor InaccStatsColor = clBlack;
    TPenStyle StatsStyle = TPenStyle::psSolid;
    int32_t StatsWidth = 0;
    bool AppendSubgroup = false;
    bool AutoRedraw = true;
    // Computed while drawing; circular charts keep their centre in
    // PlotLeft and PlotBottom.
    int32_t PlotTop = 0;
    int32_t PlotHeight = 0;
    int32_t PlotRight = 0;
    int32_t PlotWidth = 0;
    int32_t PlotLeft = 0;
    int32_t PlotBottom = 0;
    int32_t ChartHeight = 0;
    int32_t ChartWidth = 0;
    TRect LegendRect;
    int32_t TitleHeight = 0;
    TPlxDynArrayDouble XData;
    TPlxDynArrayDouble Weights;
    TPlxDynArrayDouble YData;
    TPlxDynArrayInt GroupIndex; // MissingInt: a case of the missing group

    // ---- Size and picture ----

    // The control's size; a change records the picture again.
    void SetSize(int width, int height);
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // The device the window's picture is measured on (null: the recording
    // canvas's own metrics) and its resolution.
    void SetScreenDevice(const TCanvas *device, int pixelsPerInch);
    // Called after every recording of the window's picture, so the host can
    // repaint.
    void SetOnPictureChanged(std::function<void()> callback) { m_onPictureChanged = std::move(callback); }

    // The cached picture of the last drawing.
    const TRecordingCanvas &Metafile() const { return m_metafile; }
    // How many times the picture has been recorded.
    int RecordCount() const { return m_recordCount; }

    // Records the chart at the given size on a recording measured on
    // canvas (pixelsPerInch 0: the canvas font's resolution) and draws the
    // recording on canvas at (left, top).
    virtual void DrawToCanvas(TCanvas &canvas, int left, int top, int height, int width, int pixelsPerInch);
    // The same into a rectangle, for printing and raster export.
    void Draw(TCanvas &canvas, const TRect &rect, int pixelsPerInch);
    // What the window shows: the background and the cached picture.
    void Paint(TCanvas &canvas) const;

    void Redraw();
    void RedrawIfValid();
    void Changed();
    void SetValid(bool value);
    void SetUpdating(bool begin);
    bool IsUpdating() const { return UpdateCount > 0; }

    // ---- Chart stream ----
    // The name the chart is kept under in desktop files and undo steps.
    virtual const char *ClassName() const = 0;
    // Writes the complete current layout (ChartStreamVersion); withData
    // adds the data arrays, ranges and series count (and the frequency
    // table of histogram charts).
    void SaveToStream(TStream &stream, bool withData) const;
    // Reads a stream of the given layout version. A stream that ends early
    // or holds a count, a length, an enumeration or a size that cannot be
    // right raises EReadError; the chart's fields are then undefined and
    // the chart must not be shown. A loaded chart is not yet valid: the
    // caller calls SetValid(true).
    void LoadFromStream(TStream &stream, bool withData, uint16_t version);
    // The same with the version a TVersionFileStream carries; any other
    // stream is read as ChartStreamVersion.
    void LoadFromStream(TStream &stream, bool withData);

    // ---- Output ----
    // Writes the chart as an image file; format is the place of the
    // extension in ImageFileExts (0 EMF .. 5 GIF). EMF and WMF are written
    // from the cached picture (WMF under the ".wmf" extension), the raster
    // formats from a fresh drawing at ChartWidth x ChartHeight on the
    // installed raster surface, after which a valid chart records its
    // window picture again. A format outside 0..5 or a chart never drawn
    // raises an error naming the file.
    virtual void SaveToFile(const std::string &fileName, int format);
    // Prints the chart centred within the margins, as large as the page
    // allows at the chart's aspect; copies are made by the device when it
    // can. Fonts, update count and the print job are restored, also when
    // drawing fails; a printer that refuses to start a job or a page raises.
    virtual void Print(TPrinterDevice &printer, int copies, const TPrintMargins &margins);
    // Puts the cached picture on the clipboard as EMF and as a bitmap of
    // ChartWidth x ChartHeight, through the installed clipboard writer.
    virtual void CopyToClipboard();

    // ---- Data ----
    virtual void SetData(const TPlxDynArrayDouble *x, const TPlxDynArrayDouble *y, int32_t selectedGroup,
                         int32_t count, const TStringList *names, const TPlxDynArrayInt *groupIndex,
                         const TPlxDynArrayDouble *weights);
    void SetXData(const TPlxDynArrayDouble &x);
    void SetYData(const TPlxDynArrayDouble &y);
    void SetWeights(const TPlxDynArrayDouble &w);
    void SetGroupIndex(const TPlxDynArrayInt &g);
    void UpdateRanges();
    int32_t GetSeriesCount() const;
    // True when a log axis has data at or below zero, which are left out:
    // the options code warns about them once.
    virtual bool HasNonPositiveLogData() const;

    // ---- Setters that redraw ----
    void SetTitle(const std::string &v);
    void SetXAxisTitle(const std::string &v);
    void SetYAxisTitle(const std::string &v);
    void SetLegendTitle(const std::string &v);
    void SetXDivisions(int32_t v);
    void SetYDivisions(int32_t v);
    void SetAxesColor(TColor v);
    void SetGridColor(TColor v);
    void SetBackgroundColor(TColor v);
    void SetGridBackgroundColor(TColor v);
    void SetLegendBackgroundColor(TColor v);
    void SetTitleBackgroundColor(TColor v);
    void SetStatsLinesColor(TColor v);
    void SetInaccStatsColor(TColor v);
    void SetAxesStyle(TPenStyle v);
    void SetGridStyle(TPenStyle v);
    void SetAxesWidth(int32_t v);
    void SetGridWidth(int32_t v);
    void SetStatsStyle(TPenStyle v);
    void SetStatsWidth(int32_t v);
    void SetTitleBoxStyle(TPlxBoxStyle v);
    void SetLegendBoxStyle(TPlxBoxStyle v);
    void SetPatternedBars(bool v);
    void SetOutlineShapes(bool v);
    void SetOutlineSymbols(bool v);
    void SetDrawGrid(bool v);
    void SetLegendPosition(uint8_t v);
    void SetSymbolSize(int32_t v);
    void SetPrintOutline(bool v);
    void SetPlotColor(TColor v) { SetSeriesColor(0, v); }
    void SetPlotPattern(int32_t v) { SetSeriesPattern(0, v); }
    void SetSeriesColor(int index, TColor v);
    void SetSeriesPattern(int index, int32_t v);
    void SetSeriesSymbol(int index, int32_t v);
    void SetXLabels(TStringList labels);
    void SetYLabels(TStringList labels);
    // The fonts: callers copy another font's attributes into them.
    void SetAxisSmallFont(const TFont &v);
    void SetLegendFont(const TFont &v);
    void SetTitleFont(const TFont &v);
    void SetAxesLabelFont(const TFont &v);
    void SetAxisLargeFont(const TFont &v);

    // ---- Setters that only store ----
    void SetXMax(double v) { XMax = v; }
    void SetXMin(double v) { XMin = v; }
    void SetYMax(double v) { YMax = v; }
    void SetYMin(double v) { YMin = v; }
    void SetXLabelRotation(int32_t v) { XLabelRotation = v; }
    void SetYLabelRotation(int32_t v) { YLabelRotation = v; }
    void SetXDecimals(int32_t v) { XDecimals = v; }
    void SetYDecimals(int32_t v) { YDecimals = v; }
    void SetAutoScaleX(bool v) { AutoScaleX = v; }
    void SetAutoScaleY(bool v) { AutoScaleY = v; }
    void SetAutoXDivisions(bool v) { AutoXDivisions = v; }
    void SetAutoYDivisions(bool v) { AutoYDivisions = v; }
    void SetLogX(bool v) { LogX = v; }
    void SetLogY(bool v) { LogY = v; }
    void SetShowMainTitle(bool v) { ShowMainTitle = v; }
    void SetShowXTitle(bool v) { ShowXTitle = v; }
    void SetShowYTitle(bool v) { ShowYTitle = v; }
    void SetShowLegendTitle(bool v) { ShowLegendTitle = v; }
    void SetXLabelsCentred(bool v) { XLabelsCentred = v; }
    void SetYLabelsCentred(bool v) { YLabelsCentred = v; }
    void SetSparseXLabels(bool v) { SparseXLabels = v; }
    void SetPercentScale(bool v) { PercentScale = v; }
    void SetArrowSize(int32_t v) { ArrowSize = v; }
    void SetRepresentation(uint8_t v) { Representation = v; }
    void SetUseAPIHatching(bool v) { UseAPIHatching = v; }
    void SetAppendSubgroup(bool v) { AppendSubgroup = v; }
    void SetSelectedGroup(int32_t v) { SelectedGroup = v; }
    void SetSeriesCountValue(int32_t v) { SeriesCountValue = v; }
    void SetPageTitle(const std::string &v) { PageTitle = v; }
    void SetFileName(const std::string &v) { FileName = v; }

    TColor GetPlotColor() const { return GetSeriesColor(0); }
    int32_t GetPlotPattern() const { return GetSeriesPattern(0); }
    // Past the end of its table a series takes the table's entries again,
    // colours shaded darker or lighter so that it stays told apart.
    TColor GetSeriesColor(int index) const;
    int32_t GetSeriesPattern(int index) const;
    int32_t GetSeriesSymbol(int index) const;

protected:
    // Each class writes and reads its parent's fields first, then its own.
    virtual void WriteFields(TStream &stream, bool withData) const;
    virtual void ReadFields(TStream &stream, bool withData, uint16_t version);

    // Title, legend, axes and plot body, on the recording canvas.
    virtual void DrawChart(TCanvas &canvas) = 0;
    virtual void DrawLegend(TCanvas &canvas) = 0;
    virtual void DrawTitle(TCanvas &canvas);
    virtual void DrawAxes(TCanvas &canvas);
    TLegendPlacement DrawLegendBox(TCanvas &canvas, TSize size);

    // Opaque text background, solid brush in BackgroundColor, solid
    // 1-pixel pen in AxesColor.
    void ResetCanvas(TCanvas &canvas) const;
    // A chart font at the resolution of the current drawing, grown with a
    // chart larger than four inches each way.
    void SelectFont(TCanvas &canvas, const TFont &font) const;
    int DrawingPixelsPerInch() const { return m_drawPPI; }
    // A filled polygon in the given brush, the canvas brush kept.
    void DiffBrushDraw(TCanvas &canvas, TColor color, const std::vector<TPoint> &points, TBrushStyle style) const;
    // The pen of a line that may share the colour of the bars under it.
    // Of the same colour as under, it inverts what lies under it on the
    // screen and in bitmaps; on paper and in metafiles, where inverting
    // cannot be reproduced, it takes a colour that contrasts with the bars
    // and with the plot background instead: black or white on a monochrome
    // chart.
    TPen StandOutPen(TColor color, TColor under, TPenStyle style, int width) const;
    // The series whose symbol and colour a point of group g takes.
    struct TSeriesLook {
        int32_t Symbol = 0;
        TColor Color = clBlack;
    };
    TSeriesLook SeriesLook(int32_t g) const;
    // Group of point i: 0 without an entry, the last name for the missing
    // group.
    int32_t PointGroup(size_t i) const;
    // The brush (and, without outline, the pen colour) of series n: its
    // colour, or for monochrome charts its hatch pattern in black.
    void SetSeriesBrush(TCanvas &canvas, int n, bool outline) const;
    // A legend of one entry per name (a symbol or a swatch, then the name)
    // under the legend title, with an optional first line; placed by
    // LegendPosition and kept in LegendRect.
    void DrawSeriesLegend(TCanvas &canvas, const TStringList &names, bool symbols, const std::string &firstLine);

    template <typename T>
    void setAndChange(T &field, const T &value)
    {
        field = value;
        Changed();
    }

private:
    void recordPicture(const TCanvas *reference, int height, int width, int pixelsPerInch);
    // Runs write while the cached picture is one recorded for a device
    // that cannot invert; a picture without an inverting pen serves as it
    // stands.
    void withPortablePicture(const std::function<void()> &write);

    // Whether the device of the drawing under way shows inverting pens,
    // and whether the last recording used one.
    bool m_invertingPens = true;
    mutable bool m_pictureInverts = false;
    // Text of a chart larger than a small page grows with it; printing
    // scales its fonts to the paper itself.
    bool m_fontsFollowSize = true;
    double m_fontScale = 1;
    // Pen widths are screen pixels; printing widens them to the paper's
    // pixels as it scales the fonts.
    double m_penScale = 1;

    TRecordingCanvas m_metafile;
    const TCanvas *m_screenDevice = nullptr;
    int m_screenPPI = 96;
    int m_drawPPI = 96;
    int m_width = 0;
    int m_height = 0;
    int m_recordCount = 0;
    std::function<void()> m_onPictureChanged;
};

} // namespace zav
