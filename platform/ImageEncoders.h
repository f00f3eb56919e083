#pragma once

// Encoders of 24-bit images into the bytes of an image file.

#include "platform/RasterSurface.h"

#include <string>

namespace zav {

// Windows bitmap: 24 bits per pixel, bottom-up rows padded to 4 bytes,
// 96 dots per inch.
std::string EncodeBmp(const TRgbImage &image);
// PNG, 8-bit RGB, without interlace, compressed with zlib.
std::string EncodePng(const TRgbImage &image);
// JPEG through libjpeg at the given quality (1..100).
std::string EncodeJpeg(const TRgbImage &image, int quality);
// GIF through giflib: an image of at most 256 colours keeps them exactly;
// a richer one is reduced to 256 by giflib's quantizer.
std::string EncodeGif(const TRgbImage &image);

} // namespace zav
