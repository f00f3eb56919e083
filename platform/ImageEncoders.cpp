/*
 * Builds BMP and PNG files in memory from packed RGB rows stored top to bottom. The small put
 * functions append integers in the byte order each format needs, low byte first for BMP and high
 * byte first for PNG. The BMP encoder writes its headers and then padded rows from the last to the
 * first; the PNG encoder gathers all rows in one buffer, compresses it and wraps the result in
 * chunks.
 */
#include "platform/ImageEncoders.h"

#include "base/Exceptions.h"

#include <zlib.h>

#include <cstring>

namespace zav {

namespace {

// 96 dots per 0.0254 m is 3779.5, rounded up.
constexpr int32_t PixelsPerMetreAt96Dpi = 3780;

void putLe16(std::string &out, uint16_t v)
{
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void putLe32(std::string &out, uint32_t v)
{
    putLe16(out, static_cast<uint16_t>(v & 0xFFFF));
    putLe16(out, static_cast<uint16_t>(v >> 16));
}

void putBe32(std::string &out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

// The length counts the data alone, while the checksum covers the type and the data, which is why
// those two are joined first. The type must have four characters.
void putPngChunk(std::string &out, const char *type, const std::string &data)
{
    putBe32(out, static_cast<uint32_t>(data.size()));
    std::string typed(type, 4);
    typed += data;
    out += typed;
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef *>(typed.data()),
                            static_cast<uInt>(typed.size()));
    putBe32(out, static_cast<uint32_t>(crc));
}

size_t rowBytes(const TRgbImage &image)
{
    return static_cast<size_t>(image.Width) * 3;
}

} // namespace

std::string EncodeBmp(const TRgbImage &image)
{
    // Rounds up to a multiple of 4: a width of 5 gives 15 bytes and a stride of 16, a width of 4
    // stays at 12.
    const size_t stride = (rowBytes(image) + 3) & ~size_t{3};
    const size_t imageSize = stride * static_cast<size_t>(image.Height);
    constexpr uint32_t HeadersSize = 14 + 40;
    std::string out;
    out.reserve(HeadersSize + imageSize);
    out += "BM";
    putLe32(out, static_cast<uint32_t>(HeadersSize + imageSize));
    putLe32(out, 0);
    // Where the pixels start: 54, directly after the two headers.
    putLe32(out, HeadersSize);
    putLe32(out, 40);
    putLe32(out, static_cast<uint32_t>(image.Width));
    putLe32(out, static_cast<uint32_t>(image.Height)); // positive: rows bottom up
    putLe16(out, 1);
    putLe16(out, 24);
    putLe32(out, 0); // no compression
    putLe32(out, static_cast<uint32_t>(imageSize));
    putLe32(out, PixelsPerMetreAt96Dpi);
    putLe32(out, PixelsPerMetreAt96Dpi);
    putLe32(out, 0);
    putLe32(out, 0);
    for (int y = image.Height - 1; y >= 0; --y) {
        const char *row = image.Pixels.data() + static_cast<size_t>(y) * rowBytes(image);
        for (int x = 0; x < image.Width; ++x) {
            const char *p = row + static_cast<size_t>(x) * 3;
            // BMP stores blue first, so the three bytes are swapped.
            out.push_back(p[2]);
            out.push_back(p[1]);
            out.push_back(p[0]);
        }
        out.append(stride - rowBytes(image), '\0');
    }
    return out;
}

std::string EncodePng(const TRgbImage &image)
{
    std::string raw;
    // The extra byte in each row is the filter type that PNG puts before the pixels.
    raw.reserve((rowBytes(image) + 1) * static_cast<size_t>(image.Height));
    for (int y = 0; y < image.Height; ++y) {
        raw.push_back('\0'); // filter: none
        raw.append(image.Pixels, static_cast<size_t>(y) * rowBytes(image), rowBytes(image));
    }
    // Goes in as the worst-case size of the buffer; compress2 replaces it with the size actually
    // used, to which packed is then cut.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef *>(packed.data()), &packedSize,
                  reinterpret_cast<const Bytef *>(raw.data()), static_cast<uLong>(raw.size()),
                  Z_BEST_COMPRESSION) != Z_OK)
        throw Exception("Cannot compress the PNG image");
    packed.resize(packedSize);

    std::string header;
    putBe32(header, static_cast<uint32_t>(image.Width));
    putBe32(header, static_cast<uint32_t>(image.Height));
    // The explicit length is needed because the text contains zero bytes, at which a plain literal
    // would end.
    header += std::string("\x08\x02\x00\x00\x00", 5); // 8-bit RGB, deflate, no filter set, no interlace

    std::string out("\x89PNG\r\n\x1A\n", 8);
    putPngChunk(out, "IHDR", header);
    putPngChunk(out, "IDAT", packed);
    putPngChunk(out, "IEND", {});
    return out;
}

} // namespace zav
