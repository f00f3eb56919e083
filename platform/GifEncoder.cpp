// The GIF half of the image encoders, over giflib.

#include "platform/ImageEncoders.h"

#include "base/Exceptions.h"

#include <gif_lib.h>

#include <map>
#include <memory>
#include <vector>

namespace zav {

namespace {

// An index is one byte, so a palette can tell at most 256 colours apart.
constexpr size_t MaxGifColors = 256;

// One index per pixel, row by row without padding, each giving the position of the pixel's colour
// in Palette.
struct TIndexedImage {
    std::vector<GifColorType> Palette;
    std::vector<GifByteType> Indices;
};

// The image's own colours, when there are few enough.
bool indexExactly(const TRgbImage &image, TIndexedImage &indexed)
{
    // Slots are handed out in order of first appearance, so the size of the map is also the next
    // free slot.
    std::map<TColor, GifByteType> index;
    const size_t count = static_cast<size_t>(image.Width) * static_cast<size_t>(image.Height);
    indexed.Indices.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const auto *p = reinterpret_cast<const uint8_t *>(image.Pixels.data() + i * 3);
        const TColor c = RGBColor(p[0], p[1], p[2]);
        auto found = index.find(c);
        if (found == index.end()) {
            // Tested before adding: the 257th distinct colour gives up, and the slot number cast
            // to a byte below is at most 255. Indexed is then left partly filled.
            if (index.size() == MaxGifColors)
                return false;
            found = index.emplace(c, static_cast<GifByteType>(index.size())).first;
            indexed.Palette.push_back({p[0], p[1], p[2]});
        }
        indexed.Indices[i] = found->second;
    }
    return true;
}

// Splits the packed pixels into three planes first, because giflib's quantizer takes each channel
// as a buffer of its own.
void quantize(const TRgbImage &image, TIndexedImage &indexed)
{
    const size_t count = static_cast<size_t>(image.Width) * static_cast<size_t>(image.Height);
    std::vector<GifByteType> red(count), green(count), blue(count);
    for (size_t i = 0; i < count; ++i) {
        red[i] = static_cast<GifByteType>(image.Pixels[i * 3]);
        green[i] = static_cast<GifByteType>(image.Pixels[i * 3 + 1]);
        blue[i] = static_cast<GifByteType>(image.Pixels[i * 3 + 2]);
    }
    // Goes in as the room in the palette and comes back as the number of entries used, to which
    // the palette is cut afterwards.
    int paletteSize = static_cast<int>(MaxGifColors);
    indexed.Palette.assign(MaxGifColors, {0, 0, 0});
    indexed.Indices.assign(count, 0);
    if (GifQuantizeBuffer(static_cast<unsigned>(image.Width), static_cast<unsigned>(image.Height), &paletteSize,
                          red.data(), green.data(), blue.data(), indexed.Indices.data(),
                          indexed.Palette.data()) != GIF_OK)
        throw Exception("Cannot reduce the image to 256 colours");
    indexed.Palette.resize(static_cast<size_t>(paletteSize));
}

// Output callback for giflib: UserData is the string given to EGifOpen, and returning the full
// length reports that everything was written.
int writeToString(GifFileType *gif, const GifByteType *data, int length)
{
    static_cast<std::string *>(gif->UserData)->append(reinterpret_cast<const char *>(data),
                                                      static_cast<size_t>(length));
    return length;
}

struct TColorMapDeleter {
    void operator()(ColorMapObject *map) const { GifFreeMapObject(map); }
};

} // namespace

std::string EncodeGif(const TRgbImage &image)
{
    TIndexedImage indexed;
    if (!indexExactly(image, indexed)) {
        // Drops the colours and indices collected before the exact attempt gave up.
        indexed = {};
        quantize(image, indexed);
    }
    // A GIF palette holds a power of two entries, at least two.
    int bits = 1;
    // Five colours take bits from 1 to 3 and get three black entries as filling, 8 in all; a
    // single colour stays at 1 bit and 2 entries.
    while ((size_t{1} << bits) < indexed.Palette.size())
        ++bits;
    indexed.Palette.resize(size_t{1} << bits, GifColorType{0, 0, 0});
    std::unique_ptr<ColorMapObject, TColorMapDeleter> palette(
        GifMakeMapObject(1 << bits, indexed.Palette.data()));
    if (!palette)
        throw Exception("Cannot make the GIF palette");

    std::string bytes;
    int error = 0;
    GifFileType *gif = EGifOpen(&bytes, writeToString, &error);
    if (!gif)
        throw Exception("Cannot start the GIF image");
    // The palette belongs to the screen; the null map of the image descriptor makes the image use
    // it. The first failing call skips the rest.
    bool ok = EGifPutScreenDesc(gif, image.Width, image.Height, bits, 0, palette.get()) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, image.Width, image.Height, false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < image.Height; ++y)
        ok = EGifPutLine(gif, indexed.Indices.data() + static_cast<size_t>(y) * static_cast<size_t>(image.Width),
                         image.Width) == GIF_OK;
    // Closed even after a failure, since this releases gif. It also writes the end of the file, so
    // bytes is complete only afterwards.
    if (EGifCloseFile(gif, &error) != GIF_OK)
        ok = false;
    if (!ok)
        throw Exception("Cannot write the GIF image");
    return bytes;
}

} // namespace zav
