#include "platform/RecordingCanvas.h"

#include <gtest/gtest.h>

using namespace zav;

TEST(RecordingCanvasTest, KeepsEachCallWithTheStateItWasMadeIn)
{
    TRecordingCanvas canvas;
    canvas.Pen.color = clRed;
    canvas.MoveTo(1, 2);
    canvas.LineTo(5, 6);
    canvas.Brush.style = TBrushStyle::bsCross;
    canvas.Rectangle({0, 0, 10, 20});
    canvas.LineTo(7, 8); // continues from the end of the first line

    ASSERT_EQ(canvas.Ops().size(), 3u);
    const TCanvasOp &line = canvas.Ops()[0];
    EXPECT_EQ(line.kind, TCanvasOpKind::Line);
    EXPECT_EQ(line.points, (std::vector<TPoint>{{1, 2}, {5, 6}}));
    EXPECT_EQ(line.pen.color, clRed);
    EXPECT_EQ(line.brush.style, TBrushStyle::bsSolid);
    EXPECT_EQ(canvas.Ops()[1].brush.style, TBrushStyle::bsCross);
    EXPECT_EQ(canvas.Ops()[2].points, (std::vector<TPoint>{{5, 6}, {7, 8}}));
}

TEST(RecordingCanvasTest, ReplaysMovedAndLeavesTheTargetStateAlone)
{
    TRecordingCanvas picture;
    picture.Font.orientation = 900;
    picture.TextAlign = {THorzTextAlign::taRight, TVertTextAlign::taBaseline};
    picture.TextOut(10, 20, "abc");
    picture.Polygon({{0, 0}, {4, 0}, {0, 4}});
    picture.RoundRect({1, 2, 3, 4}, 5, 6);

    TRecordingCanvas target;
    target.Pen.color = clGreen;
    picture.PlayOn(target, {100, 200});

    ASSERT_EQ(target.Ops().size(), 3u);
    EXPECT_EQ(target.Ops()[0].points[0], (TPoint{110, 220}));
    EXPECT_EQ(target.Ops()[0].text, "abc");
    EXPECT_EQ(target.Ops()[0].font.orientation, 900);
    EXPECT_EQ(target.Ops()[0].align.horz, THorzTextAlign::taRight);
    EXPECT_EQ(target.Ops()[1].points, (std::vector<TPoint>{{100, 200}, {104, 200}, {100, 204}}));
    EXPECT_EQ(target.Ops()[2].rect, (TRect{101, 202, 103, 204}));
    EXPECT_EQ(target.Ops()[2].corner, (TSize{5, 6}));
    EXPECT_EQ(target.Pen.color, clGreen);
    EXPECT_EQ(target.Font.orientation, 0);
}

TEST(RecordingCanvasTest, MeasuresWithoutADeviceAsFixedWidthCharacters)
{
    TRecordingCanvas canvas;
    canvas.Font.size = 10;
    canvas.Font.pixelsPerInch = 72; // 10 pixels high, 6 wide per character
    EXPECT_EQ(canvas.TextExtent("abcd"), (TSize{24, 10}));
    EXPECT_EQ(canvas.TextWidth("\xc3\xa4\xc3\xb6"), 12); // two characters in four bytes
    EXPECT_EQ(canvas.TextMetrics().ascent + canvas.TextMetrics().descent, 10);
}

TEST(RecordingCanvasTest, MeasuresOnItsReferenceDevice)
{
    TRecordingCanvas device;
    TRecordingCanvas picture(&device);
    picture.Font.size = 20;
    picture.Font.pixelsPerInch = 72;
    EXPECT_EQ(picture.TextExtent("ab"), (TSize{24, 20}));
}
