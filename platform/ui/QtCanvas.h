#pragma once

// The canvas on a QPainter: one back end for windows, images and printers.
// The painter must be active for as long as the canvas draws.

#include "platform/Canvas.h"

#include <QColor>
#include <QFont>

#include <functional>

class QPainter;
class QPaintDevice;

namespace zav {

QColor ToQColor(TColor color);
TColor FromQColor(const QColor &color);

// The Qt font for a canvas font. Its pixel size is fixed from the font's
// own resolution, so text is as large as the layout expects on any device.
QFont ToQFont(const TFont &font);

class TQtCanvas : public TCanvas {
public:
    explicit TQtCanvas(QPainter &painter);

    void Line(TPoint from, TPoint to) override;
    void Rectangle(const TRect &r) override;
    void RoundRect(const TRect &r, int ellipseWidth, int ellipseHeight) override;
    void Ellipse(const TRect &r) override;
    void Polygon(const std::vector<TPoint> &points) override;
    void Polyline(const std::vector<TPoint> &points) override;
    void FillRect(const TRect &r) override;
    void TextOut(int x, int y, const std::string &text) override;
    void TextRect(const TRect &r, const std::string &text, unsigned flags) override;

    TSize MeasureText(const TFont &font, const std::string &text) const override;
    TTextMetrics MeasureFont(const TFont &font) const override;

private:
    // Draws a closed shape: the opaque background of a hatched brush first,
    // then the brush and pen.
    void drawShape(const std::function<void()> &draw);
    void applyPen();
    // The canvas font as the painter draws it.
    QFont paintFont() const;

    QPainter &m_painter;
};

} // namespace zav
