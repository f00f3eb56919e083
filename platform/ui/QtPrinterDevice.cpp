/*
 * Runs a print job by opening, paging and closing one painter on the printer. BeginDoc must
 * succeed before anything is drawn; NewPage then moves on, and EndDoc closes the job, after which
 * BeginDoc may start another. An active painter is what marks a document as open, and the page
 * number follows it.
 */
#include "platform/ui/QtPrinterDevice.h"

#include <QPrinter>

namespace zav {

TQtPrinterDevice::TQtPrinterDevice(QPrinter &printer)
    : m_printer(printer), m_canvas(std::make_unique<TQtCanvas>(m_painter))
{
}

// A document still open is ended here, so the printer must still exist at this point.
TQtPrinterDevice::~TQtPrinterDevice()
{
    if (m_painter.isActive())
        m_painter.end();
}

// All sizes are in device pixels. The offsets run from the paper's corner to the printable area:
// paper at 0 and page at 100 give 100.
TPrinterGeometry TQtPrinterDevice::Geometry() const
{
    const QRect paper = m_printer.paperRect(QPrinter::DevicePixel).toRect();
    const QRect page = m_printer.pageRect(QPrinter::DevicePixel).toRect();
    TPrinterGeometry g;
    g.dpiX = m_printer.logicalDpiX();
    g.dpiY = m_printer.logicalDpiY();
    g.paperWidth = paper.width();
    g.paperHeight = paper.height();
    g.pageWidth = page.width();
    g.pageHeight = page.height();
    g.offsetX = page.left() - paper.left();
    g.offsetY = page.top() - paper.top();
    return g;
}

std::string TQtPrinterDevice::Title() const
{
    return m_printer.docName().toStdString();
}

void TQtPrinterDevice::SetTitle(const std::string &title)
{
    m_printer.setDocName(QString::fromStdString(title));
}

TPrinterOrientation TQtPrinterDevice::Orientation() const
{
    return m_printer.pageLayout().orientation() == QPageLayout::Landscape ? TPrinterOrientation::poLandscape
                                                                          : TPrinterOrientation::poPortrait;
}

void TQtPrinterDevice::SetOrientation(TPrinterOrientation orientation)
{
    m_printer.setPageOrientation(orientation == TPrinterOrientation::poLandscape ? QPageLayout::Landscape
                                                                                 : QPageLayout::Portrait);
}

bool TQtPrinterDevice::MakesCopies() const
{
    return m_printer.supportsMultipleCopies();
}

bool TQtPrinterDevice::BeginDoc()
{
    // Refuses a second start while a document is open. A successful begin already provides the
    // first page, so NewPage is for the second onwards.
    if (m_painter.isActive() || !m_painter.begin(&m_printer))
        return false;
    m_pageNumber = 1;
    return true;
}

bool TQtPrinterDevice::NewPage()
{
    // The number moves on only when the printer really gave a new page.
    if (!m_painter.isActive() || !m_printer.newPage())
        return false;
    ++m_pageNumber;
    return true;
}

bool TQtPrinterDevice::EndDoc()
{
    if (!m_painter.isActive())
        return false;
    const bool ended = m_painter.end();
    // Reset even when ending fails, as the return value alone reports that.
    m_pageNumber = 0;
    return ended;
}

} // namespace zav
