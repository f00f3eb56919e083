#include "datamodel/DataFileStream.h"

#include "base/Utf8.h"

namespace zav {

std::string TDataFileStream::ReadLine()
{
    return Checked(TTextStream::ReadLine());
}

std::string TDataFileStream::ReadToken()
{
    return Checked(TTextStream::ReadToken());
}

std::string TDataFileStream::Checked(std::string text)
{
    // Bytes between tokens are ASCII, so valid tokens make a valid file.
    // Nearly every token is a short ASCII number, passed without a call.
    unsigned char high = 0;
    for (const char c : text)
        high |= static_cast<unsigned char>(c);
    if (m_utf8 && high >= 0x80 && !IsValidUtf8(text))
        m_utf8 = false;
    return text;
}

} // namespace zav
