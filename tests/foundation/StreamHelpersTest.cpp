/*
 * Pins down the byte formats of the stream helpers and the behaviour of the file and text streams
 * built on them. Writers are compared with literal bytes as well as read back, so a change made
 * alike on both sides still shows. The format tests use memory streams, while buffering, sharing
 * and text reading run on real files in a temporary directory. Length and count prefixes are
 * 32-bit little-endian throughout.
 */
#include "foundation/StreamHelpers.h"
#include "foundation/TextStream.h"
#include "foundation/VersionFileStream.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zav;

TEST(StreamHelpers, StringEncoding)
{
    TMemoryStream s;
    WriteStrToStream(s, "");
    WriteStrToStream(s, "abc");
    // The explicit 11 is needed because the literal contains zero bytes, at which a plain C string
    // would end. It counts 4 for the empty string's length, 4 for the length 3, and 3 letters.
    EXPECT_EQ(s.Bytes(), std::string("\0\0\0\0\x03\0\0\0abc", 11));
    s.SetPosition(0);
    EXPECT_EQ(ReadStrFromStream(s), "");
    EXPECT_EQ(ReadStrFromStream(s), "abc");

    TMemoryStream zero(std::string("\x03\0\0\0a\0c", 7));
    // The stored length covers "a", a zero byte and "c". The result ends at the zero, but all
    // three bytes are consumed, so whatever follows in a stream would still be read from the right
    // place.
    EXPECT_EQ(ReadStrFromStream(zero), "a");
    EXPECT_EQ(zero.Remaining(), 0);
}

TEST(StreamHelpers, ShortOrNegativeStringsAreReadErrors)
{
    // In turn: a length of 5 with only 3 bytes behind it, a length of -1, and a length field cut
    // off after 2 of its 4 bytes.
    for (const std::string &bytes : {std::string("\x05\0\0\0abc", 7), std::string("\xFF\xFF\xFF\xFF", 4),
                                     std::string("\x01\0", 2)}) {
        TMemoryStream s(bytes);
        EXPECT_THROW(ReadStrFromStream(s), EReadError);
    }
}

TEST(StreamHelpers, StringListEncoding)
{
    TMemoryStream s;
    WriteStringsToStream(s, std::vector<std::string>{"x", "yz"});
    // A null list is written as a count of 0, the same as an empty one.
    WriteStringsToStream(s, nullptr);
    EXPECT_EQ(s.Bytes(), std::string("\x02\0\0\0\x01\0\0\0x\x02\0\0\0yz\0\0\0\0", 19));
    s.SetPosition(0);
    std::vector<std::string> list{"old"};
    ReadStringsFromStream(s, list);
    EXPECT_EQ(list, (std::vector<std::string>{"x", "yz"}));
    // Reading replaces the list: "old" was gone after the first read, and a count of 0 empties it
    // now.
    ReadStringsFromStream(s, list);
    EXPECT_TRUE(list.empty());

    // The count reads as 268435455 with no strings behind it. It must end in a read error, not in
    // an attempt to provide for that many entries.
    TMemoryStream huge(std::string("\xFF\xFF\xFF\x0F", 4));
    EXPECT_THROW(ReadStringsFromStream(huge, list), EReadError);
}

TEST(StreamHelpers, FontEncoding)
{
    TMemoryStream s;
    WriteFontToStream(s, TFontDesc{"Arial", 10, fsBold | fsUnderline});
    // The name takes 4 + 5 bytes, the size is an int32 of 4, and the style set is a single byte,
    // 14 in all.
    EXPECT_EQ(s.Bytes(), std::string("\x05\0\0\0" "Arial\x0A\0\0\0\x05", 14));
    s.SetPosition(0);
    TFontDesc font;
    ReadFontFromStream(s, font);
    EXPECT_EQ(font, (TFontDesc{"Arial", 10, fsBold | fsUnderline}));
}

TEST(VersionFileStream, CarriesAVersionAndSurvivesLargeBlocks)
{
    zavtest::TempDir dir;
    const std::string name = dir.file("v.bin").string();
    std::string big(200000, 'q');
    {
        TVersionFileStream out(name, fmCreate);
        EXPECT_EQ(out.Version, 0);
        out.WriteInt32(7);
        out.WriteBuffer(big.data(), static_cast<int64_t>(big.size()));
        WriteStrToStream(out, "tail");
        // 4 for the integer, 200000 for the block and 4 + 4 for "tail". Version adds nothing: it
        // is a mark on the stream object and is not stored in the file. The enclosing block then
        // closes the stream before the file is opened again.
        EXPECT_EQ(out.Size(), 4 + 200000 + 8);
    }
    TVersionFileStream in(name, fmOpenRead);
    in.Version = 6;
    EXPECT_EQ(in.ReadInt32(), 7);
    std::string back(big.size(), '\0');
    in.ReadBuffer(back.data(), static_cast<int64_t>(back.size()));
    EXPECT_EQ(back, big);
    EXPECT_EQ(ReadStrFromStream(in), "tail");
    EXPECT_THROW(in.ReadByte(), EReadError);
    EXPECT_THROW(TFileStream(dir.file("missing").string(), fmOpenRead), EFOpenError);
}

// Reads, writes and seeks interleave through the buffer without losing or
// misplacing bytes.
TEST(VersionFileStream, ReadsWritesAndSeeksInterleave)
{
    zavtest::TempDir dir;
    const std::string name = dir.file("mix.bin").string();
    TFileStream f(name, fmCreate);
    f.WriteBuffer("abcdef", 6);
    f.SetPosition(2);
    EXPECT_EQ(f.ReadByte(), 'c');
    // Reading "c" left the position at 3, so "XY" overwrites "de" and the next byte read is "f". A
    // writer that took the end of its read-ahead as the position would put them elsewhere.
    f.WriteBuffer("XY", 2);
    EXPECT_EQ(f.ReadByte(), 'f');
    EXPECT_EQ(f.Remaining(), 0);
    // Moves to offset 5, so "Z" replaces "f" and "gh" extends the file from 6 to 8 bytes.
    f.Seek(-1, TSeekOrigin::End);
    f.WriteBuffer("Zgh", 3);
    EXPECT_EQ(f.Size(), 8);
    f.SetPosition(0);
    char all[8];
    f.ReadBuffer(all, 8);
    EXPECT_EQ(std::string(all, 8), "abcXYZgh");
    // The position was 8, beyond the new end, and has to be pulled back to 3.
    f.SetSize(3);
    EXPECT_EQ(f.Position(), 3);
    // The stream is still open, so its buffer must be written out before the file is read by
    // another route.
    f.Flush();
    EXPECT_EQ(zavtest::readFileBytes(name), "abc");
}

TEST(VersionFileStream, SharingModesDenyOtherStreams)
{
    zavtest::TempDir dir;
    const std::string name = dir.file("locked").string();
    zavtest::writeFileBytes(name, "x");
    {
        // Other readers are let in and writers refused. Each stream below is a temporary, closed
        // at the end of its statement, so it cannot influence the next check.
        TFileStream holder(name, fmOpenReadWrite | fmShareDenyWrite);
        EXPECT_NO_THROW(TFileStream(name, fmOpenRead));
        EXPECT_THROW(TFileStream(name, fmOpenReadWrite), EFOpenError);
        EXPECT_THROW(TFileStream(name, fmCreate), EFOpenError);
        EXPECT_EQ(zavtest::readFileBytes(name), "x"); // the refused create truncated nothing
    }
    {
        TFileStream holder(name, fmOpenRead | fmShareExclusive);
        EXPECT_THROW(TFileStream(name, fmOpenRead), EFOpenError);
    }
    // The refusals end with their holder: both have been destroyed by now, so full access is
    // granted again.
    EXPECT_NO_THROW(TFileStream(name, fmOpenReadWrite));
    EXPECT_THROW(TFileStream(dir.path().string(), fmOpenRead), EFOpenError);
}

namespace {

// Runs the bytes through a real file and collects items until EndOfStream, so the length of the
// result also shows whether a trailing separator counts as one more item.
std::vector<std::string> readAll(const std::string &bytes, bool tokens)
{
    zavtest::TempDir dir;
    const auto file = dir.file("t.txt");
    zavtest::writeFileBytes(file, bytes);
    TTextStream s(file.string(), fmOpenRead);
    std::vector<std::string> out;
    while (!s.EndOfStream())
        out.push_back(tokens ? s.ReadToken() : s.ReadLine());
    return out;
}

} // namespace

TEST(TextStream, LinesEndWithCrLfOrLf)
{
    using L = std::vector<std::string>;
    EXPECT_EQ(readAll("a\r\nb\r\n\r\nc", false), (L{"a", "b", "", "c"}));
    // A file with LF line ends reads the same, empty line included.
    EXPECT_EQ(readAll("a\nb\n\nc", false), (L{"a", "b", "", "c"}));
    // A lone CR ends a line as well: the first one closes "a", and the CR LF after it closes an
    // empty line.
    EXPECT_EQ(readAll("a\r\r\nb", false), (L{"a", "", "b"}));
    // LF followed by CR counts as one line end, and a line end at the very end of the file adds no
    // empty last line.
    EXPECT_EQ(readAll("a\n\rb\n", false), (L{"a", "b"}));
}

TEST(TextStream, Tokens)
{
    using L = std::vector<std::string>;
    EXPECT_EQ(readAll("  \"x y\"\tz", true), (L{"x y", "z"}));
    EXPECT_EQ(readAll("\"\" a", true), (L{"", "a"}));
    EXPECT_EQ(readAll("a\"b c", true), (L{"a\"b", "c"}));
    // The CR closes the quoted token without a closing quote. What follows is read as unquoted, so
    // the last quote stays in "ef\"".
    EXPECT_EQ(readAll("\"ab\rcd ef\"", true), (L{"ab", "cd", "ef\""}));
    EXPECT_EQ(readAll("\"a\tb\"", true), (L{"ab"}));
    // The byte after an opening quote follows the same rules as the rest:
    // a line end closes the token, a tab is dropped.
    EXPECT_EQ(readAll("\"\rx", true), (L{"", "x"}));
    EXPECT_EQ(readAll("\"\tab\"", true), (L{"ab"}));
    // After "last" the blanks and the line end are still unread, so the stream is not at its end
    // and one more read returns an empty token.
    EXPECT_EQ(readAll("last  \r\n", true), (L{"last", ""}));
}

// Tokens come as views of the read-ahead buffer when they lie in it whole;
// one that a block boundary (64 KB) cuts, whatever its kind, reads the
// same. Control bytes other than the separators stay in a token.
TEST(TextStream, TokensReadTheSameWhereverABlockEnds)
{
    const std::string sample = "ab \"c d\te\" x\x01y \"\" 12.5\r\n\"q\r";
    const std::vector<std::string> expected = {"ab", "c de", "x\x01y", "", "12.5", "q"};
    ASSERT_EQ(readAll(sample, true), expected);
    // The sample is 27 bytes long, so the blanks run from 65509 to 65536. The 64 KB boundary thus
    // moves from just behind the last byte to just before the first, cutting the sample at every
    // place in between.
    for (size_t blanks = 65536 - sample.size(); blanks <= 65536; ++blanks) {
        SCOPED_TRACE(blanks);
        EXPECT_EQ(readAll(std::string(blanks, ' ') + sample, true), expected);
    }
}

TEST(TextStream, WritesLinesWithCrLf)
{
    zavtest::TempDir dir;
    const auto file = dir.file("w.txt");
    {
        TTextStream s(file.string(), fmCreate);
        s.WriteText("");
        s.WriteStr("a");
        s.WriteLine("b");
        s.WriteNewLine();
    }
    EXPECT_EQ(zavtest::readFileBytes(file), "ab\r\n\r\n");
}
