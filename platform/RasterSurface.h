#pragma once

// A bitmap to draw a chart into for raster export and the clipboard. The
// core asks for one through CreateRasterSurface; the program installs the
// maker at start-up (over QImage and the Qt canvas), so the core never
// needs a drawing library of its own.

#include "platform/Canvas.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace zav {

// 24-bit pixels, 3 bytes (red, green, blue) each, rows top down with no
// padding.
struct TRgbImage {
    int Width = 0;
    int Height = 0;
    std::string Pixels;

    TColor PixelAt(int x, int y) const;
};

class TRasterSurface {
public:
    virtual ~TRasterSurface() = default;
    // Valid as long as the surface; drawing at the surface's pixel size.
    virtual TCanvas &Canvas() = 0;
    // What has been drawn so far.
    virtual TRgbImage Image() = 0;
};

// Makes a surface of width x height pixels at 96 pixels per inch, filled
// with background, that draws without antialiasing (so a chart keeps its
// few colours).
using TRasterSurfaceMaker = std::function<std::unique_ptr<TRasterSurface>(int width, int height, TColor background)>;

void SetRasterSurfaceMaker(TRasterSurfaceMaker maker);
// Raises an error when no maker is installed or the size is not positive.
std::unique_ptr<TRasterSurface> CreateRasterSurface(int width, int height, TColor background);

} // namespace zav
