#pragma once

// How the bytes of a text file are read: one decision for the whole file,
// which the preview of its first lines and the import of all of them
// share, so that both show the same characters.

#include "platform/spreadsheet/WorkbookReader.h"

#include <string>
#include <string_view>

namespace zav {

enum class TTextCoding {
    Utf8,               // valid UTF-8 throughout
    Utf8WithStrayBytes, // UTF-8 but for stray bytes, each its Windows-1252 character
    Windows1252,
    Utf16LittleEndian,
    Utf16BigEndian,
};

// The coding of a whole text: UTF-16 by its byte-order mark, or without
// one by the zeros of its first units (in every other byte, as nothing
// but UTF-16 has them); UTF-8 when it begins with the UTF-8 mark or holds
// more characters of several bytes than stray bytes (those that begin no
// valid UTF-8 sequence), a few stray bytes in a UTF-8 file being slips;
// otherwise Windows-1252, whose accented letters are nearly all stray
// bytes in UTF-8. A last byte of UTF-16 that makes no whole unit reads as
// U+FFFD.
TTextCoding TextCodingOf(std::string_view bytes);

inline bool IsUtf16(TTextCoding coding)
{
    return coding == TTextCoding::Utf16LittleEndian || coding == TTextCoding::Utf16BigEndian;
}
// The coding of a text file, read in blocks and not kept. Raises
// EWorkbookError "Cannot open file %s" when it cannot be read.
TTextCoding TextCodingOfFile(const std::string &fileName, const TReadProgress &progress = {});

// Bytes of a text, the whole or its start, as UTF-8 in the text's coding
// (a byte-order mark left out). Valid UTF-8 is passed on as a view of the
// bytes; a text that had to be converted is kept in the object.
class TDecodedText {
public:
    TDecodedText(std::string_view bytes, TTextCoding coding);
    TDecodedText(const TDecodedText &) = delete;
    TDecodedText &operator=(const TDecodedText &) = delete;

    std::string_view Text() const { return m_text; }

private:
    void replaceZeros();

    std::string m_converted;
    std::string_view m_text;
};

} // namespace zav
