#pragma once

// The cached picture of a chart as Windows metafile bytes, for image
// export and the clipboard. Both writers lay the picture on a background
// fill of width x height pixels and keep every pen, brush (hatches
// included), font (turned text included) and the inverting pen mode.

#include "platform/RecordingCanvas.h"

#include <string>

namespace zav {

// Enhanced metafile: bounds in pixels, frame in 0.01 mm at 96 dpi, the
// description "Zavina", text as UTF-16.
std::string WriteEmf(const TRecordingCanvas &picture, int width, int height, TColor background);
// Placeable Windows metafile at 96 units per inch: co-ordinates clamped to
// 16 bits, text in Windows-1252 with "?" for characters outside it.
std::string WriteWmf(const TRecordingCanvas &picture, int width, int height, TColor background);

} // namespace zav
