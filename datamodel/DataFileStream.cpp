#include "datamodel/DataFileStream.h"

#include "platform/Utf8.h"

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
    if (m_utf8 && !IsValidUtf8(text))
        m_utf8 = false;
    return text;
}

} // namespace zav
