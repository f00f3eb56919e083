/*
 * Checks the drawing of chart symbols, angled text and boxes by running them on a canvas that
 * records each operation with its pen, brush, font and points. The tests compare those records
 * with coordinates worked out by hand, then look at the canvas's own pen, font or brush to see
 * that drawing left it unchanged. Operations pile up on one canvas, so a second drawing is found
 * at the next index.
 */
#include "foundation/GraphSymbols.h"
#include "platform/RecordingCanvas.h"

#include <gtest/gtest.h>

using namespace zav;

namespace {

// Expected outcome for one symbol number: the kind shared by all its operations and their points
// in drawing order.
struct SymbolCase {
    int symbol;
    TCanvasOpKind kind;
    std::vector<TPoint> points; // for lines: from, to, from, to ...
};

// Size 20 centred on (100, 100), unturned: p = 10, the bounding square is
// (90, 90, 110, 110) and q = hypot(20, 20) / 2. A point at t degrees
// anticlockwise from straight up lies at (100 - d sin t, 100 - d cos t):
// L(-45, 10) = (107.07, 92.93) -> (107, 93); L(-145, 10) = (105.74, 108.19)
// -> (106, 108).
const std::vector<SymbolCase> SymbolCases = {
    {1, TCanvasOpKind::Polygon, {{100, 90}, {90, 110}, {110, 110}}},
    {2, TCanvasOpKind::Polygon, {{100, 110}, {90, 90}, {110, 90}}},
    {3, TCanvasOpKind::Polygon, {{90, 90}, {90, 110}, {110, 110}}},
    {4, TCanvasOpKind::Polygon, {{110, 90}, {90, 110}, {110, 110}}},
    {5, TCanvasOpKind::Polygon, {{110, 90}, {110, 110}, {90, 110}, {90, 90}}},
    {6, TCanvasOpKind::Polygon, {{100, 90}, {90, 100}, {100, 110}, {110, 100}}},
    {7, TCanvasOpKind::Line, {{110, 90}, {90, 110}, {90, 90}, {110, 110}}},
    {8, TCanvasOpKind::Line, {{100, 90}, {100, 110}, {90, 100}, {110, 100}}},
    {9,
     TCanvasOpKind::Line,
     {{100, 90}, {100, 110}, {90, 100}, {110, 100}, {107, 93}, {93, 107}, {93, 93}, {107, 107}}},
    {10, TCanvasOpKind::Polygon, {{100, 90}, {110, 100}, {106, 108}, {94, 108}, {90, 100}}},
    {11, TCanvasOpKind::Polygon, {{100, 90}, {106, 108}, {100, 105}, {94, 108}}},
};

// Joins the points of all operations in order, so a symbol made of several lines can be compared
// with one flat list.
std::vector<TPoint> allPoints(const std::vector<TCanvasOp> &ops)
{
    std::vector<TPoint> points;
    for (const TCanvasOp &op : ops)
        points.insert(points.end(), op.points.begin(), op.points.end());
    return points;
}

} // namespace

TEST(GraphSymbolsTest, EachSymbolDrawsItsShape)
{
    for (const SymbolCase &c : SymbolCases) {
        SCOPED_TRACE(c.symbol);
        TRecordingCanvas canvas;
        DrawSymbol(canvas, {100, 100}, 20, 0, c.symbol);
        // Without this the loop over the operations would pass on an empty canvas.
        ASSERT_FALSE(canvas.Ops().empty());
        for (const TCanvasOp &op : canvas.Ops())
            EXPECT_EQ(op.kind, c.kind);
        EXPECT_EQ(allPoints(canvas.Ops()), c.points);
    }
}

// Symbol 0 is the circle, kept out of the table because it is recorded by rectangle and not by
// points. The numbers just outside the range, 12 and -1, must leave the canvas empty.
TEST(GraphSymbolsTest, CircleFillsTheBoundingSquareAndUnknownNumbersDrawNothing)
{
    TRecordingCanvas canvas;
    DrawSymbol(canvas, {100, 100}, 20, 0, 0);
    ASSERT_EQ(canvas.Ops().size(), 1u);
    EXPECT_EQ(canvas.Ops()[0].kind, TCanvasOpKind::Ellipse);
    EXPECT_EQ(canvas.Ops()[0].rect, (TRect{90, 90, 110, 110}));

    TRecordingCanvas empty;
    DrawSymbol(empty, {100, 100}, 20, 0, 12);
    DrawSymbol(empty, {100, 100}, 20, 0, -1);
    EXPECT_TRUE(empty.Ops().empty());
}

TEST(GraphSymbolsTest, AngleTurnsTheSymbolAnticlockwise)
{
    // A chart turning a symbol to bearing 90 passes -90: the triangle's tip
    // then points right.
    TRecordingCanvas canvas;
    // The tip starts at (100, 90). Turned by -90 it lies at x = 100 - 10 sin(-90) = 110 and y =
    // 100 - 10 cos(-90) = 100; by +90 it comes to x = 90.
    DrawSymbol(canvas, {100, 100}, 20, -90, 1);
    EXPECT_EQ(canvas.Ops()[0].points[0], (TPoint{110, 100}));
    DrawSymbol(canvas, {100, 100}, 20, 90, 1);
    EXPECT_EQ(canvas.Ops()[1].points[0], (TPoint{90, 100}));
}

TEST(GraphSymbolsTest, OutlineOnlyWhenPenAndBrushDiffer)
{
    TRecordingCanvas canvas;
    canvas.Pen = {clRed, TPenStyle::psDash, 3};
    canvas.Brush.color = clRed;
    DrawSymbol(canvas, {50, 50}, 10, 0, 5);
    // With pen and brush in the same colour an outline would add nothing but size, so the shape is
    // drawn with a clear pen.
    EXPECT_EQ(canvas.Ops()[0].pen.style, TPenStyle::psClear);

    canvas.Brush.color = clBlue;
    DrawSymbol(canvas, {50, 50}, 10, 0, 5);
    // Once the colours differ the outline appears in the pen's colour and width, but solid,
    // although the pen is set to dashes.
    EXPECT_EQ(canvas.Ops()[1].pen.style, TPenStyle::psSolid);
    EXPECT_EQ(canvas.Ops()[1].pen.width, 3);
    EXPECT_EQ(canvas.Ops()[1].pen.color, clRed);
}

TEST(GraphSymbolsTest, LineSymbolsUseATwoPixelPenInTheBrushColourAndRestoreThePen)
{
    for (int symbol : {7, 8, 9}) {
        SCOPED_TRACE(symbol);
        TRecordingCanvas canvas;
        canvas.Pen = {clRed, TPenStyle::psDot, 5};
        canvas.Brush.color = clRed; // equal colours still draw the lines
        DrawSymbol(canvas, {50, 50}, 10, 0, symbol);
        for (const TCanvasOp &op : canvas.Ops()) {
            // The canvas pen is 5 wide and dotted, so width 2 and a solid style can only come from
            // the symbol's own pen.
            EXPECT_EQ(op.pen.width, 2);
            EXPECT_EQ(op.pen.color, clRed);
            EXPECT_EQ(op.pen.style, TPenStyle::psSolid);
        }
        // The caller's pen has to be back afterwards, or later drawing on the same canvas would
        // inherit the symbol's width.
        EXPECT_EQ(canvas.Pen.width, 5);
        EXPECT_EQ(canvas.Pen.color, clRed);
    }
}

TEST(GraphSymbolsTest, AngledTextTurnsACopyOfTheFont)
{
    TRecordingCanvas canvas;
    canvas.Font.size = 12;
    AngledTextOut(canvas, "North", 10, 20, 45);
    ASSERT_EQ(canvas.Ops().size(), 1u);
    // The font's orientation is in tenths of a degree, so 45 degrees becomes 450.
    EXPECT_EQ(canvas.Ops()[0].font.orientation, 450);
    EXPECT_EQ(canvas.Ops()[0].font.size, 12);
    EXPECT_EQ(canvas.Ops()[0].points[0], (TPoint{10, 20}));
    // The canvas font itself stays level, so text drawn later isn't turned.
    EXPECT_EQ(canvas.Font.orientation, 0);
}

TEST(GraphSymbolsTest, ColourNames)
{
    EXPECT_EQ(ColorToString(clRed), "clRed");
    // The short name drops the "cl" prefix.
    EXPECT_EQ(ColorToShortName(clRed), "Red");
    EXPECT_EQ(ColorToShortName(clMoneyGreen), "MoneyGreen");
    EXPECT_EQ(ColorToShortName(clMedGray), "MedGray");
    // A colour without a name is written as a dollar sign and eight hexadecimal digits.
    EXPECT_EQ(ColorToString(0x00FF8040), "$00FF8040");
}

TEST(GraphSymbolsTest, BoxStylesDrawTheirFramesAndGiveTheInnerRectangle)
{
    // Frames are listed in drawing order, kinds and rects side by side; inner is the rectangle
    // DrawBox returns.
    struct BoxCase {
        TPlxBoxStyle style;
        std::vector<TCanvasOpKind> kinds;
        std::vector<TRect> rects;
        TRect inner;
    };
    // Outer (10, 20, 110, 70), 50 high: rounded corners of 10; the font at
    // 100 pixels per inch gives a double inset of 2 and a shadow of 4.
    const TRect outer{10, 20, 110, 70};
    // Two pixels in from the outer rectangle on all four sides.
    const TRect inset{12, 22, 108, 68};
    // The outer rectangle moved 4 right and 4 down, its size unchanged.
    const TRect shadow{14, 24, 114, 74};
    // In the shadow styles the shadow comes first so that the box is painted over it, and the
    // shadow's rectangle is also the one returned.
    const std::vector<BoxCase> cases = {
        {plxboxNone, {}, {}, outer},
        {plxboxSingle, {TCanvasOpKind::Rectangle}, {outer}, outer},
        {plxboxDouble, {TCanvasOpKind::Rectangle, TCanvasOpKind::Rectangle}, {outer, inset}, inset},
        {plxboxDropShadow, {TCanvasOpKind::Rectangle, TCanvasOpKind::Rectangle}, {shadow, outer}, shadow},
        {plxboxRSingle, {TCanvasOpKind::RoundRect}, {outer}, outer},
        {plxboxRDouble, {TCanvasOpKind::RoundRect, TCanvasOpKind::RoundRect}, {outer, inset}, inset},
        {plxboxRDropShadow, {TCanvasOpKind::RoundRect, TCanvasOpKind::RoundRect}, {shadow, outer}, shadow},
    };
    for (const BoxCase &c : cases) {
        SCOPED_TRACE(BoxStyleNames[c.style]);
        TRecordingCanvas canvas;
        canvas.Font.pixelsPerInch = 100;
        canvas.Brush.color = clYellow;
        EXPECT_EQ(DrawBox(canvas, c.style, outer), c.inner);
        // Stops here on a wrong count, since the loop below indexes the operations by the expected
        // number.
        ASSERT_EQ(canvas.Ops().size(), c.kinds.size());
        for (std::size_t i = 0; i < c.kinds.size(); ++i) {
            EXPECT_EQ(canvas.Ops()[i].kind, c.kinds[i]);
            EXPECT_EQ(canvas.Ops()[i].rect, c.rects[i]);
            if (c.kinds[i] == TCanvasOpKind::RoundRect) {
                // Corners follow each frame's own height: 50 / 5 = 10 for the outer one, but 46 /
                // 5 = 9 for the inset.
                EXPECT_EQ(canvas.Ops()[i].corner, (TSize{c.rects[i].height() / 5, c.rects[i].height() / 5}));
            }
        }
        const bool shadowed = c.style == plxboxDropShadow || c.style == plxboxRDropShadow;
        if (shadowed) {
            // The first operation is the shadow, filled black whatever the canvas brush.
            EXPECT_EQ(canvas.Ops()[0].brush.color, clBlack);
        }
        // The yellow brush must be back even after a black shadow.
        EXPECT_EQ(canvas.Brush.color, clYellow);
    }
}
