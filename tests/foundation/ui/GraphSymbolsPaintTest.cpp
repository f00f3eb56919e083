/*
 * Draws symbols and boxes through TQtCanvas onto images in memory and checks the resulting pixels.
 * Each painter is ended before its image is read or saved, so the drawing is complete by then. The
 * pictures are also saved in a folder beside the test program for viewing.
 */
#include "foundation/GraphSymbols.h"
#include "platform/ui/QtCanvas.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace zav;

TEST(GraphSymbolsPaintTest, EverySymbolLeavesPixelsInItsCell)
{
    constexpr int Cell = 40;
    QImage image(12 * Cell, Cell, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        TQtCanvas canvas(painter);
        canvas.Pen.color = clBlack;
        canvas.Brush.color = clBlue;
        // Each symbol is centred in its own cell, symbol 7 for example at x = 7 * 40 + 20 = 300,
        // so the count for one cell shows whether that symbol was drawn.
        for (int symbol = 0; symbol < 12; ++symbol)
            DrawSymbol(canvas, {symbol * Cell + Cell / 2, Cell / 2}, 20, 30, symbol);
        AngledTextOut(canvas, "N", Cell / 2, 2, 90);
    }
    for (int symbol = 0; symbol < 12; ++symbol) {
        SCOPED_TRACE(symbol);
        int coloured = 0;
        for (int y = 0; y < Cell; ++y)
            for (int x = symbol * Cell; x < (symbol + 1) * Cell; ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255))
                    ++coloured;
        // A cell has 40 * 40 = 1600 pixels, and more than 20 must have changed, so a few stray
        // dots are not enough.
        EXPECT_GT(coloured, 20);
    }
    // The lines of the cross are in the brush colour.
    EXPECT_EQ(image.pixel(7 * Cell + Cell / 2, Cell / 2), qRgb(0, 0, 255));
    QDir().mkpath(QCoreApplication::applicationDirPath() + "/rendered");
    EXPECT_TRUE(image.scaled(image.size() * 2).save(QCoreApplication::applicationDirPath() + "/rendered/Symbols.png"));
}

TEST(GraphSymbolsPaintTest, BoxesPaintTheirFrameAndShadow)
{
    QImage image(120, 80, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        TQtCanvas canvas(painter);
        // The resolution is fixed so that sizes derived from it do not depend on the screen, as
        // the checks below use exact positions.
        canvas.Font.pixelsPerInch = 100;
        canvas.Brush.color = clYellow;
        canvas.Pen.color = clRed;
        DrawBox(canvas, plxboxRDropShadow, {10, 10, 100, 60});
    }
    {
        // Every style side by side, kept for a look.
        QImage all(7 * 110, 70, QImage::Format_RGB32);
        all.fill(Qt::white);
        QPainter painter(&all);
        TQtCanvas canvas(painter);
        canvas.Font.pixelsPerInch = 100;
        canvas.Brush.color = clYellow;
        canvas.Pen.color = clRed;
        // Each box has a strip of 110 pixels: style 2 runs from x = 230 to 320 and the next starts
        // at 340, which leaves room for a shadow.
        for (int style = 0; style < 7; ++style)
            DrawBox(canvas, static_cast<TPlxBoxStyle>(style), {style * 110 + 10, 10, style * 110 + 100, 60});
        // Ended by hand because the image is saved while the painter is still in scope.
        painter.end();
        QDir().mkpath(QCoreApplication::applicationDirPath() + "/rendered");
        EXPECT_TRUE(all.save(QCoreApplication::applicationDirPath() + "/rendered/BoxStyles.png"));
    }
    EXPECT_EQ(image.pixel(102, 40), qRgb(0, 0, 0));       // shadow beyond the right edge
    EXPECT_EQ(image.pixel(50, 35), qRgb(255, 255, 0));    // fill
    EXPECT_EQ(image.pixel(50, 10), qRgb(255, 0, 0));      // frame
}
