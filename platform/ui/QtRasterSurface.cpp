/*
 * Supplies off-screen drawing and picture copying through Qt. A surface draws with a QPainter into
 * its own 32-bit QImage, and FromQImage turns that into packed RGB bytes when asked. ToQImage goes
 * the other way for the clipboard. The two install functions register callbacks, so nothing is
 * created until a surface or a copy is requested.
 */
#include "platform/ui/QtRasterSurface.h"

#include "platform/ImageClipboard.h"
#include "platform/ui/QtCanvas.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPainter>

#include <cstring>

namespace zav {

namespace {

// 96 dots per inch over 0.0254 metres is 3779.5, rounded up.
constexpr int DotsPerMetreAt96Dpi = 3780;
constexpr const char *EmfMimeType = "image/x-emf";

class TQtRasterSurface : public TRasterSurface {
public:
    TQtRasterSurface(int width, int height, TColor background) : m_image(width, height, QImage::Format_RGB32)
    {
        m_image.setDotsPerMeterX(DotsPerMetreAt96Dpi);
        m_image.setDotsPerMeterY(DotsPerMetreAt96Dpi);
        // A new QImage holds undefined pixels, so the background is filled in before any drawing.
        m_image.fill(ToQColor(background));
        m_painter.begin(&m_image);
        // Hints are set after begin, which resets the painter's state. The canvas reads the text
        // hint to choose glyphs without smoothing.
        m_painter.setRenderHint(QPainter::Antialiasing, false);
        m_painter.setRenderHint(QPainter::TextAntialiasing, false);
        m_canvas = std::make_unique<TQtCanvas>(m_painter);
        m_canvas->Font.pixelsPerInch = 96;
    }

    ~TQtRasterSurface() override
    {
        // The canvas refers to the painter, and the painter to the image, so they are let go in
        // that order.
        m_canvas.reset();
        m_painter.end();
    }

    TCanvas &Canvas() override { return *m_canvas; }

    TRgbImage Image() override
    {
        // What the painter has drawn so far, without ending it.
        return FromQImage(m_image);
    }

private:
    QImage m_image;
    QPainter m_painter;
    std::unique_ptr<TQtCanvas> m_canvas;
};

} // namespace

QImage ToQImage(const TRgbImage &image)
{
    QImage result(image.Width, image.Height, QImage::Format_RGB888);
    const size_t rowBytes = static_cast<size_t>(image.Width) * 3;
    // Copied row by row because QImage pads its lines to multiples of four bytes: a width of 5 has
    // 15 bytes of pixels in a line of 16.
    for (int y = 0; y < image.Height; ++y)
        std::memcpy(result.scanLine(y), image.Pixels.data() + static_cast<size_t>(y) * rowBytes, rowBytes);
    result.setDotsPerMeterX(DotsPerMetreAt96Dpi);
    result.setDotsPerMeterY(DotsPerMetreAt96Dpi);
    return result;
}

TRgbImage FromQImage(const QImage &image)
{
    // Converting first means that any source format gives three bytes a pixel, in the order red,
    // green, blue.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    TRgbImage result{rgb.width(), rgb.height(), {}};
    const size_t rowBytes = static_cast<size_t>(rgb.width()) * 3;
    result.Pixels.resize(rowBytes * static_cast<size_t>(rgb.height()));
    for (int y = 0; y < rgb.height(); ++y)
        std::memcpy(result.Pixels.data() + static_cast<size_t>(y) * rowBytes, rgb.constScanLine(y), rowBytes);
    return result;
}

void InstallQtRasterSurface()
{
    SetRasterSurfaceMaker([](int width, int height, TColor background) -> std::unique_ptr<TRasterSurface> {
        return std::make_unique<TQtRasterSurface>(width, height, background);
    });
}

void InstallQtImageClipboard()
{
    SetImageClipboardWriter([](const TRgbImage &bitmap, const std::string &emf) {
        auto *data = new QMimeData;
        data->setImageData(ToQImage(bitmap));
        data->setData(QString::fromLatin1(EmfMimeType), QByteArray(emf.data(), qsizetype(emf.size())));
        // The clipboard takes ownership of the data object, so it is not deleted here.
        QApplication::clipboard()->setMimeData(data);
    });
}

} // namespace zav
