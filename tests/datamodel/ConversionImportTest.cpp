// The import through the conversion library: names rows, missing fields
// and cases, the preview limit, refused and empty files, and dates that
// keep their day whatever the locale's order.

#include "DataSetFixture.h"

#include "base/DateUtils.h"
#include "datamodel/ConversionExport.h"
#include "datamodel/ConversionImport.h"
#include "datamodel/DateVariable.h"
#include "datamodel/ImportData.h"
#include "foundation/StatusCtrls.h"
#include "platform/conversion/OpenEx.h"
#include "tests/editor/SpreadTestSupport.h"
#include "tests/platform/conversion/OexTestSupport.h"
#include "tests/platform/conversion/ShapedFiles.h"
#include "tests/support/PeakMemory.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

// pxlib declares its functions without C linkage for C++.
extern "C" {
#include <paradox.h>
}

using namespace zav;
using namespace zavtest;

namespace {

// The preview grid as a table of texts: row 0 the names.
class RecordingGrid : public TImportGrid {
public:
    // Starts the grid at 20 columns and 20 case rows. A test that checks kinds or the row count
    // therefore sees sizes set by the import, not these.
    void ResetGrid() override { SetGridSize(20, 20); }
    // The rows argument counts cases only, so one more row is kept for the names at index 0: three
    // cases make four rows of cells. Resizing keeps the texts already there, so a cell that a
    // later preview does not write still shows the earlier text.
    void SetGridSize(int32_t cols, int32_t rows) override
    {
        kinds.resize(static_cast<std::size_t>(cols));
        cells.resize(static_cast<std::size_t>(rows) + 1);
        for (auto &row : cells)
            row.resize(static_cast<std::size_t>(cols));
    }
    // Takes the names row off again, the reverse of SetGridSize. Before any sizing the cells are
    // empty and this gives -1.
    int32_t GridRows() const override { return static_cast<int32_t>(cells.size()) - 1; }
    // Columns count from 1 and rows from 0, row 0 being the names, so only the column is shifted.
    // The checked access throws when a text lands outside the size set before, instead of writing
    // past the vectors.
    void SetGridText(int32_t col, int32_t row, const std::string &text) override
    {
        cells.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(col - 1)) = text;
    }
    void SetColumnKind(int32_t col, TColumnKind kind) override { kinds.at(static_cast<std::size_t>(col - 1)) = kind; }

    // Indexed from 0, so the kind of column 1 is kinds[0]. Both vectors keep their contents
    // between previews in one test.
    std::vector<TColumnKind> kinds;
    std::vector<std::vector<std::string>> cells;
};

class ConversionImportTest : public DataSetTest {
protected:
    // Runs one reading in one of two ways, chosen by target: with a data file the cases go into
    // it, with nullptr the same file is previewed in the fixture's grid. A refused file leaves
    // through EAbort, so no result is returned then and the tests look at Messages() instead.
    TImportResult Import(int code, const std::string &file, TZav2Dat *target, TColumnNamesChoice choice = cnGuessNames,
                         int32_t namesRow = 1, int32_t maxPreview = 500, int page = 0)
    {
        TImportRequest request;
        request.FileType = code;
        request.FileName = file;
        request.ChosenFileName = file;
        request.NamesChoice = choice;
        // Derived from the choice so that the two settings of the request cannot disagree.
        request.MakeUpNames = choice == cnMakeUpNames;
        request.NamesRow = namesRow;
        request.MaxPreview = maxPreview;
        request.Page = page;
        request.Target = target;
        // Just one of Target and Grid is set, which is what separates an import from a preview.
        request.Grid = target ? nullptr : &grid;
        TImportResult result;
        ReadThroughConversion(request, result);
        return result;
    }

    RecordingGrid grid;
    TempDir dir;
};

std::string Fixture(const std::string &name)
{
    return fixturePath("conversion/" + name).string();
}

TEST_F(ConversionImportTest, NamesAtRowTwoTypesTheColumnsAndKeepsMissingCells)
{
    TZav2Dat data;
    // The names row counts from 1: row 2 holds the names and row 3 is case 1.
    const TImportResult counts = Import(oftLotus12, Fixture("lotus_r2.wk1"), &data, cnNamesAtRow, 2);
    EXPECT_EQ(counts.ColCount, 6);
    EXPECT_EQ(counts.RowCount, 3);
    EXPECT_EQ(Names(data), (std::vector<std::string>{"Angle", "Count", "Twice", "Site", "Day", "Hour"}));
    // As the type suggestions leave them: 10.5 and 200 become angles, 3
    // and 4 days of the week (the question answered Yes), 400 stays linear.
    const int types[] = {vtAngles, vtDayOfWeek, vtLinear, vtLabel, vtDate, vtTime};
    // Variables and cases are numbered from 1 while the array starts at 0, hence the v - 1.
    for (int v = 1; v <= 6; ++v)
        EXPECT_EQ(static_cast<int>(data.GetVariable(v)->VarType), types[v - 1]) << v;
    EXPECT_EQ(data.GetCaseCount(), 3);
    EXPECT_EQ(Messages().size(), 1u);
    EXPECT_DOUBLE_EQ(data.GetVariable(1)->GetAsFloat(1), 10.5);
    EXPECT_TRUE(data.GetVariable(1)->IsMissing(3));
    EXPECT_TRUE(data.GetVariable(2)->IsMissing(3));
    EXPECT_EQ(data.GetVariable(4)->GetAsString(2), "Süd");
    // Times are fractions of a day: 06:00 is 6 / 24 = 0.25.
    EXPECT_DOUBLE_EQ(data.GetVariable(6)->GetAsDateTime(1), 0.25);
}

TEST_F(ConversionImportTest, NamesAtRowThreeReadsTheFirstCaseFromTheRowAfterThem)
{
    TZav2Dat data;
    // With the names one row further down, what was case 1 (10.5, Nordhang) becomes the names, so
    // 3 cases shrink to 2 and the old case 2, with 200, is now case 1.
    const TImportResult counts = Import(oftLotus12, Fixture("lotus_r2.wk1"), &data, cnNamesAtRow, 3);
    EXPECT_EQ(counts.RowCount, 2);
    EXPECT_EQ(data.GetVarName(1), "10.5");
    EXPECT_EQ(data.GetVarName(4), "Nordhang");
    EXPECT_DOUBLE_EQ(data.GetVariable(1)->GetAsFloat(1), 200);
}

// One names-row rule for every reader: guessing passes over a title above
// the names as a workbook's import does, and a date or a time in the
// names row names its column by the text a workbook's cell gives, not by
// its day number.
TEST_F(ConversionImportTest, GuessedNamesPassOverATitleAndDatesNameAsInAWorkbook)
{
    TZav2Dat data;
    const TImportResult counts = Import(oftLotus12, Fixture("lotus_r2.wk1"), &data);
    // FirstRow counts from 0, unlike NamesRow: the names found on the sheet's second row give 1,
    // with the three cases after them.
    EXPECT_EQ(counts.FirstRow, 1);
    EXPECT_EQ(counts.RowCount, 3);
    EXPECT_EQ(Names(data), (std::vector<std::string>{"Angle", "Count", "Twice", "Site", "Day", "Hour"}));
    EXPECT_EQ(data.GetVariable(4)->GetAsString(2), "Süd");

    // Reads into the same data again. Variable 5 now bears the new name, so an import replaces the
    // variables of the one before and does not add to them.
    Import(oftLotus12, Fixture("lotus_r2.wk1"), &data, cnNamesAtRow, 3);
    EXPECT_EQ(data.GetVarName(5), "05/03/2021");
    EXPECT_EQ(data.GetVarName(6), "06:00:00");
    // The preview has to show the same name as the import gives, so the date in the names row is
    // checked in the grid too. Column 5 is index 4 there.
    Import(oftLotus12, Fixture("lotus_r2.wk1"), nullptr, cnNamesAtRow, 3);
    EXPECT_EQ(grid.cells[0][4], "05/03/2021");
}

TEST_F(ConversionImportTest, MadeUpNamesTakeRowZeroAsCaseOne)
{
    TZav2Dat data;
    // No row is taken for names, so the title row counts as a case as well and becomes case 1, and
    // the columns are named C1 and onwards.
    const TImportResult counts = Import(oftQuattro, Fixture("quattro.wq1"), &data, cnMakeUpNames);
    EXPECT_EQ(counts.RowCount, 5);
    EXPECT_EQ(data.GetVarName(1), "C1");
    EXPECT_EQ(data.GetVariable(1)->GetAsString(1), "Survey 1984");
}

TEST_F(ConversionImportTest, FifthOfMarchStaysSoInEitherDateOrder)
{
    for (const char *format : {"dd/MM/yyyy", "MM/dd/yyyy"}) {
        SCOPED_TRACE(format);
        // The locale has to stand before the import and stay until the value is read. If the date
        // went through a text written in one order and read in the other, 5 March would come back
        // as 3 May; comparing with the encoded day catches that in both orders.
        TLocale local = EnglishLocale();
        local.ShortDateFormat = format;
        TScopedLocale scoped(local);
        TZav2Dat data;
        Import(oftSymphony, Fixture("symphony.wrk"), &data, cnNamesAtRow, 2);
        EXPECT_DOUBLE_EQ(data.GetVariable(5)->GetAsDateTime(1), EncodeDateInt(2021, 3, 5));
    }
}

TEST_F(ConversionImportTest, PreviewShowsTheLibrarysTextsAndKinds)
{
    const TImportResult result = Import(oftLotus12, Fixture("lotus_r1.wks"), nullptr, cnNamesAtRow, 2);
    EXPECT_EQ(grid.cells[0], (std::vector<std::string>{"Angle", "Count", "Twice", "Site", "Day", "Hour"}));
    using K = TImportGrid::TColumnKind;
    // The kinds are those of the cells as read: Angle and Count are plain numbers here, without
    // the angle and weekday types that the suggestions give on an import.
    EXPECT_EQ(grid.kinds, (std::vector<K>{K::ckNumber, K::ckNumber, K::ckNumber, K::ckText, K::ckDate, K::ckTime}));
    EXPECT_EQ(result.PageNames, (std::vector<std::string>{"A"}));
    EXPECT_EQ(result.FirstRow, 1);
    // The names row and three cases. This must hold before the rows are indexed below, so a
    // failure ends the test.
    ASSERT_EQ(grid.cells.size(), 4u);
    EXPECT_EQ(grid.cells[1], (std::vector<std::string>{"10.5", "3", "21", "Nordhang", "03/05/2021", "06:00:00"}));
    // A missing number is shown as an empty text, not as 0.
    EXPECT_EQ(grid.cells[3][0], "");
}

TEST_F(ConversionImportTest, DatabaseFieldsTakeTheirNamesAndMissingFieldsStayMissing)
{
    TZav2Dat data;
    // The names choice is left at guessing, yet no record is used up for names: the table's own
    // field names serve, and both records stay cases.
    const TImportResult counts = Import(oftDBase, Fixture("foxpro_memo.dbf"), &data);
    EXPECT_EQ(counts.RowCount, 2);
    EXPECT_EQ(data.GetCaseCount(), 2); // the deleted record leaves no case
    EXPECT_EQ(Names(data), (std::vector<std::string>{"NAME", "NOTE", "SIZE", "SEEN"}));
    EXPECT_EQ(data.GetVariable(4)->VarType, vtDate);
    EXPECT_TRUE(data.GetVariable(2)->IsMissing(2));
    EXPECT_TRUE(data.GetVariable(3)->IsMissing(2));
    // With the names fixed by the fields there is nothing to choose, so the preview reports the
    // choice as disabled.
    EXPECT_FALSE(Import(oftDBase, Fixture("foxpro_memo.dbf"), nullptr).NamesChoiceEnabled);
}

// Double quotes in the texts of a table or worksheet become apostrophes,
// and one warning names the columns where that happened; the preview shows
// the texts as they are and says nothing.
TEST_F(ConversionImportTest, DoubleQuotesInTextsBecomeApostrophesWithOneWarningNamingTheColumns)
{
    // Each field has a list of numbers and a list of texts, of which only the one for its kind is
    // filled. Remark has two texts with quotes, to show that a column is named once, and Plain has
    // none, to show that it is not named at all. The number column between them shows that the
    // warning follows the right columns.
    const std::vector<OexFieldData> fields = {
        {{"Remark", okText, 12, 0}, {}, {"say \"hi\"", "plain", "6'2\""}},
        {{"Angle", okNumber, 8, 1}, {0, 90, 180}, {}},
        {{"Site", okText, 8, 0}, {}, {"a", "x\"", "y"}},
        {{"Plain", okText, 8, 0}, {}, {"b", "c", "d"}},
    };
    for (const auto &[code, name] :
         {std::pair{oftDBase, "quotes.dbf"}, std::pair{oftParadox, "quotes.db"}, std::pair{oftLotus12, "quotes.wks"}}) {
        SCOPED_TRACE(name);
        const std::string file = dir.file(name).string();
        ASSERT_EQ(WriteOexFile(code, file, fields), oexOK);
        // The field names come back from the dBase table in capitals, so both the variables' names
        // and the warning do too.
        const std::string remark = code == oftDBase ? "REMARK" : "Remark";
        const std::string site = code == oftDBase ? "SITE" : "Site";
        TZav2Dat data;
        Import(code, file, &data);
        EXPECT_EQ(data.GetVariable(1)->GetAsString(1), "say 'hi'");
        EXPECT_EQ(data.GetVariable(1)->GetAsString(3), "6'2'");
        EXPECT_EQ(data.GetVariable(3)->GetAsString(2), "x'");
        EXPECT_EQ(Messages(),
                  std::vector<std::string>{"Error converting data\r\n\r\nThe double quotes in the texts of '" + remark +
                                           "' and '" + site +
                                           "' have been replaced with apostrophes: a text in a Zavina "
                                           "data file cannot hold one."});
        // Empties the messages so that the check after the preview sees the preview's own. Since
        // that adds none, the next format also starts with an empty list.
        sink.Clear();
        Import(code, file, nullptr);
        EXPECT_EQ(grid.cells.at(1).at(0), "say \"hi\"");
        EXPECT_EQ(Messages(), std::vector<std::string>{});
    }
}

// The messages after the reading stand over the count of cases read, not
// over the last count the status bar's pace let through.
TEST_F(ConversionImportTest, TheStatusShowsTheCasesReadWhenTheReadingEnds)
{
    OexFieldData remark{{"Remark", okText, 12, 0}, {}, std::vector<std::string>(250, "plain")};
    // One text with a quote is enough to bring up a message after the reading; with plain texts
    // alone there would be none for the status to stand under.
    remark.texts[7] = "say \"hi\"";
    const std::string file = dir.file("count.dbf").string();
    ASSERT_EQ(WriteOexFile(oftDBase, file, {remark}), oexOK);
    zavtest::RecordingStatusBar bar;
    StatusCtrls = std::make_unique<TStatusCtrls>(bar);
    TZav2Dat data;
    Import(oftDBase, file, &data);
    ASSERT_EQ(Messages().size(), 1u);
    // Searched from the end, as texts of other kinds may follow the last count.
    const auto last = std::find_if(bar.texts.rbegin(), bar.texts.rend(), [](const std::string &text) {
        return text.starts_with("Importing data, case");
    });
    ASSERT_NE(last, bar.texts.rend());
    EXPECT_EQ(*last, "Importing data, case 250");
    // The status controls were built on the bar, which is local to this test, so they are taken
    // down before it goes.
    StatusCtrls.reset();
}

// A Paradox table with one logical field, written by pxlib: true, false,
// uninitialised, true.
std::string WriteParadoxLogicals(const std::string &file)
{
    pxdoc_t *doc = PX_new();
    // The field and its name are allocated through the document because pxlib takes them over when
    // the file is created and releases them itself; nothing here frees them.
    auto *field = static_cast<pxfield_t *>(doc->malloc(doc, sizeof(pxfield_t), "field"));
    field->px_fname = PX_strdup(doc, "Seen");
    field->px_ftype = pxfLogical;
    field->px_flen = 1;
    field->px_fdc = 0;
    EXPECT_GE(PX_create_file(doc, field, 1, file.c_str(), pxfFileTypNonIndexDB), 0);
    // Paradox stores a logical in one byte: 0x81 is true, 0x80 is false and 0x00 is a field never
    // filled in.
    for (const char value : {'\x81', '\x80', '\x00', '\x81'}) {
        char record[1] = {value};
        PX_put_record(doc, record);
    }
    // Closing comes before deleting, and both before the path is returned, so the table is
    // complete when the import opens it.
    PX_close(doc);
    PX_delete(doc);
    return file;
}

// Logical fields arrive as truth values, never as weekdays; an
// uninitialised one is missing, and a deleted record leaves no row, in the
// preview either.
TEST_F(ConversionImportTest, LogicalFieldsAreTruthValues)
{
    // Expected texts per case, the empty one standing for a missing value. The Paradox table is
    // written while this array is being built, so it exists before the loop starts.
    const struct {
        int code;
        std::string file;
        std::vector<std::string> texts;
    } tables[] = {
        {oftDBase, Fixture("logical.dbf"), {"TRUE", "FALSE", "", "FALSE"}},
        {oftParadox, WriteParadoxLogicals(dir.file("logical.db").string()), {"TRUE", "FALSE", "", "TRUE"}},
    };
    for (const auto &table : tables) {
        SCOPED_TRACE(table.file);
        TZav2Dat data;
        Import(table.code, table.file, &data);
        EXPECT_EQ(data.GetVariable(1)->VarType, vtLabel);
        EXPECT_EQ(Cells(data, 1), table.texts);

        Import(table.code, table.file, nullptr);
        // Four rows and the right text in the last one together show that a deleted record leaves
        // neither a row of its own nor an empty one at the end.
        EXPECT_EQ(grid.GridRows(), 4);
        EXPECT_EQ(grid.cells.back()[0], table.texts.back());
    }
}

TEST_F(ConversionImportTest, DBaseTwoIsRefusedBeforeOpening)
{
    TZav2Dat data;
    const std::string file = Fixture("dbase2.dbf");
    // The refusal comes in two parts: a message for the user, then EAbort to end the import. The
    // message is still there to check after the exception is caught.
    EXPECT_THROW(Import(oftDBase, file, &data), EAbort);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Error reading file\r\n\r\nThe file " + file +
                                                    " is in the older dBase II file format; Zavina cannot import "
                                                    "these files."}));
}

// Fields of kinds not read are left out with one warning naming them, on
// the import and not on each preview; the others are read.
TEST_F(ConversionImportTest, FieldsOfKindsNotReadAreNamedInOneWarning)
{
    const std::string file = dir.file("vfp.dbf").string();
    // The one record is a blank, marking it as not deleted, then 4 bytes for COUNT and 4 each for
    // LOGO and PHOTO. COUNT is little-endian: 0x01A4 is 420. The lengths are given explicitly
    // because a plain literal would end at its first zero byte.
    writeFileBytes(file, DbfTableBytes({{"COUNT", 'I', 4}, {"LOGO", 'G', 4}, {"PHOTO", 'P', 4}},
                                       " " + std::string("\xA4\x01\0\0", 4) + std::string(8, '\0'), 0x03, 0x30));
    TZav2Dat data;
    Import(oftDBase, file, &data);
    ASSERT_EQ(data.GetVariableCount(), 1);
    EXPECT_EQ(data.GetVariable(1)->Name, "COUNT");
    EXPECT_EQ(data.GetVariable(1)->GetAsFloat(1), 420);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Error reading file\r\n\r\nThe file " + file +
                                                   " holds fields of kinds that cannot be imported; they have been "
                                                   "left out: LOGO (OLE object), PHOTO (picture)."});
    sink.Clear();
    Import(oftDBase, file, nullptr);
    EXPECT_EQ(Messages(), std::vector<std::string>{});
}

// A worksheet's cells may stand far apart, as in a workbook, and are held
// to the workbooks' bound: A1 and IV8192 in 32 bytes, or 256 cells on a
// diagonal, import as they would from an .xlsx.
TEST_F(ConversionImportTest, SparseWorksheetsImportAsWorkbooksDo)
{
    // Makes one cell record, the column before the row and both counted from 0. Its body is 1 + 2
    // + 2 + 2 = 7 bytes, each number with its low byte first.
    const auto integerCell = [](uint16_t column, uint16_t row, int16_t value) {
        return WorksheetRecord(0x0D, LittleEndian(0xFF, 1) + LittleEndian(column, 2) + LittleEndian(row, 2) +
                                         LittleEndian(static_cast<uint16_t>(value), 2));
    };
    const std::string corners = WorksheetRecord(0x00, LittleEndian(0x0406, 2)) + integerCell(0, 0, 1000) +
                                integerCell(255, 8191, 2000) + WorksheetRecord(0x01, {});
    // Each record has 4 bytes of header: 6 for the opening record, 11 for each of the two cells
    // and 4 for the closing one make 32.
    ASSERT_EQ(corners.size(), 32u);
    const std::string file = dir.file("corners.wk1").string();
    writeFileBytes(file, corners);
    TZav2Dat data;
    Import(oftLotus12, file, &data, cnMakeUpNames);
    // Two cells span the whole rectangle between them: 256 variables of 8192 cases, over two
    // million cells, all missing but the two corners. Column 255 and row 8191 in the file are
    // variable 256 and case 8192 here.
    ASSERT_EQ(data.GetVariableCount(), 256);
    ASSERT_EQ(data.GetCaseCount(), 8192);
    EXPECT_EQ(data.GetVariable(1)->GetAsFloat(1), 1000);
    EXPECT_EQ(data.GetVariable(256)->GetAsFloat(8192), 2000);
    EXPECT_TRUE(data.GetVariable(256)->IsMissing(1));

    for (const auto &[version, name] : {std::pair<uint16_t, const char *>{0x0406, "diagonal.wk1"},
                                        {0x5120, "diagonal.wq1"}, {0x0405, "diagonal.wrk"}}) {
        SCOPED_TRACE(name);
        std::string diagonal = WorksheetRecord(0x00, LittleEndian(version, 2));
        // Cell i stands in column i and row i and holds i + 1000, so the last, with i = 255, is
        // 1255 in variable 256, case 256.
        for (uint16_t i = 0; i < 256; ++i)
            diagonal += integerCell(i, i, static_cast<int16_t>(i + 1000));
        const std::string path = dir.file(name).string();
        writeFileBytes(path, diagonal + WorksheetRecord(0x01, {}));
        TZav2Dat sheet;
        Import(oftLotus12, path, &sheet, cnMakeUpNames);
        ASSERT_EQ(sheet.GetVariableCount(), 256);
        EXPECT_EQ(sheet.GetVariable(256)->GetAsFloat(256), 1255);
    }
}

TEST_F(ConversionImportTest, ATableWithoutRecordsFindsNoData)
{
    const std::string file = dir.file("empty.dbf").string();
    // A field with neither numbers nor texts gives a table that has a column but no records.
    ASSERT_EQ(WriteOexFile(oftDBase, file, {{{"A", okNumber, 5, 1}, {}, {}}}), oexOK);
    TZav2Dat data;
    EXPECT_THROW(Import(oftDBase, file, &data), EAbort);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Error reading file\r\n\r\nNo data found in selected file or page."}));
}

// Fields of width 0 hold nothing, so a table makes no more cells than its
// records have bytes: a megabyte of records of one field of a byte beside
// 64 such fields is one variable (once 33 million cells and a gigabyte),
// and a megabyte of records of those fields alone finds no data.
TEST_F(ConversionImportTest, FieldsOfWidthZeroCostNothing)
{
    std::vector<DbfFieldShape> zeros;
    for (int i = 0; i < 64; ++i)
        zeros.push_back({"Z" + std::to_string(i), 'C', 0});
    std::vector<DbfFieldShape> fields{{"SIZE", 'N', 1}};
    fields.insert(fields.end(), zeros.begin(), zeros.end());
    const std::string file = dir.file("zero.dbf").string();
    // A record is the deletion mark and the single digit of SIZE, 2 bytes, so 500,000 of them make
    // a million bytes. Counting the 64 empty fields as well would make 65 x 500,000 = 32.5 million
    // cells.
    std::string records;
    for (int i = 0; i < 500'000; ++i)
        records += " 0";
    writeFileBytes(file, DbfTableBytes(fields, records));
    TZav2Dat data;
    {
        // Measured in a block of its own, started after the file's bytes are built and written, so
        // that the growth is the import's.
        const PeakMemory memory;
        Import(oftDBase, file, &data);
        EXPECT_LT(memory.GrowthMb(), 100);
    }
    EXPECT_EQ(Names(data), std::vector<std::string>{"SIZE"});
    EXPECT_EQ(data.GetCaseCount(), 500'000);

    // Without any width a record is its deletion mark alone, so these bytes are 1,048,576 records
    // with nothing in them. The file of the first half is overwritten.
    writeFileBytes(file, DbfTableBytes(zeros, std::string(1 << 20, ' ')));
    EXPECT_THROW(Import(oftDBase, file, &data), EAbort);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Error reading file\r\n\r\nNo data found in selected file or page."}));
}

TEST_F(ConversionImportTest, PreviewOfAThousandRecordsReadsFiveHundredAndWarnsOnce)
{
    const std::string file = dir.file("many.dbf").string();
    std::vector<double> values(1000);
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<double>(i);
    ASSERT_EQ(WriteOexFile(oftDBase, file, {{{"A", okNumber, 8, 0}, values, {}}}), oexOK);
    const TImportResult preview = Import(oftDBase, file, nullptr, cnGuessNames, 1, 500);
    EXPECT_EQ(preview.RowCount, 500);
    EXPECT_EQ(grid.GridRows(), 500);
    ASSERT_EQ(Messages().size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests how the
    // message begins.
    EXPECT_EQ(Messages()[0].rfind("Only 500 rows of imported data will be previewed.", 0), 0u);

    TZav2Dat data;
    // The limit of 500 is passed again but binds only the preview: the import reads all 1000
    // records. It adds no message either, so the count below is still the preview's one.
    EXPECT_EQ(Import(oftDBase, file, &data, cnGuessNames, 1, 500).RowCount, 1000);
    EXPECT_EQ(data.GetCaseCount(), 1000);
    EXPECT_EQ(Messages().size(), 1u);
}

// Lotus 1-2-3 release 3 and later and Quattro Pro for Windows offer every
// sheet as a page; one that cannot be read says so.
TEST_F(ConversionImportTest, LaterWorksheetsOfferEverySheetAsAPage)
{
    const struct {
        const char *file;
        int code;
        std::vector<std::string> speeds; // the Lotus file ends with a formula whose result is 0
    } books[] = {{"lotus_r3_two_sheets.wk3", oftLotus35, {"-3.250", "7.000", "0.000"}},
                 {"quattro_pro_two_sheets.wb1", oftQuattro, {"-3.250", "7.000"}}};
    for (const auto &[file, code, speeds] : books) {
        SCOPED_TRACE(file);
        TZav2Dat data;
        // Pages count from 0, so page 1 is the second sheet. The import without a page, further
        // down, reads the first.
        const TImportResult second = Import(code, Fixture(file), &data, cnGuessNames, 1, 500, 1);
        EXPECT_EQ(second.PageNames.size(), 2u);
        EXPECT_EQ(Names(data), std::vector<std::string>{"Speed"});
        EXPECT_EQ(Cells(data, 1), speeds);
        Import(code, Fixture(file), &data);
        // Compared exactly, to show that the number is read in full and not by way of a text with
        // three decimals like those above.
        EXPECT_EQ(data.GetVariable(1)->GetAsFloat(2), 1.902408884673819);
    }
    sink.Clear();
    TZav2Dat data;
    EXPECT_THROW(Import(oftLotus35, Fixture("lotus_r3.wk3"), &data), EAbort);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find("is damaged or is no worksheet file"), std::string::npos) << Messages()[0];
}

// Every type written through each format and imported again: the type
// each comes back as after the type suggestions.
TEST_F(ConversionImportTest, EveryTypeSurvivesARoundTripThroughEachFormat)
{
    // Each type has one missing case among its three, so that gaps are tried for every type in
    // every format.
    auto data = MakeData({{vtAngles, "Angles", {"10", "", "350.5"}},
                          {vtLinear, "Linear", {"-1.25", "2", ""}},
                          {vtTime, "Time", {"06:30", "", "23:59"}},
                          {vtDate, "Date", {"05/03/2021", "31/12/1999", ""}},
                          {vtDayOfWeek, "Day", {"Monday", "", "Sunday"}},
                          {vtLabel, "Label", {"N", "Süd", ""}}});
    // The time column comes back as a time except from dBase, where it arrives as a label;
    // timeType holds what to expect in column 3.
    const struct {
        int code;
        const char *file;
        int timeType;
    } formats[] = {{oftLotus12, "r.wks", vtTime}, {oftQuattro, "r.wq1", vtTime}, {oftSymphony, "r.wrk", vtTime},
                   {oftDBase, "r.dbf", vtLabel},  {oftParadox, "r.db", vtTime}};
    for (const auto &format : formats) {
        SCOPED_TRACE(format.file);
        const std::string file = dir.file(format.file).string();
        ExportThroughConversion(*data, file, format.code);
        TZav2Dat back;
        Import(format.code, file, &back);
        ASSERT_EQ(back.GetVariableCount(), 6);
        const int types[] = {vtAngles, vtLinear, format.timeType, vtDate, vtDayOfWeek, vtLabel};
        for (int v = 1; v <= 6; ++v) {
            SCOPED_TRACE(v);
            EXPECT_EQ(static_cast<int>(back.GetVariable(v)->VarType), types[v - 1]);
            for (int32_t i = 1; i <= 3; ++i) {
                const TZavVariable &original = *data->GetVariable(v);
                // Missing cases are settled first, as they have no value to compare. Angles and
                // linear values must match as numbers, and a time that became a label must match
                // as text. Dates and times may differ by 1e-6 of a day, under a tenth of a second,
                // and weekdays and labels are compared by their texts.
                if (original.IsMissing(i))
                    EXPECT_TRUE(back.GetVariable(v)->IsMissing(i)) << i;
                else if (v <= 2)
                    EXPECT_DOUBLE_EQ(back.GetVariable(v)->GetAsFloat(i), original.GetAsFloat(i));
                else if (v == 3 && format.timeType == vtLabel)
                    EXPECT_EQ(back.GetVariable(v)->GetAsString(i), original.GetAsString(i));
                else if (v <= 4)
                    EXPECT_NEAR(back.GetVariable(v)->GetAsDateTime(i), original.GetAsDateTime(i), 1e-6);
                else
                    EXPECT_EQ(back.GetVariable(v)->GetAsString(i), original.GetAsString(i));
            }
        }
    }
}

} // namespace
