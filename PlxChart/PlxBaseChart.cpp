/*
 * Records a chart as a replayable picture and supplies the data, style and layout code that the
 * chart kinds' own DrawChart builds on. A style change runs through Changed to Redraw, then
 * recordPicture calls DrawChart into m_metafile, and Paint later replays that recording without
 * drawing afresh. The picture size, resolution and font scale are fixed at the start of a
 * recording and shared by the drawing helpers. Within one drawing the order is title, legend,
 * axes, because DrawLegendBox reads TitleHeight and DrawAxes reads both TitleHeight and
 * LegendRect. The update count keeps setters called during a drawing from starting another one.
 */
#include "PlxChart/PlxBaseChart.h"

#include "PlxChart/ChartAxis.h"
#include "base/Exceptions.h"
#include "base/Rounding.h"
#include "base/StrFormat.h"
#include "datamodel/ZavMarkers.h"
#include "foundation/GraphSymbols.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <set>
#include <span>

namespace zav {

namespace {

constexpr std::array<TColor, 20> DefaultSeriesColors = {
    clBlue,  clRed,   clYellow, clFuchsia, clSilver, clLime, clAqua,       clBlack,    clMaroon, clGray,
    clGreen, clWhite, clOlive,  clNavy,    clPurple, clTeal, clMoneyGreen, clSkyBlue, clCream,  clMedGray};

// The shorter side of a chart up to which its fonts keep their sizes.
constexpr double FontReferenceInches = 4;

// The constructor's scales are multiples of 8 points: 0.75 gives 6, 1 gives 8, 2 gives 16 and 3
// gives 24.
TFont chartFont(double scale)
{
    TFont font;
    font.name = "Arial";
    font.size = Round(8 * scale);
    return font;
}

// Keeps the update count raised while a drawing runs, also on an exception.
class UpdateLock {
public:
    // The count nests, so a lock taken inside a caller's own SetUpdating(true) leaves that
    // caller's lock in place when it ends.
    explicit UpdateLock(TPlxBaseChart &chart) : m_chart(chart) { m_chart.SetUpdating(true); }
    ~UpdateLock() { m_chart.SetUpdating(false); }
    UpdateLock(const UpdateLock &) = delete;
    UpdateLock &operator=(const UpdateLock &) = delete;

private:
    TPlxBaseChart &m_chart;
};

// Enlarges a table just far enough to hold index: 25 on a table of 20 makes 26 entries, with 20 to
// 25 set to 0. A negative index changes nothing, so callers test the sign again before they write.
template <typename Table>
void growTo(Table &table, int index)
{
    if (index >= 0 && static_cast<size_t>(index) >= table.size())
        table.resize(static_cast<size_t>(index) + 1, 0);
}

// Reads without growing the table; an index outside it, negative ones included, gives 0.
template <typename Table>
int32_t entryOr0(const Table &table, int index)
{
    return index >= 0 && static_cast<size_t>(index) < table.size() ? table[static_cast<size_t>(index)] : 0;
}

// Series past a table start it again.
template <typename Table>
int32_t cycledEntry(const Table &table, int index)
{
    return index < 0 || table.empty() ? 0 : table[static_cast<size_t>(index) % table.size()];
}

// Moves each of the three colour bytes towards target by the fraction amount, where 0 keeps the
// colour and 1 reaches target. With target 0 and amount 0.3 a channel of 200 becomes 140. Bits
// above the low 24 are dropped.
TColor mixedColour(TColor colour, int target, double amount)
{
    const auto mix = [&](int shift) {
        const int channel = static_cast<int>((colour >> shift) & 0xFF);
        return static_cast<TColor>(std::lround(channel + (target - channel) * amount)) << shift;
    };
    return mix(0) | mix(8) | mix(16);
}

// A series colour of a later round through the table: darker in odd
// rounds, lighter in even ones, a step further each second round; black
// and white, which cannot go further, turn the other way.
TColor shadedColour(TColor colour, int round)
{
    // Integer division pairs the rounds: 1 and 2 give 0.3, 3 and 4 give 0.6, and from round 5 on
    // the cap of 0.8 holds, so later rounds of the same parity repeat one shade.
    const double amount = std::min(0.8, 0.3 * ((round + 1) / 2));
    const int target = round % 2 == 1 ? 0 : 255;
    const TColor shaded = mixedColour(colour, target, amount);
    // An unchanged result means the colour already sits at the target, as black does in an odd
    // round, so it is mixed towards the opposite end instead.
    return shaded != colour ? shaded : mixedColour(colour, 255 - target, amount);
}

// The starting values are sentinels: for an empty array they stay as they are, with Min far above
// Max.
struct TRange {
    double Min = 3.4E38;
    double Max = 1.5E-45;
    double MinPositive = 3.4E38;
};

TRange rangeOf(const TPlxDynArrayDouble &values)
{
    TRange r;
    for (double v : values) {
        r.Min = std::min(r.Min, v);
        r.Max = std::max(r.Max, v);
        // MinPositive ignores zero and negative values, which have no logarithm; without a
        // positive value it stays at 3.4E38.
        if (v > 0)
            r.MinPositive = std::min(r.MinPositive, v);
    }
    return r;
}

// Squared distance is enough for comparing colours and avoids the root; its largest value, 3 * 255
// * 255 = 195075, fits an int easily.
int colourDistanceSquared(TColor a, TColor b)
{
    const int r = ColorRed(a) - ColorRed(b);
    const int g = ColorGreen(a) - ColorGreen(b);
    const int bl = ColorBlue(a) - ColorBlue(b);
    return r * r + g * g + bl * bl;
}

// Of a few plain colours the one farthest from the nearer of the two.
// Of the candidates, the colour farthest from both; a monochrome chart
// takes black or white only.
TColor contrastingColour(TColor first, TColor second, bool monochrome)
{
    // The order matters twice: the monochrome case uses just the first two entries, and on a tie
    // the earlier candidate wins. Between black and white, for example, both of those score 0
    // while red, blue, lime and yellow each score 65025, so red is taken.
    constexpr std::array<TColor, 6> Candidates = {clBlack, clWhite, clRed, clBlue, clLime, clYellow};
    const size_t count = monochrome ? 2 : Candidates.size();
    TColor best = clBlack;
    // Starting below zero lets the first candidate win even at distance 0.
    int bestDistance = -1;
    for (TColor candidate : std::span(Candidates.data(), count)) {
        const int distance =
            std::min(colourDistanceSquared(candidate, first), colourDistanceSquared(candidate, second));
        if (distance > bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

// Brings a rotation into 0 to 359. The second remainder is needed because % keeps the sign of a
// negative angle: -90 gives -90, then 270.
int normalisedDegrees(int32_t angle)
{
    return ((angle % 360) + 360) % 360;
}

} // namespace

TPlxBaseChart::TPlxBaseChart()
    : AxisSmallFont(chartFont(0.75)), LegendFont(chartFont(0.75)), TitleFont(chartFont(3)),
      AxesLabelFont(chartFont(2)), AxisLargeFont(chartFont(1))
{
    SeriesColors.assign(DefaultSeriesColors.begin(), DefaultSeriesColors.end());
    // The first 8 patterns and the first 12 symbols number themselves; the remaining entries up to
    // 20 stay 0. Lookups past the end start the table again.
    SeriesPatterns.assign(20, 0);
    for (int i = 0; i < 8; ++i)
        SeriesPatterns[static_cast<size_t>(i)] = i;
    SeriesSymbols.assign(20, 0);
    for (int i = 0; i < 12; ++i)
        SeriesSymbols[static_cast<size_t>(i)] = i;
    // Without data this stores the sentinels of TRange, so the range fields are defined before
    // SetData is called.
    UpdateRanges();
}

// ---- Size and picture ----

void TPlxBaseChart::SetSize(int width, int height)
{
    m_width = width;
    m_height = height;
    // A resize must never take the window down: a chart that cannot be
    // drawn at this size shows an empty picture.
    try {
        // Runs even while the update count is raised, since only Changed tests the count.
        RedrawIfValid();
    } catch (const std::exception &) {
        m_metafile.Clear();
        if (m_onPictureChanged)
            m_onPictureChanged();
    }
}

// Only the pointer is kept, and later redraws use it as the reference for the recording, so the
// device must live as long as it is set here. Setting it does not redraw.
void TPlxBaseChart::SetScreenDevice(const TCanvas *device, int pixelsPerInch)
{
    m_screenDevice = device;
    m_screenPPI = pixelsPerInch;
}

// The single place where a picture is recorded, for screen and for other canvases alike. It
// replaces the previous recording and overwrites ChartWidth and ChartHeight, which the layout code
// reads. If DrawChart throws, the exception passes on and the recording may be incomplete; SetSize
// clears it in that case.
void TPlxBaseChart::recordPicture(const TCanvas *reference, int height, int width, int pixelsPerInch)
{
    ChartHeight = height;
    ChartWidth = width;
    m_metafile.Clear();
    m_metafile.SetReference(reference);
    m_metafile.Pen = {};
    m_metafile.Brush = {};
    m_metafile.Font = reference ? reference->Font : TFont{};
    m_metafile.TextAlign = {};
    // A resolution of 0 means that the one of the reference's font, or of a default font, is kept.
    if (pixelsPerInch != 0)
        m_metafile.Font.pixelsPerInch = pixelsPerInch;
    m_drawPPI = m_metafile.Font.pixelsPerInch;
    const double shorterSideInches = std::min(width, height) / double(std::max(m_drawPPI, 1));
    // Fonts grow with the shorter side but never shrink below their set size. At 96 pixels per
    // inch a chart of 800 by 576 has a shorter side of 6 inches, so the scale is 1.5 and an 8
    // point font is drawn at 12.
    m_fontScale = m_fontsFollowSize ? std::max(1.0, shorterSideInches / FontReferenceInches) : 1.0;
    // Cleared before each drawing; StandOutPen raises it again if this picture uses an inverting
    // pen.
    m_pictureInverts = false;
    ++m_recordCount;
    try {
        // DrawChart may change chart properties through the setters; with the count raised,
        // Changed ignores them rather than recording again from inside the recording.
        UpdateLock lock(*this);
        DrawChart(m_metafile);
        // Widths are scaled on the finished recording, so the drawing code works with unscaled
        // pens throughout.
        if (m_penScale != 1)
            m_metafile.ScalePens(m_penScale);
    } catch (...) {
        // The reference serves only while recording and is dropped on both ways out, so the
        // picture keeps no pointer to a canvas that may be gone later.
        m_metafile.SetReference(nullptr);
        throw;
    }
    m_metafile.SetReference(nullptr);
}

// Runs write while the picture holds no inverting pens. A picture without them is written as it
// is; otherwise it is recorded again with contrasting colours, written, and then recorded once
// more with inverting pens for the screen. Both extra recordings use the current chart size but
// the screen device and its resolution.
void TPlxBaseChart::withPortablePicture(const std::function<void()> &write)
{
    if (!m_pictureInverts) {
        write();
        return;
    }
    const auto record = [this](bool canInvert) {
        m_invertingPens = canInvert;
        recordPicture(m_screenDevice, ChartHeight, ChartWidth, m_screenPPI);
    };
    try {
        record(false);
        write();
    } catch (...) {
        // Set directly as well as in record, so the flag is back to its normal state before the
        // restoring recording is tried.
        m_invertingPens = true;
        // The failure to report is the first one.
        try {
            record(true);
        } catch (...) {
        }
        throw;
    }
    record(true);
}

// Records at the target's size and resolution, then plays the result at the offset. The recording
// stays in m_metafile, so Paint shows this version until the next Redraw.
void TPlxBaseChart::DrawToCanvas(TCanvas &canvas, int left, int top, int height, int width, int pixelsPerInch)
{
    recordPicture(&canvas, height, width, pixelsPerInch);
    m_metafile.PlayOn(canvas, {left, top});
}

void TPlxBaseChart::Draw(TCanvas &canvas, const TRect &rect, int pixelsPerInch)
{
    DrawToCanvas(canvas, rect.left, rect.top, rect.height(), rect.width(), pixelsPerInch);
}

void TPlxBaseChart::Paint(TCanvas &canvas) const
{
    if (!Valid)
        return;
    // The background is not part of what is replayed here, so it is filled first over the recorded
    // size; the canvas gets its own brush back before the picture plays.
    const TBrush keptBrush = canvas.Brush;
    canvas.Brush = {BackgroundColor, TBrushStyle::bsSolid};
    canvas.FillRect({0, 0, ChartWidth, ChartHeight});
    canvas.Brush = keptBrush;
    m_metafile.PlayOn(canvas);
}

// Records at the size given to SetSize rather than at ChartWidth and ChartHeight, which may still
// hold those of another canvas. Observers are told only after a recording that succeeded.
void TPlxBaseChart::Redraw()
{
    recordPicture(m_screenDevice, m_height, m_width, m_screenPPI);
    if (m_onPictureChanged)
        m_onPictureChanged();
}

void TPlxBaseChart::RedrawIfValid()
{
    if (Valid && AutoRedraw)
        Redraw();
}

// Changes made while the count is raised are not remembered: lowering it does not redraw, so the
// code that ends an update must ask for the redraw itself.
void TPlxBaseChart::Changed()
{
    if (Valid && !IsUpdating())
        RedrawIfValid();
}

void TPlxBaseChart::SetValid(bool value)
{
    // Redraw comes before the flag is set, so a first drawing that throws leaves the chart
    // invalid. Setting true on a valid chart records nothing.
    if (value && !Valid)
        Redraw();
    Valid = value;
}

// Calls must come in pairs; a surplus end is ignored, so the count stays at zero or above.
void TPlxBaseChart::SetUpdating(bool begin)
{
    if (begin)
        ++UpdateCount;
    else if (UpdateCount > 0)
        --UpdateCount;
}

// ---- Data ----

void TPlxBaseChart::SetData(const TPlxDynArrayDouble *x, const TPlxDynArrayDouble *y, int32_t selectedGroup,
                            int32_t /*count*/, const TStringList *names, const TPlxDynArrayInt *groupIndex,
                            const TPlxDynArrayDouble *weights)
{
    // A null array empties the matching data, whereas null names keep the previous GroupNames.
    // Nothing here redraws; the caller does so through SetValid or Redraw.
    SetXData(x ? *x : TPlxDynArrayDouble{});
    SetYData(y ? *y : TPlxDynArrayDouble{});
    SetGroupIndex(groupIndex ? *groupIndex : TPlxDynArrayInt{});
    SetWeights(weights ? *weights : TPlxDynArrayDouble{});
    if (names)
        GroupNames = *names;
    SelectedGroup = selectedGroup;
    UpdateRanges();
}

void TPlxBaseChart::SetXData(const TPlxDynArrayDouble &x)
{
    XData = x;
    UpdateRanges();
}

void TPlxBaseChart::SetYData(const TPlxDynArrayDouble &y)
{
    YData = y;
    UpdateRanges();
}

void TPlxBaseChart::SetWeights(const TPlxDynArrayDouble &w)
{
    Weights = w;
    UpdateRanges();
}

void TPlxBaseChart::SetGroupIndex(const TPlxDynArrayInt &g)
{
    GroupIndex = g;
}

// Must run after every change to XData, YData or Weights, because axis making and the logarithm
// check read these stored limits and not the arrays.
void TPlxBaseChart::UpdateRanges()
{
    const TRange x = rangeOf(XData);
    XDataMin = x.Min;
    XDataMax = x.Max;
    XDataMinPositive = x.MinPositive;
    const TRange y = rangeOf(YData);
    YDataMin = y.Min;
    YDataMax = y.Max;
    YDataMinPositive = y.MinPositive;
    const TRange w = rangeOf(Weights);
    WeightMin = w.Min;
    WeightMax = w.Max;
    WeightMinPositive = w.MinPositive;
}

// Ungrouped data counts as one series. A SeriesCount of -1 means counting the distinct group
// values, so groups 0, 2, 2, 5 give 3, not the highest index plus one.
int32_t TPlxBaseChart::GetSeriesCount() const
{
    if (GroupIndex.empty())
        return 1;
    if (SeriesCount != -1)
        return SeriesCount;
    return static_cast<int32_t>(std::set<int32_t>(GroupIndex.begin(), GroupIndex.end()).size());
}

// Zero counts as non-positive. Only axes set to a logarithmic scale are tested, and an empty array
// never reports a problem.
bool TPlxBaseChart::HasNonPositiveLogData() const
{
    return (LogX && !XData.empty() && XDataMin <= 0) || (LogY && !YData.empty() && YDataMin <= 0);
}

// ---- Setters ----

void TPlxBaseChart::SetTitle(const std::string & v)
{
    setAndChange(Title, v);
}

void TPlxBaseChart::SetXAxisTitle(const std::string & v)
{
    setAndChange(XAxisTitle, v);
}

void TPlxBaseChart::SetYAxisTitle(const std::string & v)
{
    setAndChange(YAxisTitle, v);
}

void TPlxBaseChart::SetLegendTitle(const std::string & v)
{
    setAndChange(LegendTitle, v);
}

void TPlxBaseChart::SetXDivisions(int32_t v)
{
    setAndChange(XDivisions, v);
}

void TPlxBaseChart::SetYDivisions(int32_t v)
{
    setAndChange(YDivisions, v);
}

void TPlxBaseChart::SetAxesColor(TColor v)
{
    setAndChange(AxesColor, v);
}

void TPlxBaseChart::SetGridColor(TColor v)
{
    setAndChange(GridColor, v);
}

void TPlxBaseChart::SetBackgroundColor(TColor v)
{
    setAndChange(BackgroundColor, v);
}

void TPlxBaseChart::SetGridBackgroundColor(TColor v)
{
    setAndChange(GridBackgroundColor, v);
}

void TPlxBaseChart::SetLegendBackgroundColor(TColor v)
{
    setAndChange(LegendBackgroundColor, v);
}

void TPlxBaseChart::SetTitleBackgroundColor(TColor v)
{
    setAndChange(TitleBackgroundColor, v);
}

void TPlxBaseChart::SetStatsLinesColor(TColor v)
{
    setAndChange(StatsLinesColor, v);
}

void TPlxBaseChart::SetInaccStatsColor(TColor v)
{
    setAndChange(InaccStatsColor, v);
}

void TPlxBaseChart::SetAxesStyle(TPenStyle v)
{
    setAndChange(AxesStyle, v);
}

void TPlxBaseChart::SetGridStyle(TPenStyle v)
{
    setAndChange(GridStyle, v);
}

void TPlxBaseChart::SetAxesWidth(int32_t v)
{
    setAndChange(AxesWidth, v);
}

void TPlxBaseChart::SetGridWidth(int32_t v)
{
    setAndChange(GridWidth, v);
}

void TPlxBaseChart::SetStatsStyle(TPenStyle v)
{
    setAndChange(StatsStyle, v);
}

void TPlxBaseChart::SetStatsWidth(int32_t v)
{
    setAndChange(StatsWidth, v);
}

void TPlxBaseChart::SetTitleBoxStyle(TPlxBoxStyle v)
{
    setAndChange(TitleBoxStyle, v);
}

void TPlxBaseChart::SetLegendBoxStyle(TPlxBoxStyle v)
{
    setAndChange(LegendBoxStyle, v);
}

void TPlxBaseChart::SetPatternedBars(bool v)
{
    setAndChange(PatternedBars, v);
}

void TPlxBaseChart::SetOutlineShapes(bool v)
{
    setAndChange(OutlineShapes, v);
}

void TPlxBaseChart::SetOutlineSymbols(bool v)
{
    setAndChange(OutlineSymbols, v);
}

void TPlxBaseChart::SetDrawGrid(bool v)
{
    setAndChange(DrawGrid, v);
}

void TPlxBaseChart::SetLegendPosition(uint8_t v)
{
    setAndChange(LegendPosition, v);
}

void TPlxBaseChart::SetSymbolSize(int32_t v)
{
    setAndChange(SymbolSize, v);
}

void TPlxBaseChart::SetPrintOutline(bool v)
{
    setAndChange(PrintOutline, v);
}

void TPlxBaseChart::SetAxisSmallFont(const TFont & v)
{
    setAndChange(AxisSmallFont, v);
}

void TPlxBaseChart::SetLegendFont(const TFont & v)
{
    setAndChange(LegendFont, v);
}

void TPlxBaseChart::SetTitleFont(const TFont & v)
{
    setAndChange(TitleFont, v);
}

void TPlxBaseChart::SetAxesLabelFont(const TFont & v)
{
    setAndChange(AxesLabelFont, v);
}

void TPlxBaseChart::SetAxisLargeFont(const TFont & v)
{
    setAndChange(AxisLargeFont, v);
}

void TPlxBaseChart::SetSeriesColor(int index, TColor v)
{
    growTo(SeriesColors, index);
    // A negative index stores nothing, but Changed still runs.
    if (index >= 0)
        SeriesColors[static_cast<size_t>(index)] = static_cast<int32_t>(v);
    Changed();
}

void TPlxBaseChart::SetSeriesPattern(int index, int32_t v)
{
    growTo(SeriesPatterns, index);
    if (index >= 0)
        SeriesPatterns[static_cast<size_t>(index)] = v;
    Changed();
}

void TPlxBaseChart::SetSeriesSymbol(int index, int32_t v)
{
    growTo(SeriesSymbols, index);
    if (index >= 0)
        SeriesSymbols[static_cast<size_t>(index)] = v;
    Changed();
}

void TPlxBaseChart::SetXLabels(TStringList labels)
{
    // An empty list hands the labels back to DrawAxes, which then makes them from the data range;
    // a filled list is drawn as given.
    XLabels = std::move(labels);
    Changed();
}

void TPlxBaseChart::SetYLabels(TStringList labels)
{
    YLabels = std::move(labels);
    Changed();
}

// Within the table the stored colour is returned, and a negative index or an empty table gives 0.
// Past the end the table repeats in changed shades: with 20 entries, index 45 is entry 5 in round
// 2, a lighter version of it.
TColor TPlxBaseChart::GetSeriesColor(int index) const
{
    if (index < 0 || SeriesColors.empty() || static_cast<size_t>(index) < SeriesColors.size())
        return static_cast<TColor>(entryOr0(SeriesColors, index));
    const auto count = static_cast<int>(SeriesColors.size());
    return shadedColour(static_cast<TColor>(SeriesColors[static_cast<size_t>(index % count)]), index / count);
}

int32_t TPlxBaseChart::GetSeriesPattern(int index) const
{
    return cycledEntry(SeriesPatterns, index);
}

int32_t TPlxBaseChart::GetSeriesSymbol(int index) const
{
    return cycledEntry(SeriesSymbols, index);
}

// ---- Drawing helpers ----

void TPlxBaseChart::ResetCanvas(TCanvas &canvas) const
{
    canvas.Brush = {BackgroundColor, TBrushStyle::bsSolid};
    canvas.Pen = {AxesColor, TPenStyle::psSolid, 1, TPenMode::pmCopy};
}

void TPlxBaseChart::SelectFont(TCanvas &canvas, const TFont &font) const
{
    canvas.Font = font;
    // Sizes are scaled on the canvas copy only, so the chart's own fonts keep the values the user
    // chose. The floor of 1 stops a small font from rounding to 0.
    canvas.Font.size = std::max(1, Round(font.size * m_fontScale));
    canvas.Font.pixelsPerInch = m_drawPPI;
}

void TPlxBaseChart::DiffBrushDraw(TCanvas &canvas, TColor color, const std::vector<TPoint> &points,
                                  TBrushStyle style) const
{
    // This check exists only in builds with assertions enabled; elsewhere the polygon is drawn
    // whatever UseAPIHatching says.
    assert(!UseAPIHatching && "Attempt to use DiffBrushDraw when UseAPIHatching is true");
    const TBrush kept = canvas.Brush;
    canvas.Brush = {color, style};
    canvas.Polygon(points);
    canvas.Brush = kept;
}

// A pen that stays visible on the colour under it. Differing colours are used unchanged; equal
// ones would vanish, so the pen inverts what lies below, or, while withPortablePicture writes,
// takes a colour that contrasts with both that colour and the grid background.
TPen TPlxBaseChart::StandOutPen(TColor color, TColor under, TPenStyle style, int width) const
{
    if (color != under)
        return {color, style, width, TPenMode::pmCopy};
    if (m_invertingPens) {
        // Noted here so that withPortablePicture knows this picture needs a second recording
        // before it is written.
        m_pictureInverts = true;
        return {color, style, width, TPenMode::pmNot};
    }
    return {contrastingColour(under, GridBackgroundColor, PatternedBars), style, width, TPenMode::pmCopy};
}

// Representation decides what tells series apart: colour alone for 1, symbol and colour for 2,
// symbol alone otherwise. In mode 2 both repeat at their own length, so series 25 has symbol 1 and
// colour 5, and series 0 and 12 share a symbol but not a colour.
TPlxBaseChart::TSeriesLook TPlxBaseChart::SeriesLook(int32_t g) const
{
    switch (Representation) {
    case 1:
        return {GetSeriesSymbol(0), GetSeriesColor(g)};
    case 2:
        return {GetSeriesSymbol(g % 12), GetSeriesColor(g % 20)};
    default:
        return {GetSeriesSymbol(g), GetSeriesColor(0)};
    }
}

int32_t TPlxBaseChart::PointGroup(size_t i) const
{
    if (i >= GroupIndex.size())
        return 0;
    const int32_t g = GroupIndex[i];
    // Cases with a missing group go to the last named group, so the names need their entry for
    // missing values at the end. Points beyond the group array and other negative groups fall into
    // group 0.
    if (g == MissingInt)
        return GroupNames.empty() ? 0 : static_cast<int32_t>(GroupNames.size()) - 1;
    return std::max(g, 0);
}

// With patterns the fill is black hatching and the pen is left alone. Otherwise the fill is the
// series colour, and without an outline the pen takes that colour too, so the edge disappears into
// the shape.
void TPlxBaseChart::SetSeriesBrush(TCanvas &canvas, int n, bool outline) const
{
    if (PatternedBars) {
        const int pattern = GetSeriesPattern(n) & 0xFF;
        canvas.Brush = {clBlack, TBrushStyle::bsSolid};
        if (pattern == static_cast<int>(TBrushStyle::bsClear))
            canvas.Brush.color = GridBackgroundColor;
        else if (pattern <= static_cast<int>(TBrushStyle::bsDiagCross))
            canvas.Brush.style = static_cast<TBrushStyle>(pattern);
        if (UseAPIHatching && pattern > 1) {
            canvas.Brush.opaqueHatch = true;
            canvas.Brush.hatchBackground = GridBackgroundColor;
        }
        return;
    }
    canvas.Brush = {GetSeriesColor(n), TBrushStyle::bsSolid};
    if (!outline)
        canvas.Pen.color = GetSeriesColor(n);
}

// Measures the texts, lets DrawLegendBox place the box, then fills it. The font height t is the
// unit of layout: swatches start t from the left edge and names 3 * t. It stores LegendRect, which
// DrawAxes needs to keep the plot clear of the legend.
void TPlxBaseChart::DrawSeriesLegend(TCanvas &canvas, const TStringList &names, bool symbols,
                                     const std::string &firstLine)
{
    SelectFont(canvas, LegendFont);
    const int t = canvas.TextHeight("Temp");
    // The box is later made 4 * t wider than width to suit names, which start at 3 * t. The title
    // starts at t, so 2 * t less still leaves a margin of t on both sides.
    int width = canvas.TextWidth(LegendTitle) - 2 * t;
    if (!firstLine.empty())
        width = std::max(width, canvas.TextWidth(firstLine) - 3 * t);
    int h2 = t;
    for (const std::string &name : names) {
        const TSize size = canvas.TextExtent(name);
        width = std::max(width, size.cx);
        h2 = std::max(h2, size.cy);
    }
    if (LegendTitle.empty())
        ShowLegendTitle = false;
    const int b = ShowLegendTitle ? 2 * t : 0;
    const int c = t + b;
    const int lines = firstLine.empty() ? 0 : 2 * h2;
    // Entries the chart has no room for are counted on a last line.
    int n = static_cast<int>(names.size());
    const int room = (ChartHeight - c - lines) / std::max(1, 2 * h2);
    std::string more;
    // The last line takes one of the places: with room for 10 and 15 names, 9 are shown and the
    // line reads "and 6 more". If not even one entry fits, the list is not cut.
    if (n > room && room >= 1) {
        more = Format("and %d more", n - (room - 1));
        n = room - 1;
        width = std::max(width, canvas.TextWidth(more) - 2 * t);
    }
    const int shown = n + (more.empty() ? 0 : 1);
    const TSize size{width + 4 * t, c + 2 * shown * h2 + lines};
    const TLegendPlacement placement = DrawLegendBox(canvas, size);
    LegendRect = placement.Frame;
    const int left = placement.Position.x;
    const int top = placement.Position.y;

    SelectFont(canvas, LegendFont);
    canvas.TextAlign = {};
    canvas.Brush = {LegendBackgroundColor, TBrushStyle::bsSolid};
    if (ShowLegendTitle) {
        canvas.Font.style |= fsBold | fsUnderline;
        canvas.TextOut(left + t, top + t, LegendTitle);
        // Selecting the font again removes the bold and underline that belong to the title only.
        SelectFont(canvas, LegendFont);
    }
    int y = top + c;
    if (!firstLine.empty()) {
        canvas.TextOut(left + t, top + c, firstLine);
        y = top + t + 2 * h2 + b;
    }
    for (int i = 0; i < n; ++i) {
        const TSeriesLook look = SeriesLook(i);
        if (symbols) {
            canvas.Brush = {look.Color, TBrushStyle::bsSolid};
            canvas.Pen.color = OutlineSymbols ? clBlack : look.Color;
            DrawSymbol(canvas, {left + t, y + h2 / 2}, h2, 0, look.Symbol);
        } else {
            canvas.Pen = {clBlack, TPenStyle::psSolid, 1, TPenMode::pmCopy};
            SetSeriesBrush(canvas, i, true);
            canvas.Rectangle({left + t, y, left + 2 * t, y + t});
        }
        canvas.Brush = {LegendBackgroundColor, TBrushStyle::bsSolid};
        canvas.TextOut(left + 3 * t, y, names[static_cast<size_t>(i)]);
        y += 2 * t;
    }
    if (!more.empty())
        canvas.TextOut(left + t, y, more);
    SelectFont(canvas, LegendFont);
    ResetCanvas(canvas);
}

// ---- Title, legend box, axes ----

void TPlxBaseChart::DrawTitle(TCanvas &canvas)
{
    if (Title.empty() || !ShowMainTitle) {
        // Zero lets the legend and the plot move up into the unused space.
        TitleHeight = 0;
        return;
    }
    SelectFont(canvas, TitleFont);
    canvas.Brush = {TitleBackgroundColor, TBrushStyle::bsSolid};
    const TSize extent = canvas.TextExtent(Title);
    // The factor 0.95 widens the box a little on both sides of the centred text. With a chart 800
    // wide and a title of 200, left is 285 instead of 300 and the box ends at 515.
    const int left = Round((ChartWidth / 2 - extent.cx / 2) * 0.95);
    TRect box{left, Round(extent.cy * 0.15), ChartWidth - left, Round(extent.cy * 1.3)};
    if (TitleBoxStyle != plxboxNone)
        TitleHeight = DrawBox(canvas, TitleBoxStyle, box).bottom;
    else
        TitleHeight = extent.cy;
    // The title is the user's text: every "&" shows as it stands.
    canvas.TextRect(box, Title, dtCenter | dtVCenter | dtNoPrefix);
    ResetCanvas(canvas);
}

// Positions 1 to 3 run down the right side and 4, 5 and the default run up the left. TitleHeight
// must already belong to this drawing. The result holds the corner where the contents start and
// the frame as drawn by DrawBox.
TLegendPlacement TPlxBaseChart::DrawLegendBox(TCanvas &canvas, TSize size)
{
    // Room for the shadow, kept free at the right and bottom edges so that it stays inside the
    // chart; at 96 pixels per inch it is 3 pixels.
    const int s = (LegendBoxStyle == plxboxDropShadow || LegendBoxStyle == plxboxRDropShadow)
                      ? m_drawPPI / 25
                      : 0;
    const int right = ChartWidth - size.cx - s;
    const int bottom = ChartHeight - size.cy - s;
    const int middle = ChartHeight / 2 - size.cy / 2;
    // A legend in a top corner starts below the title rather than over it.
    const int top = TitleHeight;
    TPoint p;
    switch (LegendPosition) {
    case 1:
        p = {right, top};
        break;
    case 2:
        p = {right, middle};
        break;
    case 3:
        p = {right, bottom};
        break;
    case 4:
        p = {0, bottom};
        break;
    case 5:
        p = {0, middle};
        break;
    default:
        p = {0, top};
        break;
    }
    canvas.Brush = {LegendBackgroundColor, TBrushStyle::bsSolid};
    canvas.Pen = {AxesColor, TPenStyle::psSolid, 1, TPenMode::pmCopy};
    const TRect box{p.x, p.y, p.x + size.cx, p.y + size.cy};
    canvas.FillRect(box);
    const TRect frame = DrawBox(canvas, LegendBoxStyle, box);
    ResetCanvas(canvas);
    return {p, frame};
}

// Lays out the plot area and draws background, titles, axis lines and ticks. PlotLeft and
// PlotBottom are moved from the values they hold on entry, so the caller must set them anew for
// every drawing or the margins add up.
void TPlxBaseChart::DrawAxes(TCanvas &canvas)
{
    SelectFont(canvas, AxesLabelFont);
    const TSize sx = ShowXTitle ? canvas.TextExtent(XAxisTitle) : TSize{};
    const TSize sy = ShowYTitle ? canvas.TextExtent(YAxisTitle) : TSize{};

    // Labels are made only when none are present, and before anything is measured, because their
    // size decides the margins.
    if (XLabels.empty())
        MakeAxisLabels({LogX, AutoScaleX, AutoXDivisions, XDecimals, XDataMin, XDataMax, XDataMinPositive}, XMin,
                       XMax, XDivisions, XLabels);
    if (YLabels.empty())
        MakeAxisLabels({LogY, AutoScaleY, AutoYDivisions, YDecimals, YDataMin, YDataMax, YDataMinPositive}, YMin,
                       YMax, YDivisions, YLabels);

    SelectFont(canvas, AxisLargeFont);
    int wx = 0;
    for (const std::string &label : XLabels)
        wx = std::max(wx, canvas.TextWidth(label));
    int wy = 0;
    for (const std::string &label : YLabels)
        wy = std::max(wy, canvas.TextWidth(label));
    const int yRot = normalisedDegrees(YLabelRotation);
    const int xRot = normalisedDegrees(XLabelRotation);
    // Turned labels need less space across the axis: upright Y labels take one text height, and
    // steep ones half their width, so a 40 pixel label at 75 degrees reserves 20.
    if (!YLabels.empty()) {
        if (yRot == 90 || yRot == 270)
            wy = canvas.TextHeight(YLabels.front());
        else if (yRot > 60 && yRot < 300)
            wy /= 2;
    }
    if (!XLabels.empty()) {
        if (xRot == 0)
            wx = canvas.TextHeight(XLabels.front());
        else if (xRot < 30 || xRot > 330)
            wx /= 2;
    }

    const int t = ChartHeight / 75;
    // A legend counts as left or right only if it lies wholly in that half. An empty LegendRect at
    // 0 counts as left and adds nothing to the margin.
    const bool legendLeft = LegendRect.right < ChartWidth / 2;
    PlotLeft += sy.cy + wy + 4 * t;
    if (legendLeft)
        PlotLeft += LegendRect.right;
    PlotBottom -= sx.cy + wx + 4 * t;
    PlotTop = 3 * t + TitleHeight;
    PlotHeight = PlotBottom - PlotTop;
    // A right-hand legend ends the plot at 95 percent of its left edge, otherwise 95 percent of
    // the chart width is used: a legend starting at 640 gives 608, and a chart 800 wide without
    // one gives 760.
    PlotRight = LegendRect.left > ChartWidth / 2 ? Round(0.95 * LegendRect.left) : Round(0.95 * ChartWidth);
    PlotWidth = PlotRight - PlotLeft;

    canvas.Brush = {GridBackgroundColor, TBrushStyle::bsSolid};
    canvas.FillRect({PlotLeft, PlotTop, PlotRight, PlotBottom});
    ResetCanvas(canvas);

    SelectFont(canvas, AxesLabelFont);
    // ResetCanvas has just selected a solid brush, which would paint a box behind the titles.
    canvas.Brush.style = TBrushStyle::bsClear;
    if (ShowYTitle) {
        // Orientation is in tenths of a degree, so this text runs upwards; it therefore starts
        // half its length below the middle of the plot. The X title needs the orientation back at
        // 0.
        canvas.Font.orientation = 900;
        canvas.TextAlign = {};
        canvas.TextOut(legendLeft ? LegendRect.right + 1 : 1, PlotTop + PlotHeight / 2 + sy.cx / 2, YAxisTitle);
        canvas.Font.orientation = 0;
    }
    if (ShowXTitle)
        canvas.TextOut(PlotLeft + PlotWidth / 2 - sx.cx / 2, ChartHeight - sx.cy, XAxisTitle);
    ResetCanvas(canvas);

    canvas.Pen = {AxesColor, AxesStyle, AxesWidth, TPenMode::pmCopy};
    canvas.Line({PlotLeft, PlotBottom}, {PlotLeft, PlotTop});
    canvas.Line({PlotLeft, PlotBottom}, {PlotRight, PlotBottom});

    // The Cartesian grid keeps the axes' width.
    const TAxisTicks ticks{PlotLeft,
                           PlotTop,
                           PlotRight,
                           PlotBottom,
                           t,
                           {AxesColor, AxesStyle, AxesWidth, TPenMode::pmCopy},
                           {GridColor, GridStyle, AxesWidth, TPenMode::pmCopy},
                           DrawGrid};
    SelectFont(canvas, AxisLargeFont);
    canvas.Brush.style = TBrushStyle::bsClear;
    if (YDivisions == 0)
        YDivisions = static_cast<int32_t>(YLabels.size());
    // The tick code gets at least two divisions. The value is stored in the chart, so a division
    // count of 0 is replaced by the label count, or by 2, from this drawing on.
    YDivisions = std::max(YDivisions, 2);
    DrawYTicks(canvas, ticks, YLabels, YDivisions, YLabelsCentred, yRot);
    if (XDivisions == 0)
        XDivisions = static_cast<int32_t>(XLabels.size());
    XDivisions = std::max(XDivisions, 2);
    DrawXTicks(canvas, ticks, XLabels, XDivisions, XLabelsCentred, SparseXLabels, xRot);
    ResetCanvas(canvas);
    // ResetCanvas restores only brush and pen, so a rotation or alignment left by the tick labels
    // is undone here before the chart draws further text.
    canvas.Font.orientation = 0;
    canvas.TextAlign = {};
}

} // namespace zav
