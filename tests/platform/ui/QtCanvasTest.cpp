/*
 * Draws through a TQtCanvas into small in-memory images, then checks single pixels or counts of
 * one exact colour. The painter must finish before the image is read, so most drawing sits in an
 * inner block that ends painter and canvas first.
 */
#include "platform/RecordingCanvas.h"
#include "platform/ui/QtCanvas.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace zav;

namespace {

// Matches whole values, alpha included, so blended edge pixels of smoothed drawing do not count.
int pixelsOfColour(const QImage &image, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour)
                ++count;
    return count;
}

QImage whiteImage()
{
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

} // namespace

TEST(QtCanvasTest, ColoursKeepTheirStoredByteOrder)
{
    EXPECT_EQ(ToQColor(clRed), QColor(255, 0, 0));
    // Red sits in the lowest byte: 0x40 is red, 0x80 green and 0xFF blue.
    EXPECT_EQ(ToQColor(0x00FF8040), QColor(0x40, 0x80, 0xFF));
    EXPECT_EQ(FromQColor(QColor(0x40, 0x80, 0xFF)), 0x00FF8040u);
}

TEST(QtCanvasTest, FillsAndOutlinesInThePenAndBrushColours)
{
    QImage image = whiteImage();
    {
        QPainter painter(&image);
        TQtCanvas canvas(painter);
        canvas.Pen.color = clRed;
        canvas.Brush.color = clBlue;
        canvas.Rectangle({10, 10, 30, 30});
    }
    EXPECT_EQ(image.pixel(20, 20), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(10, 20), qRgb(255, 0, 0));
    // Left 10 and right 30 cover columns 10 to 29, so the outline's last column is 29.
    EXPECT_EQ(image.pixel(29, 20), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(30, 20), qRgb(255, 255, 255)); // the right edge lies outside
}

TEST(QtCanvasTest, OpaqueHatchFillsItsGapsAndPlainHatchLeavesThem)
{
    for (bool opaque : {false, true}) {
        QImage image = whiteImage();
        {
            QPainter painter(&image);
            TQtCanvas canvas(painter);
            canvas.Brush = {clBlack, TBrushStyle::bsHorizontal, opaque, clYellow};
            canvas.FillRect({0, 0, 50, 50});
        }
        EXPECT_GT(pixelsOfColour(image, qRgb(0, 0, 0)), 0);
        // Checks both directions: yellow must appear when opaque and be wholly absent otherwise.
        EXPECT_EQ(pixelsOfColour(image, qRgb(255, 255, 0)) > 0, opaque);
    }
}

TEST(QtCanvasTest, InvertingPenShowsOnAFillOfItsOwnColour)
{
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        TQtCanvas canvas(painter);
        // pmNot inverts what is already there, so black turns white; a copying pen would leave the
        // line invisible.
        canvas.Pen = {clBlack, TPenStyle::psSolid, 1, TPenMode::pmNot};
        canvas.Line({0, 10}, {20, 10});
    }
    EXPECT_EQ(image.pixel(5, 10), qRgb(255, 255, 255));
}

TEST(QtCanvasTest, TextFollowsTheFontResolutionAndARecordingReplaysOntoAnImage)
{
    QImage image = whiteImage();
    QPainter painter(&image);
    TQtCanvas canvas(painter);
    canvas.Font.size = 10;
    canvas.Font.pixelsPerInch = 96;
    const TSize small = canvas.TextExtent("Zavina");
    canvas.Font.pixelsPerInch = 192;
    const TSize large = canvas.TextExtent("Zavina");
    // Doubled resolution should roughly double the text; the factor 1.5 leaves room for rounding
    // and font hinting.
    EXPECT_GT(large.cx, small.cx * 3 / 2);
    EXPECT_GT(large.cy, small.cy * 3 / 2);

    TRecordingCanvas picture(&canvas);
    picture.Font.size = 10;
    picture.Brush.style = TBrushStyle::bsClear;
    picture.Font.orientation = 900;
    picture.TextOut(50, 90, "Zavina");
    // The canvas stands at 192 by now, yet the recording must measure as at 96, unaffected by its
    // rotated font.
    EXPECT_EQ(picture.TextExtent("Zavina"), small);
    picture.PlayOn(canvas);
    painter.end();
    EXPECT_GT(pixelsOfColour(image, qRgb(255, 255, 255)), 0);
    // Fewer than 10000 white pixels proves that the replay drew something, without fixing glyph
    // shapes.
    EXPECT_LT(pixelsOfColour(image, qRgb(255, 255, 255)), 100 * 100);
}
