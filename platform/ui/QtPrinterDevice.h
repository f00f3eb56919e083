/*
 * Keeps a single painter and a canvas bound to it for the device's whole life, so the same canvas
 * serves every page and document.
 */
#pragma once

// The printer device over a QPrinter, which may be a real printer or a
// PDF file.

#include "platform/PrinterDevice.h"
#include "platform/ui/QtCanvas.h"

#include <QPainter>

#include <memory>

class QPrinter;
class QWidget;

namespace zav {

class TQtPrinterDevice : public TPrinterDevice {
public:
    explicit TQtPrinterDevice(QPrinter &printer);
    ~TQtPrinterDevice() override;

    TPrinterGeometry Geometry() const override;
    std::string Title() const override;
    void SetTitle(const std::string &title) override;
    TPrinterOrientation Orientation() const override;
    void SetOrientation(TPrinterOrientation orientation) override;

    bool BeginDoc() override;
    bool NewPage() override;
    bool EndDoc() override;

    bool MakesCopies() const override;
    bool Printing() const override { return m_painter.isActive(); }
    int PageNumber() const override { return m_pageNumber; }
    TCanvas &Canvas() override { return *m_canvas; }

private:
    // Not owned: it must outlive the device, whose destructor may still end a document on it.
    QPrinter &m_printer;
    // Declared before the canvas, which holds a reference to it and so must be destroyed first.
    QPainter m_painter;
    std::unique_ptr<TQtCanvas> m_canvas;
    // 0 outside a document, from 1 within it.
    int m_pageNumber = 0;
};

} // namespace zav
