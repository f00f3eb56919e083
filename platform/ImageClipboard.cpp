/*
 * Keeps one writer for the whole process: the setter replaces it, and the put function calls it or
 * throws if there is none.
 */
#include "platform/ImageClipboard.h"

#include "base/Exceptions.h"

namespace zav {

namespace {

TImageClipboardWriter &installedWriter()
{
    // Created on first use, so it exists however early the setter is called.
    static TImageClipboardWriter writer;
    return writer;
}

} // namespace

void SetImageClipboardWriter(TImageClipboardWriter writer)
{
    installedWriter() = std::move(writer);
}

void PutImageOnClipboard(const TRgbImage &bitmap, const std::string &emf)
{
    if (!installedWriter())
        throw Exception("The clipboard is not available");
    installedWriter()(bitmap, emf);
}

} // namespace zav
