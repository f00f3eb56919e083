/*
 * Stores strings, string lists and fonts in a binary stream and reads them back. Lists and fonts
 * are built on the string pair, so a change to the string layout reaches them too. Nothing marks
 * where a field starts, so each reader must take fields in the order its writer put them.
 */
#include "foundation/StreamHelpers.h"

#include <cstring>
#include <limits>

namespace zav {

void WriteStrToStream(TStream &stream, const std::string &s)
{
    if (s.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        throw EWriteError("Stream write error (text too long)");
    stream.WriteInt32(static_cast<int32_t>(s.size()));
    stream.WriteBuffer(s.data(), static_cast<int64_t>(s.size()));
}

std::string ReadStrFromStream(TStream &stream)
{
    const int32_t length = stream.ReadCheckedCount(1);
    if (length == 0)
        return {};
    std::string s(static_cast<size_t>(length), '\0');
    stream.ReadBuffer(s.data(), length);
    // A zero byte ends the text, yet all length bytes have been taken: five bytes "ab", zero, "cd"
    // give "ab", and the next read starts after "cd".
    s.resize(std::strlen(s.c_str()));
    return s;
}

void WriteStringsToStream(TStream &stream, const std::vector<std::string> *list)
{
    if (list == nullptr) {
        stream.WriteInt32(0);
        return;
    }
    stream.WriteInt32(static_cast<int32_t>(list->size()));
    for (const std::string &line : *list)
        WriteStrToStream(stream, line);
}

void ReadStringsFromStream(TStream &stream, std::vector<std::string> &list)
{
    list.clear();
    // Every string takes at least its four length bytes.
    const int32_t count = stream.ReadCheckedCount(4);
    list.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        list.push_back(ReadStrFromStream(stream));
}

void WriteFontToStream(TStream &stream, const TFontDesc &font)
{
    WriteStrToStream(stream, font.Name);
    stream.WriteInt32(font.Size);
    // Only the four known style bits are stored; the reader applies the same mask.
    stream.WriteByte(font.Style & (fsBold | fsItalic | fsUnderline | fsStrikeOut));
}

void ReadFontFromStream(TStream &stream, TFontDesc &font)
{
    font.Name = ReadStrFromStream(stream);
    font.Size = stream.ReadInt32();
    font.Style = stream.ReadByte() & (fsBold | fsItalic | fsUnderline | fsStrikeOut);
}

} // namespace zav
