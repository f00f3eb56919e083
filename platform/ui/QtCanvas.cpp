/*
 * Carries out canvas calls on a QPainter, reading the canvas's Pen, Brush, Font and TextAlign anew
 * at each call, so a change takes effect with the next drawing. Closed shapes go through
 * drawShape, which may draw twice; lines need only applyPen, and filled rectangles use no pen.
 * Each drawing call restores the painter's state before it returns. The measuring methods use the
 * painter's device too, so that sizes follow its resolution.
 */
#include "platform/ui/QtCanvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

namespace zav {

namespace {

Qt::PenStyle toQtPenStyle(TPenStyle style)
{
    switch (style) {
    case TPenStyle::psDash:
        return Qt::DashLine;
    case TPenStyle::psDot:
        return Qt::DotLine;
    case TPenStyle::psDashDot:
        return Qt::DashDotLine;
    case TPenStyle::psDashDotDot:
        return Qt::DashDotDotLine;
    case TPenStyle::psClear:
        return Qt::NoPen;
    case TPenStyle::psSolid:
    // There is no inward shift for this style: it draws as a plain solid line.
    case TPenStyle::psInsideFrame:
        break;
    }
    return Qt::SolidLine;
}

Qt::BrushStyle toQtBrushStyle(TBrushStyle style)
{
    switch (style) {
    case TBrushStyle::bsClear:
        return Qt::NoBrush;
    case TBrushStyle::bsHorizontal:
        return Qt::HorPattern;
    case TBrushStyle::bsVertical:
        return Qt::VerPattern;
    case TBrushStyle::bsFDiagonal:
        return Qt::FDiagPattern;
    case TBrushStyle::bsBDiagonal:
        return Qt::BDiagPattern;
    case TBrushStyle::bsCross:
        return Qt::CrossPattern;
    case TBrushStyle::bsDiagCross:
        return Qt::DiagCrossPattern;
    case TBrushStyle::bsSolid:
        break;
    }
    return Qt::SolidPattern;
}

bool isHatch(TBrushStyle style)
{
    return style != TBrushStyle::bsSolid && style != TBrushStyle::bsClear;
}

// The pixels a device fills for a rectangle whose right and bottom edges
// lie just outside it.
QRect fillArea(const TRect &r)
{
    // With left 10 and right 14 this covers the four pixels 10 to 13.
    return QRect(r.left, r.top, r.width(), r.height());
}

// The outline of such a rectangle, for a painter that draws the edge on
// the given co-ordinates.
QRect outlineArea(const TRect &r)
{
    // A one-pixel pen also marks the far edge of a QRect, one pixel beyond its width. With left 10
    // and right 14 the width passed is 3, and the outline runs from 10 to 13, the same pixels as
    // fillArea.
    return QRect(r.left, r.top, r.width() - 1, r.height() - 1);
}

QPolygon toQPolygon(const std::vector<TPoint> &points)
{
    QPolygon polygon;
    polygon.reserve(int(points.size()));
    for (TPoint p : points)
        polygon << QPoint(p.x, p.y);
    return polygon;
}

QString toQString(const std::string &text)
{
    // The length is passed along, so a zero byte inside the text does not cut it short.
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

QColor ToQColor(TColor color)
{
    return QColor(ColorRed(color), ColorGreen(color), ColorBlue(color));
}

TColor FromQColor(const QColor &color)
{
    // Alpha is dropped: a translucent colour comes back as its plain red, green and blue.
    return RGBColor(uint8_t(color.red()), uint8_t(color.green()), uint8_t(color.blue()));
}

QFont ToQFont(const TFont &font)
{
    QFont qfont(QString::fromStdString(font.name));
    // Qt refuses a pixel size of 0 or less, so such heights become 1.
    qfont.setPixelSize(std::max(1, font.pixelHeight()));
    qfont.setBold(font.style & fsBold);
    qfont.setItalic(font.style & fsItalic);
    qfont.setUnderline(font.style & fsUnderline);
    qfont.setStrikeOut(font.style & fsStrikeOut);
    return qfont;
}

TQtCanvas::TQtCanvas(QPainter &painter) : m_painter(painter)
{
}

// Changes the painter's pen and its composition mode, so callers must save the painter first and
// restore it after. The inverting mode flips the pixels already there, whatever the pen's colour.
void TQtCanvas::applyPen()
{
    QPen pen(ToQColor(Pen.color));
    pen.setStyle(toQtPenStyle(Pen.style));
    // A width of 0 is Qt's cosmetic pen, still one pixel wide.
    pen.setWidth(Pen.width);
    // Qt's default square cap would lengthen a line by half its width at both ends, and its
    // default bevel join would cut the corners of wide outlines.
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    m_painter.setPen(pen);
    m_painter.setCompositionMode(Pen.mode == TPenMode::pmNot ? QPainter::RasterOp_NotDestination
                                                             : QPainter::CompositionMode_SourceOver);
}

// The callback can run twice, so it must only draw, with the same result each time, and leave the
// painter's pen and brush alone.
void TQtCanvas::drawShape(const std::function<void()> &draw)
{
    m_painter.save();
    // A pattern brush paints only its hatch lines. The gaps get their colour from this first pass,
    // which has no pen so that the outline is drawn just once.
    if (isHatch(Brush.style) && Brush.opaqueHatch) {
        m_painter.setPen(Qt::NoPen);
        m_painter.setBrush(ToQColor(Brush.hatchBackground));
        draw();
    }
    applyPen();
    m_painter.setBrush(QBrush(ToQColor(Brush.color), toQtBrushStyle(Brush.style)));
    draw();
    m_painter.restore();
}

void TQtCanvas::Line(TPoint from, TPoint to)
{
    m_painter.save();
    applyPen();
    m_painter.drawLine(from.x, from.y, to.x, to.y);
    m_painter.restore();
}

void TQtCanvas::Rectangle(const TRect &r)
{
    drawShape([&] { m_painter.drawRect(outlineArea(r)); });
}

void TQtCanvas::RoundRect(const TRect &r, int ellipseWidth, int ellipseHeight)
{
    drawShape([&] {
        // The canvas gives the corner's full width and height, Qt wants radii: 5 becomes 2.5,
        // which an integer division would cut to 2.
        m_painter.drawRoundedRect(outlineArea(r), ellipseWidth / 2.0, ellipseHeight / 2.0);
    });
}

void TQtCanvas::Ellipse(const TRect &r)
{
    // An ellipse in a single pixel fills nothing on a painter, where a
    // device fills that pixel: tiny point symbols must stay visible.
    const QRect area = outlineArea(r);
    // The outline is already one less than the rectangle: a side of 2 gives 1 and takes this
    // branch, a side of 3 gives 2 and may stay an ellipse.
    if (area.width() <= 1 || area.height() <= 1) {
        drawShape([&] { m_painter.drawRect(area); });
        return;
    }
    drawShape([&] { m_painter.drawEllipse(area); });
}

void TQtCanvas::Polygon(const std::vector<TPoint> &points)
{
    // Converted once, outside the callback, as drawShape may call that twice.
    const QPolygon polygon = toQPolygon(points);
    drawShape([&] { m_painter.drawPolygon(polygon); });
}

void TQtCanvas::Polyline(const std::vector<TPoint> &points)
{
    m_painter.save();
    applyPen();
    m_painter.drawPolyline(toQPolygon(points));
    m_painter.restore();
}

void TQtCanvas::FillRect(const TRect &r)
{
    m_painter.save();
    // The same two layers as in drawShape, but without applyPen, so Pen.mode has no effect on a
    // fill. A clear brush passes both tests by and paints nothing.
    if (isHatch(Brush.style) && Brush.opaqueHatch)
        m_painter.fillRect(fillArea(r), ToQColor(Brush.hatchBackground));
    if (Brush.style != TBrushStyle::bsClear)
        m_painter.fillRect(fillArea(r), QBrush(ToQColor(Brush.color), toQtBrushStyle(Brush.style)));
    m_painter.restore();
}

QFont TQtCanvas::paintFont() const
{
    QFont font = ToQFont(Font);
    // A painter told not to smooth text (bitmaps for export) gets glyphs
    // without the in-between shades.
    if (!m_painter.testRenderHint(QPainter::TextAntialiasing))
        font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// Works in co-ordinates whose origin is the anchor point and whose x axis runs along the text, so
// alignment and background turn with it.
void TQtCanvas::TextOut(int x, int y, const std::string &text)
{
    const QFont font = paintFont();
    const QFontMetrics metrics(font, m_painter.device());
    const QString qtext = toQString(text);
    const int width = metrics.horizontalAdvance(qtext);
    // The shift from the anchor to the text's left end: for a width of 41 it is -41 when
    // right-aligned, -20 when centred and 0 otherwise.
    int dx = 0;
    if (TextAlign.horz == THorzTextAlign::taRight)
        dx = -width;
    else if (TextAlign.horz == THorzTextAlign::taCenter)
        dx = -width / 2;
    // drawText places the baseline, so top alignment moves it down by the ascent and bottom
    // alignment up by the descent. With another alignment, y is the baseline itself.
    int baseline = 0;
    if (TextAlign.vert == TVertTextAlign::taTop)
        baseline = metrics.ascent();
    else if (TextAlign.vert == TVertTextAlign::taBottom)
        baseline = -metrics.descent();

    m_painter.save();
    // The move must come before the rotation, or x and y would be turned about the old origin.
    m_painter.translate(x, y);
    // Orientation counts tenths of a degree counter-clockwise, while the painter turns clockwise:
    // 900 becomes -90, and the text reads upwards.
    m_painter.rotate(-Font.orientation / 10.0);
    if (Brush.style == TBrushStyle::bsSolid)
        m_painter.fillRect(QRect(dx, baseline - metrics.ascent(), width, metrics.height()),
                           ToQColor(Brush.color));
    m_painter.setFont(font);
    m_painter.setPen(ToQColor(Font.color));
    m_painter.drawText(QPoint(dx, baseline), qtext);
    m_painter.restore();
}

void TQtCanvas::TextRect(const TRect &r, const std::string &text, unsigned flags)
{
    int qtFlags = Qt::TextSingleLine;
    // Centring wins when both it and the right or bottom flag are set; with neither, text goes to
    // the left or top.
    qtFlags |= (flags & dtCenter) ? Qt::AlignHCenter : (flags & dtRight) ? Qt::AlignRight : Qt::AlignLeft;
    qtFlags |= (flags & dtVCenter) ? Qt::AlignVCenter : (flags & dtBottom) ? Qt::AlignBottom : Qt::AlignTop;
    // Without dtNoPrefix an ampersand underlines the next character and is not shown itself; with
    // it, ampersands are drawn as they are.
    if (!(flags & dtNoPrefix))
        qtFlags |= Qt::TextShowMnemonic;

    m_painter.save();
    // The font must be set before boundingRect, which measures with the painter's current font.
    // The background then covers only the text's own box, not the whole of r.
    m_painter.setFont(paintFont());
    const QRect area = fillArea(r);
    if (Brush.style == TBrushStyle::bsSolid)
        m_painter.fillRect(m_painter.boundingRect(area, qtFlags, toQString(text)), ToQColor(Brush.color));
    m_painter.setPen(ToQColor(Font.color));
    m_painter.drawText(area, qtFlags, toQString(text));
    m_painter.restore();
}

// Uses the font passed in, not the canvas's Font. The height is that of a line whatever the text,
// so an empty string has width 0 but still a height.
TSize TQtCanvas::MeasureText(const TFont &font, const std::string &text) const
{
    const QFontMetrics metrics(ToQFont(font), m_painter.device());
    return {metrics.horizontalAdvance(toQString(text)), metrics.height()};
}

TTextMetrics TQtCanvas::MeasureFont(const TFont &font) const
{
    const QFontMetrics metrics(ToQFont(font), m_painter.device());
    return {metrics.height(), metrics.ascent(), metrics.descent(), metrics.leading()};
}

} // namespace zav
