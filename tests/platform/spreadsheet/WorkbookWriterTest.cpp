// The workbook writers: what we write must read back the same through our
// own readers and through independent ones (openpyxl for .xlsx, xlrd for
// .xls, LibreOffice converting to .xlsx read by openpyxl).

#include "platform/spreadsheet/CellText.h"
#include "platform/spreadsheet/WorkbookReader.h"
#include "platform/spreadsheet/WorkbookWriter.h"
#include "tests/platform/spreadsheet/ExternalReaders.h"
#include "tests/support/LibreOffice.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

using namespace zav;
namespace fs = std::filesystem;

namespace {

// Two sheets with every kind of cell, a gap row and column, texts that
// need quoting, and enough distinct texts to carry the shared strings of
// an .xls over several CONTINUE records.
TWorkbook SampleWorkbook()
{
    // Row 3 and column 6 stay empty on purpose: a writer that closes up gaps would move the cells
    // at row 4 or column 7. ExpectedDataSheet spells out the Data cells by hand, so a change to
    // them here needs the same change there.
    TWorkbook book;
    TSheet &data = book.AddSheet("Data");
    const char *names[] = {"Number", "Date", "Time", "Stamp", "Flag", "Text"};
    for (int c = 0; c < 6; ++c)
        data.SetText(0, c, names[c]);
    data.SetNumber(1, 0, 12.5);
    // The number is a count of days and the shape alone makes it a date. A writer that loses the
    // shape still gives back 44260, which is why ExpectSameCells compares shapes as well.
    data.SetNumber(1, 1, 44260, TNumberShape::Date);         // 2021-03-05
    data.SetNumber(1, 2, 0.75, TNumberShape::Time);          // 18:00
    data.SetNumber(1, 3, 44260.5, TNumberShape::DateTime);   // 2021-03-05 12:00
    data.SetBoolean(1, 4, true);
    // The euro sign does not fit a one-byte Latin-1 character, while the quotes and the line break
    // must pass through the XML and the dumps without ending the text early.
    data.SetText(1, 5, "Z\u00fcrich \u20ac, \"quoted\"\nnext line");
    data.SetNumber(2, 0, -1e-7);
    data.SetBoolean(2, 4, false);
    // Begins like a number but must stay text as a whole.
    data.SetText(2, 5, "0.25 (90)");
    data.SetNumber(4, 0, 22.1234);
    data.SetText(4, 7, "beyond a gap");
    TSheet &other = book.AddSheet("Other");
    // These texts come to about 36,000 characters, while a record of an .xls holds at most 8224
    // bytes, so the string table has to be split.
    for (int r = 0; r < 1500; ++r)
        other.SetText(r, 0, "distinct text number " + std::to_string(r));
    // Longer than a whole record by itself, so the split must also fall inside a text and not just
    // between two texts.
    other.SetText(1500, 0, std::string(9000, 'w'));
    return book;
}

// A failed ASSERT leaves this helper but not the test that called it; callers carry on with their
// next statement. Cells are compared over the expected sheet's area, and the equal last row and
// column rule out extra cells to the right or below.
void ExpectSameCells(const TWorkbook &expected, const TWorkbook &actual)
{
    // Fatal, because the loop indexes both workbooks by the expected count.
    ASSERT_EQ(actual.SheetCount(), expected.SheetCount());
    for (size_t s = 0; s < expected.SheetCount(); ++s) {
        const TSheet &e = expected.Sheet(s), &a = actual.Sheet(s);
        EXPECT_EQ(a.Name(), e.Name());
        EXPECT_EQ(a.LastRow(), e.LastRow());
        EXPECT_EQ(a.LastCol(), e.LastCol());
        for (int32_t r = 0; r <= e.LastRow(); ++r)
            for (int32_t c = 0; c <= e.LastCol(); ++c) {
                SCOPED_TRACE(e.Name() + " row " + std::to_string(r) + " col " + std::to_string(c));
                // All four fields are compared whatever the kind, so a reader must also leave the
                // fields a kind does not use as the sheet itself leaves them. Empty cells go
                // through the same check, which covers the gaps.
                const TCellValue ev = e.Cell(r, c), av = a.Cell(r, c);
                EXPECT_EQ(av.Kind, ev.Kind);
                EXPECT_EQ(av.Shape, ev.Shape);
                // Exact equality on doubles, without a tolerance: a number written with too few
                // digits fails here even if it differs in the last bit.
                EXPECT_EQ(av.Number, ev.Number);
                EXPECT_EQ(av.Text, ev.Text);
            }
    }
}

// Every cell of every sheet as "sheet!row,col=kind:value" lines.
const char *OpenpyxlDump = R"(import sys, openpyxl, datetime
wb = openpyxl.load_workbook(sys.argv[1], data_only=True)
for ws in wb.worksheets:
    for row in ws.iter_rows():
        for c in row:
            v = c.value
            if v is None: continue
            if isinstance(v, bool): k = 'b:' + str(v)
            elif isinstance(v, datetime.datetime): k = 'dt:' + v.isoformat()
            elif isinstance(v, datetime.time): k = 't:' + v.isoformat()
            elif isinstance(v, datetime.date): k = 'd:' + v.isoformat()
            elif isinstance(v, (int, float)): k = 'n:' + repr(float(v))
            else: k = 's:' + v.replace('\r', '\\r').replace('\n', '\\n')[:40]
            print('%s!%d,%d=%s' % (ws.title, c.row - 1, c.column - 1, k))
)";

// Prints the same lines as the openpyxl script, so one expected text serves both. xlrd hands
// booleans over as integers, hence the bool(). A date cell below 1 has no day part and is printed
// as a time: 0.75 gives t:18:00:00, 44260.5 gives dt:2021-03-05T12:00:00.
const char *XlrdDump = R"(import sys, xlrd
wb = xlrd.open_workbook(sys.argv[1])
for ws in wb.sheets():
    for r in range(ws.nrows):
        for c in range(ws.ncols):
            cell = ws.cell(r, c)
            if cell.ctype == xlrd.XL_CELL_EMPTY: continue
            if cell.ctype == xlrd.XL_CELL_BOOLEAN: k = 'b:' + str(bool(cell.value))
            elif cell.ctype == xlrd.XL_CELL_DATE:
                t = xlrd.xldate_as_datetime(cell.value, wb.datemode)
                k = ('t:' + t.time().isoformat()) if cell.value < 1 else ('dt:' + t.isoformat())
            elif cell.ctype == xlrd.XL_CELL_NUMBER: k = 'n:' + repr(float(cell.value))
            else: k = 's:' + cell.value.replace('\r', '\\r').replace('\n', '\\n')[:40]
            print('%s!%d,%d=%s' % (ws.name, r, c, k))
)";

// The sample's cells of the first sheet as the dumps print them. openpyxl
// gives format 14 a datetime at midnight; xlrd calls every date cell a date.
std::string ExpectedDataSheet(const std::string &date, const std::string &time, const std::string &stamp)
{
    // The order is row by row, then by column, as the scripts loop. Empty cells have no line, and
    // a line break inside a text appears as a backslash and an n, so that one cell stays on one
    // line. Small numbers take Python's spelling: -1e-07.
    return "Data!0,0=s:Number\nData!0,1=s:Date\nData!0,2=s:Time\nData!0,3=s:Stamp\nData!0,4=s:Flag\n"
           "Data!0,5=s:Text\nData!1,0=n:12.5\nData!1,1=" + date + "\nData!1,2=" + time + "\nData!1,3=" + stamp +
           "\nData!1,4=b:True\nData!1,5=s:Z\u00fcrich \u20ac, \"quoted\"\\nnext line\n"
           "Data!2,0=n:-1e-07\nData!2,4=b:False\nData!2,5=s:0.25 (90)\nData!4,0=n:22.1234\n"
           "Data!4,7=s:beyond a gap\n";
}

// Cuts the dump down to the Data sheet, so that a mismatch is not buried under the 1501 lines of
// the second sheet. Matching by the "Data!" prefix relies on the sheet name in SampleWorkbook.
std::string FirstSheetLines(const std::string &dump)
{
    std::string lines;
    size_t start = 0;
    while (start < dump.size()) {
        const size_t end = dump.find('\n', start);
        // The length takes in the newline, so that the kept lines join into the same form as the
        // expected text.
        const std::string line = dump.substr(start, end - start + 1);
        if (line.starts_with("Data!"))
            lines += line;
        // Without the test for npos, end + 1 would wrap to 0 and the loop would start over from
        // the first line for ever.
        start = end == std::string::npos ? dump.size() : end + 1;
    }
    return lines;
}

// GoogleTest builds a new fixture object for each test, so tests may use the same file name, such
// as out.xlsx, without meeting each other's files.
class WorkbookWriter : public ::testing::Test {
protected:
    zavtest::TempDir dir;
    std::string Path(const std::string &name) const { return dir.file(name).string(); }
};

} // namespace

// Proves that writer and reader agree with each other. A mistake they share would pass here, which
// is what the tests with outside readers are for.
TEST_F(WorkbookWriter, WorkbooksReadBackCellForCell)
{
    const TWorkbook book = SampleWorkbook();
    for (const auto format : {TWorkbookFormat::Xls, TWorkbookFormat::Xlsx}) {
        SCOPED_TRACE(WorkbookFormatName(format));
        const std::string file = Path(format == TWorkbookFormat::Xls ? "out.xls" : "out.xlsx");
        WriteWorkbook(book, file, format);
        ExpectSameCells(book, ReadWorkbookFile(file));
    }
}

// Texts with a NUL, a carriage return or what reads as an escape of the
// format, numbers that need all 17 digits, and a sheet name of XML's
// reserved characters come back as they were, and leave nothing in the
// temporary folder.
TEST_F(WorkbookWriter, TextsAndNumbersComeBackExactly)
{
    TWorkbook book;
    TSheet &sheet = book.AddSheet("R&D <1>");
    // The length is given because a plain literal would end at the NUL and leave just "nul".
    sheet.SetText(0, 0, std::string("nul\0here", 8));
    // In .xlsx the form _xHHHH_ stands for a character: written as it is, _x0041_ would come back
    // as A and _x005F_ as an underscore. The last two merely look similar, since zz is not
    // hexadecimal and _x12 is too short, and must come back unchanged too.
    sheet.SetText(0, 1, "_x0041_ _x005F_ _x00zz_ _x12");
    // An XML parser turns a bare carriage return into a line feed, and XML 1.0 cannot hold \x01 or
    // \x19 at all, so these need escapes. The ending is the tricky part: if \x19 becomes _x0019_,
    // its first underscore completes the preceding _x0041 into an escape for A.
    sheet.SetText(0, 2, "cr\rlf\ntab\t\x01\x7F end _x0041\x19");
    sheet.SetNumber(1, 0, 0.1 + 0.2);
    sheet.SetNumber(1, 1, 1.0 / 3);
    // The smallest positive double, and below it the most negative finite one: the ends of the
    // range, where parsing or printing is most likely to give 0 or infinity.
    sheet.SetNumber(1, 2, 5e-324);
    sheet.SetNumber(1, 3, -1.7976931348623157e308);
    // An empty folder of the test's own, so that whatever a writer or reader leaves behind can be
    // told from other programs' temporary files.
    const fs::path temporary = dir.file("tmp");
    fs::create_directories(temporary);
    const char *tmpdir = std::getenv("TMPDIR");
    // Copied before setenv runs, because the pointer from getenv may not outlive a change to the
    // environment. The optional keeps an unset variable apart from one set to an empty string.
    const std::optional<std::string> savedTmpdir = tmpdir ? std::optional<std::string>(tmpdir) : std::nullopt;
    ::setenv("TMPDIR", temporary.c_str(), 1);
    for (const auto format : {TWorkbookFormat::Xls, TWorkbookFormat::Xlsx}) {
        SCOPED_TRACE(WorkbookFormatName(format));
        const std::string file = Path(format == TWorkbookFormat::Xls ? "exact.xls" : "exact.xlsx");
        WriteWorkbook(book, file, format);
        ExpectSameCells(book, ReadWorkbookFile(file));
    }
    // Put back before the outside readers are called. A failed comparison in the loop still gets
    // here, since the ASSERT in ExpectSameCells returns from that helper alone.
    savedTmpdir ? ::setenv("TMPDIR", savedTmpdir->c_str(), 1) : ::unsetenv("TMPDIR");
    EXPECT_TRUE(fs::is_empty(temporary));
    // An if and not a condition for the whole test: without openpyxl this block is passed over and
    // the LibreOffice part still has its turn.
    if (zavtest::CheckerPresent(zavtest::HavePythonModule("openpyxl"), "python3-openpyxl")) {
        const auto dump = zavtest::RunPython(OpenpyxlDump, Path("exact.xlsx"));
        ASSERT_TRUE(dump);
        // repr prints the shortest digits that give the same double, so this text appears for
        // exactly 0.1 + 0.2 and not for 0.3.
        EXPECT_NE(dump->find("R&D <1>!1,0=n:0.30000000000000004\n"), std::string::npos) << *dump;
    }
    // LibreOffice reads the escapes as the format says (openpyxl leaves
    // them as they stand).
    ZAV_NEED_CHECKER(zavtest::HaveLibreOffice(), "LibreOffice (libreoffice-calc-nogui)");
    const fs::path outDir = dir.file("lo");
    ASSERT_TRUE(zavtest::LibreOfficeConvert({Path("exact.xlsx")}, "csv", outDir));
    const std::string csv = zavtest::readFileBytes(outDir / "exact.csv");
    // Had the writer left the text unescaped, LibreOffice would have decoded it and the line would
    // start with A.
    EXPECT_NE(csv.find("_x0041_ _x005F_ _x00zz_ _x12"), std::string::npos) << csv;
}

TEST_F(WorkbookWriter, DelimitedTextReadsBackItsValues)
{
    TWorkbook book;
    // Delimited text carries no sheet name, yet ExpectSameCells compares names, so this must be
    // the name ParseDelimitedText gives its sheet.
    TSheet &sheet = book.AddSheet("Sheet1");
    sheet.SetText(0, 0, "a,b");
    sheet.SetText(0, 1, "say \"hi\"");
    sheet.SetNumber(1, 0, 0.1 + 0.2);
    // The line break inside the quotes must not end the row when read back.
    sheet.SetText(1, 1, "two\r\nlines");
    // Column 0 of this row stays empty, so the line has to begin with a delimiter or -7 would move
    // to the left.
    sheet.SetNumber(2, 1, -7);
    // A first text that begins with a byte-order mark keeps it.
    TWorkbook marked;
    marked.AddSheet("Sheet1").SetText(0, 0, "\xEF\xBB\xBFname");
    for (const auto format : {TWorkbookFormat::CommaText, TWorkbookFormat::TabText})
        for (const TWorkbook *written : {&book, &marked}) {
            // All four writes go to one path, the longer workbook before the shorter one. Bytes
            // left over from an earlier write would turn up as extra cells.
            const std::string file = Path("out.txt");
            WriteWorkbook(*written, file, format);
            TTextReadOptions options;
            options.Delimiter = format == TWorkbookFormat::CommaText ? ',' : '\t';
            ExpectSameCells(*written, ParseDelimitedText(ReadWholeFile(file), options));
        }
    // Fixes the bytes themselves, which a round trip cannot: fields with a comma, quote or line
    // break are quoted, inner quotes are doubled, numbers stand bare, and the last row too ends
    // with CR LF.
    EXPECT_EQ(DelimitedTextBytes(sheet, ','),
              "\"a,b\",\"say \"\"hi\"\"\"\r\n0.30000000000000004,\"two\r\nlines\"\r\n,-7\r\n");
}

TEST_F(WorkbookWriter, OpenpyxlReadsTheXlsx)
{
    ZAV_NEED_CHECKER(zavtest::HavePythonModule("openpyxl"), "python3-openpyxl");
    const std::string file = Path("out.xlsx");
    WriteWorkbook(SampleWorkbook(), file, TWorkbookFormat::Xlsx);
    const auto dump = zavtest::RunPython(OpenpyxlDump, file);
    ASSERT_TRUE(dump);
    EXPECT_EQ(FirstSheetLines(*dump),
              ExpectedDataSheet("dt:2021-03-05T00:00:00", "t:18:00:00", "dt:2021-03-05T12:00:00"));
    // A text far down the second sheet, which the comparison above leaves out.
    EXPECT_NE(dump->find("Other!1499,0=s:distinct text number 1499\n"), std::string::npos);
}

TEST_F(WorkbookWriter, XlrdReadsTheXls)
{
    ZAV_NEED_CHECKER(zavtest::HavePythonModule("xlrd"), "python3-xlrd");
    const std::string file = Path("out.xls");
    WriteWorkbook(SampleWorkbook(), file, TWorkbookFormat::Xls);
    const auto dump = zavtest::RunPython(XlrdDump, file);
    ASSERT_TRUE(dump);
    EXPECT_EQ(FirstSheetLines(*dump),
              ExpectedDataSheet("dt:2021-03-05T00:00:00", "t:18:00:00", "dt:2021-03-05T12:00:00"));
    // The script cuts texts at 40 characters, so this shows that the long text starts in the right
    // cell; its full 9000 characters are compared in the round trip through our own reader.
    EXPECT_NE(dump->find("Other!1500,0=s:wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww\n"), std::string::npos);
}

TEST_F(WorkbookWriter, LibreOfficeReadsBothWorkbooks)
{
    ZAV_NEED_CHECKER(zavtest::HaveLibreOffice(), "LibreOffice (libreoffice-calc-nogui)");
    ZAV_NEED_CHECKER(zavtest::HavePythonModule("openpyxl"), "python3-openpyxl");
    // The stems differ because both conversions end in .xlsx in one folder; with equal stems one
    // result would overwrite the other. That folder is separate from the sources, so the dump
    // cannot pick up our own .xlsx by mistake.
    const fs::path xls = dir.file("ours-xls.xls"), xlsx = dir.file("ours-xlsx.xlsx");
    WriteWorkbook(SampleWorkbook(), xls.string(), TWorkbookFormat::Xls);
    WriteWorkbook(SampleWorkbook(), xlsx.string(), TWorkbookFormat::Xlsx);
    const fs::path outDir = dir.file("lo");
    ASSERT_TRUE(zavtest::LibreOfficeConvert({xls, xlsx}, "xlsx", outDir));
    for (const fs::path &source : {xls, xlsx}) {
        SCOPED_TRACE(source.filename());
        const auto dump = zavtest::RunPython(OpenpyxlDump, outDir / source.filename().replace_extension(".xlsx"));
        ASSERT_TRUE(dump);
        EXPECT_EQ(FirstSheetLines(*dump),
                  ExpectedDataSheet("dt:2021-03-05T00:00:00", "t:18:00:00", "dt:2021-03-05T12:00:00"));
    }
}

// 65,535 cases under a names row fill an .xls to its last row; the
// compound file then needs DIFAT sectors beyond the header's 109.
TEST_F(WorkbookWriter, FullXlsSheetReadsBackInXlrd)
{
    TWorkbook book;
    TSheet &sheet = book.AddSheet("Full");
    for (int c = 0; c < 20; ++c)
        sheet.SetText(0, c, "V" + std::to_string(c + 1));
    // Row 65535 is the last, as rows count from 0. Each value tells its place: row 65535, column
    // 19 holds 65535.19, so a shifted cell shows.
    for (int r = 1; r < XlsLimits.Rows; ++r)
        for (int c = 0; c < 20; ++c)
            sheet.SetNumber(r, c, r + c / 100.0);
    const std::string file = Path("full.xls");
    WriteWorkbook(book, file, TWorkbookFormat::Xls);
    // Makes sure the file is large enough for the case: 109 FAT sectors of 128 entries, each entry
    // for a sector of 512 bytes, cover 7,143,424 bytes. If the writer packed cells more tightly,
    // this would fail instead of the test quietly losing its point.
    EXPECT_GT(fs::file_size(file), 109u * 128 * 512);
    const TWorkbook back = ReadWorkbookFile(file);
    EXPECT_EQ(back.Sheet(0).LastRow(), 65535);
    EXPECT_EQ(back.Sheet(0).Cell(65535, 19).Number, 65535.19);
    // Stands after the checks with our own reader, which need no Python.
    ZAV_NEED_CHECKER(zavtest::HavePythonModule("xlrd"), "python3-xlrd");
    const auto printed = zavtest::RunPython(
        "import sys, xlrd\nws = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
        "print(ws.nrows, ws.ncols, ws.cell_value(0, 19), repr(ws.cell_value(65535, 19)))\n",
        file);
    ASSERT_TRUE(printed);
    EXPECT_EQ(*printed, "65536 20 V20 65535.19\n");
}

TEST_F(WorkbookWriter, SheetBeyondTheFormatIsRefusedAndNothingWritten)
{
    TWorkbook book;
    // Columns count from 0, so 256 is the 257th, the first one too many for an .xls. The sheet
    // accepts it, because the narrower limit belongs to the format and is applied on writing.
    book.AddSheet("Wide").SetNumber(0, 256, 1);
    const std::string file = Path("wide.xls");
    // Caught by hand, as the wording of the message is checked along with the type.
    try {
        WriteWorkbook(book, file, TWorkbookFormat::Xls);
        FAIL() << "no error";
    } catch (const EWorkbookError &e) {
        EXPECT_STREQ(e.what(), "Excel 97 files hold at most 65536 rows and 256 columns.");
    }
    EXPECT_FALSE(fs::exists(file));
    EXPECT_NO_THROW(WriteWorkbook(book, Path("wide.xlsx"), TWorkbookFormat::Xlsx));
    // The sheet has a limit of its own, that of .xlsx: an index equal to the row count is the
    // first row past the end.
    EXPECT_THROW(book.Sheet(0).SetNumber(XlsxLimits.Rows, 0, 1), EWorkbookError);
}

TEST(WorkbookModel, SheetNamesAreMadeFitAndUnique)
{
    TWorkbook book;
    const std::string long40(40, 'x');
    for (const std::string &name : std::vector<std::string>{"Statistics", "statistics", "a[b]:c*d?e/f\\g", "'quoted'", "", long40, long40})
        book.AddSheet(name);
    // Names are compared without regard to case but keep their own. Forbidden characters and outer
    // apostrophes are dropped, and an empty name takes its position, here the fifth. The limit is
    // 31 characters with the number included, so the second long name keeps 27 and adds the four
    // of " (2)".
    const char *expected[] = {"Statistics", "statistics (2)", "abcdefg", "quoted", "Sheet5",
                              "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", "xxxxxxxxxxxxxxxxxxxxxxxxxxx (2)"};
    for (size_t i = 0; i < book.SheetCount(); ++i)
        EXPECT_EQ(book.Sheet(i).Name(), expected[i]);

    // A number a name already holds is passed over, and thousands of equal
    // names are numbered on.
    TWorkbook many;
    // DATA becomes (2); data then finds (3) taken by the first sheet and becomes (4). The 2000
    // sheets added next run from (5) to (2004).
    for (const char *name : {"Data (3)", "Data", "DATA", "data"})
        many.AddSheet(name);
    for (int i = 0; i < 2000; ++i)
        many.AddSheet("Data");
    EXPECT_EQ(many.SheetName(2), "DATA (2)");
    EXPECT_EQ(many.SheetName(3), "data (4)");
    EXPECT_EQ(many.SheetName(many.SheetCount() - 1), "Data (2004)");
}

TEST(WorkbookModel, UsedAreaAndCellsInAnyOrder)
{
    TSheet sheet("S");
    EXPECT_TRUE(sheet.IsEmpty());
    sheet.SetNumber(3, 5, 1);
    sheet.SetText(3, 2, "left");
    sheet.SetNumber(1, 7, 2);
    sheet.SetNumber(3, 5, 9); // replaces
    // The used area is the rectangle around all cells: rows 1 to 3 and columns 2 to 7, although
    // row 2 is empty and no cell sits in a corner at column 2 of row 1.
    EXPECT_EQ(sheet.FirstRow(), 1);
    EXPECT_EQ(sheet.LastRow(), 3);
    EXPECT_EQ(sheet.FirstCol(), 2);
    EXPECT_EQ(sheet.LastCol(), 7);
    EXPECT_EQ(sheet.Cell(3, 2).Text, "left");
    EXPECT_EQ(sheet.Cell(3, 5).Number, 9);
    EXPECT_EQ(sheet.Cell(3, 4).Kind, TCellKind::Empty);
    // Two and not three: the second value at column 5 took the place of the first.
    EXPECT_EQ(sheet.RowCells(3).size(), 2u);
}

// The results window's export: one sheet per page named after its tab,
// numbers (also with a degree sign) as numbers, other texts as they stand.
TEST_F(WorkbookWriter, ResultsPagesReadBackInIndependentReaders)
{
    TWorkbook book;
    for (const char *tab : {"Statistics", "Statistics", "F-test - Wind/Rain"}) {
        TSheet &sheet = book.AddSheet(tab);
        PutNumberOrText(sheet, 0, 0, "Mean vector (\u00b5)", '.');
        PutNumberOrText(sheet, 0, 1, "12.5\u00b0", '.');
        PutNumberOrText(sheet, 1, 1, "0.25 (90\u00b0)", '.');
        PutNumberOrText(sheet, 2, 1, "*****", '.');
        // An empty text leaves no cell, so the expected lines below have none for row 3.
        PutNumberOrText(sheet, 3, 1, "", '.');
    }
    EXPECT_EQ(book.Sheet(1).Name(), "Statistics (2)");
    // The slash is not allowed in a sheet name and is dropped without a substitute.
    EXPECT_EQ(book.Sheet(2).Name(), "F-test - WindRain");
    // Each expected line carries its sheet's name.
    std::string lines;
    for (int i = 0; i < 3; ++i) {
        const std::string name = book.Sheet(i).Name();
        lines += name + "!0,0=s:Mean vector (\u00b5)\n" + name + "!0,1=n:12.5\n" + name + "!1,1=s:0.25 (90\u00b0)\n" +
                 name + "!2,1=s:*****\n";
    }
    // The module name serves twice: to look for the Python module and, after "python3-", to name
    // the package.
    const struct {
        const char *file;
        TWorkbookFormat format;
        const char *module;
        const char *script;
    } readers[] = {{"results.xlsx", TWorkbookFormat::Xlsx, "openpyxl", OpenpyxlDump},
                   {"results.xls", TWorkbookFormat::Xls, "xlrd", XlrdDump}};
    for (const auto &r : readers) {
        SCOPED_TRACE(r.file);
        WriteWorkbook(book, Path(r.file), r.format);
        EXPECT_EQ(ReadWorkbookFile(Path(r.file)).Sheet(2).Cell(0, 1).Number, 12.5);
        if (!zavtest::CheckerPresent(zavtest::HavePythonModule(r.module), std::string("python3-") + r.module))
            continue;
        const auto dump = zavtest::RunPython(r.script, Path(r.file));
        ASSERT_TRUE(dump);
        // The whole dump is compared, so an extra cell or sheet fails as well as a missing one.
        EXPECT_EQ(*dump, lines);
    }
}

TEST(WorkbookCells, NumbersByTheDecimalSeparator)
{
    TSheet sheet("S");
    PutNumberOrText(sheet, 0, 0, "12,5\u00b0", ',');
    // With a comma as the separator, a point does not make a number, so the text stays as typed.
    PutNumberOrText(sheet, 0, 1, "12.5", ',');
    // Grouped thousands are not read as a number either; spaces around one, as in the next line,
    // do no harm.
    PutNumberOrText(sheet, 0, 2, "1,234.5", '.');
    PutNumberOrText(sheet, 0, 3, " -0.5 ", '.');
    EXPECT_EQ(sheet.Cell(0, 0).Number, 12.5);
    EXPECT_EQ(sheet.Cell(0, 1).Text, "12.5");
    EXPECT_EQ(sheet.Cell(0, 2).Text, "1,234.5");
    EXPECT_EQ(sheet.Cell(0, 3).Number, -0.5);
}

TEST(WorkbookModel, FittedColumnsCarryIntoBothWorkbooks)
{
    TWorkbook book;
    TSheet &sheet = book.AddSheet("Fit");
    sheet.SetText(0, 1, "a rather long label");
    sheet.SetNumber(1, 1, 12.5);
    sheet.SetNumber(1, 3, 44260, TNumberShape::Date);
    sheet.FitColumns();
    // Column 1 takes its longest entry, the label of 19 characters, plus 2. Columns without cells
    // stay at 0, and the list ends at the last used column.
    EXPECT_EQ(sheet.ColWidths(), (std::vector<double>{0, 21, 0, 12}));
    zavtest::TempDir dir;
    for (const auto format : {TWorkbookFormat::Xls, TWorkbookFormat::Xlsx}) {
        const std::string file = dir.file(format == TWorkbookFormat::Xls ? "fit.xls" : "fit.xlsx").string();
        WriteWorkbook(book, file, format);
        if (format == TWorkbookFormat::Xls &&
            zavtest::CheckerPresent(zavtest::HavePythonModule("xlrd"), "python3-xlrd")) {
            // xlrd fills colinfo_map only when the file is opened with formatting_info.
            const auto width = zavtest::RunPython(
                "import sys, xlrd\nws = xlrd.open_workbook(sys.argv[1], formatting_info=True).sheet_by_index(0)\n"
                "print(ws.colinfo_map[1].width)\n",
                file);
            ASSERT_TRUE(width);
            EXPECT_EQ(*width, "5376\n"); // 21 characters of 256 units
        }
        if (format == TWorkbookFormat::Xlsx &&
            zavtest::CheckerPresent(zavtest::HavePythonModule("openpyxl"), "python3-openpyxl")) {
            const auto width = zavtest::RunPython(
                "import sys, openpyxl\nws = openpyxl.load_workbook(sys.argv[1]).active\n"
                "print(round(ws.column_dimensions['B'].width))\n",
                file);
            ASSERT_TRUE(width);
            EXPECT_EQ(*width, "22\n"); // the stored width holds the cell padding
        }
    }
}

// Workbooks count a 29 February 1900 that never was: days before March
// 1900 go out one lower and come back as they were.
TEST_F(WorkbookWriter, DatesBeforeMarch1900)
{
    TWorkbook book;
    TSheet &sheet = book.AddSheet("Early");
    // In the sheet 1 January is day 2, in the file day 1; 28 February goes from 60 to 59, and 60
    // in the file is the day that never was. From 61 on both counts agree. The time 0.5 must not
    // be lowered, or it would turn negative.
    const double days[] = {2, 60, 61, 0.5};   // 1 Jan, 28 Feb, 1 Mar 1900; a time
    for (int r = 0; r < 4; ++r)
        sheet.SetNumber(r, 0, days[r], r < 3 ? TNumberShape::Date : TNumberShape::Time);
    // Both tuples must deduce to the same type, as a braced list in a range-for takes elements of
    // one type.
    for (const auto &[file, format, module, script] :
         {std::tuple{"early.xlsx", TWorkbookFormat::Xlsx, "openpyxl", OpenpyxlDump},
          std::tuple{"early.xls", TWorkbookFormat::Xls, "xlrd", XlrdDump}}) {
        SCOPED_TRACE(file);
        WriteWorkbook(book, Path(file), format);
        ExpectSameCells(book, ReadWorkbookFile(Path(file)));
        if (!zavtest::CheckerPresent(zavtest::HavePythonModule(module), std::string("python3-") + module))
            continue;
        const auto dump = zavtest::RunPython(script, Path(file));
        ASSERT_TRUE(dump);
        EXPECT_EQ(*dump, "Early!0,0=dt:1900-01-01T00:00:00\nEarly!1,0=dt:1900-02-28T00:00:00\n"
                         "Early!2,0=dt:1900-03-01T00:00:00\nEarly!3,0=t:12:00:00\n");
    }
}
