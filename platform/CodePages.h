#pragma once

// The code pages that older spreadsheet and database files name, to and
// from the UTF-8 text the program holds: one converter, the C library's
// iconv, for every reader and writer, so that a page one format names
// reads in every other as well. Windows-1252 is read as base/Utf8 reads
// it, the five bytes it leaves undefined among them.

#include <cstdint>
#include <string>
#include <string_view>

namespace zav {

// A code page by its Windows number, as the files give it (437, 866,
// 1251, 932, 1200 for UTF-16, 65001 for UTF-8, 10000 for the Macintosh's).
using TCodePage = int;

inline constexpr TCodePage cpDos437 = 437;
inline constexpr TCodePage cpDos850 = 850;
inline constexpr TCodePage cpWindows1252 = 1252;

// The converter knows the page; a page it does not know is read and
// written as Windows-1252.
bool IsKnownCodePage(TCodePage page);

// Bytes that are no character of the page become U+FFFD, each of them:
// none is dropped.
std::string CodePageToUtf8(std::string_view bytes, TCodePage page);
// Characters the code page lacks become "?", each counted in replaced.
std::string Utf8ToCodePage(const std::string &text, TCodePage page, int64_t &replaced);

} // namespace zav
