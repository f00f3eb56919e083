// Reading through the conversion library: the worksheet fixtures built
// from the published record layout, dBase tables with memo files from
// python3-dbf, text by the language-driver byte, fields of width 0,
// refused formats.

#include "tests/platform/conversion/OexReadBack.h"
#include "tests/platform/conversion/OexTestSupport.h"
#include "tests/platform/conversion/ShapedFiles.h"
#include "tests/support/Checkers.h"
#include "tests/support/MemoryCeiling.h"
#include "tests/support/TestSupport.h"

#include "base/DateUtils.h"

#include <gtest/gtest.h>

#include <bit>

using namespace zav;
using namespace zavtest;

namespace {

std::string Fixture(const std::string &name)
{
    return fixturePath("conversion/" + name).string();
}

struct SheetFixture {
    const char *file;
    int code; // the code the user picked; the version in the file decides
};

class WorksheetFixtures : public ::testing::TestWithParam<SheetFixture> {};

TEST_P(WorksheetFixtures, NamesAtRowTwoGiveTypedColumnsAndAbsentCells)
{
    const OexReadResult sheet = ReadOexFile(GetParam().code, Fixture(GetParam().file), 1);
    ASSERT_EQ(sheet.result, oexOK) << sheet.message;
    EXPECT_EQ(sheet.names, (std::vector<std::string>{"Angle", "Count", "Twice", "Site", "Day", "Hour"}));
    EXPECT_EQ(sheet.kinds, (std::vector<int>{okNumber, okNumber, okNumber, okText, okDate, okTime}));
    ASSERT_EQ(sheet.rows.size(), 3u);
    const auto &first = sheet.rows[0];
    EXPECT_DOUBLE_EQ(first[0].number, 10.5);
    EXPECT_DOUBLE_EQ(first[1].number, 3);
    EXPECT_DOUBLE_EQ(first[2].number, 21); // the formula's stored value
    EXPECT_EQ(first[3].text, "Nordhang");
    EXPECT_DOUBLE_EQ(first[4].number, EncodeDateInt(2021, 3, 5));
    EXPECT_DOUBLE_EQ(first[5].number, 0.25);
    EXPECT_EQ(sheet.rows[1][3].text, "Süd"); // code page 437
    EXPECT_DOUBLE_EQ(sheet.rows[1][4].number, EncodeDateInt(1990, 1, 1));
    const auto &last = sheet.rows[2];
    EXPECT_EQ(last[0].kind, okAbsent); // blank cell record
    EXPECT_EQ(last[1].kind, okAbsent); // formula whose value is ERR
    EXPECT_EQ(last[3].text, "Ost");
    EXPECT_EQ(last[4].kind, okAbsent);
}

TEST_P(WorksheetFixtures, MadeUpNamesStartAtRowZeroAndMixedColumnsAreText)
{
    const OexReadResult sheet = ReadOexFile(GetParam().code, Fixture(GetParam().file), -1);
    ASSERT_EQ(sheet.result, oexOK) << sheet.message;
    EXPECT_EQ(sheet.names, (std::vector<std::string>{"C1", "C2", "C3", "C4", "C5", "C6"}));
    EXPECT_EQ(sheet.kinds[0], okText);
    ASSERT_EQ(sheet.rows.size(), 5u);
    EXPECT_EQ(sheet.rows[0][0].text, "Survey 1984");
    EXPECT_EQ(sheet.rows[0][1].kind, okAbsent);
}

INSTANTIATE_TEST_SUITE_P(Versions, WorksheetFixtures,
                         ::testing::Values(SheetFixture{"lotus_r1.wks", oftLotus12},
                                           SheetFixture{"lotus_r2.wk1", oftLotus12},
                                           SheetFixture{"symphony.wrk", oftSymphony},
                                           SheetFixture{"quattro.wq1", oftQuattro},
                                           SheetFixture{"quattro.wq1", oftLotus12}));

// Names read without a range are guessed as a workbook's import guesses
// them: the title above them is passed over.
TEST(OexRead, GuessedNamesPassOverATitleRow)
{
    const OexReadResult sheet = ReadOexFile(oftLotus12, Fixture("lotus_r2.wk1"), 0);
    ASSERT_EQ(sheet.result, oexOK) << sheet.message;
    EXPECT_EQ(sheet.names[0], "Angle");
    EXPECT_EQ(sheet.names[1], "Count");
    EXPECT_EQ(sheet.rows.size(), 3u);
}

// The later formats are read through libwps, every sheet a page.
TEST(OexRead, LaterWorksheetFormatsAreReadSheetBySheet)
{
    const struct {
        const char *file;
        int code;
    } cases[] = {{"lotus_r3_two_sheets.wk3", oftLotus35},
                 {"lotus_r4_two_sheets.wk4", oftLotus35},
                 {"quattro_pro_two_sheets.wb1", oftQuattro}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const OexReadResult birds = ReadOexFile(c.code, Fixture(c.file));
        ASSERT_EQ(birds.result, oexOK) << birds.message;
        ASSERT_EQ(birds.pages.size(), 2u);
        EXPECT_EQ(birds.names, (std::vector<std::string>{"Bearing", "Site"}));
        EXPECT_EQ(birds.kinds, (std::vector<int>{okNumber, okText}));
        ASSERT_EQ(birds.rows.size(), 2u);
        EXPECT_EQ(birds.rows[0][0].number, 10.5);
        EXPECT_EQ(birds.rows[1][0].number, 1.902408884673819);
        EXPECT_EQ(birds.rows[1][1].text, "S\u00fcd");

        const OexReadResult winds = ReadOexFile(c.code, Fixture(c.file), 0, 1);
        ASSERT_EQ(winds.result, oexOK) << winds.message;
        EXPECT_EQ(winds.names, std::vector<std::string>{"Speed"});
        // The Lotus files end with a formula whose stored result is 0.
        ASSERT_EQ(winds.rows.size(), c.code == oftLotus35 ? 3u : 2u);
        EXPECT_EQ(winds.rows[0][0].number, -3.25);
        EXPECT_EQ(winds.rows[1][0].number, 7);
        if (c.code == oftLotus35) {
            EXPECT_EQ(winds.rows[2][0].kind, okNumber);
            EXPECT_EQ(winds.rows[2][0].number, 0);
        }
    }
    EXPECT_EQ(ReadOexFile(oftLotus35, Fixture("lotus_r3_two_sheets.wk3")).pages,
              (std::vector<std::string>{"Birds", "Winds"}));
}

// A row costs the cells it holds, not the columns from A to its last
// cell: every row a format has (Quattro Pro's rows are signed) holding
// one number in column IV is read within 300 MB (rows kept from column
// A took 430 to 850 MB).
TEST(OexRead, RowsOfOneCellFarRightCostThatCell)
{
    TempDir dir;
    const struct {
        WorksheetFamily family;
        const char *name;
        int rows;
    } cases[] = {{wfLotus2, "far.wk1", 65536}, {wfLotus3, "far.wk3", 65536}, {wfQuattroPro, "far.wb1", 32768}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = dir.file(c.name).string();
        writeFileBytes(file, OneColumnSheet(c.family, c.rows, 255));
        OexReadResult sheet;
        {
            MemoryCeiling ceiling(300 << 20);
            sheet = ReadOexFile(oftLotus12, file, -1);
        }
        ASSERT_EQ(sheet.result, oexOK) << sheet.message;
        EXPECT_EQ(sheet.names, std::vector<std::string>{"C1"});
        ASSERT_EQ(sheet.rows.size(), static_cast<std::size_t>(c.rows));
        EXPECT_EQ(sheet.rows[0][0].number, 1);
        EXPECT_EQ(sheet.rows.back()[0].number, (c.rows - 1) % 1000 + 1);
    }
}

TEST(OexRead, LaterWorksheetsThatLibwpsCannotReadAreDamaged)
{
    TempDir dir;
    const std::string compound = dir.file("book.wb2").string();
    writeFileBytes(compound, std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(504, '\0'));
    for (const std::string &file : {Fixture("lotus_r3.wk3"), compound}) {
        SCOPED_TRACE(file);
        const OexReadResult read = ReadOexFile(oftQuattro, file);
        EXPECT_LT(read.result, 0);
        EXPECT_NE(read.message.find("is damaged or is no worksheet file"), std::string::npos) << read.message;
    }
}

class MemoTables : public ::testing::TestWithParam<const char *> {};

TEST_P(MemoTables, MemoTextsComeFromTheFileBesideAndDeletedRecordsArePassedOver)
{
    const OexReadResult table = ReadOexFile(oftDBase, Fixture(GetParam()));
    ASSERT_EQ(table.result, oexOK) << table.message;
    EXPECT_EQ(table.names, (std::vector<std::string>{"NAME", "NOTE", "SIZE", "SEEN"}));
    EXPECT_EQ(table.kinds, (std::vector<int>{okText, okText, okNumber, okDate}));
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_EQ(table.rows[0][0].text, "Rose");
    EXPECT_EQ(table.rows[0][1].text.rfind("A long note about the rose, A long", 0), 0u);
    EXPECT_DOUBLE_EQ(table.rows[0][2].number, 12.5);
    EXPECT_DOUBLE_EQ(table.rows[0][3].number, EncodeDateInt(2021, 3, 5));
    for (std::size_t c = 1; c < 4; ++c)
        EXPECT_EQ(table.rows[1][c].kind, okAbsent) << c;
}

INSTANTIATE_TEST_SUITE_P(Kinds, MemoTables, ::testing::Values("dbase3_memo.dbf", "foxpro_memo.dbf"));

// Visual FoxPro's binary block numbers whose bytes look like blanks (9,
// 10, 13 and 32 among blocks 8 to 33) name their memos like any other.
TEST(OexRead, VisualFoxProMemosAreFoundWhateverTheBytesOfTheirBlockNumbers)
{
    const OexReadResult table = ReadOexFile(oftDBase, Fixture("vfp_memo.dbf"));
    ASSERT_EQ(table.result, oexOK) << table.message;
    ASSERT_EQ(table.rows.size(), 26u);
    for (std::size_t r = 0; r < table.rows.size(); ++r)
        EXPECT_EQ(table.rows[r][0].text, "note " + std::to_string(r + 1)) << "memo in block " << r + 8;
}

TEST(OexRead, ALibreOfficeTableIsReadAsUtf8)
{
    const OexReadResult table = ReadOexFile(oftDBase, Fixture("libreoffice_utf8.dbf"));
    ASSERT_EQ(table.result, oexOK) << table.message;
    EXPECT_EQ(table.names, (std::vector<std::string>{"NAME", "SIZE", "SEEN"}));
    EXPECT_EQ(table.kinds, (std::vector<int>{okText, okNumber, okDate}));
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_EQ(table.rows[0][0].text, "Grüße");
    EXPECT_DOUBLE_EQ(table.rows[0][1].number, 12.5);
    EXPECT_DOUBLE_EQ(table.rows[0][2].number, EncodeDateInt(2021, 3, 5));
    EXPECT_EQ(table.rows[1][0].text, "Été");
    EXPECT_DOUBLE_EQ(table.rows[1][1].number, 0); // LibreOffice wrote 0 for the empty cell
    EXPECT_EQ(table.rows[1][2].kind, okAbsent);
}

TEST(OexRead, DBaseTwoIsRefused)
{
    const OexReadResult read = ReadOexFile(oftDBase, Fixture("dbase2.dbf"));
    EXPECT_LT(read.result, 0);
    EXPECT_NE(read.message.find("dBase II"), std::string::npos) << read.message;
}

// A dBase table of one C(6) and one N(5,1) field, its records given as
// raw bytes after the deletion flag.
std::string SmallDbf(uint8_t driver, const std::vector<std::string> &records, uint8_t version = 0x03)
{
    std::string bytes;
    for (const auto &r : records)
        bytes += r;
    return DbfTableBytes({{"TEXT", 'C', 6}, {"NUM", 'N', 5, 1}}, bytes, driver, version);
}

TEST(OexRead, TextIsDecodedByTheLanguageDriver)
{
    const struct {
        uint8_t driver;
        std::string bytes;
        std::string expected;
    } cases[] = {
        {0x01, "\x81\xE1", "üß"},            // DOS 437
        {0x02, "\x9B\xD0", "øð"},            // DOS 850
        {0x03, "\x80\xE9", "€é"},            // Windows-1252
        {0x57, "\xE9", "é"},                 // Windows-1252
        {0x00, "\xC3\xA9t\xC3\xA9", "été"},  // valid UTF-8 (LibreOffice)
        {0x00, "\xE9t\xE9", "été"},          // not UTF-8: Windows-1252
        {0x26, "\x8C\xAE\xE1\xAA\xA2\xA0", "Москва"}, // DOS 866
        {0x65, "\x8C\xAE\xE1\xAA\xA2\xA0", "Москва"}, // DOS 866
        {0xC9, "\xCC\xEE\xF1\xEA\xE2\xE0", "Москва"}, // Windows-1251
        {0xC8, "\xA3\xF3\x64\x9F", "Łódź"},            // Windows-1250
        {0x64, "\x9D\xA2\x64\xAB", "Łódź"},            // DOS 852
        {0xCB, "\xC1\xE8\xDE\xED\xE1", "Αθήνα"},        // Windows-1253
        {0x7B, "\x93\xFA\x96\x7B", "日本"},              // Shift-JIS (932)
    };
    TempDir dir;
    const std::string file = dir.file("t.dbf").string();
    // dbfread reads the texts of every driver that names a code page as we
    // do (one of 0 it takes for ASCII).
    const bool dbfread = CheckerPresent(HavePythonModule("dbfread"), "python3-dbfread");
    writeFileBytes(dir.file("check.py"), "import dbfread, sys\n"
                                         "for r in dbfread.DBF('" + file + "'):\n"
                                         "    sys.stdout.buffer.write(r['TEXT'].encode('utf-8'))\n");
    for (const auto &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.driver));
        std::string field = c.bytes + std::string(6 - c.bytes.size(), ' ');
        writeFileBytes(file, SmallDbf(c.driver, {" " + field + "  1.5"}));
        const OexReadResult read = ReadOexFile(oftDBase, file);
        ASSERT_EQ(read.result, oexOK) << read.message;
        ASSERT_EQ(read.rows.size(), 1u);
        EXPECT_EQ(read.rows[0][0].text, c.expected);
        if (dbfread && c.driver != 0) {
            EXPECT_EQ(RunCapture(std::string(DebianPython) + " " + dir.file("check.py").string()), c.expected);
        }
    }
}

// Visual FoxPro's binary fields beside text and digits: integer, currency
// (four decimals), double, date-time (Julian day and milliseconds), and a
// number of digits. The second record's date-time is empty.
std::string VisualFoxProTable()
{
    const auto record = [](const std::string &name, int32_t count, int64_t currency, double ratio, uint32_t day,
                           uint32_t milliseconds, const std::string &size) {
        return " " + name + LittleEndian(static_cast<uint32_t>(count), 4) +
               LittleEndian(static_cast<uint64_t>(currency), 8) + LittleEndian(std::bit_cast<uint64_t>(ratio), 8) +
               LittleEndian(day, 4) + LittleEndian(milliseconds, 4) + size;
    };
    return DbfTableBytes({{"NAME", 'C', 6}, {"COUNT", 'I', 4}, {"PRICE", 'Y', 8}, {"RATIO", 'B', 8},
                          {"SEEN", 'T', 8}, {"SIZE", 'N', 5, 1}},
                         record("Rose  ", 42, 123456, 2.5, 2459279, 45000000, " 12.5") +
                             record("Tulip ", -7, -50000, -0.125, 0, 0, "  1.0"),
                         0x03, 0x30);
}

// Every field that holds a number, a date-time or a text is read: a table
// of such fields alone has its columns, and dbfread reads the same values.
TEST(OexRead, VisualFoxProNumbersAndDateTimesAreRead)
{
    TempDir dir;
    const std::string file = dir.file("vfp.dbf").string();
    writeFileBytes(file, VisualFoxProTable());
    const OexReadResult read = ReadOexFile(oftDBase, file);
    ASSERT_EQ(read.result, oexOK) << read.message;
    EXPECT_EQ(read.names, (std::vector<std::string>{"NAME", "COUNT", "PRICE", "RATIO", "SEEN", "SIZE"}));
    EXPECT_EQ(read.kinds, (std::vector<int>{okText, okNumber, okNumber, okNumber, okDate, okNumber}));
    ASSERT_EQ(read.rows.size(), 2u);
    EXPECT_EQ(read.rows[0][1].number, 42);
    EXPECT_DOUBLE_EQ(read.rows[0][2].number, 12.3456);
    EXPECT_EQ(read.rows[0][3].number, 2.5);
    EXPECT_DOUBLE_EQ(read.rows[0][4].number, EncodeDateInt(2021, 3, 5) + 12.5 / 24);
    EXPECT_EQ(read.rows[1][1].number, -7);
    EXPECT_EQ(read.rows[1][2].number, -5);
    EXPECT_EQ(read.rows[1][3].number, -0.125);
    EXPECT_EQ(read.rows[1][4].kind, okAbsent);
    EXPECT_TRUE(read.omissions.fields.empty());

    const auto onlyIntegerAndTime = [](int32_t count) {
        return LittleEndian(static_cast<uint32_t>(count), 4) + LittleEndian(2459279, 4) + LittleEndian(0, 4);
    };
    writeFileBytes(file, DbfTableBytes({{"N", 'I', 4}, {"AT", 'T', 8}}, " " + onlyIntegerAndTime(5), 0x03, 0x30));
    const OexReadResult small = ReadOexFile(oftDBase, file);
    ASSERT_EQ(small.result, oexOK) << small.message;
    ASSERT_EQ(small.rows.size(), 1u);
    EXPECT_EQ(small.rows[0][0].number, 5);
    EXPECT_EQ(small.rows[0][1].number, EncodeDateInt(2021, 3, 5));

    ZAV_NEED_CHECKER(HavePythonModule("dbfread"), "python3-dbfread");
    writeFileBytes(file, VisualFoxProTable());
    writeFileBytes(dir.file("check.py"), "import dbfread\n"
                                         "for r in dbfread.DBF('" + file + "', ignore_missing_memofile=True): print([str(v) for v in r.values()])\n");
    EXPECT_EQ(RunCapture(std::string(DebianPython) + " " + dir.file("check.py").string()),
              "['Rose', '42', '12.3456', '2.5', '2021-03-05 12:30:00', '12.5']\n"
              "['Tulip', '-7', '-5', '-0.125', 'None', '1.0']\n");
}

// Fields of pictures, objects and binary memos are not read; they are
// named, each once, for the warning; FoxPro's hidden null flags are no
// field of the user's and pass unnamed.
TEST(OexRead, FieldsOfKindsNotReadAreNamed)
{
    TempDir dir;
    const std::string file = dir.file("skip.dbf").string();
    writeFileBytes(file, DbfTableBytes({{"NAME", 'C', 4}, {"LOGO", 'G', 4}, {"PHOTO", 'P', 4}, {"_NullFlags", '0', 1}},
                                       " Rose" + std::string(9, '\0') + " Iris" + std::string(9, '\0'), 0x03, 0x30));
    const OexReadResult read = ReadOexFile(oftDBase, file);
    ASSERT_EQ(read.result, oexOK) << read.message;
    EXPECT_EQ(read.names, std::vector<std::string>{"NAME"});
    ASSERT_EQ(read.rows.size(), 2u);
    EXPECT_EQ(read.rows[1][0].text, "Iris");
    EXPECT_EQ(read.omissions.fields, (std::vector<std::string>{"LOGO (OLE object)", "PHOTO (picture)"}));

    writeFileBytes(file, DbfTableBytes({{"NAME", 'C', 4}, {"SCAN", 'B', 10}}, " Rose         3", 0x03, 0x8B));
    EXPECT_EQ(ReadOexFile(oftDBase, file).omissions.fields, std::vector<std::string>{"SCAN (binary memo)"});
}

// A FoxPro memo whose length runs past the end of the memo file is left
// empty and counted: the bytes up to the end are other memos.
TEST(OexRead, AFoxProMemoRunningPastTheEndOfItsFileIsLeftEmpty)
{
    TempDir dir;
    writeFileBytes(dir.file("memo.dbf"), MemoTable(0xF5, {8, 9}));
    const auto memo = [](uint32_t length, const std::string &text) {
        std::string block = std::string("\0\0\0\1", 4);
        for (int shift = 24; shift >= 0; shift -= 8)
            block.push_back(static_cast<char>((length >> shift) & 0xFF));
        return block + text + std::string(56 - text.size(), '\0');
    };
    std::string fpt = std::string("\0\0\0\x0A\0\0\0\x40", 8) + std::string(504, '\0');
    writeFileBytes(dir.file("memo.fpt"), fpt + memo(5, "hello") + memo(1000, "next"));
    const OexReadResult read = ReadOexFile(oftDBase, dir.file("memo.dbf").string());
    ASSERT_EQ(read.result, oexOK) << read.message;
    ASSERT_EQ(read.rows.size(), 2u);
    EXPECT_EQ(read.rows[0][0].text, "hello");
    EXPECT_EQ(read.rows[1][0].kind, okAbsent);
    EXPECT_EQ(read.omissions.cutMemos, 1);
    EXPECT_EQ(read.omissions.memoFile, "memo.fpt");
}

TEST(OexRead, BlankStarredAndTwiceSignedNumbersAreMissingAndDeletedRecordsPassedOver)
{
    TempDir dir;
    const std::string file = dir.file("t.dbf").string();
    writeFileBytes(file, SmallDbf(3, {" a       2.5", "*gone    9.0", " b          ", " c     *****", "        -1.0",
                                      " d      +1.5", " e     +-1.5", " f     ++1.5"}));
    const OexReadResult read = ReadOexFile(oftDBase, file);
    ASSERT_EQ(read.result, oexOK) << read.message;
    ASSERT_EQ(read.rows.size(), 7u);
    EXPECT_DOUBLE_EQ(read.rows[0][1].number, 2.5);
    EXPECT_EQ(read.rows[1][0].text, "b");
    EXPECT_EQ(read.rows[1][1].kind, okAbsent);
    EXPECT_EQ(read.rows[2][1].kind, okAbsent);
    EXPECT_EQ(read.rows[3][0].kind, okAbsent);
    EXPECT_DOUBLE_EQ(read.rows[3][1].number, -1.0);
    EXPECT_DOUBLE_EQ(read.rows[4][1].number, 1.5);
    EXPECT_EQ(read.rows[5][1].kind, okAbsent);
    EXPECT_EQ(read.rows[6][1].kind, okAbsent);
}

// A field of width 0 holds nothing in any record: it makes no column, the
// fields around it read as they would without it (as dbfread, which keeps
// such a field, reads them too), and a table of nothing else has no fields
// to read.
TEST(OexRead, FieldsOfWidthZeroMakeNoColumn)
{
    TempDir dir;
    const std::string file = dir.file("zero.dbf").string();
    writeFileBytes(file, DbfTableBytes({{"A", 'C', 3}, {"GONE", 'C', 0}, {"NONE", 'N', 0}, {"B", 'N', 2},
                                        {"NOTE", 'M', 0}, {"DAY", 'D', 0}},
                                       " abc12 xyz 3"));
    const OexReadResult read = ReadOexFile(oftDBase, file);
    ASSERT_EQ(read.result, oexOK) << read.message;
    EXPECT_EQ(read.names, (std::vector<std::string>{"A", "B"}));
    ASSERT_EQ(read.rows.size(), 2u);
    EXPECT_EQ(read.rows[0][0].text, "abc");
    EXPECT_EQ(read.rows[0][1].number, 12);
    EXPECT_EQ(read.rows[1][0].text, "xyz");
    EXPECT_EQ(read.rows[1][1].number, 3);
    if (CheckerPresent(HavePythonModule("dbfread"), "python3-dbfread")) {
        writeFileBytes(dir.file("check.py"), "import dbfread\n"
                                             "table = dbfread.DBF('" + file + "', ignore_missing_memofile=True)\n"
                                             "for r in table:\n"
                                             "    print([v for f, v in zip(table.fields, r.values()) if f.length])\n");
        std::string ours;
        for (const auto &row : read.rows)
            ours += "['" + row[0].text + "', " + std::to_string(static_cast<int>(row[1].number)) + "]\n";
        EXPECT_EQ(RunCapture(std::string(DebianPython) + " " + dir.file("check.py").string()), ours);
    }

    writeFileBytes(file, DbfTableBytes({{"GONE", 'C', 0}, {"NONE", 'N', 0}}, "   "));
    EXPECT_EQ(ReadOexFile(oftDBase, file).message, "Error reading dictionary");
}

TEST(OexRead, TextsHandedOutHoldAtMost255BytesCutAtACharacter)
{
    TempDir dir;
    const std::string file = dir.file("long.wk1").string();
    std::string label = std::string(254, 'x') + "\x81\x81"; // 254 + two 2-byte characters in UTF-8
    std::string body = std::string("\xFF\x00\x00\x01\x00", 5) + "'" + label + '\0';
    std::string bytes = std::string("\x00\x00\x02\x00\x06\x04", 6);
    bytes += std::string("\x0F\x00", 2) + static_cast<char>(body.size() & 0xFF) + static_cast<char>(body.size() >> 8) + body;
    writeFileBytes(file, bytes);
    const OexReadResult read = ReadOexFile(oftLotus12, file, -1);
    ASSERT_EQ(read.result, oexOK) << read.message;
    ASSERT_EQ(read.rows.size(), 2u);
    EXPECT_EQ(read.rows[1][0].text, std::string(254, 'x'));
}

} // namespace
