/*
 * Keeps one process-wide maker function, which must be set before the first surface is created,
 * and reads single pixels out of a packed image.
 */
#include "platform/RasterSurface.h"

#include "base/Exceptions.h"
#include "base/StrFormat.h"

namespace zav {

namespace {

TRasterSurfaceMaker &installedMaker()
{
    static TRasterSurfaceMaker maker;
    return maker;
}

} // namespace

TColor TRgbImage::PixelAt(int x, int y) const
{
    // x and y must lie inside the image. With Width 10, pixel (2, 1) starts at byte (1 * 10 + 2) *
    // 3 = 36.
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(Width) + static_cast<size_t>(x)) * 3;
    return RGBColor(static_cast<uint8_t>(Pixels[at]), static_cast<uint8_t>(Pixels[at + 1]),
                    static_cast<uint8_t>(Pixels[at + 2]));
}

void SetRasterSurfaceMaker(TRasterSurfaceMaker maker)
{
    installedMaker() = std::move(maker);
}

std::unique_ptr<TRasterSurface> CreateRasterSurface(int width, int height, TColor background)
{
    if (width < 1 || height < 1)
        throw Exception(Format("Cannot make a bitmap of %d x %d pixels", width, height));
    // Calling an empty std::function would throw std::bad_function_call instead of the program's
    // own error.
    if (!installedMaker())
        throw Exception("No bitmap surface is available for drawing");
    return installedMaker()(width, height, background);
}

} // namespace zav
