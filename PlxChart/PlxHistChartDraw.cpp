// Drawing of the histogram and rose charts: the layout of each kind, the
// circular frame with its rings, ticks and labels, the bars, wedges,
// arrows and symbols, the statistics lines and arcs, the notes and the
// legend.

#include "PlxChart/PlxHistChart.h"

#include "base/Rounding.h"
#include "base/StrFormat.h"
#include "foundation/GraphSymbols.h"
#include "foundation/PlxDLib.h"
#include "stats/ResultValues.h"
#include "stats/VonMises.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace zav {

namespace {

constexpr double Pi = std::numbers::pi;

// A point in real device co-ordinates, rounded only when it is drawn.
struct TRealPoint {
    // Kept as doubles because the bar and arrow code adds several offsets in a row. Rounding each
    // step would tilt the sides of narrow bars.
    double x = 0;
    double y = 0;
};

// Brings a bearing into one turn, so callers may pass sums such as b + 270 or differences such as
// b - 160 as they come. drawArc also uses it to measure how far an arc runs.
double wrapped(double bearing)
{
    return static_cast<double>(PosMod(360, bearing));
}

// The offset of bearing b and distance r on the screen.
TRealPoint offset(double b, double r)
{
    const double a = wrapped(b) * Pi / 180;
    // The sine goes with x and the cosine with y because bearings start at the top, and y is
    // negated because screen y grows downward. With r = 10, bearing 0 gives (0, -10) and bearing
    // 90 gives (10, 0).
    return {r * std::sin(a), -r * std::cos(a)};
}

TRealPoint operator+(TRealPoint p, TRealPoint q)
{
    return {p.x + q.x, p.y + q.y};
}

TPoint rounded(TRealPoint p)
{
    return {Round(p.x), Round(p.y)};
}

// Compares with a small tolerance because the bearings tested come from divisions and may miss the
// exact multiple in their last bits. Zero counts as a multiple; 270 of 90 gives 3 and passes, 45
// of 90 gives 0.5 and fails.
bool isWholeMultiple(double x, double of)
{
    const double q = x / of;
    return std::abs(q - std::round(q)) < 1e-9;
}

// The corners of a text that TextOut draws at `at` in the canvas's font and
// alignment, with `margin` all round, turned about that point by the font's
// orientation.
using TTextOutline = std::array<TRealPoint, 4>;

TTextOutline textOutline(const TCanvas &c, TPoint at, const std::string &text, double margin)
{
    const double width = c.MeasureText(c.Font, text).cx;
    const double height = c.MeasureFont(c.Font).height;
    // Offsets are taken from the anchor point: right-aligned text lies wholly to its left, centred
    // text half to each side. The margin then widens the box on that side, and is added twice
    // below to reach the opposite side.
    const double left = (c.TextAlign.horz == THorzTextAlign::taRight    ? -width
                         : c.TextAlign.horz == THorzTextAlign::taCenter ? -width / 2
                                                                        : 0) -
                        margin;
    // The last case is baseline alignment, where the top of the text lies one ascent above the
    // anchor.
    const double top = (c.TextAlign.vert == TVertTextAlign::taTop      ? 0
                        : c.TextAlign.vert == TVertTextAlign::taBottom ? -height
                                                                       : -c.MeasureFont(c.Font).ascent) -
                       margin;
    const double right = left + width + 2 * margin;
    const double bottom = top + height + 2 * margin;
    // Font orientation is in tenths of a degree, so 450 becomes 45 degrees.
    const double a = c.Font.orientation / 10.0 * Pi / 180;
    // x along the text, y down its height, before the turn.
    const auto turned = [&](double x, double y) {
        // A positive angle turns the text counter-clockwise on a screen whose y grows downward. At
        // 45 degrees a point 10 along the text moves about 7 right and 7 up.
        return TRealPoint{at.x + x * std::cos(a) + y * std::sin(a), at.y - x * std::sin(a) + y * std::cos(a)};
    };
    // The corners go round the box in order, so neighbours in the array are ends of one side.
    // outlinesMeet depends on this when it builds its sides.
    return {turned(left, top), turned(right, top), turned(right, bottom), turned(left, bottom)};
}

// Whether two text outlines share a point: no side of either separates them.
bool outlinesMeet(const TTextOutline &a, const TTextOutline &b)
{
    // Separating-axis test for convex shapes: both outlines are projected on the normal of each
    // side of p, and a gap between the two spans proves them apart. The normal need not have unit
    // length, since both spans are stretched alike.
    const auto sideSeparates = [](const TTextOutline &p, const TTextOutline &q) {
        for (size_t i = 0; i < p.size(); ++i) {
            const TRealPoint &from = p[i];
            const TRealPoint &to = p[(i + 1) % p.size()];
            const TRealPoint normal{from.y - to.y, to.x - from.x};
            const auto extent = [&](const TTextOutline &o) {
                double lo = INFINITY, hi = -INFINITY;
                for (const TRealPoint &corner : o) {
                    const double along = corner.x * normal.x + corner.y * normal.y;
                    lo = std::min(lo, along);
                    hi = std::max(hi, along);
                }
                return std::pair{lo, hi};
            };
            const auto [pLo, pHi] = extent(p);
            const auto [qLo, qHi] = extent(q);
            // The comparison is strict, so outlines that merely touch still count as meeting.
            if (pHi < qLo || qHi < pLo)
                return true;
        }
        return false;
    };
    // Both directions are needed, because for two boxes turned differently the dividing line may
    // run along a side of just one of them.
    return !sideSeparates(a, b) && !sideSeparates(b, a);
}

// Adds rows 0 to lastRow of one column, which is the height of a stack up to that series. Rows too
// short for the column count as zero. For values 3 and 4 the plain sum is 7 and the sum of squares
// 25.
double sumOf(const TPlx2dDynArrayDouble &table, size_t lastRow, size_t column, bool squares)
{
    double sum = 0;
    for (size_t n = 0; n <= lastRow && n < table.size(); ++n) {
        const double f = column < table[n].size() ? table[n][column] : 0;
        sum += squares ? f * f : f;
    }
    return sum;
}

} // namespace

// The working values of one drawing of a histogram chart.
class THistDrawing {
public:
    // Keeps references to the chart and canvas, so it must not outlive the drawing call. Values
    // such as Radius and SymbolPx are written back to the chart, while innerR and the placed names
    // start afresh with each object.
    THistDrawing(TPlxHistChart &chart, TCanvas &canvas) : m(chart), c(canvas) {}

    void Draw();
    void DrawLegend();

private:
    // Layout and frame.
    void layOutCircle();
    void layOutLinear();
    void drawFrame();
    // The sign of inner selects the layout: zero or more is the radius where the frequency scale
    // begins, and a negative value asks for a circle of radius -inner with ticks and labels inside
    // it.
    void drawCircularFrame(bool grid, int inner);
    void drawRings(bool grid, int inner);
    // The ring labels stand over the bars, and a label that would touch
    // one already drawn is left out.
    void drawRingLabels();
    void drawAngularTicks(bool rim, int r0);
    void drawCircleLabels(bool rim, int r0);
    void drawNotes();

    // Body.
    void setPlotPens();
    void drawClasses();
    void drawClass(size_t k);
    void drawCircLinCase(size_t k);
    void drawRawClass(size_t k);
    void drawBasalCircle();

    // Statistics.
    void drawStatistics();
    void drawCriticalCircle();
    // A statistics line's pen, which stands out from bars of its colour.
    TPen statsPen(TColor color, TPenStyle style, int width) const;
    void setStatsPen();
    void drawLinearStatistics();
    // The span of the linear axis in degrees, and where an angle lies on it.
    double linearRange() const;
    void selectSubgroupNameFont();
    TTextOutline subgroupNameOutline(int x, int top, const std::string &name);
    int linearX(double angle) const;
    // The mean's line and its confidence lines, from the axis up to top.
    void drawLinearMean(double mean, double ci95, double ci99, bool lowConcentration, int top);
    void drawSubgroupName(int x, int top, const std::string &name);
    // drawStatistics fills this by position, so the order of the fields must stay in step with the
    // two lists there. CI99 and CI95 are half-widths in degrees, not limits, and
    // ResultNotCalculated may stand in for a missing value.
    struct TStatsValues {
        bool LowConcentration = false;
        double CI99 = 0;
        double CI95 = 0;
        double WR = 0;
        double WRScaled = 0;
        double WMA = 0;
        double R = 0;
        double Mean = 0;
        std::string Name;
        int Ring = 0; // the sub-sample's place: its interval arc has a radius of its own
    };
    // Called once per sub-sample with labelPass false for the line, arrow and arc, then again with
    // true for the name alone. Both calls must work out the same length, or the name would leave
    // the end of its line.
    void drawCircStats(const TStatsValues &v, bool labelPass);
    // Where the name of a mean at the bearing stands: at distance from the
    // centre, or nearer along its line where names written before would
    // meet it; it is then counted as written.
    TPoint clearNamePoint(const std::string &name, double angle, double distance);

    // Primitives.
    TRealPoint centre() const { return {double(cx), double(cy)}; }
    // The centre is added after the polar parts are turned to whole pixels, with y subtracted
    // because PolarY counts upward.
    TPoint at(double bearing, double r) const { return {cx + PolarX(bearing, r), cy - PolarY(bearing, r)}; }
    // A length on the frequency scale in pixels; NaN when it cannot be
    // drawn (no positive log).
    double scaled(double length, double range) const;
    void drawWedge(bool centred, double width, double length, double angle);
    void drawCircBar(bool centred, double base, double inner, double classWidth, double barWidth, double length,
                     double angle);
    void drawArrow(bool filled, bool variableHead, double inner, int headSize, double length, double angle);
    void drawArc(double radius, double end, double start);
    void drawConfArc(double radius, double halfWidth, double mean, int ring);
    void drawCircLabel(TPoint p, const std::string &text, double angle);
    void selectCircLabelFont(double angle);
    // The room from the centre to the nearest edge of the plot area (the
    // chart below the title).
    double roomOutside() const;
    void drawHatchedPolygon(const std::vector<TPoint> &points);
    void drawPointSymbol(TPoint p, int size, double bearing, int32_t group);
    void setSeriesBrush(int n, bool outline);

    TPlxHistChart &m;
    TCanvas &c;
    int cx = 0;
    int cy = 0;
    // The radius at which bars start, 0 without a basal circle. For the outer raw kinds it is the
    // circle the symbols stand on, and layOutCircle must set it before the frame or the bars are
    // drawn.
    double innerR = 0;
    double circumference = 0; // C: turns class widths into bar widths
    // Rows of FreqTable. For the circular-linear kinds the rows are not series: row 0 holds angles
    // and row 1 values.
    size_t series = 0;
    // Columns of FreqTable to be drawn; with none, the frame still appears but bars and statistics
    // are skipped.
    size_t classes = 0;
    int labelledRings = 0; // rings whose labels go over the bars
    // Where the names of sub-sample means were written, so that the next
    // keeps clear of them.
    std::vector<TTextOutline> placedNames;
};

// ---- DrawChart ----

void TPlxHistChart::DrawChart(TCanvas &canvas)
{
    THistDrawing(*this, canvas).Draw();
}

void TPlxHistChart::DrawLegend(TCanvas &canvas)
{
    // Draw reaches this through the chart's virtual method, so the legend is drawn by a second
    // object whose layout members are unset. THistDrawing::DrawLegend must therefore use just the
    // chart and the canvas.
    THistDrawing(*this, canvas).DrawLegend();
}

// Adds the weighting note to the base axes for the linear kinds. The circular kinds never come
// through here and get the same note from drawNotes.
void TPlxHistChart::DrawAxes(TCanvas &canvas)
{
    TPlxBaseChart::DrawAxes(canvas);
    if (StatsKind == skWeightedMean || StatsKind == skWeightedRVector) {
        SelectFont(canvas, AxisSmallFont);
        canvas.TextAlign = {};
        canvas.TextOut(10, ChartHeight - canvas.TextHeight("Test"),
                       Format("Mean weighted by \"%s\"", WeightVarName));
        ResetCanvas(canvas);
    }
}

// The order matters. The scale sets YDivisions and YLabels for the rings, the layout sets the
// radii and symbol sizes, and the frame sets TickLength for the statistics. Bars come after the
// frame, whose filled circles would hide them, and ring labels and statistics go on top.
void THistDrawing::Draw()
{
    series = m.FreqTable.size();
    // The series count follows the table, except for the circular-linear kinds, where the rows are
    // co-ordinates and the existing count must stand.
    if (!IsHistKind(m.HistType, hksCircLin))
        m.SeriesCount = static_cast<int32_t>(series);
    classes = series > 0 ? m.FreqTable[0].size() : 0;
    // Half a circle shows half the classes: 24 classes of 15 degrees become 12, which fill the 180
    // degrees that linearRange returns.
    if (IsHistKind(m.HistType, hksLinear) && m.LinHistOpt == lhoHalf)
        classes /= 2;

    // SetFrequencyScale takes the maximum before the minimum. With equal-area scaling the user's
    // maximum is turned into a length by its square root, so 25 becomes 5; a negative entry is
    // taken as 0 to keep the root real.
    if (m.AutoScaleY)
        m.SetFrequencyScale(false, m.FreqTabMax, m.FreqTabMin);
    else
        m.SetFrequencyScale(true, m.CircHistOpt == choArea ? std::sqrt(std::max(m.UserMaxY, 0.0)) : m.YMax,
                            m.FreqTabMin);

    m.DrawTitle(c);
    // A legend needs something to tell apart: more than one series in a stacked kind, or named
    // groups in a circular-linear one.
    const bool legend = m.LegendPosition != 0 &&
                        ((IsHistKind(m.HistType, hksStacked) && m.GetSeriesCount() > 1) ||
                         (IsHistKind(m.HistType, hksCircLin) && !m.GroupNames.empty()));
    if (legend)
        m.DrawLegend(c);
    else
        m.LegendRect = {};

    if (IsCircularKind(m.HistType))
        layOutCircle();
    else
        layOutLinear();
    drawFrame();
    // The frame is drawn even for an empty table, so the user sees an empty chart and not a blank
    // area. The basal circle follows the bars because it has to cover their feet.
    if (classes > 0) {
        drawClasses();
        drawBasalCircle();
    }
    drawRingLabels();
    if (classes > 0 && m.StatsKind != skNone)
        drawStatistics();
    m.ResetCanvas(c);
}

// ---- Layout ----

void THistDrawing::layOutCircle()
{
    // Centres the circle in the area below the title and leaves about a fifth of the room for
    // ticks and labels. For a chart 600 wide and 500 high with a title of 40, the centre is (300,
    // 270) and the radius is the smaller of 240 and 216 - 40, thus 176.
    cx = m.ChartWidth / 2;
    cy = (m.ChartHeight + m.TitleHeight) / 2;
    m.PlotLeft = cx;
    m.PlotBottom = cy;
    m.Radius = std::min(Trunc(0.8 * cx), Trunc(0.8 * cy) - m.TitleHeight);
    // A tiny chart or a tall title could give zero or less, and later code divides by Radius.
    if (m.Radius <= 0)
        m.Radius = 1;
    const double radius = m.Radius;

    // For the outer raw kinds a larger CircleDiameter gives a smaller circle, leaving more room
    // for stacks outside it: 2 gives the full radius, 9 half of it. Zero also means the full
    // radius.
    if (IsOuterRawKind(m.HistType)) {
        innerR = m.CircleDiameter != 0 ? radius * (16 - m.CircleDiameter) / 14 : radius;
        circumference = 2 * Pi * innerR;
    } else if (IsHistKind(m.HistType, hksBasalCircle)) {
        // Bars that start at the centre have no circle to take their width from, so a circle with
        // a diameter of a tenth of the radius stands in. With radius 180 and classes of 15 degrees
        // a bar is about 2.4 pixels wide; a basal circle of radius 45 would give about 11.8.
        if (m.CircleDiameter == 0) {
            innerR = 0;
            circumference = radius / 10 * Pi;
        } else {
            innerR = radius / m.CircleDiameter;
            circumference = 2 * Pi * innerR;
        }
    }

    // The length of half a degree along the rim, so symbols and arrowheads grow with the chart.
    // Rounding may give zero on a small chart, hence the minimum of one pixel, which also protects
    // the divisions by SymbolPx below.
    const int unit = Round(radius * Pi / 360);
    m.SymbolPx = std::max(unit * m.SymbolSize, 1);
    m.ArrowPx = std::max(unit * m.ArrowSize, 1);

    // How many symbols one stack can hold. A symbol takes 2 * SymbolPx along the radius, so for
    // the inward kinds half the radius divided by SymbolPx fills the whole radius. At least one
    // must fit, as the count divides below.
    int fit = 0;
    if (IsOuterRawKind(m.HistType))
        fit = Round(radius / 1.2 - innerR) / m.SymbolPx;
    else if (m.HistType == htRawCenter || m.HistType == htStackRawCenter)
        fit = Round(radius / 2 - innerR) / m.SymbolPx;
    else
        fit = Round(radius / 2) / m.SymbolPx;
    fit = std::max(fit, 1);
    m.ObsPerSymbol = 1;
    // Rounds up so that the tallest stack still fits: 50 observations in room for 22 symbols give
    // 2.27 + 0.999, so each symbol stands for 3. Exactly 44 gives 2.999 and stays at 2.
    if (IsHistKind(m.HistType, hksRaw) && fit < m.FreqTabMax)
        m.ObsPerSymbol = Trunc(m.FreqTabMax / fit + 0.999);
}

// Gives the plot its starting corner before DrawAxes runs. The default titles are stored in the
// chart itself, so they stay there after drawing.
void THistDrawing::layOutLinear()
{
    m.PlotLeft = 0;
    m.PlotBottom = m.ChartHeight;
    if (m.XAxisTitle.empty())
        m.XAxisTitle = "Classes";
    if (m.YAxisTitle.empty())
        m.YAxisTitle = "Frequency";
}

// Picks the frame for each kind. Bar kinds start their rings at the basal circle, raw kinds have
// no frequency scale and so no grid, and the outer raw kinds pass a negative radius to get ticks
// and labels inside the circle.
void THistDrawing::drawFrame()
{
    switch (m.HistType) {
    case htLin:
    case htStackLin:
        m.DrawAxes(c);
        break;
    case htCirc:
    case htStackCirc:
    case htStepCirc:
    case htCircLinBar:
    case htCircLinWedge:
        drawCircularFrame(m.DrawGrid, Round(innerR));
        break;
    case htRaw:
    case htStackRaw:
    case htRawCenter:
    case htStackRawCenter:
        drawCircularFrame(false, 0);
        break;
    case htRawOuter:
    case htStackRawOuter:
        drawCircularFrame(false, -Round(innerR));
        break;
    default:
        drawCircularFrame(m.DrawGrid, 0);
        break;
    }
}

// ---- Circular frame ----

void THistDrawing::drawCircularFrame(bool grid, int inner)
{
    if (m.PatternedBars) {
        c.Brush = {clWhite, TBrushStyle::bsSolid};
        c.Pen.color = clBlack;
    } else {
        c.Brush = {m.GridBackgroundColor, TBrushStyle::bsSolid};
        c.Pen.color = m.AxesColor;
    }
    c.Pen.style = m.AxesStyle;
    c.Pen.width = m.AxesWidth;
    c.Pen.mode = TPenMode::pmCopy;
    // Set before ticks and labels because both measure from it. drawCircleLabels lengthens it
    // afterwards, and the statistics then use the longer value.
    m.TickLength = Trunc(m.Radius * 0.1);

    // With fewer than four labels the quarters of XMax are used, 0, 90, 180 and 270 when XMax is
    // 360. They replace the chart's own list.
    if (m.XLabels.size() < 4)
        m.XLabels = {"0", Format("%g", m.XMax / 4), Format("%g", m.XMax / 2), Format("%g", m.XMax / 4 * 3)};

    if (inner >= 0) {
        drawRings(grid, inner);
        // The cross uses the axes pen and reaches one tick beyond the rim. Only then does the pen
        // change to the grid's style for the finer divisions.
        if (m.ShowAngularGrid) {
            const int reach = m.Radius + m.TickLength;
            c.Line({cx, cy - reach}, {cx, cy + reach});
            c.Line({cx - reach, cy}, {cx + reach, cy});
            c.Pen.style = m.GridStyle;
            c.Pen.width = m.GridWidth;
            drawAngularTicks(true, 0);
        }
        drawCircleLabels(true, 0);
        // Only noted here: drawRingLabels writes the labels once the bars are done. Without a grid
        // the count stays 0 and no labels appear.
        if (grid)
            labelledRings = m.YDivisions - 1;
    } else {
        // The symbols stack outward from this circle, so the quarter ticks point inward to stay
        // clear of them.
        const int r0 = -inner;
        c.Ellipse({cx - r0, cy - r0, cx + r0, cy + r0});
        if (m.ShowAngularGrid) {
            const int tick = m.TickLength / 2;
            c.Line({cx, cy - r0}, {cx, cy - r0 + tick});
            c.Line({cx + r0, cy}, {cx + r0 - tick, cy});
            c.Line({cx, cy + r0}, {cx, cy + r0 - tick});
            c.Line({cx - r0, cy}, {cx - r0 + tick, cy});
            drawAngularTicks(false, r0);
        }
        drawCircleLabels(false, r0);
    }
    m.ResetCanvas(c);
    drawNotes();
}

void THistDrawing::drawRings(bool grid, int inner)
{
    const int radius = m.Radius;
    // Without a grid, or with too few divisions to make a ring inside the rim, the rim alone is
    // drawn.
    if (!grid || m.YDivisions < 2) {
        c.Ellipse({cx - radius, cy - radius, cx + radius, cy + radius});
        return;
    }
    const int rings = m.YDivisions - 1;
    // The gap between rings as a fraction of the full radius. With radius 200, inner 50 and 4
    // divisions there are 3 rings, the step is 0.25 and the radii are 200, 150 and 100; the zero
    // level at 50 is left to drawBasalCircle.
    const double step = double(radius - inner) / radius / rings;
    const TPen axesPen = c.Pen;
    const TPen gridPen{m.PatternedBars ? clBlack : m.GridColor, m.GridStyle, m.GridWidth, TPenMode::pmCopy};
    // Runs from the rim inward because each ellipse is filled: a larger one drawn later would
    // cover the smaller ones.
    for (int j = 0; j < rings; ++j) {
        const int r = Round(radius * (1 - j * step));
        c.Pen = j == 0 ? axesPen : gridPen;
        c.Ellipse({cx - r, cy - r, cx + r, cy + r});
    }
    // The caller goes on to draw the cross, which must have the axes pen and not the grid's.
    c.Pen = axesPen;
}

void THistDrawing::drawRingLabels()
{
    const int rings = labelledRings;
    if (rings < 1)
        return;
    // 0 labels all four arms, 1 the top, 2 the left, 3 the right, 4 the bottom, 5 top and bottom,
    // 6 left and right. Other values give no labels.
    const uint8_t where = m.LabelYGrid;
    const bool left = where == 0 || where == 2 || where == 6;
    const bool right = where == 0 || where == 3 || where == 6;
    const bool top = where == 0 || where == 1 || where == 5;
    const bool bottom = where == 0 || where == 4 || where == 5;
    if (!(left || right || top || bottom))
        return;

    m.ResetCanvas(c);
    c.Brush.color = m.GridBackgroundColor;
    m.SelectFont(c, m.AxisSmallFont);
    c.TextAlign = {};
    const int inner = Round(innerR);
    // Must match the step in drawRings, or the labels would drift off their rings.
    const double step = double(m.Radius - inner) / m.Radius / rings;
    const int aw = m.AxesWidth;
    std::vector<TRect> drawn;
    const auto put = [&](int x, int y, const TSize &size, const std::string &label) {
        const TRect box{x, y, x + size.cx, y + size.cy};
        // Boxes that share just an edge count as touching. Since the loop starts at the rim,
        // crowded inner labels are the ones dropped and the outermost values stay readable.
        const bool touches = std::any_of(drawn.begin(), drawn.end(), [&box](const TRect &other) {
            return box.left <= other.right && other.left <= box.right && box.top <= other.bottom &&
                   other.top <= box.bottom;
        });
        if (touches)
            return;
        c.TextOut(x, y, label);
        drawn.push_back(box);
    };
    for (int j = 0; j < rings; ++j) {
        // YLabels starts with the value at the inner end of the scale, which gets no label. With 3
        // rings the rim takes label 3 and the innermost ring label 1; a missing entry is skipped.
        const size_t index = static_cast<size_t>(rings - j);
        if (index >= m.YLabels.size())
            continue;
        const std::string &label = m.YLabels[index];
        const TSize size = c.TextExtent(label);
        const int w2 = size.cx / 2;
        const int h2 = size.cy / 2;
        const int r = Round(m.Radius * (1 - j * step));
        const TRect ring{cx - r, cy - r, cx + r, cy + r};
        // On the rim the label is moved wholly inside, clear of the angle labels beyond it. On the
        // other rings it is centred on the line.
        if (j == 0) {
            if (left)
                put(ring.left + 2 * aw, cy - h2, size, label);
            if (right)
                put(ring.right - size.cx - 2 * aw, cy - h2, size, label);
            if (top)
                put(cx - w2, ring.top + aw, size, label);
            if (bottom)
                put(cx - w2, ring.bottom - size.cy - aw, size, label);
        } else {
            if (left)
                put(ring.left - w2, cy - h2, size, label);
            if (right)
                put(ring.right - w2, cy - h2, size, label);
            if (top)
                put(cx - w2, ring.top - h2, size, label);
            if (bottom)
                put(cx - w2, ring.bottom - h2, size, label);
        }
    }
    m.ResetCanvas(c);
}

void THistDrawing::drawAngularTicks(bool rim, int r0)
{
    if (m.MinorDivisions == 0)
        return;
    std::vector<double> bearings;
    if (m.LabelledDivisions < 0) {
        // A negative count puts ticks half a class off the multiples of 360 / n, so 12 named
        // classes give 15, 45 and so on up to 345. Many classes are thinned to stay legible: 52
        // get every fifth tick and 365 every twentieth.
        const int named = -m.LabelledDivisions;
        const int every = named <= 51 ? 1 : named <= 364 ? 5 : 20;
        for (int i = 1; i <= named; ++i)
            if (i % every == 0)
                bearings.push_back(i * 360.0 / named - 180.0 / named);
    } else {
        // Gives multiples of 360 / n from the first up to 360; 8 divisions give 45, 90 and so on.
        // Zero divisions give none.
        for (int i = 0; i < m.LabelledDivisions; ++i)
            bearings.push_back((i * 360.0 + 360) / m.LabelledDivisions);
    }
    for (double b : bearings) {
        // The quarter bearings already have their lines from drawCircularFrame.
        if (isWholeMultiple(b, 90))
            continue;
        // On the rim layout a division is a full spoke to the centre; on the inner layout it is a
        // short tick inward, half as long as TickLength.
        if (rim)
            c.Line(at(b, m.Radius), {cx, cy});
        else
            c.Line(at(b, r0), at(b, r0 - m.TickLength / 2));
    }
}

void THistDrawing::drawCircleLabels(bool rim, int r0)
{
    // The part of a turn by which label 0 is moved, indexed by NPlacement: top, right, left,
    // bottom, then the four diagonals. An index past the end counts as top.
    static constexpr std::array<double, 8> placementTurn = {0, 0.25, 0.75, 0.5, 0.125, 0.875, 0.375, 0.625};
    m.SelectFont(c, m.AxisLargeFont);
    c.Brush.style = TBrushStyle::bsClear;
    c.TextAlign = {};
    m.TickLength = Trunc(m.TickLength * 1.2);
    const size_t count = m.XLabels.size();
    const double turn = m.NPlacement < placementTurn.size() ? placementTurn[m.NPlacement] : 0;
    for (size_t i = 0; i < count; ++i) {
        // Cyclic labels name classes and stand in the middle of theirs. With 12 labels the first
        // is at 15 degrees, or at 345 when counting runs counter-clockwise, which is why the shift
        // changes sign together with the direction.
        double o = m.CyclicLabels ? 360.0 / count / 2 : 0;
        double s = double(i) / count;
        if (!m.Clockwise) {
            s = double(count - i) / count;
            o = -o;
        }
        s += turn;
        const double bearing = 360 * s + o;
        const std::string &label = m.XLabels[i];
        const TSize size = c.TextExtent(label);
        const int w = size.cx;
        const int h = size.cy;
        int x = 0;
        int y = 0;
        // Here y counts upward. The text is moved away from the circle: left of the centre it ends
        // at the point, above the centre it is raised by its height, and on the vertical axis it
        // is centred.
        if (rim) {
            x = PolarX(bearing, m.Radius + m.TickLength);
            y = PolarY(bearing, m.Radius + m.TickLength);
            if (x != 0) {
                if (y == 0)
                    y = h / 2;
                if (x < 0)
                    x -= w;
            } else {
                x = -(w / 2);
                if (y > 0)
                    y += h;
            }
        } else {
            x = PolarX(bearing, r0 - m.TickLength / 2);
            y = PolarY(bearing, r0 - m.TickLength / 2);
            // Inside the circle the text is pulled toward the centre instead. Labels near the
            // vertical axis are centred, since a shift by the full width would put them visibly
            // off their tick.
            if (x == 0 || double(std::abs(x)) / m.Radius < 0.32)
                x -= w / 2;
            else if (x > 0)
                x -= w;
            if (y == 0)
                y = h / 2;
            else if (y < 0)
                y += h;
        }
        c.TextOut(cx + x, cy - y, label);
    }
}

// Writes along the lower left edge of the chart. Uses SymbolPx and ObsPerSymbol, so the layout
// must have run.
void THistDrawing::drawNotes()
{
    m.SelectFont(c, m.AxisSmallFont);
    c.TextAlign = {};
    const int base = 8 * m.SymbolPx;
    const int th = c.TextHeight("Test");
    bool note = false;
    if (IsHistKind(m.HistType, hksRaw) && m.ObsPerSymbol > 1) {
        note = true;
        // With one series its own symbol can be shown beside the text; with several no single
        // symbol would stand for all, so the note is in words.
        if (m.GetSeriesCount() <= 1 && series <= 1) {
            const TColor color = m.PatternedBars ? clBlack : m.GetPlotColor();
            c.Brush = {color, TBrushStyle::bsSolid};
            c.Pen.color = color;
            DrawSymbol(c, {m.SymbolPx + base, m.ChartHeight - th / 2}, 2 * m.SymbolPx, 0, m.GetSeriesSymbol(0));
            m.ResetCanvas(c);
            c.TextOut(2 * m.SymbolPx + base, m.ChartHeight - th, Format(" = %d observations", m.ObsPerSymbol));
        } else {
            c.TextOut(base, m.ChartHeight - th, Format("Each symbol = %d observations", m.ObsPerSymbol));
        }
    }
    // Moves up one line when the symbol note already holds the bottom one.
    if (m.StatsKind == skWeightedMean || m.StatsKind == skWeightedRVector)
        c.TextOut(base, m.ChartHeight - (note ? 2 : 1) * th, Format("Mean weighted by \"%s\"", m.WeightVarName));
    m.ResetCanvas(c);
}

// ---- Body ----

void THistDrawing::setPlotPens()
{
    c.Pen = {};
    if (m.PatternedBars) {
        c.Pen.color = clBlack;
        c.Brush = {clBlack, TBrushStyle::bsSolid};
        return;
    }
    const bool outline = IsHistKind(m.HistType, hksSymbol) ? m.OutlineSymbols : m.OutlineShapes;
    c.Pen.color = outline ? clBlack : m.GetPlotColor();
    c.Brush = {m.GetPlotColor(), TBrushStyle::bsSolid};
}

void THistDrawing::setSeriesBrush(int n, bool outline)
{
    m.SetSeriesBrush(c, n, outline);
}

// On a log axis a length of 1 or less has no positive logarithm and gives NaN, so callers must
// test the result before drawing. With YMax 100 and a range of 200 pixels, a frequency of 10 gives
// 20 linearly and 100 on the log axis.
double THistDrawing::scaled(double length, double range) const
{
    if (m.LogY) {
        const double lg = std::log10(length);
        if (!(std::isfinite(lg) && lg > 0))
            return std::nan("");
        return lg * range / std::log10(m.YMax);
    }
    return length * range / m.YMax;
}

void THistDrawing::drawClasses()
{
    setPlotPens();
    for (size_t k = 0; k < classes; ++k) {
        if (IsHistKind(m.HistType, hksCircLin))
            drawCircLinCase(k);
        else if (IsHistKind(m.HistType, hksRaw))
            drawRawClass(k);
        else
            drawClass(k);
    }
}

void THistDrawing::drawClass(size_t k)
{
    const double w = m.GetClassWidth();
    const auto &f = m.FreqTable;
    const bool linear = IsHistKind(m.HistType, hksLinear);
    const double range = linear ? m.PlotHeight : m.Radius;
    // The bar's width in pixels: the class's share of the circumference, or on a linear chart its
    // share of the plot width.
    double step = w / 360 * circumference;
    if (linear) {
        const double d = linearRange();
        step = w / d * m.PlotWidth;
    }
    const double angle = k * w;
    // An arrow needs a direction and not an edge, so it points to the middle of its class unless
    // the classes are centred on their start. Only the first series is used.
    if (m.HistType == htArrow) {
        const double length = scaled(f[0][k], range);
        if (std::isfinite(length))
            drawArrow(true, m.VarArrowhead, 0, m.ArrowPx, length, m.CenterBars ? angle : angle + w / 2);
        return;
    }
    // Each bar reaches from zero to the running sum, so the longest is drawn first and shorter
    // ones cover its lower part. With frequencies 3 and 4 a bar of 7 in the second series' brush
    // is followed by one of 3 in the first's. Reversing the loop would hide the lower series.
    for (size_t n = series; n-- > 0;) {
        setSeriesBrush(static_cast<int>(n), m.OutlineShapes);
        const bool area = m.CircHistOpt == choArea;
        const bool rose = m.HistType == htRose || m.HistType == htStackRose;
        // A wedge's area grows with the square of its length, so for equal-area roses the squares
        // are added and the root taken. Values 3 and 4 give a length of 5, whose square 25 is 9 +
        // 16.
        const double sum = rose && area ? std::sqrt(sumOf(f, n, k, true)) : sumOf(f, n, k, false);
        const double length = scaled(sum, range);
        if (!std::isfinite(length) || length <= 0)
            continue;
        if (linear) {
            const int left = Trunc(k * step + m.PlotLeft);
            // One pixel of overlap makes neighbouring bars share an outline. The last bar ends at
            // PlotRight exactly, so truncation leaves no gap there.
            const int right = k + 1 == classes ? m.PlotRight : Trunc((k + 1) * step + m.PlotLeft) + 1;
            c.Rectangle({left, Trunc(m.PlotBottom - length), right, m.PlotBottom});
        } else if (rose) {
            drawWedge(m.CenterBars, w, length, angle);
        } else {
            double base = 0;
            double width = step;
            // Stepped bars widen outward: with 3 series and a step of 12 the widths are 6, 12 and
            // 18. Each starts where the one before ends, because a wider bar drawn from zero could
            // not be covered by a narrower one.
            if (m.HistType == htStepCirc && series > 1) {
                width = step * (n + 1) / series * 1.5;
                base = n > 0 ? scaled(sumOf(f, n - 1, k, false), range) : 0;
                if (!std::isfinite(base))
                    base = 0;
            }
            // The half class added here puts the bar in the middle of its class; drawCircBar takes
            // it off again when bars are centred. Its sign follows the direction, because the
            // first edge that ToPlotAngle returns lies on the other side of the data angle when
            // counting runs counter-clockwise.
            drawCircBar(m.CenterBars, base, innerR, w, width, length - base,
                        m.Clockwise ? angle + w / 2 : angle - w / 2);
        }
    }
}

// Draws one case of a circular-linear plot, with its angle from row 0 and its value from row 1. A
// table without both is ignored.
void THistDrawing::drawCircLinCase(size_t k)
{
    const auto &f = m.FreqTable;
    if (f.size() < 2 || k >= f[1].size())
        return;
    const double w = m.GetClassWidth();
    const double angle = f[0][k];
    // The centre stands for YMin, not zero. With YMin 10, YMax 50 and radius 200 a value of 30 is
    // drawn 100 pixels out. On a log axis it is the distance above YMin that is logged, and a
    // distance of 1 or less is not drawn.
    const double value = f[1][k] - m.YMin;
    const double span = m.YMax - m.YMin;
    double length = value * m.Radius / span;
    if (m.LogY) {
        const double lg = std::log10(value);
        length = std::isfinite(lg) && lg > 0 ? lg * m.Radius / std::log10(span) : std::nan("");
    }
    if (!std::isfinite(length))
        return;
    const int32_t g = m.PointGroup(k);
    switch (m.HistType) {
    case htCircLinArrow:
        setSeriesBrush(g, m.OutlineSymbols);
        drawArrow(true, m.VarArrowhead, 0, m.ArrowPx, length, angle);
        break;
    case htCircLinBar:
        setSeriesBrush(g, m.OutlineShapes);
        drawCircBar(false, 0, innerR, w, w, length, angle);
        break;
    case htCircLinWedge:
        setSeriesBrush(g, m.OutlineShapes);
        drawWedge(true, w, length, angle);
        break;
    default: {
        const double b = m.ToPlotAngle(true, angle);
        drawPointSymbol(at(b, length), 2 * m.SymbolPx, b, g);
        break;
    }
    }
}

void THistDrawing::drawPointSymbol(TPoint p, int size, double bearing, int32_t group)
{
    const auto look = m.SeriesLook(group);
    c.Brush = {look.Color, TBrushStyle::bsSolid};
    c.Pen.color = m.OutlineSymbols ? clBlack : look.Color;
    // Monochrome charts override both colours, so groups are then told apart by the shape of the
    // symbol alone.
    if (m.PatternedBars) {
        c.Brush.color = clBlack;
        c.Pen.color = clBlack;
    }
    DrawSymbol(c, p, size, m.RotateSymbols ? -bearing : 0, look.Symbol);
}

// Places one symbol per ObsPerSymbol observations, inward from the rim or outward from innerR. The
// first centre is half a symbol from the circle, so that the symbol touches it.
void THistDrawing::drawRawClass(size_t k)
{
    const bool inward = m.HistType == htRaw || m.HistType == htStackRaw;
    double r = inward ? m.Radius - m.SymbolPx : Round(m.SymbolPx + innerR);
    const double move = inward ? -2.0 * m.SymbolPx : 2.0 * m.SymbolPx;
    // The index of the class is itself the data angle, so neighbouring stacks are one degree
    // apart.
    const double b = m.ToPlotAngle(true, double(k));
    for (size_t i = 0; i < series; ++i) {
        const double f = k < m.FreqTable[i].size() ? m.FreqTable[i][k] : 0;
        const int count = f > 0 ? Trunc(f) : 0;
        for (int j = 0; j < count; ++j) {
            // The first of each group of observations draws the symbol, so a remainder gets one
            // too: 7 observations at 3 per symbol give symbols at j = 0, 3 and 6. The count
            // restarts with each series, while r runs on so that the series stack.
            if (j % m.ObsPerSymbol != 0)
                continue;
            drawPointSymbol(at(b, r), 2 * m.SymbolPx, b, static_cast<int32_t>(i));
            r += move;
        }
    }
}

// Filled and one pixel larger than innerR, to cover the square feet of the bars standing on it.
// The outer raw kinds got their circle with the frame, and filling it again would wipe out the
// labels inside.
void THistDrawing::drawBasalCircle()
{
    const int r = Round(innerR);
    if (r == 0 || IsOuterRawKind(m.HistType) || !IsCircularKind(m.HistType))
        return;
    c.Brush = {m.GridBackgroundColor, TBrushStyle::bsSolid};
    c.Pen = {m.GridColor, TPenStyle::psSolid, m.GridWidth, TPenMode::pmCopy};
    c.Ellipse({cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1});
    m.ResetCanvas(c);
}

// ---- Primitives ----

void THistDrawing::drawHatchedPolygon(const std::vector<TPoint> &points)
{
    // A hatch leaves gaps through which the longer bar beneath a stacked one would show, so the
    // shape is first filled with the plain background.
    if (m.PatternedBars && !m.UseAPIHatching && c.Brush.style != TBrushStyle::bsSolid)
        m.DiffBrushDraw(c, m.GridBackgroundColor, points, TBrushStyle::bsSolid);
    c.Polygon(points);
}

// Draws a triangle from the centre, so the outer side is a straight chord. For a class from 30 to
// 60 degrees clockwise, centring turns the wedge back by 15 to span 15 to 45; counter-clockwise
// the turn goes the other way.
void THistDrawing::drawWedge(bool centred, double width, double length, double angle)
{
    double p = centred ? width / 2 : 0;
    if (!m.Clockwise)
        p = -p;
    const double b = m.ToPlotAngle(true, angle);
    drawHatchedPolygon({{cx, cy}, at(b - p, length), at(b - p + width, length)});
}

void THistDrawing::drawCircBar(bool centred, double base, double inner, double classWidth, double barWidth,
                               double length, double angle)
{
    double p = centred ? classWidth / 2 : 0;
    if (!m.Clockwise)
        p = -p;
    const double b = m.ToPlotAngle(true, angle) - p;
    // Squeezes lengths measured on the whole radius into the room outside the basal circle. With
    // Radius 200 and inner 50 the factor is 0.75, so a length of 100 runs from 50 to 125.
    const double k = (m.Radius - inner) / m.Radius;
    const TRealPoint foot = centre() + offset(b, inner + k * base);
    // Goes round the bar from the left foot: out, across and back. Sides stay parallel to the
    // bearing, so a bar has constant width and does not widen like a wedge.
    const TRealPoint p0 = foot + offset(b + 270, barWidth / 2);
    const TRealPoint p1 = p0 + offset(b, k * length);
    const TRealPoint p2 = p1 + offset(b + 90, barWidth);
    const TRealPoint p3 = p2 + offset(b + 180, k * length);
    drawHatchedPolygon({rounded(p0), rounded(p1), rounded(p2), rounded(p3)});
}

void THistDrawing::drawArrow(bool filled, bool variableHead, double inner, int headSize, double length,
                             double angle)
{
    int h = 2 * headSize;
    // A variable head grows from a quarter of its size at the centre to the full size at the rim.
    // With headSize 8, full size 16, an arrow of half the radius gets 10.
    if (variableHead)
        h = Round((length / m.Radius * 0.75 + 0.25) * h);
    const double k = inner > 0 ? (m.Radius - inner) / m.Radius : 1;
    const double b = m.ToPlotAngle(false, angle);
    const TRealPoint tip = centre() + offset(b, inner + k * length);
    // The two rear corners lie h from the tip, 20 degrees to either side of the shaft.
    const TPoint corner1 = rounded(tip + offset(b + 160, h));
    const TPoint corner2 = rounded(tip + offset(b - 160, h));
    // The shaft stops h short of the tip so that a thick pen does not blunt the point. Without a
    // head h is 0 and the line reaches the tip, which is how plain mean lines are drawn.
    c.Line(rounded(centre() + offset(b, inner)), rounded(tip + offset(b + 180, h)));
    if (h == 0)
        return;
    if (filled) {
        c.Polygon({rounded(tip), corner1, corner2});
    } else {
        c.MoveTo(Round(tip.x + offset(b + 180, h).x), Round(tip.y + offset(b + 180, h).y));
        c.LineTo(corner1.x, corner1.y);
        c.LineTo(corner2.x, corner2.y);
        c.LineTo(Round(tip.x), Round(tip.y));
    }
}

// Runs clockwise from start to end in steps of one degree and closes on the exact end. From 350 to
// 20.5 it takes 30 steps and then 20.5. A full turn would wrap to nothing, so callers keep the
// half-width below 180.
void THistDrawing::drawArc(double radius, double end, double start)
{
    const int n = Trunc(wrapped(end - start));
    std::vector<TPoint> points;
    points.reserve(static_cast<size_t>(n) + 1);
    for (int i = 0; i < n; ++i)
        points.push_back(at(start + i, radius));
    points.push_back(at(end, radius));
    c.Polyline(points);
}

void THistDrawing::drawConfArc(double radius, double halfWidth, double mean, int ring)
{
    const double b = m.ToPlotAngle(false, mean);
    const int tl = m.TickLength;
    // Each sub-sample's arc lies a little farther out than the one before,
    // so that overlapping intervals stay apart; with many sub-samples they
    // close up, so that the outermost stays within the plot area.
    double step = std::max(tl / 4, 2 + m.StatsWidth);
    // The number of steps from the first arc to the outermost, over which the free room is shared
    // out.
    const int rings = m.SubStats.Count() - 1;
    if (ring > 0 && rings > 0)
        step = std::min(step, std::max(0.0, (roomOutside() - radius - (tl / 6) * 3) / rings));
    radius += ring * step;
    // Axial data have a mean at both ends of the axis, so the arc is repeated opposite; NaN marks
    // the absence of a second one.
    for (double d : {b, m.Axial ? b + 180 : std::nan("")}) {
        if (std::isnan(d))
            continue;
        // The end marks straddle the arc: with a tick of 20 the arc lies 6 pixels beyond the
        // radius and the marks run from 3 to 9.
        drawArc(tl / 3 + radius, d + halfWidth, d - halfWidth);
        for (double e : {d + halfWidth, d - halfWidth})
            c.Line(at(e, radius + tl / 6), at(e, radius + (tl / 6) * 3));
    }
}

// A name stands away from the centre on the side of its bearing.
void THistDrawing::selectCircLabelFont(double angle)
{
    m.SelectFont(c, m.AxisSmallFont);
    const double d = m.ToPlotAngle(false, angle);
    // Each quarter anchors the text at the corner nearest the centre: at the upper left, for
    // instance, the text ends at the point and stands above it. The font and alignment remain set,
    // so callers must put back their own.
    if (d > 270)
        c.TextAlign = {THorzTextAlign::taRight, TVertTextAlign::taBottom};
    else if (d > 180)
        c.TextAlign = {THorzTextAlign::taRight, TVertTextAlign::taTop};
    else if (d > 90)
        c.TextAlign = {THorzTextAlign::taLeft, TVertTextAlign::taTop};
    else
        c.TextAlign = {THorzTextAlign::taLeft, TVertTextAlign::taBottom};
}

void THistDrawing::drawCircLabel(TPoint p, const std::string &text, double angle)
{
    const TFont keptFont = c.Font;
    const TBrush keptBrush = c.Brush;
    selectCircLabelFont(angle);
    c.Brush = {m.GridBackgroundColor, TBrushStyle::bsSolid};
    c.TextOut(p.x, p.y, text);
    c.TextAlign = {};
    c.Font = keptFont;
    c.Brush = keptBrush;
}

double THistDrawing::roomOutside() const
{
    // For a chart 600 by 500 with a title of 40 the centre is (300, 270) and the result is 230.
    return std::min({double(cx), double(m.ChartWidth - cx), double(cy - m.TitleHeight), double(m.ChartHeight - cy)});
}

// ---- Statistics ----

void THistDrawing::drawStatistics()
{
    // Comes before setStatsPen because it resets the canvas, which would discard the statistics
    // pen.
    drawCriticalCircle();
    setStatsPen();
    if (IsHistKind(m.HistType, hksLinear)) {
        drawLinearStatistics();
        return;
    }
    const bool subs = m.ShowSubgroupMeans && m.SubStats.Count() > 0;
    if (subs) {
        // Two passes, so that no later line runs through a name already written. Sub-samples are
        // numbered from 1.
        for (bool labelPass : {false, true})
            for (int32_t i = 1; i <= m.SubStats.Count(); ++i) {
                const TSubStats &s = m.SubStats.Get(i);
                if (s.MeanAngle == ResultNotCalculated)
                    continue;
                // Set anew each time, since drawCircStats may leave the pen in the colour for
                // inaccurate intervals or in copy mode.
                setStatsPen();
                drawCircStats({s.LowConcentration, s.ConfInt99, s.ConfInt95, double(s.WeightedR),
                               double(s.WeightedRScaled), double(s.WeightedMeanAngle), s.R, s.MeanAngle, s.Name,
                               i - 1},
                              labelPass);
            }
    } else if (m.MeanVector != ResultNotCalculated) {
        drawCircStats({m.LowConcentration, m.ConfInt99, m.ConfInt95, m.WeightedR, m.WeightedRScaled,
                       m.WeightedMeanVector, m.VectorLength, m.MeanVector, {}},
                      false);
    }
    m.ResetCanvas(c);
}

// The circle tests the unweighted mean vector of the whole sample, so it is left out for weighted
// means, sub-samples and linear charts.
void THistDrawing::drawCriticalCircle()
{
    if (!m.PlotCritical || m.ShowSubgroupMeans || m.StatsKind == skWeightedMean ||
        m.StatsKind == skWeightedRVector || !IsCircularKind(m.HistType))
        return;
    if (!(m.CriticalP > 0 && m.CriticalP < 1) || m.SampleSize < 1)
        return;
    const double f = RayleighCriticalR(m.SampleSize, m.CriticalP);
    // One or two cases can never reach the critical length: no circle.
    if (!(f <= 1))
        return;
    // Uses the same scale as the mean vector in drawCircStats, so an arrow that passes the circle
    // is longer than the critical length. With innerR 50, Radius 200 and a critical length of 0.4
    // the circle has radius 110.
    const double radius = IsOuterRawKind(m.HistType) ? innerR * f : innerR + (m.Radius - innerR) * f;
    // Checked before rounding, as such a value might not fit an int.
    if (!std::isfinite(radius) || radius > 1e6)
        return;
    const int r = Round(radius);
    // An unfilled circle, so the bars beneath stay visible.
    c.Brush.style = TBrushStyle::bsClear;
    c.Pen = m.StandOutPen(m.StatsLinesColor, m.GetPlotColor(), m.StatsStyle, m.StatsWidth);
    c.Ellipse({cx - r, cy - r, cx + r, cy + r});
    m.ResetCanvas(c);
}

TPen THistDrawing::statsPen(TColor color, TPenStyle style, int width) const
{
    // Monochrome bars are black: their statistics lines always invert.
    return m.StandOutPen(m.PatternedBars ? clBlack : color, m.PatternedBars ? clBlack : m.GetPlotColor(), style,
                         width);
}

void THistDrawing::setStatsPen()
{
    c.Pen = statsPen(m.StatsLinesColor, m.StatsStyle, m.StatsWidth);
    // The brush takes the pen's colour so that arrowheads are filled to match their shafts.
    c.Brush = {c.Pen.color, TBrushStyle::bsSolid};
}

void THistDrawing::drawLinearStatistics()
{
    const bool weighted = m.StatsKind == skWeightedMean || m.StatsKind == skWeightedRVector;
    const bool subs = m.ShowSubgroupMeans && m.SubStats.Count() > 0;
    if (!subs) {
        const double mean = weighted ? m.WeightedMeanVector : m.MeanVector;
        if (m.MeanVector != ResultNotCalculated && mean != ResultNotCalculated)
            drawLinearMean(mean, m.ConfInt95, m.ConfInt99, m.LowConcentration, m.PlotTop);
    } else {
        // The name of a mean steps down a level at a time until its
        // slanting text keeps clear of every name placed before it. The
        // names come after all the lines, so that no line runs through one.
        m.SelectFont(c, m.AxisSmallFont);
        const int level = c.TextHeight("Test") * 3 / 2;
        struct TPlacedName {
            int x;
            int top;
            const std::string &name;
            TTextOutline outline;
        };
        std::vector<TPlacedName> placed;
        for (int32_t i = 1; i <= m.SubStats.Count(); ++i) {
            const TSubStats &s = m.SubStats.Get(i);
            if (s.MeanAngle == ResultNotCalculated)
                continue;
            const int x = linearX(s.MeanAngle);
            // Starts below the top of the plot to leave room for the name, which slants upward
            // from here. A single unnamed mean runs up to PlotTop itself.
            int top = Round(m.PlotTop * 1.75);
            TTextOutline outline = subgroupNameOutline(x, top, s.Name);
            while (std::any_of(placed.begin(), placed.end(),
                               [&](const TPlacedName &other) { return outlinesMeet(outline, other.outline); })) {
                // A larger y is lower on the screen. The names already placed are finite, so
                // stepping down must end clear of them.
                top += level;
                outline = subgroupNameOutline(x, top, s.Name);
            }
            placed.push_back({x, top, s.Name, outline});
            // Drawn only now that top is settled, so that the line ends where its name begins.
            drawLinearMean(s.MeanAngle, s.ConfInt95, s.ConfInt99, s.LowConcentration, top);
        }
        for (const TPlacedName &p : placed)
            drawSubgroupName(p.x, p.top, p.name);
    }
    m.ResetCanvas(c);
}

// Names of subgroup means slant up to the right from the top of their line.
void THistDrawing::selectSubgroupNameFont()
{
    m.SelectFont(c, m.AxisSmallFont);
    c.Font.orientation = 450;
    c.TextAlign = {THorzTextAlign::taLeft, TVertTextAlign::taBottom};
}

TTextOutline THistDrawing::subgroupNameOutline(int x, int top, const std::string &name)
{
    // Measuring needs the slanted font selected, but the caller is still drawing, so its font and
    // alignment are put back.
    const TFont font = c.Font;
    const TTextAlign align = c.TextAlign;
    selectSubgroupNameFont();
    // Background as wide as a quarter of the text's height stays between
    // two names, so that they never read as one.
    const TTextOutline outline = textOutline(c, {x, top}, name, std::max(1.0, c.MeasureFont(c.Font).height / 8.0));
    c.Font = font;
    c.TextAlign = align;
    return outline;
}

// With a plot starting at 50 and 720 pixels wide over 360 degrees, an angle of 90 lies at 230.
int THistDrawing::linearX(double angle) const
{
    return m.PlotLeft + Trunc(angle / linearRange() * m.PlotWidth);
}

// Shared by the bars and the mean lines, which would fall out of step if either used a span of its
// own.
double THistDrawing::linearRange() const
{
    return m.LinHistOpt == lhoHalf ? 180 : m.LinHistOpt == lhoDouble ? 720 : 360;
}

void THistDrawing::drawLinearMean(double mean, double ci95, double ci99, bool lowConcentration, int top)
{
    const double d = linearRange();
    const int x = linearX(mean);
    setStatsPen();
    c.Line({x, m.PlotBottom}, {x, top});
    const bool intervals = m.StatsKind == skMean95 || m.StatsKind == skMean99;
    // A value of -1 in the chart's own interval fields switches off the intervals of the
    // sub-samples as well.
    if (intervals && m.ConfInt95 != -1 && m.ConfInt99 != -1) {
        const double h = m.StatsKind == skMean95 ? ci95 : ci99;
        // A half-width of 180 or more would cover the whole circle and say nothing, so no limits
        // are drawn.
        if (h != ResultNotCalculated && h >= 0 && h < 180) {
            c.Pen = statsPen(lowConcentration ? m.InaccStatsColor : m.StatsLinesColor, TPenStyle::psDash, 1);
            c.Brush.style = TBrushStyle::bsClear;
            const int dx = Trunc(h / d * m.PlotWidth);
            c.Line({x + dx, m.PlotBottom}, {x + dx, top});
            c.Line({x - dx, m.PlotBottom}, {x - dx, top});
            m.ResetCanvas(c);
        }
    }
}

// A name slants up to the right from the top of its mean's line.
void THistDrawing::drawSubgroupName(int x, int top, const std::string &name)
{
    selectSubgroupNameFont();
    c.Brush = {m.GridBackgroundColor, TBrushStyle::bsSolid};
    c.TextOut(x, top, name);
    c.TextAlign = {};
    m.ResetCanvas(c);
}

void THistDrawing::drawCircStats(const TStatsValues &v, bool labelPass)
{
    const bool weighted = m.StatsKind == skWeightedMean || m.StatsKind == skWeightedRVector;
    const bool circLin = IsHistKind(m.HistType, hksCircLin);
    const double a = weighted ? v.WMA : v.Mean;
    double q = v.R;
    // In circular-linear plots the weighted vector is measured on the value axis, so it is divided
    // by YMax; the other kinds use the value already scaled. A missing result must be passed on
    // before the division, or the test below would not recognise it.
    if (weighted)
        q = circLin ? (v.WR == ResultNotCalculated ? ResultNotCalculated : v.WR / m.YMax) : v.WRScaled;
    if (a == ResultNotCalculated)
        return;
    const bool rVector = m.StatsKind == skRVector || m.StatsKind == skWeightedRVector;
    // A vector whose length was not calculated has nothing to show.
    if (rVector && (q == ResultNotCalculated || !std::isfinite(q)))
        return;

    const bool outer = IsOuterRawKind(m.HistType);
    // Relies on the plain mean and its interval kinds lying together in the enum, from skMean to
    // skMean99.
    const bool plainLine = m.StatsKind >= skMean && m.StatsKind <= skMean99;
    // Lines start at the basal circle, except in the outer raw kinds, which have the inside of
    // their circle free and start at the centre. There a plain mean stops at 0.85 of the circle,
    // where its interval arc begins.
    const double s = outer ? 0 : innerR;
    double length = outer ? innerR : m.Radius;
    if (outer && plainLine)
        length *= 0.85;
    // A mean vector is as long as its r value, so 1 reaches the rim. The other lines show
    // direction alone and run a little past it.
    if (rVector)
        length *= q;
    else if (m.StatsKind == skWeightedMean)
        length += m.TickLength;
    else if (plainLine)
        length += m.TickLength / 3;

    if (labelPass) {
        // Repeats the squeeze drawArrow applies, to find where the line really ends. With Radius
        // 200, a basal circle of 50 and a length of 208 that is 206 pixels from the centre.
        if (!outer)
            length = s + (m.Radius - s) / m.Radius * length;
        drawCircLabel(clearNamePoint(v.Name, a, length + m.TickLength / 8), v.Name, a);
        return;
    }
    const int head = plainLine ? 0 : m.ArrowPx;
    drawArrow(true, false, s, head, length, a);
    if (m.Axial)
        drawArrow(true, false, s, head, length, a + 180);
    const bool intervals = m.StatsKind == skMean95 || m.StatsKind == skMean99;
    if (intervals && m.ConfInt95 != -1 && m.ConfInt99 != -1) {
        const double h = m.StatsKind == skMean95 ? v.CI95 : v.CI99;
        if (h != ResultNotCalculated && h >= 0 && h < 180) {
            if (v.LowConcentration)
                c.Pen.color = m.InaccStatsColor;
            // The line's pen may invert what lies beneath it; the arc is drawn in its plain
            // colour.
            c.Pen.mode = TPenMode::pmCopy;
            drawConfArc(outer ? 0.85 * innerR : m.Radius, h, a, v.Ring);
        }
    }
}

TPoint THistDrawing::clearNamePoint(const std::string &name, double angle, double distance)
{
    const TFont keptFont = c.Font;
    const TTextAlign keptAlign = c.TextAlign;
    selectCircLabelFont(angle);
    const double bearing = m.ToPlotAngle(false, angle);
    const double level = c.MeasureFont(c.Font).height;
    const double margin = std::max(1.0, level / 8);
    // Never beyond the plot area, never nearer than the basal circle.
    distance = std::min(distance, roomOutside() - level);
    const double nearest = std::max(innerR, level);
    TPoint p = at(bearing, distance);
    TTextOutline outline = textOutline(c, p, name, margin);
    const auto meets = [&](const TTextOutline &o) {
        return std::any_of(placedNames.begin(), placedNames.end(),
                           [&](const TTextOutline &other) { return outlinesMeet(o, other); });
    };
    // Moves inward by one text height at a time. From 210 with a height of 16 and a nearest
    // distance of 50 it may go down to 50; if the name still meets another there, it is written
    // all the same.
    while (meets(outline) && distance - level >= nearest) {
        distance -= level;
        p = at(bearing, distance);
        outline = textOutline(c, p, name, margin);
    }
    // Recorded even when no clear place was found, so that later names avoid this one too.
    placedNames.push_back(outline);
    c.Font = keptFont;
    c.TextAlign = keptAlign;
    return p;
}

// ---- Legend ----

void THistDrawing::DrawLegend()
{
    TStringList names = m.GroupNames;
    // Series without a name get an empty one, so the list covers every series; a negative count is
    // treated as zero.
    names.resize(std::max(names.size(), static_cast<size_t>(std::max(m.GetSeriesCount(), 0))));
    // The ">" marks the first segment as "above zero" when zero values are
    // left out; it belongs to the picture, never to the stored names.
    if (!names.empty()) {
        std::string &first = names.front();
        // rfind from position 0 tests whether the name starts with the mark, so a name that has it
        // already does not get a second.
        if (m.ExcludeZeros && first.rfind('>', 0) != 0)
            first = ">" + first;
        else if (!m.ExcludeZeros && m.TwoVariable && first.rfind('>', 0) == 0)
            first.erase(0, 1);
    }
    // The doubled percent sign prints one, as in "Zero values - 12.50%". The line is empty when
    // zeros are kept.
    const std::string zeroLine = m.ExcludeZeros ? Format("Zero values - %.2f%%", m.ZeroPercent) : std::string();
    m.DrawSeriesLegend(c, names, IsHistKind(m.HistType, hksPoint), zeroLine);
}

} // namespace zav
