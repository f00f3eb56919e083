#pragma once

// Text is UTF-8 in memory; layout that counts characters works on code
// points. A byte that starts no valid UTF-8 sequence counts as the one
// character of the same number (as in Latin-1), so text from outside
// (file names, say) keeps every character.

#include <cstdint>
#include <string>
#include <string_view>

namespace zav {

// The code point that starts at text[i] (i < text.size()), moving i past
// it.
char32_t NextCodePoint(const std::string &text, std::size_t &i);
std::u32string Utf8ToU32(const std::string &text);
std::string U32ToUtf8(const std::u32string &text);
// Number of characters (code points) of a UTF-8 text.
std::size_t Utf8Length(const std::string &text);
// The first count characters of a UTF-8 text, never cutting one in half.
std::string Utf8Prefix(const std::string &text, std::size_t count);
// At most maxBytes bytes of the text, never cutting a character in half.
std::string CutUtf8Bytes(std::string_view text, std::size_t maxBytes);

// Unicode's simple case mapping of one character, the same whatever the
// process-wide locale says.
char32_t LowerCaseChar(char32_t c);
char32_t UpperCaseChar(char32_t c);
// The text with every letter in upper case; bytes that are no UTF-8 stay
// as they are, so the label markers survive.
std::string UpperCaseText(const std::string &text);
// The text with the letters a to z in upper case and every other byte as
// it is: for keywords of our files and where the user's rules say so.
std::string UpperCaseAscii(std::string text);
// Orders two UTF-8 texts by code point with letter case ignored: <0, 0
// or >0.
int CompareTextIgnoreCase(const std::string &a, const std::string &b);
bool SameTextIgnoreCase(const std::string &a, const std::string &b);

// The text is valid UTF-8.
bool IsValidUtf8(std::string_view text);

// How much of a text is UTF-8: its characters of several bytes, and its
// stray bytes, those that begin no valid UTF-8 sequence.
struct TUtf8Tally {
    int64_t MultiByteChars = 0;
    int64_t StrayBytes = 0;

    // Adds a piece of the text and gives the bytes taken: all of them for
    // the text's last piece, else all but a character the piece's end
    // cuts, which belongs to the start of the next piece.
    std::size_t Add(std::string_view piece, bool last);

    // The rule every reader of our text follows: a text is UTF-8 when it
    // holds no stray byte, begins with the UTF-8 mark, or holds more
    // characters of several bytes than stray bytes (a few stray bytes in a
    // UTF-8 text being slips, each read as its Windows-1252 character);
    // otherwise it is Windows-1252, whose accented letters are nearly all
    // stray bytes in UTF-8.
    bool ReadsAsUtf8(bool utf8Mark = false) const
    {
        return StrayBytes == 0 || utf8Mark || MultiByteChars > StrayBytes;
    }
};

// A text whose coding is not known, as UTF-8 by TUtf8Tally::ReadsAsUtf8.
std::string TextAsUtf8(std::string_view text);

// A text that is UTF-8 but for stray bytes, each stray byte read as its
// Windows-1252 character.
std::string Utf8WithStrayBytes(std::string_view text);

// Text of a file written in Windows-1252 (the data files of older
// versions) as UTF-8; the five bytes that the code page leaves undefined
// become the control characters of the same number.
std::string Windows1252ToUtf8(std::string_view text);

// The character a Windows-1252 byte stands for; the five bytes the code
// page leaves undefined stand for the control characters of their number.
char32_t Windows1252ToCodePoint(unsigned char byte);
// A UTF-8 text in Windows-1252, with "?" for each character the code page
// lacks.
std::string Utf8ToWindows1252(const std::string &text);

} // namespace zav
