/*
 * Draws chart point symbols, text box frames and turned text on a canvas, and turns colours into
 * names. A symbol's outline comes from SymbolFrame, which converts angle and distance pairs to
 * pixels, while PenKeeper holds the caller's pen width and colour for the length of the call. The
 * drawing functions change shared canvas state (pen, brush, font) as they go, so each saves what
 * it must put back before making its first change.
 */
#include "foundation/GraphSymbols.h"

#include "base/Rounding.h"
#include "base/StrFormat.h"

#include <array>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace zav {

namespace {

// Puts the pen's width and colour back when a symbol is done, also after
// an exception.
class PenKeeper {
public:
    // Copies the values at construction, so the keeper must exist before the pen is touched. The
    // pen style is not among them.
    explicit PenKeeper(TCanvas &canvas)
        : m_canvas(canvas), m_width(canvas.Pen.width), m_color(canvas.Pen.color)
    {
    }
    ~PenKeeper()
    {
        m_canvas.Pen.width = m_width;
        m_canvas.Pen.color = m_color;
    }
    PenKeeper(const PenKeeper &) = delete;
    PenKeeper &operator=(const PenKeeper &) = delete;

private:
    TCanvas &m_canvas;
    int m_width;
    TColor m_color;
};

// Points of a symbol in its own frame: t degrees anticlockwise from
// straight up, at distance d from the centre.
class SymbolFrame {
public:
    // The symbol's own turn is added to every point's angle here, so the shapes can be written as
    // if they stood upright.
    SymbolFrame(TPoint centre, double angle) : m_centre(centre), m_angle(angle) {}

    // Screen y grows downwards, hence the minus before the cosine; the minus before the sine makes
    // the turn anticlockwise. With centre (50, 50) and no turn, at(90, 10) gives (40, 50), the
    // point to the left.
    TPoint at(double t, double d) const
    {
        const double radians = (m_angle + t) * std::numbers::pi / 180.0;
        return {Round(m_centre.x - d * std::sin(radians)), Round(m_centre.y - d * std::cos(radians))};
    }

private:
    TPoint m_centre;
    double m_angle;
};

// Strokes have no interior to fill, so they take the brush colour, which is the fill colour of the
// other symbols. The style is set again because DrawSymbol may have made the pen clear, which
// would hide them.
void strokeLines(TCanvas &canvas, const std::vector<std::pair<TPoint, TPoint>> &lines)
{
    canvas.Pen.style = TPenStyle::psSolid;
    canvas.Pen.width = 2;
    canvas.Pen.color = canvas.Brush.color;
    for (const auto &[from, to] : lines)
        canvas.Line(from, to);
}

// Searched from the top, the first equal value giving the name. Every name starts with "cl", which
// ColorToShortName cuts off by length.
const std::array<std::pair<TColor, const char *>, 22> ColorNames = {{
    {clBlack, "clBlack"},       {clMaroon, "clMaroon"},         {clGreen, "clGreen"},
    {clOlive, "clOlive"},       {clNavy, "clNavy"},             {clPurple, "clPurple"},
    {clTeal, "clTeal"},         {clGray, "clGray"},             {clSilver, "clSilver"},
    {clRed, "clRed"},           {clLime, "clLime"},             {clYellow, "clYellow"},
    {clBlue, "clBlue"},         {clFuchsia, "clFuchsia"},       {clAqua, "clAqua"},
    {clWhite, "clWhite"},       {clMoneyGreen, "clMoneyGreen"}, {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},       {clMedGray, "clMedGray"},       {clNone, "clNone"},
    {clDefault, "clDefault"},
}};

} // namespace

void DrawSymbol(TCanvas &canvas, TPoint centre, int size, double angle, int symbol)
{
    PenKeeper keeper(canvas);
    // Compares the caller's colours, so it must come before strokeLines changes the pen.
    canvas.Pen.style = canvas.Pen.color == canvas.Brush.color ? TPenStyle::psClear : TPenStyle::psSolid;

    const double p = size / 2.0;
    const TRect square{Round(centre.x - p), Round(centre.y - p), Round(centre.x + p), Round(centre.y + p)};
    // Half the diagonal of the rounded square, so points at 45 degrees and distance q land on its
    // corners. For size 10, p is 5 and q about 7.07; at(45, q) is then 5 left and 5 up.
    const double q = std::hypot(square.width(), square.height()) / 2.0;
    const SymbolFrame f(centre, angle);

    switch (symbol) {
    case 0:
        // A circle looks the same at any angle, so the frame is not used.
        canvas.Ellipse(square);
        break;
    case 1:
        canvas.Polygon({f.at(0, p), f.at(135, q), f.at(-135, q)});
        break;
    case 2:
        canvas.Polygon({f.at(180, p), f.at(45, q), f.at(-45, q)});
        break;
    case 3:
        canvas.Polygon({f.at(45, q), f.at(135, q), f.at(-135, q)});
        break;
    case 4:
        canvas.Polygon({f.at(-45, q), f.at(135, q), f.at(-135, q)});
        break;
    case 5:
        canvas.Polygon({f.at(-45, q), f.at(-135, q), f.at(135, q), f.at(45, q)});
        break;
    case 6:
        canvas.Polygon({f.at(0, p), f.at(90, p), f.at(180, p), f.at(-90, p)});
        break;
    case 7:
        strokeLines(canvas, {{f.at(-45, q), f.at(135, q)}, {f.at(45, q), f.at(-135, q)}});
        break;
    case 8:
        strokeLines(canvas, {{f.at(0, p), f.at(180, p)}, {f.at(90, p), f.at(-90, p)}});
        break;
    case 9:
        // All eight arms have length p; the diagonal cross of symbol 7 uses q and reaches the
        // corners.
        strokeLines(canvas, {{f.at(0, p), f.at(180, p)},
                             {f.at(90, p), f.at(-90, p)},
                             {f.at(-45, p), f.at(135, p)},
                             {f.at(45, p), f.at(-135, p)}});
        break;
    case 10:
        canvas.Polygon({f.at(0, p), f.at(-90, p), f.at(-145, p), f.at(145, p), f.at(90, p)});
        break;
    case 11:
        // The third point lies only half as far below the centre as the tip lies above it, which
        // cuts the notch into the base.
        canvas.Polygon({f.at(0, p), f.at(-145, p), f.at(180, p / 2), f.at(145, p)});
        break;
    default:
        break;
    }
}

namespace {

bool isRounded(TPlxBoxStyle style)
{
    return style == plxboxRSingle || style == plxboxRDouble || style == plxboxRDropShadow;
}

void drawBoxShape(TCanvas &canvas, const TRect &r, bool rounded)
{
    // The corner size follows the height alone: a box 50 pixels high gets 10.
    if (rounded)
        canvas.RoundRect(r, r.height() / 5, r.height() / 5);
    else
        canvas.Rectangle(r);
}

} // namespace

TRect DrawBox(TCanvas &canvas, TPlxBoxStyle style, const TRect &outer)
{
    const bool rounded = isRounded(style);
    switch (style) {
    case plxboxSingle:
    case plxboxRSingle:
        drawBoxShape(canvas, outer, rounded);
        return outer;
    case plxboxDouble:
    case plxboxRDouble: {
        // Whole-number division: 96 pixels per inch give a gap of 1, and below 50 the two frames
        // coincide.
        const int d = canvas.Font.pixelsPerInch / 50;
        const TRect inner{outer.left + d, outer.top + d, outer.right - d, outer.bottom - d};
        drawBoxShape(canvas, outer, rounded);
        drawBoxShape(canvas, inner, rounded);
        return inner;
    }
    case plxboxDropShadow:
    case plxboxRDropShadow: {
        const int d = canvas.Font.pixelsPerInch / 25;
        const TRect shadow{outer.left + d, outer.top + d, outer.right + d, outer.bottom + d};
        const TColor kept = canvas.Brush.color;
        canvas.Brush.color = clBlack;
        // The shadow is painted first so that the box covers all but its right and bottom edges.
        // The brush must be back before the box is filled, and also if drawing throws.
        try {
            drawBoxShape(canvas, shadow, rounded);
        } catch (...) {
            canvas.Brush.color = kept;
            throw;
        }
        canvas.Brush.color = kept;
        drawBoxShape(canvas, outer, rounded);
        return shadow;
    }
    case plxboxNone:
        break;
    }
    return outer;
}

void AngledTextOut(TCanvas &canvas, const std::string &text, int x, int y, double angle)
{
    const TFont kept = canvas.Font;
    // Orientation counts tenths of a degree, so 45 degrees become 450.
    canvas.Font.orientation = Round(angle * 10);
    try {
        canvas.TextOut(x, y, text);
    } catch (...) {
        canvas.Font = kept;
        throw;
    }
    canvas.Font = kept;
}

std::string ColorToString(TColor color)
{
    for (const auto &[value, name] : ColorNames)
        if (value == color)
            return name;
    return Format("$%.8X", unsigned(color));
}

std::string ColorToShortName(TColor color)
{
    return ColorToString(color).substr(2);
}

} // namespace zav
