#include "base/Utf8.h"

#include <gtest/gtest.h>

using namespace zav;

TEST(Utf8, ValidTextRoundTripsByCodePoint)
{
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z"; // a, e acute, euro sign, emoji, z
    EXPECT_EQ(Utf8ToU32(text), (std::u32string{U'a', 0xE9, 0x20AC, 0x1F600, U'z'}));
    EXPECT_EQ(U32ToUtf8(Utf8ToU32(text)), text);
    EXPECT_EQ(Utf8Length(text), 5u);
    EXPECT_EQ(Utf8Length(""), 0u);
}

// A file name in an 8-bit code page ("déjà.zav" in Latin-1) inside a
// message: every byte that starts no valid sequence is one character of
// its own and the letters after it survive.
TEST(Utf8, InvalidBytesStandForThemselvesAndSwallowNothing)
{
    struct Case {
        std::string text;
        std::u32string points;
    };
    const Case cases[] = {
        {"d\xE9j\xE0.zav", U"d\u00E9j\u00E0.zav"},
        {"ab\xC3", U"ab\u00C3"},                 // sequence cut short by the end
        {"\xE2\x82z", U"\u00E2\u0082z"},         // cut short by an ASCII letter
        {"\x80x", U"\u0080x"},                   // a stray continuation byte
        {"\xC0\xAF", U"\u00C0\u00AF"},           // an overlong lead byte
        {"\xFF\xFE", U"\u00FF\u00FE"},           // no lead byte at all
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Utf8ToU32(c.text), c.points);
        EXPECT_EQ(Utf8Length(c.text), c.points.size());
    }
    EXPECT_EQ(U32ToUtf8(Utf8ToU32("d\xE9j\xE0")), "d\xC3\xA9j\xC3\xA0");
}

// Case folding must not depend on the process-wide locale, which is plain
// C in a program that never called setlocale.
TEST(Utf8, CaseIsFoldedBeyondAsciiWhileMarkerBytesStay)
{
    EXPECT_EQ(UpperCaseText("\xC3\xA9t\xC3\xA9 ssw"), "\xC3\x89T\xC3\x89 SSW"); // été ssw
    EXPECT_EQ(UpperCaseText("\xFF\xFF\xFF\xFF\xFE"), "\xFF\xFF\xFF\xFF\xFE");
    EXPECT_TRUE(SameTextIgnoreCase("\xC3\x89mile", "\xC3\xA9MILE"));
    EXPECT_LT(CompareTextIgnoreCase("abc", "ABCD"), 0);
    EXPECT_GT(CompareTextIgnoreCase("b", "A"), 0);
    EXPECT_EQ(CompareTextIgnoreCase("\xFF", "\xFF"), 0);
}

// A text that is UTF-8 but for stray bytes: each stray byte is its
// Windows-1252 character, and the tally counts both kinds alike however
// the text is cut into pieces.
TEST(Utf8, StrayBytesAreWindows1252AndTalliedAcrossPieces)
{
    EXPECT_EQ(Utf8WithStrayBytes("Z\xC3\xBCrich \x80 caf\xE9 \xE2\x82"),
              "Z\xC3\xBCrich \xE2\x82\xAC caf\xC3\xA9 \xC3\xA2\xE2\x80\x9A"); // ü, €, é, â, ‚
    EXPECT_EQ(Utf8WithStrayBytes("plain"), "plain");

    const std::string text = "Z\xC3\xBCrich \x80 caf\xE9 \xF0\x9F\x98\x80 \xE2\x82";
    TUtf8Tally whole;
    EXPECT_EQ(whole.Add(text, true), text.size());
    EXPECT_EQ(whole.MultiByteChars, 2);
    EXPECT_EQ(whole.StrayBytes, 4);
    for (size_t cut = 0; cut <= text.size(); ++cut) {
        SCOPED_TRACE(cut);
        TUtf8Tally pieces;
        const size_t taken = pieces.Add(std::string_view(text).substr(0, cut), false);
        EXPECT_LE(cut - taken, 3u);
        pieces.Add(std::string_view(text).substr(taken), true);
        EXPECT_EQ(pieces.MultiByteChars, whole.MultiByteChars);
        EXPECT_EQ(pieces.StrayBytes, whole.StrayBytes);
    }
}
