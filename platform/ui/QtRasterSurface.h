#pragma once

// The raster surface over a QImage and the Qt canvas, and the clipboard
// writer over QClipboard: the two services the chart export needs from
// Qt. The program installs both at start-up.

#include "platform/RasterSurface.h"

#include <QImage>

namespace zav {

QImage ToQImage(const TRgbImage &image);
TRgbImage FromQImage(const QImage &image);

// Chart bitmaps are drawn into QImages at 96 dots per inch without
// antialiasing of shapes or text.
void InstallQtRasterSurface();
// The bitmap as image data and the EMF bytes as "image/x-emf".
void InstallQtImageClipboard();

} // namespace zav
