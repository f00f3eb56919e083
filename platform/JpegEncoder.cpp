// The JPEG half of the image encoders, over libjpeg.

#include "platform/ImageEncoders.h"

#include "base/Exceptions.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace zav {

namespace {

// libjpeg ends the process on an error unless its handler leaves by a
// long jump; nothing with a destructor lives between setjmp and the jump.
struct TJpegErrorManager {
    jpeg_error_mgr Base;
    std::jmp_buf Return;
};

void leaveOnError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<TJpegErrorManager *>(info->err)->Return, 1);
}

// Returns false when libjpeg reported an error; out and outSize then hold
// whatever libjpeg allocated, for the caller to free.
bool compressRows(const TRgbImage &image, int quality, unsigned char **out, unsigned long *outSize)
{
    jpeg_compress_struct info;
    TJpegErrorManager errors;
    info.err = jpeg_std_error(&errors.Base);
    errors.Base.error_exit = leaveOnError;
    if (setjmp(errors.Return)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, out, outSize);
    info.image_width = static_cast<JDIMENSION>(image.Width);
    info.image_height = static_cast<JDIMENSION>(image.Height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    info.density_unit = 1; // dots per inch
    info.X_density = 96;
    info.Y_density = 96;
    jpeg_start_compress(&info, TRUE);
    const size_t stride = static_cast<size_t>(image.Width) * 3;
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(
            const_cast<char *>(image.Pixels.data() + info.next_scanline * stride));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

std::string EncodeJpeg(const TRgbImage &image, int quality)
{
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    const bool done = compressRows(image, quality, &buffer, &size);
    std::string bytes = done ? std::string(reinterpret_cast<const char *>(buffer), size) : std::string();
    std::free(buffer);
    if (!done)
        throw Exception("Cannot compress the JPEG image");
    return bytes;
}

} // namespace zav
