#pragma once

#include "base/FontDesc.h"
#include "foundation/Stream.h"

#include <string>
#include <vector>

namespace zav {

// A string is an int32 byte count followed by the bytes, no terminator.
void WriteStrToStream(TStream &stream, const std::string &s);
// Reads a string; a zero byte inside the text ends it there. A negative
// length or a length beyond the end of the stream is a read error.
std::string ReadStrFromStream(TStream &stream);

// A string list is an int32 count followed by its strings; a missing
// list (nullptr) is written as count 0.
void WriteStringsToStream(TStream &stream, const std::vector<std::string> *list);
inline void WriteStringsToStream(TStream &stream, const std::vector<std::string> &list)
{
    WriteStringsToStream(stream, &list);
}
// Replaces the list's contents with the strings read.
void ReadStringsFromStream(TStream &stream, std::vector<std::string> &list);

// A font is its name, an int32 size in points and one style byte.
void WriteFontToStream(TStream &stream, const TFontDesc &font);
void ReadFontFromStream(TStream &stream, TFontDesc &font);

} // namespace zav
