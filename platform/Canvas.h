#pragma once

// The drawing surface that charts, symbols and the line printer draw on.
// It keeps the current pen, brush, font and text alignment the way a
// device context does, and leaves the painting itself to a back end:
// QPainter for screen, images and printers, or a recording that keeps the
// picture for later replay.

#include "base/FontDesc.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zav {

// Colours as stored in settings and chart streams: 0x00BBGGRR.
using TColor = uint32_t;

constexpr TColor RGBColor(uint8_t r, uint8_t g, uint8_t b)
{
    return TColor(r) | (TColor(g) << 8) | (TColor(b) << 16);
}
constexpr uint8_t ColorRed(TColor c) { return uint8_t(c & 0xFF); }
constexpr uint8_t ColorGreen(TColor c) { return uint8_t((c >> 8) & 0xFF); }
constexpr uint8_t ColorBlue(TColor c) { return uint8_t((c >> 16) & 0xFF); }

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clMoneyGreen = 0xC0DCC0;
constexpr TColor clSkyBlue = 0xF0CAA6;
constexpr TColor clCream = 0xF0FBFF;
constexpr TColor clMedGray = 0xA4A0A0;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

struct TPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const TPoint &, const TPoint &) = default;
};

// Left, top, right, bottom; right and bottom lie just outside the shape,
// as on the devices the charts were laid out for.
struct TRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    friend bool operator==(const TRect &, const TRect &) = default;
};

struct TSize {
    int cx = 0;
    int cy = 0;
    friend bool operator==(const TSize &, const TSize &) = default;
};

enum class TPenStyle : uint8_t { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };

// pmNot inverts whatever lies under the line, so a line stays visible on
// a fill of its own colour.
enum class TPenMode : uint8_t { pmCopy, pmNot };

// The order is the one chart streams store as series patterns.
enum class TBrushStyle : uint8_t {
    bsSolid,
    bsClear,
    bsHorizontal,
    bsVertical,
    bsFDiagonal,
    bsBDiagonal,
    bsCross,
    bsDiagCross
};

struct TPen {
    TColor color = clBlack;
    TPenStyle style = TPenStyle::psSolid;
    int width = 1; // 0 draws one device pixel, like 1
    TPenMode mode = TPenMode::pmCopy;
    friend bool operator==(const TPen &, const TPen &) = default;
};

struct TBrush {
    TColor color = clWhite;
    TBrushStyle style = TBrushStyle::bsSolid;
    // Hatched brushes leave their gaps transparent unless this is set; the
    // gaps are then filled with hatchBackground.
    bool opaqueHatch = false;
    TColor hatchBackground = clWhite;
    friend bool operator==(const TBrush &, const TBrush &) = default;
};

struct TFont {
    std::string name = "Arial";
    int size = 8; // points
    uint8_t style = 0; // TFontStyle bits
    TColor color = clBlack;
    int orientation = 0; // tenths of a degree, anticlockwise
    int pixelsPerInch = 96;
    int pixelHeight() const;
    friend bool operator==(const TFont &, const TFont &) = default;
};

enum class THorzTextAlign : uint8_t { taLeft, taRight, taCenter };
enum class TVertTextAlign : uint8_t { taTop, taBottom, taBaseline };

struct TTextAlign {
    THorzTextAlign horz = THorzTextAlign::taLeft;
    TVertTextAlign vert = TVertTextAlign::taTop;
    friend bool operator==(const TTextAlign &, const TTextAlign &) = default;
};

// Flags of TextRect: where the text sits in its rectangle. A single "&"
// underlines the next character unless dtNoPrefix is given; "&&" shows one.
enum TTextRectFlags : unsigned {
    dtLeft = 0,
    dtCenter = 1,
    dtRight = 2,
    dtVCenter = 4,
    dtBottom = 8,
    dtNoPrefix = 16
};

struct TTextMetrics {
    int height = 0; // ascent + descent
    int ascent = 0;
    int descent = 0;
    int externalLeading = 0;
    friend bool operator==(const TTextMetrics &, const TTextMetrics &) = default;
};

class TCanvas {
public:
    virtual ~TCanvas() = default;

    // State, applied to every later drawing call.
    TPen Pen;
    TBrush Brush;
    TFont Font;
    TTextAlign TextAlign;

    void MoveTo(int x, int y) { m_penPos = {x, y}; }
    void LineTo(int x, int y);
    TPoint PenPos() const { return m_penPos; }

    virtual void Line(TPoint from, TPoint to) = 0;
    // Filled with the brush and outlined with the pen.
    virtual void Rectangle(const TRect &r) = 0;
    virtual void RoundRect(const TRect &r, int ellipseWidth, int ellipseHeight) = 0;
    virtual void Ellipse(const TRect &r) = 0;
    virtual void Polygon(const std::vector<TPoint> &points) = 0;
    virtual void Polyline(const std::vector<TPoint> &points) = 0;
    // The brush alone, without outline.
    virtual void FillRect(const TRect &r) = 0;
    // Text at the reference point (x, y), placed by TextAlign and turned by
    // Font.orientation around that point. A solid brush paints the text's
    // background, a clear one leaves it.
    virtual void TextOut(int x, int y, const std::string &text) = 0;
    // One line of text placed inside r by the flags, unturned.
    virtual void TextRect(const TRect &r, const std::string &text, unsigned flags) = 0;

    // Size of the text in a font on this device, unturned.
    virtual TSize MeasureText(const TFont &font, const std::string &text) const = 0;
    virtual TTextMetrics MeasureFont(const TFont &font) const = 0;

    TSize TextExtent(const std::string &text) const { return MeasureText(Font, text); }
    TTextMetrics TextMetrics() const { return MeasureFont(Font); }
    int TextWidth(const std::string &text) const { return TextExtent(text).cx; }
    int TextHeight(const std::string &text) const { return TextExtent(text).cy; }

private:
    TPoint m_penPos;
};

} // namespace zav
