#pragma once

// Putting a picture on the system clipboard: the core hands over the
// bitmap and the enhanced-metafile bytes; the program installs the writer
// that reaches the clipboard (Qt's, at start-up).

#include "platform/RasterSurface.h"

#include <functional>
#include <string>

namespace zav {

using TImageClipboardWriter = std::function<void(const TRgbImage &bitmap, const std::string &emf)>;

void SetImageClipboardWriter(TImageClipboardWriter writer);
// Raises an error when no writer is installed.
void PutImageOnClipboard(const TRgbImage &bitmap, const std::string &emf);

} // namespace zav
