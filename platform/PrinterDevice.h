#pragma once

// What the program asks of a printer: its page geometry, the print job and
// the canvas to draw a page on. The Qt side implements it over QPrinter;
// tests use a recording one.

#include "platform/Canvas.h"

#include <string>

namespace zav {

enum class TPrinterOrientation : uint8_t { poPortrait, poLandscape };

// Page geometry in device pixels. The printable page lies inside the paper
// at the offsets; drawing co-ordinates start at the printable page's top
// left corner.
struct TPrinterGeometry {
    int dpiX = 300;
    int dpiY = 300;
    int paperWidth = 0;
    int paperHeight = 0;
    int pageWidth = 0;
    int pageHeight = 0;
    int offsetX = 0;
    int offsetY = 0;
};

class TPrinterDevice {
public:
    virtual ~TPrinterDevice() = default;

    virtual TPrinterGeometry Geometry() const = 0;
    virtual std::string Title() const = 0;
    virtual void SetTitle(const std::string &title) = 0;
    virtual TPrinterOrientation Orientation() const = 0;
    virtual void SetOrientation(TPrinterOrientation orientation) = 0;

    // Each returns false when the printer refuses.
    virtual bool BeginDoc() = 0;
    virtual bool NewPage() = 0;
    virtual bool EndDoc() = 0;

    // True when the device makes the copies the user asked for itself, so
    // the program prints each page once.
    virtual bool MakesCopies() const { return false; }

    virtual bool Printing() const = 0;
    // 1 on the first page of a job, 0 outside one.
    virtual int PageNumber() const = 0;
    // Valid while printing.
    virtual TCanvas &Canvas() = 0;
};

} // namespace zav
