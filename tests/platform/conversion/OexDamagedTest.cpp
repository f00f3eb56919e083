// Damaged files of every format: cut short at every length, counts and
// sizes past the end, zero record lengths. Each gives a message, never a
// crash or a hang (run under AddressSanitizer too).

#include "tests/platform/conversion/OexReadBack.h"
#include "tests/platform/conversion/OexTestSupport.h"
#include "tests/platform/conversion/ShapedFiles.h"
#include "tests/support/MemoryCeiling.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace zav;
using namespace zavtest;

namespace {

std::vector<OexFieldData> Sample()
{
    return {{{"Number", okNumber, 8, 2}, {1.25, 2.5, 3.75}, {}},
            {{"Text", okText, 6, 0}, {}, {"abc", "", "defgh"}},
            {{"Date", okDate, 8, 0}, {44000, 44001, 44002}, {}}};
}

std::string ValidFile(const TempDir &dir, int code)
{
    const std::string file = dir.file("valid" + std::to_string(code)).string();
    std::string message;
    EXPECT_EQ(WriteOexFile(code, file, Sample(), &message), oexOK) << message;
    return readFileBytes(file);
}

// Reads the bytes as a file of the code: either the read succeeds or it
// fails with a message.
void ExpectReadOrMessage(const TempDir &dir, int code, const std::string &bytes, const std::string &what)
{
    SCOPED_TRACE(what);
    const std::string file = dir.file("damaged").string();
    writeFileBytes(file, bytes);
    const OexReadResult read = ReadOexFile(code, file);
    if (read.result < 0) {
        EXPECT_FALSE(read.message.empty());
    }
}

void ExpectFailure(const TempDir &dir, int code, const std::string &bytes, const std::string &what)
{
    SCOPED_TRACE(what);
    const std::string file = dir.file("damaged").string();
    writeFileBytes(file, bytes);
    const OexReadResult read = ReadOexFile(code, file);
    EXPECT_LT(read.result, 0);
    EXPECT_FALSE(read.message.empty());
}

std::string With16(std::string bytes, std::size_t pos, uint16_t value)
{
    bytes[pos] = static_cast<char>(value & 0xFF);
    bytes[pos + 1] = static_cast<char>(value >> 8);
    return bytes;
}

std::string With32(std::string bytes, std::size_t pos, uint32_t value)
{
    return With16(With16(std::move(bytes), pos, value & 0xFFFF), pos + 2, static_cast<uint16_t>(value >> 16));
}

TEST(OexDamaged, EveryCutOfEveryFormatReadsOrFailsWithAMessage)
{
    TempDir dir;
    for (const int code : {oftLotus12, oftQuattro, oftSymphony, oftDBase, oftParadox}) {
        const std::string bytes = ValidFile(dir, code);
        const std::size_t step = bytes.size() > 1000 ? 37 : 1;
        for (std::size_t n = 0; n < bytes.size(); n += step)
            ExpectReadOrMessage(dir, code, bytes.substr(0, n), "code " + std::to_string(code) + " cut at " + std::to_string(n));
    }
}

// The later worksheet formats go to libwps, cut as the others.
TEST(OexDamaged, EveryCutOfTheLaterWorksheetsReadsOrFailsWithAMessage)
{
    TempDir dir;
    for (const auto &[name, code] : {std::pair{"lotus_r3_two_sheets.wk3", oftLotus35},
                                     std::pair{"quattro_pro_two_sheets.wb1", oftQuattro}}) {
        const std::string bytes = readFileBytes(fixturePath(std::string("conversion/") + name));
        for (std::size_t n = 0; n < bytes.size(); ++n)
            ExpectReadOrMessage(dir, code, bytes.substr(0, n), std::string(name) + " cut at " + std::to_string(n));
    }
}

TEST(OexDamaged, DBaseCountsAndLengthsPastTheEnd)
{
    TempDir dir;
    const std::string bytes = ValidFile(dir, oftDBase);
    ExpectFailure(dir, oftDBase, bytes.substr(0, bytes.size() - 5), "last record cut");
    ExpectFailure(dir, oftDBase, With32(bytes, 4, 0xFFFFFFFF), "record count past the end");
    ExpectFailure(dir, oftDBase, With16(bytes, 10, 0), "zero record length");
    ExpectFailure(dir, oftDBase, With16(bytes, 8, 0xFFFF), "header size past the end");
    ExpectFailure(dir, oftDBase, With16(bytes, 8, 5), "header shorter than its fixed part");
    std::string wideField = bytes;
    wideField[32 + 16] = static_cast<char>(250);
    ExpectFailure(dir, oftDBase, wideField, "field longer than the record");
}

TEST(OexDamaged, WorksheetRecordsPastTheEndOrOutsideTheSheet)
{
    TempDir dir;
    const std::string bytes = ValidFile(dir, oftLotus12);
    // The record after BOF (6 bytes) is RANGE; give it a length past the end.
    ExpectFailure(dir, oftLotus12, With16(bytes, 8, 0xFFFF), "record length past the end");
    const std::string cell = std::string("\x0E\x00\x0D\x00\x02", 5) + std::string("\xFF\xFF\xFF\xFF", 4) + std::string(8, '\0');
    ExpectFailure(dir, oftLotus12, bytes.substr(0, 6) + cell, "column outside the sheet");
    ExpectFailure(dir, oftLotus12, bytes.substr(0, 6) + std::string("\x0E\x00\x03\x00\x02\x00\x00", 7), "cell record too short");
    ExpectFailure(dir, oftLotus12, std::string("\x00\x00\x02\x00\x99\x09", 6), "unknown version");
    ExpectFailure(dir, oftLotus12, "", "empty file");
}

TEST(OexDamaged, ParadoxHeadersThatPointPastTheEnd)
{
    TempDir dir;
    const std::string bytes = ValidFile(dir, oftParadox);
    ExpectFailure(dir, oftParadox, With32(bytes, 6, 0x7FFFFFFF), "record count past the blocks");
    ExpectFailure(dir, oftParadox, With16(bytes, 0x0C, 0xFFFF), "block count past the end");
    ExpectFailure(dir, oftParadox, With16(bytes, 0, 0), "zero record length");
    ExpectFailure(dir, oftParadox, With16(bytes, 2, 0xFFFF), "header size past the end");
    ExpectFailure(dir, oftParadox, With16(bytes, 0x21, 0), "no fields");
    ExpectFailure(dir, oftParadox, bytes.substr(0, 0x60), "header cut");
    const std::size_t headerSize = static_cast<unsigned char>(bytes[2]) | (static_cast<unsigned char>(bytes[3]) << 8);
    ExpectFailure(dir, oftParadox, With16(bytes, headerSize, 1), "a block that points at itself");
    ExpectFailure(dir, oftParadox, With16(bytes, 0x0E, 0x7FFF), "first block outside the file");
}

// pxlib follows the blocks of a password-protected table through its
// decryption, past the chain checked before: such a chain could send it
// round for ever, so these tables are refused.
TEST(OexDamaged, ParadoxTablesProtectedByAPasswordAreRefused)
{
    TempDir dir;
    const std::string bytes = ValidFile(dir, oftParadox);
    for (const std::string &protectedTable : {With32(bytes, 0x25, 0x1234ABCD),
                                              With32(With32(bytes, 0x25, 0xFF00FF00), 0x5C, 0x1234ABCD)}) {
        writeFileBytes(dir.file("protected.db").string(), protectedTable);
        const OexReadResult read = ReadOexFile(oftParadox, dir.file("protected.db").string());
        EXPECT_LT(read.result, 0);
        EXPECT_EQ(read.message, "The file protected.db is protected by a password and cannot be read.");
    }
}

} // namespace

namespace {

// A dBase table of one memo field whose records name the blocks, with
// its memo file beside it.
void WriteMemoTable(const TempDir &dir, const std::vector<uint64_t> &blocks, const std::string &memoFile,
                    uint8_t version = 0x83)
{
    writeFileBytes(dir.file("memo.dbf").string(), MemoTable(version, blocks));
    writeFileBytes(dir.file("memo.dbt").string(), memoFile);
}

} // namespace

TEST(OexDamaged, MemosEndAtTheirTerminatorOrTheTextACellKeeps)
{
    TempDir dir;
    const std::string header(512, '\0');
    const std::string longMemo(64 << 10, 'm');
    const struct {
        int Records;
        std::string Memo;
        std::string Text;
    } cases[] = {
        {2, header + "short\x1A\x1A" + "after", "short"},
        // An unterminated memo runs to the end of the file; records that
        // all name it each keep the start of it.
        {1, header + longMemo, std::string(OexMaxTextBytes, 'm')},
        {300, header + "  " + longMemo, std::string(OexMaxTextBytes, 'm')},
    };
    for (const auto &c : cases) {
        WriteMemoTable(dir, std::vector<uint64_t>(static_cast<std::size_t>(c.Records), 1), c.Memo);
        const OexReadResult read = ReadOexFile(oftDBase, dir.file("memo.dbf").string());
        ASSERT_EQ(read.result, oexOK) << read.message;
        ASSERT_EQ(read.rows.size(), static_cast<std::size_t>(c.Records));
        for (const auto &row : read.rows)
            ASSERT_TRUE(row[0].text == c.Text) << row[0].text.size() << " bytes";
    }
}

// A dBase IV memo file may give any block size: blocks of a byte or
// four read the memos they name at the memory of the file itself (an
// index by block took eight bytes for every byte of a file of one-byte
// blocks).
TEST(OexDamaged, MemoBlocksOfAnySizeCostTheMemoFileOnly)
{
    TempDir dir;
    std::string memo(std::size_t{48} << 20, '\x1A');
    memo.replace(0, 22, DBaseFourMemoHeader(1));
    // The first ends where a stretch of the terminator index begins; the
    // last runs to the end of the file.
    const uint64_t starts[] = {1020, 2000, memo.size() - 4};
    memo.replace(1020, 4, "edge");
    memo.replace(2000, 6, "second");
    memo.replace(memo.size() - 4, 4, "last");
    for (const uint16_t blockSize : {1, 4}) {
        SCOPED_TRACE(blockSize);
        memo.replace(0, 22, DBaseFourMemoHeader(blockSize));
        std::vector<uint64_t> blocks;
        for (const uint64_t start : starts)
            blocks.push_back(start / blockSize);
        WriteMemoTable(dir, blocks, memo, 0x8B);
        OexReadResult read;
        {
            MemoryCeiling ceiling(300 << 20);
            read = ReadOexFile(oftDBase, dir.file("memo.dbf").string());
        }
        ASSERT_EQ(read.result, oexOK) << read.message;
        ASSERT_EQ(read.rows.size(), 3u);
        EXPECT_EQ(read.rows[0][0].text, "edge");
        EXPECT_EQ(read.rows[1][0].text, "second");
        EXPECT_EQ(read.rows[2][0].text, "last");
    }
}

TEST(OexDamaged, ParadoxNumbersOfNoValueAreMissing)
{
    TempDir dir;
    std::string bytes = ValidFile(dir, oftParadox);
    // 2.5 as Paradox keeps it: big-endian with the sign bit flipped.
    const std::string twoAndAHalf("\xC0\x04\0\0\0\0\0\0", 8);
    const std::size_t at = bytes.find(twoAndAHalf);
    ASSERT_NE(at, std::string::npos);
    for (const std::string &bits : {std::string("\xFF\xF0\0\0\0\0\0\0", 8), std::string("\xFF\xF8\0\0\0\0\0\0", 8)}) {
        bytes.replace(at, 8, bits);
        writeFileBytes(dir.file("damaged.db").string(), bytes);
        const OexReadResult read = ReadOexFile(oftParadox, dir.file("damaged.db").string());
        ASSERT_EQ(read.result, oexOK) << read.message;
        ASSERT_EQ(read.rows.size(), 3u);
        EXPECT_EQ(read.rows[1][0].kind, okAbsent) << "infinity and NaN are no case's value";
        EXPECT_EQ(read.rows[2][0].number, 3.75);
    }
}
