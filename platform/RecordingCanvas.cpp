/*
 * Turns drawing calls into a list of operations and replays that list in order on another canvas.
 * The drawing methods go through record(), which captures the current state, and then fill in only
 * the fields their kind uses. PlayOn() reads back those same fields, so both sides must change
 * together. Text measuring goes to the reference canvas when one is set and otherwise uses fixed
 * proportions of the font height.
 */
#include "platform/RecordingCanvas.h"

#include "base/Rounding.h"
#include "base/Utf8.h"

#include <algorithm>

namespace zav {

namespace {

TPoint moved(TPoint p, TPoint by)
{
    return {p.x + by.x, p.y + by.y};
}

TRect moved(const TRect &r, TPoint by)
{
    return {r.left + by.x, r.top + by.y, r.right + by.x, r.bottom + by.y};
}

std::vector<TPoint> moved(const std::vector<TPoint> &points, TPoint by)
{
    std::vector<TPoint> result;
    result.reserve(points.size());
    for (TPoint p : points)
        result.push_back(moved(p, by));
    return result;
}

// Restores a canvas's state when a replay ends, also by an exception.
class StateKeeper {
public:
    explicit StateKeeper(TCanvas &canvas)
        : m_canvas(canvas), m_pen(canvas.Pen), m_brush(canvas.Brush), m_font(canvas.Font),
          m_align(canvas.TextAlign)
    {
    }
    ~StateKeeper()
    {
        m_canvas.Pen = m_pen;
        m_canvas.Brush = m_brush;
        m_canvas.Font = m_font;
        m_canvas.TextAlign = m_align;
    }
    StateKeeper(const StateKeeper &) = delete;
    StateKeeper &operator=(const StateKeeper &) = delete;

private:
    TCanvas &m_canvas;
    TPen m_pen;
    TBrush m_brush;
    TFont m_font;
    TTextAlign m_align;
};

} // namespace

// The state is copied because the caller may change Pen, Brush, Font or TextAlign before the next
// call. The returned reference holds only until the next record(), which may reallocate m_ops.
TCanvasOp &TRecordingCanvas::record(TCanvasOpKind kind)
{
    TCanvasOp &op = m_ops.emplace_back();
    op.kind = kind;
    op.pen = Pen;
    op.brush = Brush;
    op.font = Font;
    op.align = TextAlign;
    return op;
}

void TRecordingCanvas::Line(TPoint from, TPoint to)
{
    record(TCanvasOpKind::Line).points = {from, to};
}

void TRecordingCanvas::Rectangle(const TRect &r)
{
    record(TCanvasOpKind::Rectangle).rect = r;
}

void TRecordingCanvas::RoundRect(const TRect &r, int ellipseWidth, int ellipseHeight)
{
    TCanvasOp &op = record(TCanvasOpKind::RoundRect);
    op.rect = r;
    op.corner = {ellipseWidth, ellipseHeight};
}

void TRecordingCanvas::Ellipse(const TRect &r)
{
    record(TCanvasOpKind::Ellipse).rect = r;
}

void TRecordingCanvas::Polygon(const std::vector<TPoint> &points)
{
    record(TCanvasOpKind::Polygon).points = points;
}

void TRecordingCanvas::Polyline(const std::vector<TPoint> &points)
{
    record(TCanvasOpKind::Polyline).points = points;
}

void TRecordingCanvas::FillRect(const TRect &r)
{
    record(TCanvasOpKind::FillRect).rect = r;
}

void TRecordingCanvas::TextOut(int x, int y, const std::string &text)
{
    TCanvasOp &op = record(TCanvasOpKind::TextOut);
    op.points = {{x, y}};
    op.text = text;
}

void TRecordingCanvas::TextRect(const TRect &r, const std::string &text, unsigned flags)
{
    TCanvasOp &op = record(TCanvasOpKind::TextRect);
    op.rect = r;
    op.text = text;
    op.flags = flags;
}

TSize TRecordingCanvas::MeasureText(const TFont &font, const std::string &text) const
{
    // The reference is not owned, so it must stay alive until SetReference() replaces or clears
    // it.
    if (m_reference)
        return m_reference->MeasureText(font, text);
    // Rounding comes before the multiplication: at pixel height 11 one character is Round(6.6) = 7
    // wide, so five take 35, not 33.
    const int height = font.pixelHeight();
    return {int(Utf8Length(text)) * Round(height * 0.6), height};
}

TTextMetrics TRecordingCanvas::MeasureFont(const TFont &font) const
{
    if (m_reference)
        return m_reference->MeasureFont(font);
    const int height = font.pixelHeight();
    // The remainder is found by subtraction, so both parts add up to the height exactly: 11 gives
    // Round(8.8) = 9 and 2.
    const int ascent = Round(height * 0.8);
    return {height, ascent, height - ascent, 0};
}

void TRecordingCanvas::ScalePens(double factor)
{
    // The stored operations themselves change, so repeated calls multiply, while later recordings
    // are unaffected. Width 0 at factor 3 becomes 3; width 2 at factor 0.2 rounds to 0 and is
    // raised to 1.
    for (TCanvasOp &op : m_ops)
        op.pen.width = std::max(1, Round(std::max(op.pen.width, 1) * factor));
}

void TRecordingCanvas::PlayOn(TCanvas &target, TPoint offset) const
{
    // The target must be a different canvas: replaying onto itself would append to m_ops while the
    // loop walks it.
    StateKeeper keeper(target);
    for (const TCanvasOp &op : m_ops) {
        target.Pen = op.pen;
        target.Brush = op.brush;
        target.Font = op.font;
        target.TextAlign = op.align;
        switch (op.kind) {
        case TCanvasOpKind::Line:
            target.Line(moved(op.points[0], offset), moved(op.points[1], offset));
            break;
        case TCanvasOpKind::Rectangle:
            target.Rectangle(moved(op.rect, offset));
            break;
        case TCanvasOpKind::RoundRect:
            // The corner is a size, not a position, so the offset does not apply to it.
            target.RoundRect(moved(op.rect, offset), op.corner.cx, op.corner.cy);
            break;
        case TCanvasOpKind::Ellipse:
            target.Ellipse(moved(op.rect, offset));
            break;
        case TCanvasOpKind::Polygon:
            target.Polygon(moved(op.points, offset));
            break;
        case TCanvasOpKind::Polyline:
            target.Polyline(moved(op.points, offset));
            break;
        case TCanvasOpKind::FillRect:
            target.FillRect(moved(op.rect, offset));
            break;
        case TCanvasOpKind::TextOut:
            target.TextOut(op.points[0].x + offset.x, op.points[0].y + offset.y, op.text);
            break;
        case TCanvasOpKind::TextRect:
            target.TextRect(moved(op.rect, offset), op.text, op.flags);
            break;
        }
    }
}

} // namespace zav
