// The workbook readers against files other programs wrote (see
// tests/fixtures/import/make_fixtures.py), and against damaged files.

#include "base/StrFormat.h"
#include "base/Utf8.h"
#include "platform/spreadsheet/CellText.h"
#include "platform/spreadsheet/CompoundFile.h"
#include "platform/spreadsheet/NumberFormat.h"
#include "platform/spreadsheet/TextCoding.h"
#include "platform/spreadsheet/WorkbookReader.h"
#include "platform/spreadsheet/WorkbookWriter.h"
#include "tests/platform/spreadsheet/ExternalReaders.h"
#include "tests/support/PeakMemory.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <minizip/zip.h>

#include <algorithm>
#include <bit>
#include <functional>
#include <random>
#include <tuple>

using namespace zav;
namespace fs = std::filesystem;

namespace {

std::string Fixture(const std::string &name)
{
    return zavtest::fixturePath("import/" + name).string();
}

// A cell as "n:12.5", "d:44260", "t:0.75", "dt:44260.5", "s:text",
// "b:1", "e:#DIV/0!" or "" for none.
std::string Show(const TCellValue &cell)
{
    char number[64];
    std::snprintf(number, sizeof number, "%.10g", cell.Number);
    switch (cell.Kind) {
    case TCellKind::Number: {
        const char *prefix[] = {"n:", "d:", "t:", "dt:"};
        return prefix[static_cast<int>(cell.Shape)] + std::string(number);
    }
    case TCellKind::Text:
        return "s:" + std::string(cell.Text);
    case TCellKind::Boolean:
        return "b:" + std::string(number);
    case TCellKind::Error:
        return "e:" + std::string(cell.Text);
    case TCellKind::Empty:
        break;
    }
    return "";
}

struct TExpectedCell {
    int Sheet, Row, Col;
    const char *Value;
};

struct TFixtureCase {
    const char *File;
    std::vector<std::string> Sheets;
    std::vector<TExpectedCell> Cells;
};

// 2021-03-05 is day 44260, 1999-12-31 day 36525; 06:30 is 0.2708333333.
const TFixtureCase FixtureCases[] = {
    {"openpyxl_two_sheets.xlsx",
     {"Measurements", "Second"},
     {{0, 0, 0, "s:Field trip 2021"}, {0, 0, 1, ""}, {0, 1, 5, "s:Note"}, {0, 2, 0, "n:10.5"},
      {0, 2, 1, "d:44260"}, {0, 2, 2, "t:0.2708333333"}, {0, 2, 3, "n:0.25"}, {0, 2, 4, "b:1"},
      {0, 3, 5, "s:Z\u00fcrich"}, {0, 3, 4, "b:0"}, {0, 4, 1, "d:36525"}, {0, 4, 2, "t:0.9999884259"},
      {0, 4, 5, "s:a \"quote\""}, {1, 1, 1, "n:2"}}},
    {"openpyxl_date1904.xlsx", {"Sheet"}, {{0, 1, 0, "d:44260"}}},
    {"libreoffice_formulas.xlsx",
     {"Formulas"},
     {{0, 1, 1, "n:2"}, {0, 3, 1, "n:6"}, {0, 1, 2, "s:n1"}, {0, 1, 3, "b:0"}, {0, 2, 3, "b:1"},
      {0, 1, 4, "e:#DIV/0!"}}},
    {"libreoffice_formulas.xls",
     {"Formulas"},
     {{0, 1, 1, "n:2"}, {0, 3, 1, "n:6"}, {0, 1, 2, "s:n1"}, {0, 1, 3, "b:0"}, {0, 2, 3, "b:1"},
      {0, 1, 4, "e:#DIV/0!"}}},
    {"xlwt_long_sst.xls",
     {"Strings"},
     {{0, 0, 0, "s:Label"}, {0, 1, 0, "s:label 0001 \u00e9t\u00e9"}, {0, 800, 0, "s:label 0800 \u00e9t\u00e9"},
      {0, 800, 1, "n:400"}, {0, 17, 1, "n:8.5"}}},
    {"ssconvert_excel95.xls", {"excel95.csv"}, {{0, 0, 1, "s:Angle"}, {0, 2, 0, "s:beta"}, {0, 2, 1, "n:20.5"},
                                            {0, 3, 1, "n:300"}}},
};

void WriteZip(const std::string &path, const std::vector<std::pair<std::string, std::string>> &parts)
{
    zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_TRUE(zip);
    for (const auto &[name, xml] : parts) {
        ASSERT_EQ(zipOpenNewFileInZip(zip, name.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6),
                  ZIP_OK);
        zipWriteInFileInZip(zip, xml.data(), static_cast<unsigned>(xml.size()));
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
}

// The parts of a minimal .xlsx of our own making around one sheet's XML,
// with shared strings and styles.
std::vector<std::pair<std::string, std::string>> HandMadeParts(const std::string &sheetXml,
                                                               const std::string &sharedXml,
                                                               const std::string &stylesXml, bool date1904 = false)
{
    return {
        {"[Content_Types].xml", "<Types/>"},
        {"xl/workbook.xml", std::string("<workbook xmlns:r=\"r\"><workbookPr date1904=\"") + (date1904 ? "1" : "0") +
                                "\"/><sheets><sheet name=\"Hand\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships><Relationship Id=\"rId1\" Type=\"http://x/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
         "<Relationship Id=\"rId2\" Type=\"http://x/sharedStrings\" Target=\"sharedStrings.xml\"/>"
         "<Relationship Id=\"rId3\" Type=\"http://x/styles\" Target=\"/xl/styles.xml\"/></Relationships>"},
        {"xl/worksheets/sheet1.xml", sheetXml},
        {"xl/sharedStrings.xml", sharedXml},
        {"xl/styles.xml", stylesXml},
    };
}

void WriteHandMadeXlsx(const std::string &path, const std::string &sheetXml, const std::string &sharedXml,
                       const std::string &stylesXml, bool date1904 = false)
{
    WriteZip(path, HandMadeParts(sheetXml, sharedXml, stylesXml, date1904));
}

std::string BiffRecord(unsigned type, const std::string &data)
{
    std::string r;
    r.push_back(static_cast<char>(type & 0xFF));
    r.push_back(static_cast<char>(type >> 8));
    r.push_back(static_cast<char>(data.size() & 0xFF));
    r.push_back(static_cast<char>(data.size() >> 8));
    return r + data;
}

// A BOF record of the BIFF version (6: BIFF8) for globals (kind 5) or a
// sheet (kind 0x10).
std::string BiffBof(char versionHigh, char kind)
{
    return BiffRecord(0x0809, std::string{'\0', versionHigh, kind, 0} + std::string(12, '\0'));
}

std::string Little(uint64_t value, int bytes)
{
    std::string out;
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    return out;
}

// Sets a field of the zip entry's local header and central directory
// record (offsets of the crc: 14 and 16; of the unpacked size: 22 and 24).
void PatchZipEntry(std::string &zip, const std::string &name, size_t localAt, size_t centralAt, uint32_t value)
{
    for (const auto &[signature, at, nameAt] : {std::tuple{std::string("PK\x03\x04"), localAt, size_t{30}},
                                               std::tuple{std::string("PK\x01\x02"), centralAt, size_t{46}}})
        for (size_t p = zip.find(signature); p != std::string::npos; p = zip.find(signature, p + 4))
            if (zip.compare(p + nameAt, name.size(), name) == 0)
                zip.replace(p + at, 4, Little(value, 4));
}

uint32_t ZipEntryField(const std::string &zip, const std::string &name, size_t centralAt)
{
    for (size_t p = zip.find("PK\x01\x02"); p != std::string::npos; p = zip.find("PK\x01\x02", p + 4))
        if (zip.compare(p + 46, name.size(), name) == 0)
            return static_cast<uint8_t>(zip[p + centralAt]) | static_cast<uint8_t>(zip[p + centralAt + 1]) << 8 |
                   static_cast<uint8_t>(zip[p + centralAt + 2]) << 16 |
                   static_cast<uint32_t>(static_cast<uint8_t>(zip[p + centralAt + 3])) << 24;
    return 0;
}

// The workbook with every sheet read, as the import preview reads them
// when they are shown.
TWorkbook ReadEverySheet(const std::string &path)
{
    TWorkbook book = ReadWorkbookFile(path);
    for (size_t i = 0; i < book.SheetCount(); ++i)
        book.Sheet(i);
    return book;
}

const char *HandStyles = "<styleSheet><numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"dd&quot;.&quot;mm\"/>"
                         "</numFmts><cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"164\"/><xf numFmtId=\"21\"/>"
                         "</cellXfs></styleSheet>";
const char *HandShared = "<sst><si><t>plain</t></si><si><r><t>ri</t></r><r><rPr/><t xml:space=\"preserve\">ch &amp; "
                         "</t></r><rPh><t>phonetic</t></rPh></si><si><t>line_x000D_</t></si></sst>";

} // namespace

TEST(WorkbookReader, HandMadeXlsxCellKinds)
{
    zavtest::TempDir dir;
    const std::string path = dir.file("hand.xlsx").string();
    WriteHandMadeXlsx(path,
                      "<worksheet><sheetData><row r=\"2\"><c r=\"B2\" t=\"s\"><v>0</v></c><c t=\"s\"><v>1</v></c>"
                      "<c s=\"1\"><v>44260</v></c><c s=\"2\"/><c s=\"2\"><v>0.5</v></c></row>"
                      "<row><c t=\"inlineStr\"><is><t>in&lt;line</t></is></c><c t=\"b\"><v>1</v></c>"
                      "<c t=\"str\"><f>A1</f><v>formula text</v></c><c t=\"e\"><v>#N/A</v></c>"
                      "<c t=\"s\"><v>2</v></c><c r=\"Z3\" s=\"1\"/></row>"
                      "<row r=\"9\" spans=\"1:2\"/></sheetData></worksheet>",
                      HandShared, HandStyles, true);
    const TWorkbook book = ReadWorkbookFile(path);
    const TSheet &sheet = book.Sheet(0);
    EXPECT_EQ(sheet.Name(), "Hand");
    const std::pair<std::pair<int, int>, const char *> cells[] = {
        {{1, 1}, "s:plain"}, {{1, 2}, "s:rich & "}, {{1, 3}, "d:45722"}, {{1, 4}, ""}, {{1, 5}, "t:0.5"},
        {{2, 0}, "s:in<line"}, {{2, 1}, "b:1"}, {{2, 2}, "s:formula text"}, {{2, 3}, "e:#N/A"},
        {{2, 4}, "s:line\r"},
    };
    for (const auto &[at, value] : cells)
        EXPECT_EQ(Show(sheet.Cell(at.first, at.second)), value) << at.first << "," << at.second;
    // Formatting alone neither in Z3 nor in row 9 widens the used area.
    EXPECT_EQ(sheet.FirstRow(), 1);
    EXPECT_EQ(sheet.LastRow(), 2);
    EXPECT_EQ(sheet.FirstCol(), 0);
    EXPECT_EQ(sheet.LastCol(), 5);

    for (const char *beyond : {"XFE1", "A1048577", "A99999999999"}) {
        WriteHandMadeXlsx(path, std::string("<worksheet><sheetData><row><c r=\"") + beyond +
                                    "\"><v>1</v></c></row></sheetData></worksheet>",
                          HandShared, HandStyles);
        try {
            ReadEverySheet(path);
            ADD_FAILURE() << beyond << " was read";
        } catch (const EWorkbookError &e) {
            EXPECT_STREQ(e.what(), "A cell lies beyond the last cell a workbook can hold (XFD1048576).") << beyond;
        }
    }
    // A shared string that is not there, and a number cell whose number
    // has two signs.
    for (const char *cell : {"<c t=\"s\"><v>7</v></c>", "<c><v>+-5</v></c>"}) {
        WriteHandMadeXlsx(path, std::string("<worksheet><sheetData><row>") + cell + "</row></sheetData></worksheet>",
                          HandShared, HandStyles);
        EXPECT_THROW(ReadEverySheet(path), EWorkbookError) << cell;
    }
}

TEST(WorkbookReader, FixturesOfOtherWritersReadToTheirValues)
{
    for (const TFixtureCase &c : FixtureCases) {
        SCOPED_TRACE(c.File);
        const TWorkbook book = ReadWorkbookFile(Fixture(c.File));
        ASSERT_EQ(book.SheetCount(), c.Sheets.size());
        for (size_t s = 0; s < c.Sheets.size(); ++s)
            EXPECT_EQ(book.Sheet(s).Name(), c.Sheets[s]);
        for (const TExpectedCell &cell : c.Cells)
            EXPECT_EQ(Show(book.Sheet(cell.Sheet).Cell(cell.Row, cell.Col)), cell.Value)
                << "row " << cell.Row << " col " << cell.Col;
    }
    const TWorkbook strings = ReadWorkbookFile(Fixture("xlwt_long_sst.xls"));
    EXPECT_EQ(strings.Sheet(0).Cell(801, 0).Text, std::string(3000, 'W'));
}

TEST(WorkbookReader, TextInEveryEncoding)
{
    TTextReadOptions semicolon;
    semicolon.Delimiter = ';';
    semicolon.DecimalComma = true;
    for (const char *file : {"text_windows1252.csv", "text_utf8_bom.csv"}) {
        SCOPED_TRACE(file);
        const TSheet book = ParseDelimitedText(ReadWholeFile(Fixture(file)), semicolon).Sheet(0);
        EXPECT_EQ(Show(book.Cell(0, 0)), "s:Name");
        EXPECT_EQ(Show(book.Cell(1, 0)), "s:Z\u00fcrich");
        EXPECT_EQ(Show(book.Cell(1, 1)), "n:12.5");
        EXPECT_EQ(Show(book.Cell(2, 0)), "s:\u00c5re");
        EXPECT_EQ(book.LastRow(), 2);
    }
    TTextReadOptions tab;
    tab.Delimiter = '\t';
    const TSheet utf16 = ParseDelimitedText(ReadWholeFile(Fixture("text_utf16.txt")), tab).Sheet(0);
    EXPECT_EQ(Show(utf16.Cell(1, 0)), "s:\u00c5re");
    EXPECT_EQ(Show(utf16.Cell(2, 0)), "s:two\r\nlines");
    EXPECT_EQ(Show(utf16.Cell(2, 1)), "n:180");

    // Bytes of an .xlsx text that are no UTF-8 read as a text file's stray
    // bytes do, each its Windows-1252 character, so that the .xlsx and .xls
    // writers keep them alike; a formula's saved text, an error code and a
    // date cell that holds no date decode as a cell's own text does.
    zavtest::TempDir dir;
    const std::string path = dir.file("bytes.xlsx").string();
    const std::pair<const char *, const char *> bytes[] = {{"Z\xFCrich \xFF", "Z\u00fcrich \u00ff"},
                                                           {"&amp;\xFF", "&\u00ff"},
                                                           {"line_x000D_", "line\r"},
                                                           {"_x0041_\x80", "A\u20ac"}};
    const struct {
        std::string Before, After, Kind;
    } cells[] = {{"<c t=\"inlineStr\"><is><t>", "</t></is></c>", "s:"},
                 {"<c t=\"str\"><f>B1</f><v>", "</v></c>", "s:"},
                 {"<c t=\"e\"><v>", "</v></c>", "e:"},
                 {"<c t=\"d\"><v>", "</v></c>", "s:"}};
    for (const auto &[text, shown] : bytes)
        for (const auto &cell : cells) {
            WriteHandMadeXlsx(path,
                              "<worksheet><sheetData><row>" + cell.Before + text + cell.After + "</row></sheetData></worksheet>",
                              HandShared, HandStyles);
            EXPECT_EQ(Show(ReadWorkbookFile(path).Sheet(0).Cell(0, 0)), cell.Kind + shown) << cell.Before << text;
        }
}

// One decision on a text's coding for the whole of it: a UTF-8 text with
// fewer stray bytes than characters of several bytes is UTF-8, each stray
// byte its Windows-1252 character; a Windows-1252 text stays one though a
// pair of its letters looks like UTF-8. A file's coding is the coding of
// its whole text, also where a character straddles the blocks it is read in.
TEST(WorkbookReader, ATextTakesOneCodingForTheWholeOfIt)
{
    const struct {
        std::string Bytes;
        TTextCoding Coding;
        const char *Text;
    } cases[] = {
        {"Z\xC3\xBCrich", TTextCoding::Utf8, "Z\u00fcrich"},
        {"Z\xC3\xBCrich Z\xC3\xBCrich Caf\xE9", TTextCoding::Utf8WithStrayBytes, "Z\u00fcrich Z\u00fcrich Caf\u00e9"},
        {"\xE9t\xE9 \x80", TTextCoding::Windows1252, "\u00e9t\u00e9 \u20ac"},
        {"\xAB" "CAF\xC9\xBB Z\xFCrich", TTextCoding::Windows1252, "\u00abCAF\u00c9\u00bb Z\u00fcrich"},
        {"\xEF\xBB\xBF" "caf\xE9", TTextCoding::Utf8WithStrayBytes, "caf\u00e9"},
        {std::string("\xFF\xFEZ\0\xFC\0", 6), TTextCoding::Utf16LittleEndian, "Z\u00fc"},
        // UTF-16 without a mark, by its zeros; a last byte that makes no
        // unit is shown, not dropped.
        {std::string("Z\0\xFC\0;\0" "1\0", 8), TTextCoding::Utf16LittleEndian, "Z\u00fc;1"},
        {std::string("\0Z\0\xFC\0;\0" "1", 8), TTextCoding::Utf16BigEndian, "Z\u00fc;1"},
        {std::string("\xFF\xFEZ\0\xFC", 5), TTextCoding::Utf16LittleEndian, "Z\ufffd"},
        {std::string("\0Z\0;\0" "1\0", 7), TTextCoding::Utf16BigEndian, "Z;1\ufffd"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Bytes);
        EXPECT_EQ(TextCodingOf(c.Bytes), c.Coding);
        EXPECT_EQ(TDecodedText(c.Bytes, TextCodingOf(c.Bytes)).Text(), c.Text);
    }
    const zavtest::TempDir dir;
    const std::string file = dir.file("straddling.txt").string();
    zavtest::writeFileBytes(file, std::string((1 << 20) - 1, 'a') + "\xC3\xBC");
    EXPECT_EQ(TextCodingOfFile(file), TTextCoding::Utf8);
}

// The import preview and the import each find a text file's coding, so a
// file of a few lines takes a buffer of its own size for it, not a whole
// block of the size a large file is read in.
TEST(WorkbookReader, ASmallTextFindsItsCodingInABufferOfItsSize)
{
    const zavtest::TempDir dir;
    const std::string file = dir.file("small.txt").string();
    zavtest::writeFileBytes(file, "a,b\n1,2\n");
    const zavtest::PeakMemory memory;
    EXPECT_EQ(TextCodingOfFile(file), TTextCoding::Utf8);
    EXPECT_LT(memory.GrowthMb(), 0.5);
}

TEST(WorkbookReader, DelimitedTextRules)
{
    struct {
        const char *Text;
        char Delimiter;
        bool Blanks, DecimalComma;
        const char *Expected; // the cells of each row joined by '|', rows by '/'
    } cases[] = {
        {"a,b\r\n1,2.5\n", ',', false, false, "s:a|s:b/n:1|n:2.5"},
        {"\"x,\"\"y\"\"\",3\n", ',', false, false, "s:x,\"y\"|n:3"},
        {"1,5;2\n", ';', false, true, "n:1.5|n:2"},
        {"1,5\n", ',', false, true, "n:1|n:5"},
        {"  1   2\t 3  \n", ' ', true, false, "n:1|n:2|n:3"},
        {"12abc;-;1e3;-.5; 7 \n", ';', false, false, "s:12abc|s:-|n:1000|n:-0.5|n:7"},
        {"a;;c", ';', false, false, "s:a||s:c"},
        {"inf;nan;0x10\n", ';', false, false, "s:inf|s:nan|s:0x10"},
        {"1.5.x\n", '.', false, false, "n:1|n:5|s:x"},
        {"3-4--2\n", '-', false, false, "n:3|n:4||n:2"},
        {"17,5\n", '7', false, true, "n:1|n:0.5"},
        {"+5;+-5;++5;-+5\n", ';', false, false, "n:5|s:+-5|s:++5|s:-+5"},
        // A quote that nothing closes is a character like any other; the
        // doubled quotes after it stay as they are, and a field that starts
        // with a pair of them is an empty quoted part and its rest.
        {"a,\"b\r\nc,d\n", ',', false, false, "s:a|s:\"b/s:c|s:d"},
        {"\"x\"\"\n\"\"y;\"\"\n", ';', false, false, "s:\"x\"\"/s:y"},
        {"1 \"2  3\n 4 5\n", ' ', true, false, "n:1|s:\"2|n:3/n:4|n:5|"},
        // Between quote delimiters no field is quoted.
        {"\"1\"\"2\"\n", '"', false, false, "|n:1||n:2"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Text);
        TTextReadOptions options;
        options.Delimiter = c.Delimiter;
        options.BlankRuns = c.Blanks;
        options.DecimalComma = c.DecimalComma;
        const TWorkbook book = ParseDelimitedText(c.Text, options);
        const TSheet &sheet = book.Sheet(0);
        std::string shown;
        for (int32_t r = 0; r <= sheet.LastRow(); ++r) {
            if (r > 0)
                shown += "/";
            for (int32_t col = 0; col <= sheet.LastCol(); ++col)
                shown += (col > 0 ? "|" : "") + Show(sheet.Cell(r, col));
        }
        EXPECT_EQ(shown, c.Expected);
    }
}

// A delimiter beyond ASCII splits at the whole character, in UTF-8 and in
// Windows-1252 text alike, and never at another character that shares its
// first byte in UTF-8 ("\u00b0" beside "\u00a7").
TEST(WorkbookReader, ADelimiterBeyondAsciiIsMatchedWhole)
{
    const std::pair<std::string, const char *> cases[] = {
        {"a\xC2\xA7" "b\xC2\xA7" "1,5\n", "s:a|s:b|n:1.5"},
        {"20\xC2\xB0\xC2\xA7" "x\xC2\xB0y\n", "s:20\u00b0|s:x\u00b0y"},
        {"\"a\xC2\xA7" "b\"\xC2\xA7\xC2\xA7" "c\n", "s:a\u00a7b||s:c"},
        {"Z\xFCrich\xA7" "20\xB0\n", "s:Z\u00fcrich|s:20\u00b0"},
    };
    TTextReadOptions options;
    options.DecimalComma = true;
    options.SetDelimiter("\u00a7");
    for (const auto &[text, expected] : cases) {
        SCOPED_TRACE(text);
        const TWorkbook book = ParseDelimitedText(text, options);
        const TSheet &sheet = book.Sheet(0);
        std::string shown;
        for (int32_t col = 0; col <= sheet.LastCol(); ++col)
            shown += (col > 0 ? "|" : "") + Show(sheet.Cell(0, col));
        EXPECT_EQ(shown, expected);
    }
}

TEST(WorkbookReader, DelimitedNumbersAreTheNumbersOfTheCellRules)
{
    // Fields of every shape a number column takes, and many random ones
    // with up to 19 digits, read to the same cell as the general rules of
    // a single field give, to the last bit.
    std::vector<std::string> fields = {"0",      "-0",    "5.",   ".5",       "-.5",  "00012.50", "9007199254740993",
                                       "9007199254740992.5", "1.7976931348623157", "0.1", "-", ".",
                                       "+3",     "1e5",   "1.2.3", "12345678901234567890", "0.0000000000000000000001"};
    std::mt19937_64 random(7);
    for (int k = 0; k < 20000; ++k) {
        const std::string digits = std::to_string(random() % 10000000000000000000ULL);
        const size_t point = random() % (digits.size() + 1);
        fields.push_back((k % 3 ? "" : "-") + digits.substr(0, point) + "." + digits.substr(point));
    }
    for (const bool decimalComma : {false, true}) {
        std::string text;
        for (std::string field : fields) {
            if (decimalComma)
                std::replace(field.begin(), field.end(), '.', ',');
            text += field + "\n";
        }
        TTextReadOptions options;
        options.Delimiter = ';';
        options.DecimalComma = decimalComma;
        const TWorkbook book = ParseDelimitedText(text, options);
        int32_t row = 0;
        for (std::string field : fields) {
            if (decimalComma)
                std::replace(field.begin(), field.end(), '.', ',');
            SCOPED_TRACE(field);
            double expected = 0;
            const TCellValue cell = book.Sheet(0).Cell(row++, 0);
            if (ParseNumberField(field, decimalComma, expected)) {
                ASSERT_EQ(cell.Kind, TCellKind::Number);
                EXPECT_EQ(std::bit_cast<uint64_t>(cell.Number), std::bit_cast<uint64_t>(expected));
            } else {
                EXPECT_EQ(cell.Kind, TCellKind::Text);
            }
        }
    }
}

TEST(WorkbookReader, DateFormatsAreRecognised)
{
    const std::pair<const char *, TNumberShape> codes[] = {
        {"General", TNumberShape::General}, {"0.00%", TNumberShape::General},
        {"yyyy-mm-dd", TNumberShape::Date}, {"d/m/yy", TNumberShape::Date},
        {"mmm yyyy", TNumberShape::Date},   {"hh:mm:ss", TNumberShape::Time},
        {"[h]:mm", TNumberShape::Time},     {"mm:ss", TNumberShape::Time},
        {"dd/mm/yyyy hh:mm", TNumberShape::DateTime},
        {"\"day\" 0", TNumberShape::General}, {"[Red]0.0", TNumberShape::General},
        {"0\\d", TNumberShape::General},    {"#,##0;[Red]-#,##0", TNumberShape::General},
    };
    for (const auto &[code, shape] : codes)
        EXPECT_EQ(FormatCodeShape(code), shape) << code;
    EXPECT_EQ(BuiltinFormatShape(14), TNumberShape::Date);
    EXPECT_EQ(BuiltinFormatShape(21), TNumberShape::Time);
    EXPECT_EQ(BuiltinFormatShape(22), TNumberShape::DateTime);
    EXPECT_EQ(BuiltinFormatShape(46), TNumberShape::Time);
    EXPECT_EQ(BuiltinFormatShape(9), TNumberShape::General);
}

// Cut short or scrambled, a workbook gives a message, never a crash or a
// hang; the same under the address sanitizer.
TEST(WorkbookReader, DamagedWorkbooksGiveAMessage)
{
    zavtest::TempDir dir;
    TWorkbook book;
    TSheet &sheet = book.AddSheet("S");
    for (int r = 0; r < 300; ++r) {
        sheet.SetText(r, 0, "text " + std::to_string(r));
        sheet.SetNumber(r, 1, r * 1.5, r % 2 ? TNumberShape::Date : TNumberShape::General);
    }
    const std::string xls = XlsBytes(book);
    const std::string xlsx = XlsxBytes(book);
    std::mt19937 random(25);
    int errors = 0;
    const std::pair<std::string, std::string> originals[] = {
        {"d.xls", xls},
        {"d.xlsx", xlsx},
        {"xlwt.xls", zavtest::readFileBytes(Fixture("xlwt_long_sst.xls"))},
        {"lo.xls", zavtest::readFileBytes(Fixture("libreoffice_formulas.xls"))},
        {"biff7.xls", zavtest::readFileBytes(Fixture("ssconvert_excel95.xls"))},
        {"openpyxl.xlsx", zavtest::readFileBytes(Fixture("openpyxl_two_sheets.xlsx"))},
    };
    for (const auto &[name, good] : originals) {
        const std::string path = dir.file(name).string();
        std::vector<std::string> variants;
        for (size_t cut = 0; cut < good.size(); cut += std::max<size_t>(1, good.size() / 97))
            variants.push_back(good.substr(0, cut));
        for (int flip = 0; flip < 200; ++flip) {
            std::string bad = good;
            for (int k = 0; k < 4; ++k)
                bad[random() % bad.size()] = static_cast<char>(random());
            variants.push_back(bad);
        }
        for (const std::string &bytes : variants) {
            zavtest::writeFileBytes(path, bytes);
            try {
                ReadEverySheet(path);
            } catch (const EWorkbookError &e) {
                EXPECT_GT(std::string(e.what()).size(), 10u);
                ++errors;
            }
        }
    }
    EXPECT_GT(errors, 100);
}

TEST(WorkbookReader, SizesPastTheEndAndCellsBeyondTheLastAreRefused)
{
    zavtest::TempDir dir;
    TWorkbook book;
    book.AddSheet("S").SetText(0, 0, "x");
    // A SST that claims a string longer than its record.
    std::string xls = XlsBytes(book);
    const size_t sst = xls.find(std::string("\xFC\x00", 2));
    ASSERT_NE(sst, std::string::npos);
    xls[sst + 12] = '\x7F';
    const std::string path = dir.file("sst.xls").string();
    zavtest::writeFileBytes(path, xls);
    EXPECT_THROW(ReadWorkbookFile(path), EWorkbookError);

    TSheet sheet("S");
    EXPECT_THROW(sheet.SetNumber(0, XlsxLimits.Cols, 1), EWorkbookError);
    EXPECT_THROW(sheet.SetNumber(XlsxLimits.Rows, 0, 1), EWorkbookError);
}

TEST(WorkbookReader, OtherFilesAreNoWorkbooks)
{
    EXPECT_THROW(ReadWorkbookFile(Fixture("text_utf8_bom.csv")), EWorkbookError);
    EXPECT_THROW(ReadWorkbookFile(Fixture("no such file.xls")), EWorkbookError);
}

namespace {

// A workbook stream of one sheet "name" (bytes as the version writes them)
// holding the records; BIFF8 for version 6, BIFF5 for 5.
std::string OneSheetStream(char version, const std::string &globals, const std::string &name,
                           const std::string &sheetRecords)
{
    const std::string nameBytes = static_cast<char>(name.size()) + std::string(version == 6 ? 1 : 0, '\0') + name;
    const auto boundSheet = [&](uint32_t offset) { return BiffRecord(0x0085, Little(offset, 4) + Little(0, 2) + nameBytes); };
    const std::string head = BiffBof(version, 5) + globals;
    const auto sheetAt = static_cast<uint32_t>(head.size() + boundSheet(0).size() + 4);
    return head + boundSheet(sheetAt) + BiffRecord(0x000A, "") + BiffBof(version, 0x10) + sheetRecords +
           BiffRecord(0x000A, "");
}

// A record whose data pass BIFF's limit of 8,224 bytes goes on in CONTINUE
// records, a string's rest in each after a flags byte (BIFF8).
std::string ContinuedStringRecords(unsigned type, const std::string &head, const std::string &text)
{
    constexpr size_t Limit = 8224;
    std::string first = head + Little(text.size(), 2) + '\0';
    const size_t inFirst = std::min(text.size(), Limit - first.size());
    std::string out = BiffRecord(type, first + text.substr(0, inFirst));
    for (size_t at = inFirst; at < text.size(); at += Limit - 1)
        out += BiffRecord(0x003C, '\0' + text.substr(at, Limit - 1));
    return out;
}

// Every sheet's name and text cells as xlrd reads them, one a line:
// "sheet NAME", then "row,col:length:value" with a long value's middle
// left out.
const char *XlrdCells = R"(import sys, xlrd
wb = xlrd.open_workbook(sys.argv[1])
out = []
for sh in wb.sheets():
    out.append('sheet ' + sh.name)
    for r in range(sh.nrows):
        for c in range(sh.ncols):
            cell = sh.cell(r, c)
            if cell.ctype == xlrd.XL_CELL_TEXT:
                v = cell.value
                out.append('%d,%d:%d:%s' % (r, c, len(v), v if len(v) <= 40 else v[:20] + '...' + v[-20:]))
sys.stdout.buffer.write('\n'.join(out).encode('utf-8'))
)";

// The same of our reader.
std::string OurCells(const std::string &path)
{
    const TWorkbook book = ReadEverySheet(path);
    std::string out;
    for (size_t i = 0; i < book.SheetCount(); ++i) {
        out += (out.empty() ? "" : "\n") + std::string("sheet ") + book.SheetName(i);
        const TSheet &sheet = book.Sheet(i);
        for (int32_t r = 0; r <= sheet.LastRow(); ++r)
            for (int32_t c = 0; c <= sheet.LastCol(); ++c)
                if (const TCellValue cell = sheet.Cell(r, c); cell.Kind == TCellKind::Text) {
                    const std::u32string text = Utf8ToU32(std::string(cell.Text));
                    const std::string shown = text.size() <= 40 ? std::string(cell.Text)
                                                                : U32ToUtf8(text.substr(0, 20)) + "..." +
                                                                      U32ToUtf8(text.substr(text.size() - 20));
                    out += Format("\n%d,%d:%d:%s", r, c, static_cast<int>(text.size()), shown);
                }
    }
    return out;
}

} // namespace

// A formula's text result of 20,000 characters (STRING and CONTINUE, as
// spreadsheet programs write it) is read whole, as xlrd reads it; so is a
// cell's text of as many.
TEST(WorkbookReader, ContinuedRecordsAreReadWhole)
{
    std::string text;
    for (int i = 0; text.size() < 20000; ++i)
        text += static_cast<char>('a' + i % 26);
    text.resize(20000);
    const std::string formula = BiffRecord(0x0006, Little(0, 2) + Little(0, 2) + Little(0, 2) + std::string(1, '\0') +
                                                       std::string(5, '\0') + Little(0xFFFF, 2) + Little(0, 2) +
                                                       Little(0, 4) + Little(3, 2) + "\x1E\x01\x00");
    const std::string label = ContinuedStringRecords(0x0204, Little(1, 2) + Little(0, 2) + Little(0, 2), text);
    const zavtest::TempDir dir;
    const std::string path = dir.file("long.xls").string();
    zavtest::writeFileBytes(path, CompoundFileBytes(OneSheetStream(6, {}, "Data", formula + ContinuedStringRecords(0x0207, "", text) + label)));
    const TWorkbook book = ReadWorkbookFile(path);
    EXPECT_EQ(book.Sheet(0).Cell(0, 0).Text, text);
    EXPECT_EQ(book.Sheet(0).Cell(1, 0).Text, text);
    ZAV_NEED_CHECKER(zavtest::HavePythonModule("xlrd"), "python3-xlrd");
    // xlrd reads a cell's own text from its first record only.
    zavtest::writeFileBytes(path, CompoundFileBytes(OneSheetStream(6, {}, "Data", formula + ContinuedStringRecords(0x0207, "", text))));
    EXPECT_EQ(zavtest::RunPython(XlrdCells, path), OurCells(path));
}

// An Excel 95 workbook's texts and sheet names are in the code page its
// CODEPAGE record names, whichever it is, as xlrd reads them.
TEST(WorkbookReader, Excel95TextsAreInTheirCodePage)
{
    const struct {
        int Page;
        std::string Name, Text;
        const char *Utf8Text;
    } cases[] = {
        {1251, "\xCB\xE8\xF1\xF2\x31", "\xCC\xEE\xF1\xEA\xE2\xE0", "\u041c\u043e\u0441\u043a\u0432\u0430"},
        {1250, "\x8Alo", "\xA3\xF3\x64\x9F", "\u0141\u00f3d\u017a"},
        {1253, "\xD6\xfd\xeb\xeb\xef", "\xC1\xE8\xDE\xED\xE1", "\u0391\u03b8\u03ae\u03bd\u03b1"},
        {1252, "Caf\xE9", "Z\xFCrich \x80", "Z\u00fcrich \u20ac"},
    };
    const zavtest::TempDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Page);
        const std::string label = BiffRecord(0x0204, Little(0, 2) + Little(0, 2) + Little(0, 2) +
                                                         Little(c.Text.size(), 2) + c.Text);
        const std::string path = dir.file(Format("page%d.xls", c.Page)).string();
        zavtest::writeFileBytes(
            path, CompoundFileBytes(OneSheetStream(5, BiffRecord(0x0042, Little(static_cast<uint64_t>(c.Page), 2)),
                                                   c.Name, label)));
        const TWorkbook book = ReadWorkbookFile(path);
        EXPECT_EQ(book.Sheet(0).Cell(0, 0).Text, c.Utf8Text);
        if (zavtest::HavePythonModule("xlrd")) {
            EXPECT_EQ(zavtest::RunPython(XlrdCells, path), OurCells(path));
        }
    }
    ZAV_NEED_CHECKER(zavtest::HavePythonModule("xlrd"), "python3-xlrd");
}

TEST(WorkbookReader, ProtectedAndUnknownWorkbooksAreClearErrors)
{
    const auto record = BiffRecord;
    const auto bof = [](char versionHigh) { return BiffBof(versionHigh, 5); };
    const struct {
        std::string stream;
        const char *message;
    } cases[] = {
        {bof(6) + record(0x002F, std::string(6, '\0')) + record(0x000A, ""),
         "The workbook is protected by a password and cannot be read."},
        {bof(4) + record(0x000A, ""), "The file is not an Excel workbook of a kind that can be read."},
        {std::string(3, '\x09'), "The file is not an Excel workbook of a kind that can be read."},
    };
    for (const auto &c : cases) {
        try {
            ReadXlsBytes(CompoundFileBytes(c.stream));
            ADD_FAILURE() << c.message;
        } catch (const EWorkbookError &e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

namespace {

// The field of text lines at a line and column as Show shows a cell.
std::string ShowField(const TTextLines &lines, int64_t line, int64_t col)
{
    size_t low = 0, high = lines.LineCount();
    while (low < high) {
        const size_t middle = (low + high) / 2;
        if (lines.LineAt(middle) < line)
            low = middle + 1;
        else
            high = middle;
    }
    if (low < lines.LineCount() && lines.LineAt(low) == line)
        for (const TTextLines::TField &field : lines.FieldsAt(low))
            if (field.Col == col)
                return Show(lines.ValueOf(field));
    return "";
}

} // namespace

// The head of a text gives the first rows of the whole text, cell for
// cell, also where a quoted line end or a character of several bytes
// straddles the end of a read, or a quote that nothing closes lies in the
// first read; and it says whether the text goes on.
TEST(WorkbookReader, DelimitedTextHeadIsTheStartOfTheWholeText)
{
    std::string quoted = "Name,Note\r\n";
    for (int i = 1; quoted.size() < 300000; ++i)
        quoted += std::to_string(i) + (i % 97 ? ",plain" : ",\"two\r\nlines, \xC3\xA9t\xC3\xA9\"") + "\r\n";
    std::string stray = "Name,Note\r\n1,\"stray\r\n";
    for (int i = 2; stray.size() < 300000; ++i)
        stray += std::to_string(i) + ",plain\r\n";
    const zavtest::TempDir dir;
    const std::string file = dir.file("head.csv").string();
    const TTextReadOptions options;
    for (const std::string &text : {quoted, stray}) {
        zavtest::writeFileBytes(file, text);
        const TSheet whole = ParseDelimitedText(text, options).Sheet(0);
        for (int32_t lines : {1, 2, 700, 3000, 9000, 20000}) {
            SCOPED_TRACE(text.substr(11, 10) + std::to_string(lines));
            bool more = false;
            const TTextLines head = ReadDelimitedTextHead(file, options, lines, more);
            const int32_t rows = std::min(lines, whole.LastRow() + 1);
            EXPECT_EQ(head.Area().LastLine, rows - 1);
            EXPECT_EQ(more, lines < whole.LastRow() + 1);
            for (int32_t r = 0; r < rows; ++r)
                for (int32_t col = 0; col <= 1; ++col)
                    ASSERT_EQ(ShowField(head, r, col), Show(whole.Cell(r, col))) << "row " << r;
        }
    }
}

TEST(WorkbookReader, MeasuredDelimitedTextTakesTheAreaOfItsCells)
{
    const zavtest::TempDir dir;
    const std::string file = dir.file("measured.txt").string();
    auto expectSameArea = [&](const std::string &text, bool blankRuns) {
        zavtest::writeFileBytes(file, text);
        for (const char delimiter : {',', ';', '\t', ' '}) {
            TTextReadOptions options;
            options.Delimiter = delimiter;
            options.BlankRuns = delimiter == ' ' && blankRuns;
            const TUsedArea expected = ParseDelimitedText(text, options).Sheet(0).Area();
            const TTextArea measured = TDelimitedTextLines(file, options).Area();
            const std::vector<int64_t> textArea = {measured.FirstLine, measured.LastLine, measured.FirstCol,
                                                   measured.LastCol};
            const std::vector<int64_t> sheetArea = {expected.FirstRow, expected.LastRow, expected.FirstCol,
                                                    expected.LastCol};
            ASSERT_EQ(textArea, sheetArea)
                << "delimiter " << int(delimiter) << " in " << text;
        }
    };
    // Texts of empty fields at either end of lines, quotes, lone carriage
    // returns and blank lines, long enough that lines cross every byte
    // position of the quick measure's blocks.
    std::mt19937 random(7);
    const std::string pieces[] = {"12", "x", ",", ",", ";", "\t", " ", "\"", "\"a,\r\nb\"", "\r\n", "\n", "\r", ",,"};
    for (int round = 0; round < 400; ++round) {
        std::string text;
        const size_t length = std::uniform_int_distribution<size_t>(0, 700)(random);
        // Every third text without quotes, every third without quotes and
        // lone carriage returns.
        const bool quotes = round % 3 == 0, returns = round % 3 != 2;
        while (text.size() < length) {
            const std::string &piece = pieces[std::uniform_int_distribution<size_t>(0, std::size(pieces) - 1)(random)];
            if ((quotes || piece.find('"') == std::string::npos) && (returns || piece != "\r"))
                text += piece;
        }
        expectSameArea(text, round % 2 == 1);
    }
    // One lone carriage return at every place of the first blocks.
    std::string lines;
    for (int line = 0; line < 40; ++line)
        lines += std::string(line % 7, 'x') + ",1,,22\r\n";
    for (size_t at = 0; at < 200; ++at)
        expectSameArea(lines.substr(0, at) + "\r" + lines.substr(at), false);
}

// A text may hold more lines or fields than a sheet: it is measured and
// split into text lines whole, by the quick measure (no quotes) and the
// full one alike; only a sheet refuses it.
TEST(WorkbookReader, TextLongerOrWiderThanASheetIsReadWhole)
{
    std::string longText;
    for (int32_t line = 0; line < XlsxLimits.Rows; ++line)
        longText += "1,2\n";
    std::string wideLine;
    for (int32_t col = 0; col <= XlsxLimits.Cols; ++col)
        wideLine += "1,";
    // The last line of each ends in a 3, in field ThreeCol.
    const struct {
        std::string Text;
        int64_t LastLine, LastCol, ThreeCol;
        const char *SheetRefusal;
    } cases[] = {
        {longText + "3\n", XlsxLimits.Rows, 1, 0, "The text has more lines than a sheet can hold."},
        {longText + "\"3\"\n", XlsxLimits.Rows, 1, 0, "The text has more lines than a sheet can hold."},
        {"x\n" + wideLine + "3\n", 1, XlsxLimits.Cols + 1, XlsxLimits.Cols + 1,
         "A line of the text has more fields than a sheet can hold."},
        {"x\n\"1\"," + wideLine + "3\n", 1, XlsxLimits.Cols + 2, XlsxLimits.Cols + 2,
         "A line of the text has more fields than a sheet can hold."},
    };
    const zavtest::TempDir dir;
    const std::string file = dir.file("big.csv").string();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Text.substr(c.Text.size() - 8));
        zavtest::writeFileBytes(file, c.Text);
        TDelimitedTextLines text(file, TTextReadOptions{});
        EXPECT_EQ(text.Area().LastLine, c.LastLine);
        EXPECT_EQ(text.Area().LastCol, c.LastCol);
        TTextLines lines;
        while (text.ReadLines(lines, 1 << 16)) {
        }
        EXPECT_EQ(ShowField(lines, c.LastLine, c.ThreeCol), "n:3");
        try {
            ParseDelimitedText(c.Text, TTextReadOptions{});
            ADD_FAILURE() << "a sheet took it";
        } catch (const EWorkbookError &error) {
            EXPECT_STREQ(error.what(), c.SheetRefusal);
        }
    }
}

TEST(WorkbookReader, MeasuringTextTellsItsProgressWhateverTheLines)
{
    // Each mebibyte measured is an abort point of the import, quoted
    // fields or not.
    const zavtest::TempDir dir;
    const std::string file = dir.file("progress.csv").string();
    for (const char *line : {"12.5,7,x\r\n", "\"12.5\",\"7\",x\r\n", "12.5  7 x\r\n"}) {
        SCOPED_TRACE(line);
        std::string text;
        while (text.size() < (size_t{4} << 20))
            text += line;
        zavtest::writeFileBytes(file, text);
        TTextReadOptions options;
        options.BlankRuns = line[4] == ' ';
        options.Delimiter = options.BlankRuns ? ' ' : ',';
        std::vector<int> percents;
        TDelimitedTextLines(file, options, [&](int percent) { percents.push_back(percent); });
        EXPECT_GE(percents.size(), 3u);
        EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    }
}

TEST(WorkbookReader, SheetsAreReadWhenShownAndEntriesOfOneSheetShareIt)
{
    zavtest::TempDir dir;
    const std::string path = dir.file("entries.xlsx").string();
    auto parts = HandMadeParts("<worksheet><sheetData><row><c><v>7</v></c></row></sheetData></worksheet>", "<sst/>",
                               HandStyles);
    parts[1].second = "<workbook xmlns:r=\"r\"><sheets><sheet name=\"Hand\" r:id=\"rId1\"/>"
                      "<sheet name=\"Lost\" r:id=\"rId4\"/><sheet name=\"hand\" r:id=\"rId5\"/></sheets></workbook>";
    parts[2].second = "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                      "<Relationship Id=\"rId4\" Type=\"x/worksheet\" Target=\"worksheets/none.xml\"/>"
                      "<Relationship Id=\"rId5\" Type=\"x/worksheet\" Target=\"/xl/worksheets/sheet1.xml\"/>"
                      "</Relationships>";
    WriteZip(path, parts);
    // A sheet that cannot be read stops only itself, when it is shown.
    const TWorkbook book = ReadWorkbookFile(path);
    ASSERT_EQ(book.SheetCount(), 3u);
    EXPECT_EQ(book.SheetName(2), "hand (2)");
    EXPECT_EQ(Show(book.Sheet(0).Cell(0, 0)), "n:7");
    EXPECT_EQ(&book.Sheet(2), &book.Sheet(0));
    // Asked for again, it gives the same message without a second read.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            book.Sheet(1);
            ADD_FAILURE() << "a missing sheet was read";
        } catch (const EWorkbookError &e) {
            EXPECT_STREQ(e.what(), "The workbook is damaged (a sheet is missing).");
        }
    }

    // Two sheet entries of an .xls at the same offset.
    const std::string number = BiffRecord(0x0203, Little(0, 2) + Little(1, 2) + Little(0, 2) + Little(0x4029000000000000, 8));
    const std::string sheetStream = BiffBof(6, 0x10) + number + BiffRecord(0x000A, "");
    const auto boundSheet = [](uint32_t offset, const std::string &name) {
        return BiffRecord(0x0085, Little(offset, 4) + Little(0, 2) + static_cast<char>(name.size()) + '\0' + name);
    };
    const size_t globalsSize = BiffBof(6, 5).size() + 2 * boundSheet(0, "Data").size() + 4;
    const std::string stream = BiffBof(6, 5) + boundSheet(static_cast<uint32_t>(globalsSize), "Data") +
                               boundSheet(static_cast<uint32_t>(globalsSize), "Data") + BiffRecord(0x000A, "") +
                               sheetStream;
    const TWorkbook xls = ReadXlsBytes(CompoundFileBytes(stream));
    ASSERT_EQ(xls.SheetCount(), 2u);
    EXPECT_EQ(xls.SheetName(1), "Data (2)");
    EXPECT_EQ(Show(xls.Sheet(1).Cell(0, 1)), "n:12.5");
    EXPECT_EQ(&xls.Sheet(0), &xls.Sheet(1));
}

TEST(WorkbookReader, PartsThatUnpackPastTheFileOrShortOfTheirSizeAreDamaged)
{
    zavtest::TempDir dir;
    const std::string path = dir.file("parts.xlsx").string();
    const std::string sheet = "<worksheet><sheetData><row><c><v>1</v></c></row></sheetData></worksheet>";
    const std::string good = (WriteHandMadeXlsx(path, sheet, "<sst/>", HandStyles), zavtest::readFileBytes(path));
    const uint32_t sheetSize = ZipEntryField(good, "xl/worksheets/sheet1.xml", 24);
    const uint32_t sheetCrc = ZipEntryField(good, "xl/worksheets/sheet1.xml", 16);
    const std::string padding(20 << 20, ' ');
    const struct {
        std::function<std::string()> Make;
        const char *Message;
    } cases[] = {
        // Shared strings and styles of 20 MB from a file of some 40 KB.
        {[&] { return (WriteHandMadeXlsx(path, sheet, "<sst>" + padding + "</sst>", HandStyles),
                       zavtest::readFileBytes(path)); },
         "The workbook is damaged (xl/sharedStrings.xml)."},
        {[&] { return (WriteHandMadeXlsx(path, sheet, "<sst/>", "<styleSheet>" + padding + "</styleSheet>"),
                       zavtest::readFileBytes(path)); },
         "The workbook is damaged (xl/styles.xml)."},
        // A packed stream that ends before the size its entry claims,
        // and one whose bytes have another checksum.
        {[&] { std::string zip = good; PatchZipEntry(zip, "xl/worksheets/sheet1.xml", 22, 24, sheetSize + 1); return zip; },
         "The workbook is damaged (xl/worksheets/sheet1.xml)."},
        {[&] { std::string zip = good; PatchZipEntry(zip, "xl/worksheets/sheet1.xml", 14, 16, sheetCrc ^ 1); return zip; },
         "The workbook is damaged (xl/worksheets/sheet1.xml)."},
    };
    for (const auto &c : cases) {
        const std::string bytes = c.Make();
        zavtest::writeFileBytes(path, bytes);
        try {
            ReadEverySheet(path);
            ADD_FAILURE() << c.Message << " was read";
        } catch (const EWorkbookError &e) {
            EXPECT_STREQ(e.what(), c.Message);
        }
    }
}

// A sheet's name keeps 31 characters at most, so one of 60 MB is read no
// further than a few kilobytes: neither decoded nor trimmed whole (which
// took four seconds and held three times its bytes), and its sheet reads.
TEST(WorkbookReader, ASheetNameOfMegabytesCostsLessThanItsPart)
{
    zavtest::TempDir dir;
    const std::string path = dir.file("long-name.xlsx").string();
    constexpr size_t NameBytes = 60 << 20;
    {
        auto parts = HandMadeParts("<worksheet><sheetData><row><c><v>7</v></c></row></sheetData></worksheet>",
                                   "<sst/>", HandStyles);
        parts[1].second = "<workbook xmlns:r=\"r\"><sheets><sheet name=\"&apos;" + std::string(NameBytes, 'N') +
                          "\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
        // Bytes that do not pack, so that the part lies within what a file
        // of this size may unpack to.
        std::mt19937 random(3);
        std::string noise(1 << 19, '\0');
        for (char &c : noise)
            c = static_cast<char>(random());
        parts.emplace_back("docProps/noise.bin", noise);
        WriteZip(path, parts);
    }
    const zavtest::PeakMemory memory;
    const TWorkbook book = ReadWorkbookFile(path);
    ASSERT_EQ(book.SheetCount(), 1u);
    EXPECT_EQ(book.SheetName(0), std::string(31, 'N'));
    EXPECT_EQ(Show(book.Sheet(0).Cell(0, 0)), "n:7");
    // The old reading held three times the name; the part itself is held once.
    EXPECT_LT(memory.GrowthMb(), 2.0 * NameBytes / (1 << 20));
}

// A number format keeps its id and shape alone (three million of them
// once took three seconds and 170 MB), so reading a million costs a small
// part of what they unpack to; the formats that cells name keep their
// shapes, and of an id given twice the last counts, as openpyxl reads it.
TEST(WorkbookReader, NumberFormatsCostASmallPartOfWhatTheyUnpackTo)
{
    zavtest::TempDir dir;
    const std::string path = dir.file("formats.xlsx").string();
    constexpr unsigned Formats = 1'000'000;
    size_t unpacked = 0;
    {
        // Ids from 164 on, each a number format but the last, a date; id
        // 14, a built-in date, made a number format; and id 170 given
        // again as a time.
        std::string styles = "<styleSheet><numFmts>";
        for (unsigned id = 164; id < 164 + Formats - 1; ++id)
            styles += "<numFmt numFmtId=\"" + std::to_string(id) + "\" formatCode=\"0.00\"/>";
        styles += "<numFmt numFmtId=\"" + std::to_string(164 + Formats - 1) + "\" formatCode=\"d/m/yy\"/>"
                  "<numFmt numFmtId=\"14\" formatCode=\"0.0\"/><numFmt numFmtId=\"170\" formatCode=\"hh:mm\"/>"
                  "</numFmts><cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"" + std::to_string(164 + Formats - 1) +
                  "\"/><xf numFmtId=\"14\"/><xf numFmtId=\"22\"/><xf numFmtId=\"170\"/></cellXfs></styleSheet>";
        unpacked = styles.size();
        std::string row;
        for (int s = 0; s < 5; ++s)
            row += "<c s=\"" + std::to_string(s) + "\"><v>44260</v></c>";
        WriteHandMadeXlsx(path, "<worksheet><sheetData><row>" + row + "</row></sheetData></worksheet>", "<sst/>",
                          styles);
    }
    const zavtest::PeakMemory memory;
    const TWorkbook book = ReadWorkbookFile(path);
    const char *expected[] = {"n:44260", "d:44260", "n:44260", "dt:44260", "t:44260"};
    for (int col = 0; col < 5; ++col)
        EXPECT_EQ(Show(book.Sheet(0).Cell(0, col)), expected[col]) << col;
    EXPECT_LT(memory.GrowthMb(), static_cast<double>(unpacked) / 5 / (1 << 20));
}

// Styles and shared strings of many small entries are read as they
// unpack, keeping the number formats and the texts alone: reading them
// costs less than the bytes they unpack to.
TEST(WorkbookReader, StylesAndSharedStringsCostLessThanTheyUnpackTo)
{
    zavtest::TempDir dir;
    const std::string path = dir.file("many.xlsx").string();
    constexpr int Entries = 2'000'000;
    uint64_t unpacked = 0;
    {
        zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
        ASSERT_TRUE(zip);
        auto part = [&](const char *name, const std::string &head, const std::string &entry, const std::string &tail,
                        int level) {
            ASSERT_EQ(zipOpenNewFileInZip(zip, name, nullptr, nullptr, 0, nullptr, 0, nullptr, level ? Z_DEFLATED : 0,
                                          level),
                      ZIP_OK);
            std::string block = head;
            for (int i = 0; i < Entries; ++i) {
                block += entry;
                if (block.size() > (1 << 16) || i == Entries - 1) {
                    block += i == Entries - 1 ? tail : "";
                    zipWriteInFileInZip(zip, block.data(), static_cast<unsigned>(block.size()));
                    unpacked += block.size();
                    block.clear();
                }
            }
            zipCloseFileInZip(zip);
        };
        for (const auto &[name, xml] : HandMadeParts("<worksheet><sheetData><row><c t=\"s\"><v>2000000</v></c><c "
                                                     "s=\"2000000\"><v>44260</v></c></row></sheetData></worksheet>",
                                                     "", "")) {
            if (name == "xl/sharedStrings.xml" || name == "xl/styles.xml")
                continue;
            zipOpenNewFileInZip(zip, name.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6);
            zipWriteInFileInZip(zip, xml.data(), static_cast<unsigned>(xml.size()));
            zipCloseFileInZip(zip);
        }
        part("xl/styles.xml", "<styleSheet><cellXfs>", "<xf numFmtId=\"0\"/>",
             "<xf numFmtId=\"14\"/></cellXfs></styleSheet>", 9);
        part("xl/sharedStrings.xml", "<sst>", "<si><t>x</t></si>", "<si><t>last</t></si></sst>", 9);
        // Bytes that do not pack, so that the parts lie within what a
        // file of this size may unpack to.
        std::mt19937 random(3);
        std::string noise(2 << 20, '\0');
        for (char &c : noise)
            c = static_cast<char>(random());
        ASSERT_EQ(zipOpenNewFileInZip(zip, "docProps/noise.bin", nullptr, nullptr, 0, nullptr, 0, nullptr, 0, 0),
                  ZIP_OK);
        zipWriteInFileInZip(zip, noise.data(), static_cast<unsigned>(noise.size()));
        zipCloseFileInZip(zip);
        zipClose(zip, nullptr);
    }
    const zavtest::PeakMemory memory;
    const TWorkbook book = ReadWorkbookFile(path);
    EXPECT_EQ(Show(book.Sheet(0).Cell(0, 0)), "s:last");
    EXPECT_EQ(Show(book.Sheet(0).Cell(0, 1)), "d:44260");
    EXPECT_LT(memory.GrowthMb(), static_cast<double>(unpacked) / (1 << 20));
}

// The parts read whole before any sheet (shared strings and styles) may
// together unpack to 16 MB and 32 times the file: a file of a megabyte
// whose shared strings are empty items up to that allowance is read in
// far less memory than it unpacks to, and styles past what the shared
// strings left of it are refused.
TEST(WorkbookReader, PartsReadWholeShareAnAllowanceOfTheFilesSize)
{
    zavtest::TempDir dir;
    const std::string path = dir.file("kept.xlsx").string();
    constexpr size_t NoiseBytes = 1 << 20;
    const auto write = [&](size_t sharedBytes, size_t stylesBytes) {
        zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
        ASSERT_TRUE(zip);
        const auto part = [&](const char *name, const std::string &head, const std::string &entry,
                              const std::string &tail, size_t bytes) {
            zipOpenNewFileInZip(zip, name, nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6);
            std::string block = head;
            for (size_t written = head.size() + tail.size(); !entry.empty() && written + entry.size() <= bytes;
                 written += entry.size()) {
                block += entry;
                if (block.size() > (1 << 16)) {
                    zipWriteInFileInZip(zip, block.data(), static_cast<unsigned>(block.size()));
                    block.clear();
                }
            }
            block += tail;
            zipWriteInFileInZip(zip, block.data(), static_cast<unsigned>(block.size()));
            zipCloseFileInZip(zip);
        };
        for (const auto &[name, xml] :
             HandMadeParts("<worksheet><sheetData><row><c><v>1</v></c></row></sheetData></worksheet>", "", "")) {
            if (name != "xl/sharedStrings.xml" && name != "xl/styles.xml")
                part(name.c_str(), xml, "", "", xml.size());
        }
        part("xl/sharedStrings.xml", "<sst>", "<si/>", "</sst>", sharedBytes);
        part("xl/styles.xml", "<styleSheet><cellXfs>", "<xf/>", "</cellXfs></styleSheet>", stylesBytes);
        std::mt19937 random(5);
        std::string noise(NoiseBytes, '\0');
        for (char &c : noise)
            c = static_cast<char>(random());
        zipOpenNewFileInZip(zip, "docProps/noise.bin", nullptr, nullptr, 0, nullptr, 0, nullptr, 0, 0);
        zipWriteInFileInZip(zip, noise.data(), static_cast<unsigned>(noise.size()));
        zipCloseFileInZip(zip);
        zipClose(zip, nullptr);
    };
    const size_t allowance = (size_t{16} << 20) + 32 * NoiseBytes;
    write(allowance - 1000, 100);
    {
        const zavtest::PeakMemory memory;
        EXPECT_EQ(Show(ReadWorkbookFile(path).Sheet(0).Cell(0, 0)), "n:1");
        EXPECT_LT(memory.GrowthMb(), 100);
    }
    write(allowance / 2, allowance / 2 + (8 << 20));
    EXPECT_THROW(ReadWorkbookFile(path), EWorkbookError);
}

TEST(WorkbookModel, RowsWrittenInAnyOrderReadInOrderAndFarRowsCostNothing)
{
    TSheet sheet("S");
    sheet.SetNumber(XlsxLimits.Rows - 1, 2, 9);
    sheet.SetNumber(5, 1, 5);
    sheet.SetNumber(2, 3, 2);
    sheet.SetNumber(5, 0, 50);
    sheet.SetText(2, 0, "two");
    EXPECT_EQ(sheet.RowSpan(), XlsxLimits.Rows);
    EXPECT_EQ(sheet.FirstRow(), 2);
    EXPECT_EQ(sheet.LastCol(), 3);
    std::string rows;
    for (int32_t row = 0; row < sheet.RowSpan(); ++row)
        for (const TCell &cell : sheet.RowCells(row))
            rows += std::to_string(row) + ":" + std::to_string(cell.Col) + " ";
    EXPECT_EQ(rows, "2:0 2:3 5:0 5:1 1048575:2 ");
    // Written again after a read, a row keeps its place.
    sheet.SetNumber(2, 1, 21);
    sheet.SetNumber(0, 0, 1);
    sheet.SetNumber(5, 0, 55); // replaces
    EXPECT_EQ(Show(sheet.Cell(5, 0)), "n:55");
    EXPECT_EQ(sheet.RowCells(5).size(), 2u);
    EXPECT_EQ(Show(sheet.Cell(2, 1)), "n:21");
    EXPECT_EQ(Show(sheet.Cell(0, 0)), "n:1");
    EXPECT_EQ(Show(sheet.Cell(2, 0)), "s:two");
}
