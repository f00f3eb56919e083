/*
 * Replays a recorded picture as a sequence of GDI calls, which a derived class turns into the
 * records of its format. WritePicture frames the replay with Begin and End, and writeOp first
 * brings pen, brush, font and modes to what an operation needs, then draws. The last state written
 * is remembered, so a record goes out only when something changes. Objects take numbered slots
 * that are reused once an object has been replaced.
 */
#include "platform/GdiRecordWriter.h"

namespace zav {

namespace gdi {

// The value is written as it is, psClear as 5 for GDI's null pen, so the order of TPenStyle must
// not change.
uint32_t PenStyle(TPenStyle style)
{
    // The canvas pen styles are in GDI's order.
    return static_cast<uint32_t>(style);
}

uint32_t BrushStyle(TBrushStyle style)
{
    // All hatches share one brush style, and HatchStyle tells them apart. Without a default case
    // the compiler can warn when a new style is not handled.
    switch (style) {
    case TBrushStyle::bsSolid:
        return BsSolid;
    case TBrushStyle::bsClear:
        return BsNull;
    case TBrushStyle::bsHorizontal:
    case TBrushStyle::bsVertical:
    case TBrushStyle::bsFDiagonal:
    case TBrushStyle::bsBDiagonal:
    case TBrushStyle::bsCross:
    case TBrushStyle::bsDiagCross:
        break;
    }
    return BsHatched;
}

// For example bsFDiagonal, 4, less bsHorizontal, 2, gives 2, GDI's forward diagonal. Solid and
// clear brushes have no hatch and get 0.
uint32_t HatchStyle(TBrushStyle style)
{
    // bsHorizontal .. bsDiagCross follow HS_HORIZONTAL .. HS_DIAGCROSS.
    return BrushStyle(style) == BsHatched
               ? static_cast<uint32_t>(style) - static_cast<uint32_t>(TBrushStyle::bsHorizontal)
               : 0;
}

uint32_t TextAlign(const TTextAlign &align)
{
    // Left and top are zero in GDI, so neither adds a bit; the vertical choice can be combined
    // with any horizontal one.
    uint32_t result = TaLeft;
    if (align.horz == THorzTextAlign::taRight)
        result = TaRight;
    else if (align.horz == THorzTextAlign::taCenter)
        result = TaCenter;
    if (align.vert == TVertTextAlign::taBottom)
        result |= TaBottom;
    else if (align.vert == TVertTextAlign::taBaseline)
        result |= TaBaseline;
    return result;
}

uint16_t FontWeight(const TFont &font)
{
    return (font.style & fsBold) ? 700 : 400;
}

} // namespace gdi

namespace {

// The text as a single "&" prefix leaves it on screen: "&&" shows one,
// a lone "&" underlines (here: drops) itself.
std::string withoutPrefixes(const std::string &text)
{
    std::string result;
    for (size_t i = 0; i < text.size(); ++i) {
        // Steps over the first "&" and copies the next character unseen, so "A&&B &C" becomes "A&B
        // C". An "&" at the very end has nothing to mark and is dropped.
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        else if (text[i] == '&')
            continue;
        result.push_back(text[i]);
    }
    return result;
}

} // namespace

void TGdiRecordWriter::WritePicture(const TRecordingCanvas &picture, int width, int height, TColor background)
{
    Begin(width, height);
    SetPolyFillMode(gdi::Alternate);
    // The background is written as an ordinary operation, before the picture so that it lies
    // beneath, and through writeOp so that the remembered state stays true.
    TCanvasOp fill;
    fill.kind = TCanvasOpKind::FillRect;
    fill.rect = {0, 0, width, height};
    fill.brush = {background, TBrushStyle::bsSolid};
    writeOp(fill);
    for (const TCanvasOp &op : picture.Ops())
        writeOp(op);
    End();
}

void TGdiRecordWriter::writeOp(const TCanvasOp &op)
{
    // The mode belongs to the device and outlasts the pen, so it is set for each operation;
    // otherwise shapes after an inverting line would be inverted too.
    useRop2(op.pen.mode);
    switch (op.kind) {
    case TCanvasOpKind::Line:
        usePen(op.pen);
        // LineTo draws from the device's current position, which is not tracked here, so each line
        // sets its own start.
        MoveTo(op.points[0]);
        LineTo(op.points[1]);
        break;
    case TCanvasOpKind::Polyline:
        usePen(op.pen);
        Polyline(op.points);
        break;
    case TCanvasOpKind::Rectangle:
    case TCanvasOpKind::RoundRect:
    case TCanvasOpKind::Ellipse:
    case TCanvasOpKind::Polygon:
        usePen(op.pen);
        useBrush(op.brush);
        useShapeBackground(op.brush);
        if (op.kind == TCanvasOpKind::Rectangle)
            Rectangle(op.rect);
        else if (op.kind == TCanvasOpKind::RoundRect)
            RoundRect(op.rect, op.corner);
        else if (op.kind == TCanvasOpKind::Ellipse)
            Ellipse(op.rect);
        else
            Polygon(op.points);
        break;
    case TCanvasOpKind::FillRect:
        // Without a pen a device leaves out the right and bottom edges of a
        // rectangle, one more pixel than the canvas does.
        usePen(TPen{op.brush.color, TPenStyle::psClear, 1, TPenMode::pmCopy});
        useBrush(op.brush);
        useShapeBackground(op.brush);
        // A rectangle 0, 0, 10, 5 is written as 0, 0, 11, 6 and so fills 10 by 5 pixels.
        Rectangle({op.rect.left, op.rect.top, op.rect.right + 1, op.rect.bottom + 1});
        break;
    case TCanvasOpKind::TextOut:
        useFont(op.font);
        useTextColor(op.font.color);
        useTextBackground(op.brush);
        useTextAlign(gdi::TextAlign(op.align));
        TextOut(op.points[0], op.text);
        break;
    case TCanvasOpKind::TextRect:
        writeTextRect(op);
        break;
    }
}

void TGdiRecordWriter::writeTextRect(const TCanvasOp &op)
{
    TFont font = op.font;
    // Text in a rectangle is drawn unturned, whatever the font says.
    font.orientation = 0;
    useFont(font);
    useTextColor(font.color);
    useTextBackground(op.brush);
    TPoint at{op.rect.left, op.rect.top};
    TTextAlign align;
    // The flags become a reference point and an alignment around it. Centring wins when it is
    // given together with dtRight or dtBottom.
    if (op.flags & dtCenter) {
        at.x = (op.rect.left + op.rect.right) / 2;
        align.horz = THorzTextAlign::taCenter;
    } else if (op.flags & dtRight) {
        at.x = op.rect.right;
        align.horz = THorzTextAlign::taRight;
    }
    if (op.flags & dtVCenter) {
        // GDI has no vertical centring, so the top is computed from the font height: 10 to 40 with
        // 11 pixels gives (10 + 40 - 11) / 2 = 19.
        at.y = (op.rect.top + op.rect.bottom - font.pixelHeight()) / 2;
    } else if (op.flags & dtBottom) {
        at.y = op.rect.bottom;
        align.vert = TVertTextAlign::taBottom;
    }
    useTextAlign(gdi::TextAlign(align));
    TextOut(at, (op.flags & dtNoPrefix) ? op.text : withoutPrefixes(op.text));
}

// Gives the lowest free slot, or a new one at the end. Slot i stands for handle i + m_firstHandle,
// so with a first handle of 1 slot 0 is handle 1.
int TGdiRecordWriter::allocateSlot()
{
    for (size_t i = 0; i < m_slots.size(); ++i) {
        if (!m_slots[i]) {
            m_slots[i] = true;
            return static_cast<int>(i) + m_firstHandle;
        }
    }
    m_slots.push_back(true);
    return static_cast<int>(m_slots.size()) - 1 + m_firstHandle;
}

template <typename T, typename Create>
void TGdiRecordWriter::replaceObject(TObjectState<T> &state, const T &value, Create create)
{
    // The validity test matters before the first selection: the initial value may equal the wanted
    // one although no object exists yet.
    if (state.Selected.Valid && state.Value == value)
        return;
    const int handle = allocateSlot();
    create(handle);
    SelectObject(handle);
    // The old object goes only after the new one is selected, as GDI must not delete an object in
    // use. So the new one cannot take the old slot: with pen 1 and brush 2, the next pen is 3, and
    // the brush after it gets 1.
    if (state.Selected.Valid) {
        DeleteObject(state.Selected.Handle);
        m_slots[static_cast<size_t>(state.Selected.Handle - m_firstHandle)] = false;
    }
    state.Selected = {handle, true};
    state.Value = value;
}

void TGdiRecordWriter::usePen(const TPen &pen)
{
    TPen key = pen;
    key.mode = TPenMode::pmCopy; // a mode, not a property of the pen object
    replaceObject(m_pen, key, [&](int handle) { CreatePen(handle, key); });
}

void TGdiRecordWriter::useBrush(const TBrush &brush)
{
    TBrush key = brush;
    key.opaqueHatch = false; // the background mode carries it
    key.hatchBackground = clWhite;
    replaceObject(m_brush, key, [&](int handle) { CreateBrush(handle, key); });
}

void TGdiRecordWriter::useFont(const TFont &font)
{
    TFont key = font;
    key.color = clBlack; // the text colour carries it
    // Texts differing only in colour share one font object. The resolution stays in the comparison
    // because it changes the pixel height.
    replaceObject(m_font, key, [&](int handle) { CreateFont(handle, key); });
}

void TGdiRecordWriter::useShapeBackground(const TBrush &brush)
{
    // Only the gaps of a hatch show the background, so the flag is ignored for other styles, and
    // the colour is written only when it will be seen.
    const bool opaque = brush.opaqueHatch && gdi::BrushStyle(brush.style) == gdi::BsHatched;
    useBkMode(opaque ? gdi::Opaque : gdi::Transparent);
    if (opaque)
        useBkColor(brush.hatchBackground);
}

void TGdiRecordWriter::useTextBackground(const TBrush &brush)
{
    // Shapes and text share one background mode, so each sets it before drawing; a clear or
    // hatched brush leaves the ground behind text untouched.
    const bool opaque = brush.style == TBrushStyle::bsSolid;
    useBkMode(opaque ? gdi::Opaque : gdi::Transparent);
    if (opaque)
        useBkColor(brush.color);
}

void TGdiRecordWriter::useBkMode(uint32_t mode)
{
    if (m_bkMode != mode) {
        SetBkMode(mode);
        m_bkMode = mode;
    }
}

void TGdiRecordWriter::useBkColor(TColor color)
{
    if (m_bkColor != color) {
        SetBkColor(color);
        m_bkColor = color;
    }
}

void TGdiRecordWriter::useRop2(TPenMode mode)
{
    // R2_NOT inverts the pixels under the pen and ignores the pen's colour.
    const uint32_t rop = mode == TPenMode::pmNot ? gdi::R2Not : gdi::R2CopyPen;
    if (m_rop2 != rop) {
        SetRop2(rop);
        m_rop2 = rop;
    }
}

void TGdiRecordWriter::useTextAlign(uint32_t align)
{
    if (m_textAlign != align) {
        SetTextAlign(align);
        m_textAlign = align;
    }
}

void TGdiRecordWriter::useTextColor(TColor color)
{
    if (m_textColor != color) {
        SetTextColor(color);
        m_textColor = color;
    }
}

} // namespace zav
