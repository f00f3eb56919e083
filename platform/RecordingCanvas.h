#pragma once

// A canvas that keeps every drawing call with the state it was made in, so
// that a picture recorded once can be replayed onto any other canvas (the
// window, a printer, a bitmap) and examined call by call.

#include "platform/Canvas.h"

#include <vector>

namespace zav {

enum class TCanvasOpKind : uint8_t {
    Line,
    Rectangle,
    RoundRect,
    Ellipse,
    Polygon,
    Polyline,
    FillRect,
    TextOut,
    TextRect
};

struct TCanvasOp {
    TCanvasOpKind kind = TCanvasOpKind::Line;
    std::vector<TPoint> points; // Line: from, to; TextOut: the reference point
    TRect rect;                 // shapes, FillRect, TextRect
    TSize corner;               // RoundRect: ellipse width and height
    std::string text;
    unsigned flags = 0; // TextRect
    TPen pen;
    TBrush brush;
    TFont font;
    TTextAlign align;
};

class TRecordingCanvas : public TCanvas {
public:
    // Text is measured on reference when given (the device the picture is
    // meant for); without one, every character is taken as 0.6 of the font's
    // pixel height wide, which keeps layout deterministic.
    explicit TRecordingCanvas(const TCanvas *reference = nullptr) : m_reference(reference) {}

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

    const std::vector<TCanvasOp> &Ops() const { return m_ops; }
    void Clear() { m_ops.clear(); }
    // The device later text is measured on; a kept picture lets go of the
    // device it was recorded for.
    void SetReference(const TCanvas *reference) { m_reference = reference; }

    // Widens every pen by factor (a pen of width 0 draws one pixel, as
    // one of width 1), never below one pixel.
    void ScalePens(double factor);

    // Draws the picture on target moved by offset; the target's pen, brush,
    // font and alignment are left as they were.
    void PlayOn(TCanvas &target, TPoint offset = {}) const;

private:
    TCanvasOp &record(TCanvasOpKind kind);

    const TCanvas *m_reference;
    std::vector<TCanvasOp> m_ops;
};

} // namespace zav
