// What leaves the program from a chart: image files, the clipboard and
// paper.

#include "PlxChart/PlxBaseChart.h"

#include "base/Rounding.h"
#include "base/StrFormat.h"
#include "platform/AtomicFile.h"
#include "platform/ImageClipboard.h"
#include "platform/ImageEncoders.h"
#include "platform/MetafileWriters.h"
#include "platform/RasterSurface.h"

#include <array>
#include <filesystem>

namespace zav {

namespace {

// SaveToFile takes these values as plain integers and uses them as indexes into ImageFileExts, so
// the order here must match that list.
enum TImageFormat { ifEmf, ifWmf, ifBmp, ifPng, ifJpeg, ifGif };

constexpr int JpegQuality = 90;
constexpr const char *PrintJobTitle = "Zavina";
constexpr double MillimetresPerInch = 25.4;

// SaveToFile handles the metafile formats before it calls this, which leaves the default for GIF.
std::string encodeRaster(const TRgbImage &image, int format)
{
    switch (format) {
    case ifBmp:
        return EncodeBmp(image);
    case ifPng:
        return EncodePng(image);
    case ifJpeg:
        return EncodeJpeg(image, JpegQuality);
    default:
        return EncodeGif(image);
    }
}

// Where and how large the chart goes on the printed page, in device pixels.
struct TPrintPlacement {
    TRect Area;
    double Scale = 1;
};

// Fits a chart of the given height to width ratio between the margins and centres it there. The
// side that is longer in the chart is filled first; if the other side then does not fit, that one
// sets the size.
TPrintPlacement placeOnPage(const TPrinterGeometry &g, const TPrintMargins &margins, double aspect)
{
    // The page size in whole millimetres: 4800 pixels at 600 dpi are 203.2, rounded to 203. A
    // resolution of zero counts as 1 to avoid dividing by zero.
    const int horzSize = Round(g.pageWidth * MillimetresPerInch / std::max(g.dpiX, 1));
    const int vertSize = Round(g.pageHeight * MillimetresPerInch / std::max(g.dpiY, 1));
    if (horzSize < 1 || vertSize < 1)
        throw Exception("The printer reports a page without size");
    // The printer's own offset counts towards the margin: at 23 pixels per millimetre, 10 mm with
    // an offset of 100 leaves 130 pixels. The result is at least 1.
    auto margin = [](int pixelsPerMm, double millimetres, int offset) {
        return std::max(pixelsPerMm * millimetres - offset, 1.0);
    };
    const double left = margin(g.pageWidth / horzSize, margins.Left, g.offsetX);
    const double right = margin(g.pageWidth / horzSize, margins.Right, g.offsetX);
    const double top = margin(g.pageHeight / vertSize, margins.Top, g.offsetY);
    const double bottom = margin(g.pageHeight / vertSize, margins.Bottom, g.offsetY);
    const int aw = g.pageWidth - Round(left + right);
    const int ah = g.pageHeight - Round(top + bottom);

    int w = 0;
    int h = 0;
    TPrintPlacement placement;
    if (aspect >= 1) {
        h = std::max(ah, g.pageHeight / 10);
        w = Round(h / aspect);
        // With 4000 by 6000 pixels free and a ratio of 1.25, the full height would need a width of
        // 4800, so the width becomes 4000 and the height 5000.
        if (w > aw) {
            w = aw;
            h = Round(aspect * aw);
        }
        placement.Scale = double(h) / g.pageHeight;
    } else {
        w = std::max(aw, g.pageWidth / 10);
        h = Round(w * aspect);
        if (h > ah) {
            h = ah;
            w = Round(ah / aspect);
        }
        placement.Scale = double(w) / g.pageWidth;
    }
    const int x = (aw - w) / 2 + Round(left);
    const int y = (ah - h) / 2 + Round(top);
    placement.Area = {x, y, x + w, y + h};
    return placement;
}

} // namespace

// The metafile formats write the recorded picture, while the raster formats draw the chart afresh
// on a surface of the same size. Both checks come first, so a refused call leaves the chart and
// the disk untouched.
void TPlxBaseChart::SaveToFile(const std::string &fileName, int format)
{
    if (format < 0 || format >= static_cast<int>(ImageFileExts.size()))
        throw Exception(Format("Cannot save the graph as \"%s\": unknown image format %d", fileName, format));
    if (ChartWidth < 1 || ChartHeight < 1)
        throw Exception(Format("Cannot save the graph as \"%s\": the graph has not been drawn", fileName));
    if (format == ifEmf) {
        withPortablePicture([&] {
            WriteFileAtomically(fileName, WriteEmf(m_metafile, ChartWidth, ChartHeight, BackgroundColor));
        });
        return;
    }
    if (format == ifWmf) {
        // A WMF always gets the WMF extension, whatever extension the name came with; the other
        // formats use the name as given.
        std::filesystem::path target(fileName);
        target.replace_extension(ImageFileExts[ifWmf]);
        withPortablePicture([&] {
            WriteFileAtomically(target, WriteWmf(m_metafile, ChartWidth, ChartHeight, BackgroundColor));
        });
        return;
    }
    const int width = ChartWidth;
    const int height = ChartHeight;
    TRgbImage image;
    {
        const auto surface = CreateRasterSurface(width, height, BackgroundColor);
        // DrawToCanvas takes the height before the width, here and in Print.
        DrawToCanvas(surface->Canvas(), 0, 0, height, width, 0);
        image = surface->Image();
    }
    // The window shows a picture measured on its own device again.
    RedrawIfValid();
    // Writing comes last, so if it fails the chart has already been redrawn for the window.
    WriteFileAtomically(fileName, encodeRaster(image, format));
}

void TPlxBaseChart::CopyToClipboard()
{
    if (ChartWidth < 1 || ChartHeight < 1)
        throw Exception("Cannot copy the graph: it has not been drawn");
    // The bitmap shows what the metafile beside it shows.
    withPortablePicture([this] {
        const auto surface = CreateRasterSurface(ChartWidth, ChartHeight, BackgroundColor);
        m_metafile.PlayOn(surface->Canvas());
        PutImageOnClipboard(surface->Image(), WriteEmf(m_metafile, ChartWidth, ChartHeight, BackgroundColor));
    });
}

// Prints by changing the chart's fonts and pen settings for a while, drawing each copy, then
// undoing the changes. All that can fail before BeginDoc runs while the chart is still unchanged,
// so those errors need no undoing.
void TPlxBaseChart::Print(TPrinterDevice &printer, int copies, const TPrintMargins &margins)
{
    if (ChartWidth < 1 || ChartHeight < 1)
        throw Exception("Cannot print the graph: it has not been drawn");
    // A printer that makes the copies itself gets one pass, and so does a count of zero or less.
    const int loops = printer.MakesCopies() || copies < 2 ? 1 : copies;
    const TPrinterGeometry geometry = printer.Geometry();
    const TPrintPlacement placement = placeOnPage(geometry, margins, double(ChartHeight) / ChartWidth);
    const TRect &area = placement.Area;

    printer.SetTitle(PrintJobTitle);
    if (!printer.BeginDoc())
        throw Exception("The printer refused to start the print job");
    SetUpdating(true);
    // Paper cannot show a pen that inverts what lies under it.
    m_invertingPens = false;
    m_fontsFollowSize = false;
    // A pen as heavy on paper as on the screen, scaled by the chart's
    // share of the page as the fonts are.
    m_penScale = placement.Scale * geometry.dpiY / std::max(m_screenPPI, 1);
    const std::array<TFont *, 5> fonts = {&AxisSmallFont, &LegendFont, &TitleFont, &AxesLabelFont, &AxisLargeFont};
    std::array<TFont, 5> kept;
    for (size_t i = 0; i < fonts.size(); ++i) {
        kept[i] = *fonts[i];
        // Adding 1 after the truncation keeps a small font from reaching size 0: 12 at a scale of
        // 0.78 becomes 10, and 1 at 0.2 becomes 1.
        fonts[i]->size = Trunc(fonts[i]->size * placement.Scale) + 1;
    }
    // Runs on success and on failure alike, and also ends the print job. The fonts return to their
    // kept values, the flags and the pen scale to fixed ones, so a new setting changed for
    // printing must be put back here too.
    auto restore = [&] {
        for (size_t i = 0; i < fonts.size(); ++i)
            *fonts[i] = kept[i];
        m_invertingPens = true;
        m_fontsFollowSize = true;
        m_penScale = 1;
        SetUpdating(false);
        printer.EndDoc();
    };
    try {
        for (int loop = 0; loop < loops; ++loop) {
            // The first copy uses the page that BeginDoc started.
            if (loop > 0 && !printer.NewPage())
                throw Exception("The printer refused to start a new page");
            TCanvas &canvas = printer.Canvas();
            if (PrintOutline) {
                canvas.Pen = TPen{};
                canvas.Pen.width = std::max(1, Round(m_penScale));
                canvas.Brush = TBrush{clWhite, TBrushStyle::bsClear};
                // The frame lies one pixel outside the chart's area, and the clear brush leaves
                // its inside unpainted.
                canvas.Rectangle({area.left - 1, area.top - 1, area.right + 1, area.bottom + 1});
            }
            DrawToCanvas(canvas, area.left, area.top, area.height(), area.width(), geometry.dpiY);
        }
    } catch (...) {
        restore();
        // The picture was recorded for the printer; the first failure is
        // the one to report.
        try {
            RedrawIfValid();
        } catch (...) {
        }
        // The inner handler has ended by now, so this passes on the printing error and not one
        // from the redraw.
        throw;
    }
    // Has to come before the redraw, which would otherwise use the printing fonts and pen scale
    // for the window.
    restore();
    RedrawIfValid();
}

} // namespace zav
