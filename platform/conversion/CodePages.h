#pragma once

// The single-byte code pages of older spreadsheet and database files, to
// and from the UTF-8 text the program holds. Windows-1252 is read as
// platform/Utf8 reads it.

#include <cstdint>
#include <string>

namespace zav {

enum TCodePage : int {
    cpDos437 = 437,
    cpDos850 = 850,
    cpWindows1252 = 1252,
};

std::string CodePageToUtf8(const std::string &bytes, TCodePage page);
// Characters the code page lacks become "?", each counted in replaced.
std::string Utf8ToCodePage(const std::string &text, TCodePage page, int64_t &replaced);

} // namespace zav
