#pragma once

// Text is UTF-8 in memory; layout that counts characters works on code
// points. A byte that starts no valid UTF-8 sequence counts as the one
// character of the same number (as in Latin-1), so text from outside
// (file names, say) keeps every character.

#include <string>

namespace zav {

// The code point that starts at text[i] (i < text.size()), moving i past
// it.
char32_t NextCodePoint(const std::string &text, std::size_t &i);
std::u32string Utf8ToU32(const std::string &text);
std::string U32ToUtf8(const std::u32string &text);
// Number of characters (code points) of a UTF-8 text.
std::size_t Utf8Length(const std::string &text);

} // namespace zav
