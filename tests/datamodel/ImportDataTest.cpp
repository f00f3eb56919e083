// The workbook layer's import reader and the type suggestions: sheets
// written through the workbook layer (and fixtures of other writers) read
// into a data set or a recording preview grid.

#include "datamodel/ConversionImport.h"
#include "datamodel/DataPreparation.h"
#include "datamodel/DataSetLimits.h"
#include "datamodel/ImportData.h"
#include "datamodel/SpreadsheetExport.h"
#include "datamodel/Zav2DatEditing.h"
#include "foundation/StatusCtrls.h"
#include "platform/spreadsheet/CompoundFile.h"
#include "platform/spreadsheet/WorkbookReader.h"
#include "platform/spreadsheet/WorkbookWriter.h"
#include "tests/datamodel/DataSetFixture.h"
#include "tests/editor/SpreadTestSupport.h"
#include "tests/platform/conversion/OexTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>

#include <bit>
#include <cmath>
#include <functional>
#include <map>

using namespace zav;
using zavtest::Cells;
using zavtest::Names;

namespace {

// The preview grid as a map of texts.
class TRecordingGrid : public TImportGrid {
public:
    void ResetGrid() override
    {
        Texts.clear();
        Cols = Rows = 20;
    }
    void SetGridSize(int32_t cols, int32_t rows) override
    {
        Cols = cols;
        Rows = rows;
    }
    int32_t GridRows() const override { return Rows; }
    void SetGridText(int32_t col, int32_t row, const std::string &text) override { Texts[{col, row}] = text; }
    void SetColumnKind(int32_t, TColumnKind) override {}

    std::string Text(int32_t col, int32_t row) const
    {
        const auto found = Texts.find({col, row});
        return found == Texts.end() ? std::string() : found->second;
    }

    std::map<std::pair<int32_t, int32_t>, std::string> Texts;
    int32_t Cols = 0, Rows = 0;
};

class ImportData : public zavtest::DataSetTest {
protected:
    zavtest::TempDir dir;
    TSpreadsheetImport import;
    TRecordingGrid grid;

    std::string Write(const TWorkbook &book, const std::string &name)
    {
        const std::string path = dir.file(name).string();
        WriteWorkbook(book, path,
                      name.ends_with(".xls")    ? TWorkbookFormat::Xls
                      : name.ends_with(".xlsx") ? TWorkbookFormat::Xlsx
                                                : TWorkbookFormat::CommaText);
        return path;
    }

    TImportRequest Request(const std::string &path, int fileType = iftExcel)
    {
        TImportRequest request;
        request.FileType = fileType;
        request.FileName = request.ChosenFileName = path;
        request.Delimiter = ',';
        return request;
    }

    // Into a fresh data set.
    std::unique_ptr<TZav2Dat> Import(TImportRequest request)
    {
        auto data = std::make_unique<TZav2Dat>();
        request.Target = data.get();
        TImportResult result;
        import.Read(request, result);
        return data;
    }

    TImportResult Preview(TImportRequest request)
    {
        request.Grid = &grid;
        TImportResult result;
        import.Read(request, result);
        return result;
    }
};

// A title cell over the names, then a date, a time and a label column.
TWorkbook TitledSheet()
{
    TWorkbook book;
    TSheet &s = book.AddSheet("Trip");
    s.SetText(0, 0, "Field trip");
    const char *names[] = {"Bearing", "Day", "Clock", "Note"};
    for (int c = 0; c < 4; ++c)
        s.SetText(1, c, names[c]);
    for (int r = 2; r < 6; ++r) {
        s.SetNumber(r, 0, 400 + r);
        s.SetNumber(r, 1, 44260 + r, TNumberShape::Date);
        s.SetNumber(r, 2, 0.25 + r / 100.0, TNumberShape::Time);
        s.SetText(r, 3, r % 2 ? "odd" : "even");
    }
    book.AddSheet("Other").SetNumber(0, 0, 1);
    return book;
}

} // namespace

TEST_F(ImportData, GuessedNamesSkipATitleRowAndColumnsTakeTheirTypes)
{
    const std::string path = Write(TitledSheet(), "trip.xlsx");
    TImportResult result;
    auto data = std::make_unique<TZav2Dat>();
    TImportRequest request = Request(path);
    request.Target = data.get();
    import.Read(request, result);
    EXPECT_EQ(result.PageNames, (std::vector<std::string>{"Trip", "Other"}));
    EXPECT_EQ(result.FirstRow, 1);
    EXPECT_EQ(result.RowCount, 4);
    EXPECT_EQ(result.ColCount, 4);
    EXPECT_EQ(Names(*data), (std::vector<std::string>{"Bearing", "Day", "Clock", "Note"}));
    EXPECT_EQ(data->GetVariable(1)->VarType, vtLinear); // 402..405 are no angles
    EXPECT_EQ(data->GetVariable(2)->VarType, vtDate);
    EXPECT_EQ(data->GetVariable(3)->VarType, vtTime);
    EXPECT_EQ(data->GetVariable(4)->VarType, vtLabel);
    EXPECT_EQ(Cells(*data, 1), (std::vector<std::string>{"402.000", "403.000", "404.000", "405.000"}));
    EXPECT_DOUBLE_EQ(data->GetVariable(2)->GetAsDateTime(1), 44262);
    EXPECT_EQ(Cells(*data, 3)[0], "06:28:48");
    EXPECT_EQ(Cells(*data, 4)[1], "odd");

    // The second sheet, with names made up: its first row is case 1.
    request.Page = 1;
    request.MakeUpNames = true;
    import.Read(request, result);
    EXPECT_EQ(Names(*data), (std::vector<std::string>{"C1"}));
    EXPECT_EQ(data->GetCaseCount(), 1);
}

TEST_F(ImportData, NamesAtAChosenRowAndMadeUpNamesInThePreview)
{
    const std::string path = Write(TitledSheet(), "trip.xls");
    TImportRequest request = Request(path);
    request.NamesChoice = cnNamesAtRow;
    request.NamesRow = 3; // the first data row gives the names
    TImportResult result = Preview(request);
    EXPECT_EQ(result.RowCount, 3);
    EXPECT_EQ(grid.Text(1, 0), "402");
    EXPECT_EQ(grid.Text(2, 1), "08/03/2021"); // sheet row 4 is the first case
    EXPECT_EQ(grid.Text(3, 1), "06:43:12");
    EXPECT_EQ(grid.Rows, 3);

    request.MakeUpNames = true;
    result = Preview(request);
    EXPECT_EQ(result.RowCount, 6);
    EXPECT_EQ(grid.Text(1, 0), "C1");
    EXPECT_EQ(grid.Text(4, 0), "C4");
    EXPECT_EQ(grid.Text(1, 1), "Field trip");
    EXPECT_EQ(grid.Text(4, 2), "Note");
}

TEST_F(ImportData, PreviewStopsAtMaxPreviewAndTheImportReadsAll)
{
    TWorkbook book;
    TSheet &s = book.AddSheet("Long");
    s.SetText(0, 0, "Value");
    s.SetText(0, 1, "Other");
    for (int r = 1; r <= 2000; ++r) {
        s.SetNumber(r, 0, r * 0.001);
        s.SetNumber(r, 1, r);
    }
    const std::string path = Write(book, "long.xlsx");
    TImportRequest request = Request(path);
    request.MaxPreview = 500;
    const TImportResult result = Preview(request);
    EXPECT_EQ(result.RowCount, 2000);
    EXPECT_EQ(grid.Rows, 500);
    EXPECT_EQ(grid.Text(1, 500), "0.5");
    EXPECT_EQ(grid.Text(1, 501), "");
    ASSERT_EQ(sink.Requests().size(), 1u);
    EXPECT_EQ(sink.Requests()[0].text, "Only 500 rows of imported data will be previewed.\r\n\r\nThe whole file will be "
                                       "imported when the OK button on the preview dialog is pressed.");
    sink.Clear();
    const auto data = Import(request);
    EXPECT_EQ(data->GetCaseCount(), 2000);
    EXPECT_EQ(data->GetVariable(1)->GetAsFloat(2000), 2);
}

// A number cell stores its value, not its formatted text; a later text in
// a number column is missing, and the import says so once.
TEST_F(ImportData, NumbersKeepTheirValuesAndUnreadableCellsAreReported)
{
    TWorkbook book;
    TSheet &s = book.AddSheet("S");
    s.SetText(0, 0, "Share");
    s.SetText(0, 1, "Exact");
    for (int r = 1; r <= 12; ++r) {
        s.SetNumber(r, 0, 0.45);
        s.SetNumber(r, 1, 1000.1234 + r);
    }
    s.SetText(12, 1, "n/a");
    const auto data = Import(Request(Write(book, "s.xlsx")));
    EXPECT_DOUBLE_EQ(data->GetVariable(1)->GetAsFloat(1), 0.45);
    EXPECT_DOUBLE_EQ(data->GetVariable(2)->GetAsFloat(1), 1001.1234);
    EXPECT_TRUE(data->GetVariable(2)->IsMissing(12));
    const std::vector<std::string> texts = Messages();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0].rfind("Error converting data\r\n\r\nSome data being read from the file", 0), 0u);
}

// A formula whose result is the empty text is an empty cell: the column
// stays numeric and its values arrive whole, in every workbook kind.
TEST_F(ImportData, AnEmptyTextResultIsAMissingCaseInANumberColumn)
{
    // As LibreOffice writes IF(A3>10;"";A3) beside the values themselves.
    TWorkbook book;
    TSheet &s = book.AddSheet("S");
    s.SetText(0, 0, "Value");
    s.SetText(0, 1, "Kept");
    const double values[] = {1.902408884673819, 22.123456789012345, 3.5};
    for (int r = 1; r <= 3; ++r) {
        s.SetNumber(r, 0, values[r - 1]);
        if (r == 2)
            s.SetText(r, 1, "");
        else
            s.SetNumber(r, 1, values[r - 1]);
    }
    for (const std::string &file :
         {Write(book, "ours.xls"), Write(book, "ours.xlsx"),
          zavtest::fixturePath("import/libreoffice_empty_result.xls").string(),
          zavtest::fixturePath("import/libreoffice_empty_result.xlsx").string()}) {
        SCOPED_TRACE(file);
        TSpreadsheetImport fresh;
        auto data = std::make_unique<TZav2Dat>();
        TImportRequest request = Request(file);
        request.Target = data.get();
        TImportResult result;
        fresh.Read(request, result);
        ASSERT_EQ(data->GetVariableCount(), 2);
        const TZavVariable &value = *data->GetVariable(1), &kept = *data->GetVariable(2);
        EXPECT_NE(kept.VarType, vtLabel);
        EXPECT_NEAR(kept.GetAsFloat(1), 1.902408884673819, 1e-13);
        EXPECT_EQ(kept.GetAsFloat(1), value.GetAsFloat(1));
        EXPECT_TRUE(kept.IsMissing(2));
        EXPECT_EQ(kept.GetAsFloat(3), 3.5);
    }
}

// A date cell no calendar has becomes missing with one warning that names
// the file, sheet, cell and value, whichever reader meets it; the rest of
// the file imports, and the preview shows the cell's number (as the
// reader shows numbers: the conversion library's with "%g").
TEST_F(ImportData, AnImpossibleDateIsMissingAndNamedInOneWarning)
{
    const std::string lotus = dir.file("dates.wk1").string();
    ASSERT_EQ(zavtest::WriteOexFile(oftLotus12, lotus,
                                    {{{"When", okDate, 8, 0}, {44260, 8433520, 44262}, {}},
                                     {{"Bearing", okNumber, 8, 0}, {100, 200, 300}, {}}}),
              oexOK);
    const TImportReader workbookLayer = [this](const TImportRequest &request, TImportResult &result) {
        import.Read(request, result);
    };
    const struct {
        std::string file;
        int fileType;
        TImportReader read;
        const char *sheet;
        const char *preview;
    } cases[] = {{zavtest::fixturePath("import/openpyxl_impossible_date.xlsx").string(), iftExcel, workbookLayer,
                  "Dates", "8433520"},
                 {lotus, iftLotus12, ReadThroughConversion, "A", "8.43352e+06"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        sink.Clear();
        TZav2Dat data;
        TImportRequest request = Request(c.file, c.fileType);
        request.Target = &data;
        TImportResult result;
        c.read(request, result);
        ASSERT_EQ(data.GetVariableCount(), 2);
        EXPECT_EQ(data.GetVariable(1)->VarType, vtDate);
        EXPECT_EQ(Cells(data, 1), (std::vector<std::string>{"05/03/2021", "", "07/03/2021"}));
        EXPECT_EQ(data.GetVariable(2)->GetAsFloat(2), 200);
        EXPECT_EQ(Messages(), std::vector<std::string>{"Error converting data\r\n\r\nThe file " + c.file +
                                                       " holds dates outside the years 1 to 9999; they have been "
                                                       "replaced with missing values.\r\n\r\nSheet " +
                                                       c.sheet + ", cell A3: 8433520"});
        request.Target = nullptr;
        request.Grid = &grid;
        c.read(request, result);
        EXPECT_EQ(grid.Text(1, 2), c.preview);
    }
}

TEST_F(ImportData, InfiniteNumbersOfAnXlsAreMissingWithOneWarning)
{
    TWorkbook book;
    TSheet &s = book.AddSheet("S");
    s.SetText(0, 0, "Angle");
    const double values[] = {100.5, HUGE_VAL, -HUGE_VAL, std::nan(""), 200.5};
    for (int r = 0; r < 5; ++r)
        s.SetNumber(r + 1, 0, values[r]);
    // The rows left without a value make no blank cases.
    const auto data = Import(Request(Write(book, "inf.xls")));
    ASSERT_EQ(data->GetCaseCount(), 2);
    EXPECT_DOUBLE_EQ(data->GetVariable(1)->GetAsFloat(1), 100.5);
    EXPECT_DOUBLE_EQ(data->GetVariable(1)->GetAsFloat(2), 200.5);
    const std::vector<std::string> texts = Messages();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].rfind("Error converting data\r\n\r\nSome data being read from the file", 0), 0u);
    // What came in exports again.
    EXPECT_NO_THROW(WriteWorkbook(DataSetWorkbook(*data, true), dir.file("back.xlsx").string(), TWorkbookFormat::Xlsx));
}

// An .xls text formula whose STRING record is missing loses its own cell
// alone: the cells after it are read, a text formula of a shared formula
// keeps its text, and one warning names the lost cell.
TEST_F(ImportData, ATextFormulaWithoutItsTextLosesOnlyItsCell)
{
    const auto little = [](uint64_t value, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i)
            out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
        return out;
    };
    const auto record = [&](unsigned type, const std::string &data) {
        return little(type, 2) + little(data.size(), 2) + data;
    };
    const auto cell = [&](int row, int col) { return little(row, 2) + little(col, 2) + little(0, 2); };
    const auto label = [&](int row, int col, const std::string &text) {
        return record(0x0204, cell(row, col) + little(text.size(), 2) + '\0' + text);
    };
    const auto number = [&](int row, int col, double value) {
        return record(0x0203, cell(row, col) + little(std::bit_cast<uint64_t>(value), 8));
    };
    // A text result: its first byte 0, its last two 0xFFFF.
    const auto textFormula = [&](int row, int col) {
        return record(0x0006, cell(row, col) + std::string(6, '\0') + "\xFF\xFF" + little(0, 8));
    };
    const std::string sheet = record(0x0809, little(0x0600, 2) + little(0x10, 2) + std::string(12, '\0')) +
                              label(0, 0, "A") + label(0, 1, "B") + label(0, 2, "C") + number(1, 0, 400) +
                              textFormula(1, 1) + number(1, 2, 600) + number(2, 0, 500) + textFormula(2, 1) +
                              record(0x04BC, std::string(10, '\0')) + record(0x0207, little(1, 2) + '\0' + "x") +
                              number(2, 2, 700) + record(0x000A, "");
    const std::string bof = record(0x0809, little(0x0600, 2) + little(5, 2) + std::string(12, '\0'));
    const auto boundSheet = [&](uint32_t offset) { return record(0x0085, little(offset, 4) + little(0, 2) + little(4, 2) + "Data"); };
    const std::string globals = bof + boundSheet(0) + record(0x000A, "");
    const std::string path = dir.file("lost.xls").string();
    zavtest::writeFileBytes(path, CompoundFileBytes(bof + boundSheet(globals.size()) + record(0x000A, "") + sheet));

    const auto data = Import(Request(path));
    EXPECT_EQ(Names(*data), (std::vector<std::string>{"A", "B", "C"}));
    ASSERT_EQ(data->GetCaseCount(), 2);
    EXPECT_EQ(Cells(*data, 2), (std::vector<std::string>{"", "x"}));
    for (const auto &[variable, values] : {std::pair{1, std::pair{400, 500}}, std::pair{3, std::pair{600, 700}}}) {
        EXPECT_EQ(data->GetVariable(variable)->GetAsFloat(1), values.first);
        EXPECT_EQ(data->GetVariable(variable)->GetAsFloat(2), values.second);
    }
    EXPECT_EQ(Messages(), std::vector<std::string>{"Error reading file\r\n\r\nThe file " + path +
                                                   " is damaged: formula cells lack their text results; they have "
                                                   "been left empty.\r\n\r\nSheet Data, cell B2"});
}

TEST_F(ImportData, AnEmptySheetIsNoData)
{
    TWorkbook book;
    book.AddSheet("Empty");
    book.AddSheet("Names only").SetText(0, 0, "A");
    const std::string path = Write(book, "empty.xlsx");
    for (int page : {0, 1}) {
        TImportRequest request = Request(path);
        request.Page = page;
        EXPECT_THROW(Import(request), EAbort);
        EXPECT_EQ(Messages().back(), NoDataFoundMessage);
    }
}

TEST_F(ImportData, AUsedAreaBeyondTheDataSetLimitsIsRefusedBeforeAnythingIsMade)
{
    // 30,000 rows of values under a name in the last column make more
    // cells than a data set holds.
    TWorkbook book;
    TSheet &s = book.AddSheet("Wide");
    s.SetText(0, 0, "A");
    s.SetText(0, XlsxLimits.Cols - 1, "Far");
    for (int32_t r = 1; r <= 30'000; ++r)
        s.SetNumber(r, 0, r);
    auto data = std::make_unique<TZav2Dat>();
    data->AddVariable(vtLinear, "Kept");
    TImportRequest request = Request(Write(book, "wide.xlsx"));
    request.Target = data.get();
    TImportResult result;
    try {
        import.Read(request, result);
        FAIL() << "imported";
    } catch (const Exception &error) {
        EXPECT_THAT(error.what(), testing::StartsWith("The data set would become too large (30000 cases of 16384"));
    }
    ASSERT_EQ(data->GetVariableCount(), 1);
    EXPECT_EQ(data->GetVariable(1)->Name, "Kept");
}

// A legal sheet is never called damaged, however far its cells lie apart:
// rows without cells make no cases, and a sheet whose rows of values span
// many more columns than they fill is refused as too sparse before the
// data set is made.
TEST_F(ImportData, SparseSheetsImportTheirRowsOfValuesOrAreTooSparse)
{
    const struct {
        int32_t Rows;   // rows of a linear value in column A, under the names
        int32_t FarRow; // the row of one more value, in column FarCol
        int32_t FarCol;
        int32_t Cases;  // 0: too sparse
    } cases[] = {
        {20, 150'000, 0, 21},
        {2, 100'000, 99, 3},
        {2, XlsxLimits.Rows - 1, 9, 3},
        {2'000, 2'000, 59, 2'000},
        {4'000, 0, XlsxLimits.Cols - 1, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.FarRow) + "," + std::to_string(c.FarCol));
        TWorkbook book;
        TSheet &s = book.AddSheet("Sparse");
        s.SetText(0, 0, "A");
        s.SetText(0, 1, "B");
        for (int32_t r = 1; r <= c.Rows; ++r)
            s.SetNumber(r, 0, 1000 + r);
        s.SetNumber(c.FarRow, c.FarCol, 1);
        TSpreadsheetImport reader;
        TZav2Dat data;
        TImportRequest request = Request(Write(book, "sparse.xlsx"));
        request.Target = &data;
        TImportResult result;
        try {
            reader.Read(request, result);
            EXPECT_GT(c.Cases, 0) << "imported";
            EXPECT_EQ(data.GetCaseCount(), c.Cases);
            EXPECT_EQ(data.GetVariableCount(), std::max(c.FarCol, 1) + 1);
            EXPECT_EQ(data.GetVariable(1)->GetAsFloat(c.Rows), 1000 + c.Rows);
        } catch (const Exception &error) {
            EXPECT_EQ(c.Cases, 0) << error.what();
            EXPECT_THAT(error.what(), testing::StartsWith("Error reading file\r\n\r\nThe sheet of sparse.xlsx is "
                                                          "too sparse to import: its 4000 rows with values span "
                                                          "16384 columns but hold only 4003 values."));
        }
    }
}

TEST_F(ImportData, ANoteFarBelowTheDataOfAnotherWriterIsNoDamage)
{
    const auto data = Import(Request(zavtest::fixturePath("import/openpyxl_sparse_note.xlsx").string()));
    PrepareForAnalysis(*data);
    EXPECT_EQ(Names(*data), (std::vector<std::string>{"N1", "N2", "N3", "N4", "N5", "N6", "N7", "N8", "N9", "N10"}));
    ASSERT_EQ(data->GetCaseCount(), 19);
    EXPECT_EQ(data->GetVariable(10)->GetAsFloat(19), 1200);
}

TEST_F(ImportData, TextFilesWithTheChosenDelimiter)
{
    const std::string path = dir.file("t.txt").string();
    zavtest::writeFileBytes(path, "Name;Angle\r\nnorth;0\r\neast;90\r\nsouth;180\r\n");
    TImportRequest request = Request(path, iftCommaText);
    request.Delimiter = ';';
    auto data = Import(request);
    EXPECT_EQ(Names(*data), (std::vector<std::string>{"Name", "Angle"}));
    EXPECT_EQ(data->GetVariable(2)->VarType, vtAngles); // whole numbers from 0
    EXPECT_EQ(Cells(*data, 1), (std::vector<std::string>{"north", "east", "south"}));

    request.Delimiter = ',';
    data = Import(request);
    EXPECT_EQ(Names(*data), (std::vector<std::string>{"Name;Angle"}));
}

// A label never holds a double quote: one that a text brings becomes an
// apostrophe, and one warning names every column where that happened.
TEST_F(ImportData, DoubleQuotesInTextsBecomeApostrophesWithOneWarningNamingTheColumns)
{
    const std::string path = dir.file("quotes.csv").string();
    zavtest::writeFileBytes(path, "Remark,Angle,\"The \"\"site\"\"\",Plain\r\n"
                                  "\"say \"\"hi\"\"\",0,a,b\r\n"
                                  "\"6'2\"\"\",90,\"x\"\"\",c\r\n"
                                  "plain,180,y,d\r\n");
    const auto data = Import(Request(path, iftCommaText));
    EXPECT_EQ(Names(*data), (std::vector<std::string>{"Remark", "Angle", "The 'site'", "Plain"}));
    EXPECT_EQ(Cells(*data, 1), (std::vector<std::string>{"say 'hi'", "6'2'", "plain"}));
    EXPECT_EQ(Cells(*data, 3), (std::vector<std::string>{"a", "x'", "y"}));
    EXPECT_EQ(Messages(), std::vector<std::string>{"Error converting data\r\n\r\nThe double quotes in the texts of "
                                                   "'Remark' and 'The 'site'' have been replaced with apostrophes: "
                                                   "a text in a Zavina data file cannot hold one."});
    // The preview shows the texts as they are and says nothing.
    Preview(Request(path, iftCommaText));
    EXPECT_EQ(grid.Text(1, 1), "say \"hi\"");
    EXPECT_EQ(Messages().size(), 1u);
}

TEST_F(ImportData, SuggestionsFollowTheValues)
{
    const struct {
        std::vector<std::string> cells;
        int answer; // to the question, if one is asked
        int expectedType;
        bool asked;
    } cases[] = {
        {{"1", "2", "3", "7"}, mrYes, vtDayOfWeek, true},
        {{"1", "2", "3", "7"}, mrNo, vtAngles, true},
        {{"0", "90", "180"}, mrYes, vtAngles, false},
        {{"0.25", "0.5"}, mrYes, vtCircProport, true},
        {{"0.25", "0.5"}, mrNo, vtLinear, true},
        {{"12.5", "50.5"}, mrYes, vtCircPercent, true},
        {{"1", "12"}, mrYes, vtMonthOfYear, true},
        {{"1", "53"}, mrYes, vtWeekOfYear, true},
        {{"10", "54"}, mrYes, vtAngles, false},
        {{"400", "20"}, mrYes, vtLinear, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.cells.back() + " answered " + std::to_string(c.answer));
        auto data = zavtest::MakeData({{vtLinear, "V", c.cells}});
        sink.Clear();
        sink.Answer(c.answer);
        SuggestVariableTypes(*data);
        EXPECT_EQ(data->GetVariable(1)->VarType, c.expectedType);
        EXPECT_EQ(sink.Requests().size(), c.asked ? 1u : 0u);
    }
    const struct {
        std::vector<std::string> cells;
        int expectedType;
    } labels[] = {
        {{"N", "NE", "S", "W", "SSE"}, vtCompass},
        {{"1", "2", "3", "4", "5"}, vtAngles}, // numbers first, then angles
        {{"Monday", "Friday", "Sunday", "Monday"}, vtDayOfWeek},
        {{"March", "May", "June", "July"}, vtMonthOfYear},
        // A text late in the column keeps it a label column: a new type
        // would lose it.
        {{"abc", "N", "NE", "S", "W"}, vtLabel},
        {{"N", "NE", "S", "W", "x"}, vtLabel},
        {{"1", "2", "3", "4", "5", "6", "7", "8", "9", "n/a"}, vtLabel},
        {{"Monday", "Friday", "Sunday", "Monday", "?"}, vtLabel},
    };
    for (const auto &c : labels) {
        SCOPED_TRACE(c.cells.front());
        auto data = zavtest::MakeData({{vtLabel, "L", c.cells}});
        SuggestVariableTypes(*data);
        EXPECT_EQ(data->GetVariable(1)->VarType, c.expectedType);
    }
}

// Columns whose values lie in the same range are asked about once, all of
// them named (the first ten of many), and the answer goes for each; a
// text of thousands of such columns asks once, not thousands of times.
TEST_F(ImportData, OneQuestionForAllColumnsInTheSameRange)
{
    std::vector<zavtest::ColumnSpec> columns;
    for (int s = 1; s <= 12; ++s)
        columns.push_back({vtLinear, std::string(1, static_cast<char>('A' + s - 1)), {"1", "3", "7"}});
    columns.push_back({vtLinear, "Month", {"1", "12"}});
    columns.push_back({vtLinear, "Ones", {"1", "1"}});
    auto data = zavtest::MakeData(columns);
    sink.Answer(mrNo);
    SuggestVariableTypes(*data);
    ASSERT_EQ(sink.Requests().size(), 2u);
    EXPECT_EQ(sink.Requests()[0].text,
              "Confirm variable type\r\n\r\nThe data in variables 1 (A), 2 (B), 3 (C), 4 (D), 5 (E), 6 (F), 7 (G), "
              "8 (H), 9 (I), 10 (J) and 3 more are in the range of 1-7; are they numeric days of the week?");
    EXPECT_EQ(sink.Requests()[1].text, "Confirm variable type\r\n\r\nThe data in variable 13 (Month) are in the "
                                       "range of 1-12; are they numeric months of the year?");
    EXPECT_EQ(data->GetVariable(12)->VarType, vtAngles); // No: angles, as values above 1 are
    EXPECT_EQ(data->GetVariable(14)->VarType, vtLinear); // No: ones alone stay linear

    data = zavtest::MakeData({{vtLinear, "A", {"1", "7"}}, {vtLinear, "B", {"2", "5"}}});
    sink.Clear();
    sink.Answer(mrYes);
    SuggestVariableTypes(*data);
    ASSERT_EQ(sink.Requests().size(), 1u);
    EXPECT_THAT(sink.Requests()[0].text, testing::HasSubstr("variables 1 (A) and 2 (B) are"));
    EXPECT_EQ(data->GetVariable(1)->VarType, vtDayOfWeek);
    EXPECT_EQ(data->GetVariable(2)->VarType, vtDayOfWeek);
}

// The status bar names the variable being checked, but the suggestions for
// thousands of variables repaint it now and then, not for each: a repaint
// for each of 16,384 columns took minutes.
TEST_F(ImportData, SuggestionsForThousandsOfVariablesRepaintTheStatusBarSeldom)
{
    zavtest::RecordingStatusBar bar;
    StatusCtrls = std::make_unique<TStatusCtrls>(bar);
    const int32_t variables = 5000;
    TZav2Dat data;
    for (int32_t s = 1; s <= variables; ++s)
        data.AddVariable(vtLinear, "V" + std::to_string(s))->SetAsFloat(1, 200);
    SuggestVariableTypes(data);
    EXPECT_EQ(data.GetVariable(variables)->VarType, vtAngles);
    EXPECT_LT(bar.repaints, variables / 10);
    EXPECT_EQ(bar.text, "");
    StatusCtrls.reset();
}

// A status bar whose user presses Esc and answers Yes once the status
// text begins with a given phase's words.
class CancellingAtPhase : public zavtest::RecordingStatusBar {
public:
    explicit CancellingAtPhase(std::string phase) : m_phase(std::move(phase)) {}
    void ProcessPendingEvents() override
    {
        if (!m_asked && text.starts_with(m_phase)) {
            m_asked = true;
            StatusCtrls->RequestAbort();
        }
    }

private:
    std::string m_phase;
    bool m_asked = false;
};

// A cancelled import leaves the status bar as it found it, whichever
// phase the user stopped: no text of the stopped work stays behind.
TEST_F(ImportData, ACancelledImportLeavesNoStatusTextBehind)
{
    std::string lines = "A,B\n";
    for (int i = 0; i < 5000; ++i)
        lines += std::to_string(i % 360) + "," + std::to_string(i % 7 + 1) + "\n";
    const std::string path = dir.file("cancel.csv").string();
    zavtest::writeFileBytes(path, lines);
    for (const char *phase : {"Importing data", " Checking variables types"}) {
        SCOPED_TRACE(phase);
        CancellingAtPhase bar(phase);
        StatusCtrls = std::make_unique<TStatusCtrls>(bar);
        EXPECT_THROW(Import(Request(path, iftCommaText)), EAbort);
        EXPECT_EQ(bar.text, "");
        EXPECT_FALSE(StatusCtrls->Busy());
        StatusCtrls.reset();
    }
}

// While the closing messages are up, the status bar shows the count the
// reading reached: the rows the preview shows, not the lines it looked at.
TEST_F(ImportData, TheStatusShowsTheRowsReadWhenTheReadingEnds)
{
    std::string lines = "A,B\n";
    for (int i = 0; i < 700; ++i)
        lines += std::to_string(i % 360) + ",1.5\n";
    const std::string path = dir.file("count.csv").string();
    zavtest::writeFileBytes(path, lines);
    zavtest::RecordingStatusBar bar;
    StatusCtrls = std::make_unique<TStatusCtrls>(bar);
    TImportRequest request = Request(path, iftCommaText);
    request.MaxPreview = 500;
    Preview(request);
    EXPECT_THAT(bar.texts, testing::Contains("Importing data, case 500 of 500"));
    for (const std::string &text : bar.texts) {
        EXPECT_TRUE(!text.starts_with("Importing data, case") || text.ends_with(" of 500")) << text;
    }
    // The bar fills as the preview's rows are read.
    EXPECT_EQ(bar.peakPercent, 100);
    StatusCtrls.reset();
}

// What the data export writes, the import reads back: the same values, and
// the types the suggestions give.
TEST_F(ImportData, EveryTypeSurvivesAnExportRoundTrip)
{
    const std::vector<zavtest::ColumnSpec> columns = {
        {vtAngles, "Angles", {"10.5", "200", ""}},
        {vtCircProport, "Prop", {"0.25", "0.5", "0.75"}},
        {vtTime, "Time", {"06:30:00", "18:00:15", "23:59:59"}},
        {vtDayOfWeek, "Day", {"Monday", "Sunday", "Friday"}},
        {vtMonthOfYear, "Month", {"March", "December", "January"}},
        {vtCompass, "Compass", {"N", "SSW", "E"}},
        {vtDate, "Date", {"05/03/2021", "31/12/1999", "29/02/2000"}},
        {vtLinear, "Linear", {"-3.25", "1000.125", "7"}},
        {vtLabel, "Label", {"a, \"b\"", "Z\u00fcrich", "c"}},
        {vtCircPercent, "Percent", {"25.5", "50", "99.5"}},
        {vtWeekOfYear, "Week", {"5", "52", "30"}},
        {vtAxial, "Axial", {"10", "190", "300"}},
    };
    // Axial data come back as angles, with the same values.
    const int expectedTypes[] = {vtAngles, vtCircProport, vtTime, vtDayOfWeek, vtMonthOfYear, vtCompass,
                                 vtDate, vtLinear, vtLabel, vtCircPercent, vtWeekOfYear, vtAngles};
    for (const auto &[name, code, fileType] :
         {std::tuple{"r.xls", secExcel97, iftExcel}, std::tuple{"r.xlsx", secExcel2007, iftExcel},
          std::tuple{"r.csv", secCommaText, iftCommaText}}) {
        SCOPED_TRACE(name);
        auto original = zavtest::MakeData(columns);
        const std::string path = dir.file(name).string();
        ExportSpreadsheet(*original, path, code);
        sink.Clear();
        for (int i = 0; i < 3; ++i)
            sink.Answer(mrYes); // proportions, percentages, weeks
        TImportRequest request = Request(path, fileType);
        TSpreadsheetImport fresh;
        auto back = std::make_unique<TZav2Dat>();
        request.Target = back.get();
        TImportResult result;
        fresh.Read(request, result);
        ASSERT_EQ(back->GetVariableCount(), original->GetVariableCount());
        for (int32_t v = 1; v <= original->GetVariableCount(); ++v) {
            SCOPED_TRACE(original->GetVarName(v));
            EXPECT_EQ(back->GetVarName(v), original->GetVarName(v));
            const bool text = code == secCommaText && (v == 3 || v == 7); // times and dates as their text
            if (!text) {
                EXPECT_EQ(back->GetVariable(v)->VarType, expectedTypes[v - 1]);
            }
            if (original->GetVariable(v)->VarType == vtAxial) {
                for (int32_t i = 1; i <= 3; ++i)
                    EXPECT_EQ(back->GetVariable(v)->GetAsFloat(i), original->GetVariable(v)->GetAsFloat(i));
            } else {
                EXPECT_EQ(Cells(*back, v), Cells(*original, v));
            }
        }
        EXPECT_EQ(sink.Requests().size(), 3u);
    }
}

TEST_F(ImportData, DataBeyondAFormatIsRefusedNamingTheLimit)
{
    auto data = zavtest::MakeData({{vtLinear, "V", {"1"}}});
    data->AddVariables(vtLinear, -1, 256);
    const std::string path = dir.file("wide.xls").string();
    try {
        ExportSpreadsheet(*data, path, secExcel97);
        FAIL();
    } catch (const Exception &e) {
        EXPECT_STREQ(e.what(), "Excel 97 files hold at most 65535 cases and 256 variables.");
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

// The data export prepares the data first: blank rows never reach the
// file, and a time becomes a date-time cell in a workbook but text in text.
// The preview and the import read a text file in one coding: a UTF-8 file
// with one Windows-1252 byte far past the lines the preview shows is UTF-8
// in both, and that byte its Windows-1252 character.
TEST_F(ImportData, PreviewAndImportReadATextInOneCoding)
{
    std::string text = "Place,Count\r\n";
    for (int r = 1; r <= 6000; ++r)
        text += "Z\xC3\xBCrich," + std::to_string(r) + "\r\n";
    text += "Caf\xE9,6001\r\n";
    const std::string path = dir.file("places.csv").string();
    zavtest::writeFileBytes(path, text);
    TImportRequest request = Request(path, iftCommaText);
    request.MaxPreview = 5;
    Preview(request);
    EXPECT_EQ(grid.Text(1, 1), "Z\u00fcrich");
    const auto data = Import(request);
    const std::vector<std::string> places = Cells(*data, 1);
    ASSERT_EQ(places.size(), 6001u);
    EXPECT_EQ(places[0], "Z\u00fcrich");
    EXPECT_EQ(places[5999], "Z\u00fcrich");
    EXPECT_EQ(places[6000], "Caf\u00e9");
}

// An "Other" delimiter beyond ASCII splits a Windows-1252 file at its
// character, however many bytes it takes in UTF-8.
TEST_F(ImportData, AnOtherDelimiterBeyondAsciiSplitsAtItsCharacter)
{
    const std::string path = dir.file("section.txt").string();
    zavtest::writeFileBytes(path, "Ort\xA7Grad\r\nZ\xFCrich\xA7" "10\r\nBasel\xB0\xA7" "20\r\n");
    TImportRequest request = Request(path, iftCommaText);
    request.Delimiter = "\u00a7";
    const auto data = Import(request);
    EXPECT_EQ(Names(*data), (std::vector<std::string>{"Ort", "Grad"}));
    EXPECT_EQ(Cells(*data, 1), (std::vector<std::string>{"Z\u00fcrich", "Basel\u00b0"}));
    EXPECT_EQ(data->GetVariable(2)->GetAsFloat(2), 20);
}

TEST_F(ImportData, ExportDataFileRemovesBlankRowsAndWritesTimesByFormat)
{
    auto data = zavtest::MakeData({{vtLinear, "Length", {"1.5", "", "2.5"}}, {vtTime, "Clock", {"06:00:00", "", "12:30:00"}}});
    const std::string csv = dir.file("out.csv").string();
    ExportDataFile(*data, csv, secCommaText);
    EXPECT_EQ(zavtest::readFileBytes(csv), "Length,Clock\r\n1.5,06:00:00\r\n2.5,12:30:00\r\n");
    const std::string xlsx = dir.file("out.xlsx").string();
    ExportDataFile(*data, xlsx, secExcel2007);
    const TWorkbook book = ReadWorkbookFile(xlsx);
    EXPECT_EQ(book.Sheet(0).Cell(2, 1).Shape, TNumberShape::Time);
    EXPECT_DOUBLE_EQ(book.Sheet(0).Cell(2, 1).Number, 12.5 / 24);
    EXPECT_THROW(ExportDataFile(*data, dir.file("out.wk1").string(), 0), Exception);
}

// Cases missing in every variable at the end keep their rows in a
// workbook and come back as missing cases; so does a data set of none
// but such cases, which the export keeps as it stands.
TEST_F(ImportData, CasesMissingInEveryVariableSurviveAWorkbookRoundTrip)
{
    const auto trailing = zavtest::MakeData({{vtLinear, "Length", {"400.5", "", "500.5", "", ""}},
                                             {vtLabel, "Note", {"xq", "", "", "", ""}}});
    const auto blank = zavtest::MakeData({{vtLinear, "Length", {"", "", ""}}});
    const auto importAfresh = [&](const std::string &path) {
        auto data = std::make_unique<TZav2Dat>();
        TImportRequest request = Request(path);
        request.Target = data.get();
        TImportResult result;
        TSpreadsheetImport().Read(request, result);
        return data;
    };
    for (const auto &[code, name] : {std::pair{secExcel2007, "back.xlsx"}, std::pair{secExcel97, "back.xls"}}) {
        SCOPED_TRACE(name);
        const std::string path = dir.file(name).string();
        ExportSpreadsheet(*trailing, path, code);
        auto back = importAfresh(path);
        ASSERT_EQ(back->GetCaseCount(), 5);
        EXPECT_EQ(Cells(*back, 2), (std::vector<std::string>{"xq", "", "", "", ""}));
        EXPECT_TRUE(back->GetVariable(1)->IsMissing(5));
        ExportDataFile(*blank, path, code);
        EXPECT_EQ(importAfresh(path)->GetCaseCount(), 3);
    }
    EXPECT_TRUE(Messages().empty());
}

// A text preview reads the lines it shows, not the whole file: a line far
// down that makes the data set too large spoils only the import.
TEST_F(ImportData, TextPreviewReadsOnlyTheLinesItShows)
{
    std::string text = "Value,Other\r\n";
    for (int r = 1; r <= 100000; ++r)
        text += std::to_string(r) + ",x\r\n";
    for (int col = 0; col < 17000; ++col)
        text += "x,";
    text += "\r\n";
    const std::string path = dir.file("long.csv").string();
    zavtest::writeFileBytes(path, text);
    TImportRequest request = Request(path, iftCommaText);
    request.NamesChoice = cnNamesAtRow;
    request.MaxPreview = 500;
    const TImportResult result = Preview(request);
    EXPECT_GE(result.RowCount, 500);
    EXPECT_EQ(result.ColCount, 2);
    EXPECT_EQ(grid.Rows, 500);
    EXPECT_EQ(grid.Text(1, 0), "Value");
    EXPECT_EQ(grid.Text(1, 500), "500");
    ASSERT_EQ(sink.Requests().size(), 1u);
    EXPECT_EQ(sink.Requests()[0].text.rfind("Only 500 rows of imported data will be previewed.", 0), 0u);
    try {
        Import(request);
        FAIL() << "imported";
    } catch (const Exception &error) {
        EXPECT_THAT(error.what(), testing::StartsWith("The data set would become too large (100001 cases of 17000 "
                                                      "variables)"));
    }
}

// Text longer or wider than a spreadsheet's sheet imports whole up to the
// data set's limits (a logger's file easily has two million lines), with
// the types its values suggest; the preview shows its first rows.
TEST_F(ImportData, TextLongerOrWiderThanASheetImportsWhole)
{
    std::string longText = "Bearing\r\n";
    const int32_t longCases = XlsxLimits.Rows + 10;
    for (int32_t r = 1; r <= longCases; ++r)
        longText += std::to_string(r % 360) + "\r\n";
    // Every column of 200s becomes angles without a question.
    std::string names, values;
    for (int64_t col = 1; col <= MaxDataVariables; ++col) {
        names += "V" + std::to_string(col) + ",";
        values += "200,";
    }
    names.back() = values.back() = '\n';
    const struct {
        std::string Text;
        int32_t Cases, Variables;
        const char *LastName;
        double LastValue;
    } cases[] = {
        {longText, longCases, 1, "Bearing", longCases % 360},
        {names + values, 1, MaxDataVariables, "V100000", 200},
    };
    const std::string path = dir.file("big.csv").string();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Variables);
        zavtest::writeFileBytes(path, c.Text);
        TImportRequest request = Request(path, iftCommaText);
        const auto data = Import(request);
        ASSERT_EQ(data->GetVariableCount(), c.Variables);
        EXPECT_EQ(data->GetCaseCount(), c.Cases);
        EXPECT_EQ(data->GetVarName(c.Variables), c.LastName);
        EXPECT_EQ(data->GetVariable(c.Variables)->VarType, vtAngles);
        EXPECT_EQ(data->GetVariable(c.Variables)->GetAsFloat(c.Cases), c.LastValue);
        request.MaxPreview = 500;
        EXPECT_EQ(Preview(request).ColCount, c.Variables);
        EXPECT_EQ(grid.Rows, std::min(c.Cases, 500));
        EXPECT_EQ(grid.Text(c.Variables, std::min(c.Cases, 500)), c.Cases > 1 ? "140" : "200");
    }
}

// Past the data set's limits a text is too large, in the preview too where
// its first lines pass them; and lines of a few fields under one of
// thousands would make a data set of empty values that the file's bytes
// could never fill. None of them is a file that "cannot be read".
TEST_F(ImportData, TextPastTheDataSetLimitsIsTooLarge)
{
    auto line = [](int32_t fields) {
        std::string text;
        for (int32_t col = 0; col < fields; ++col)
            text += "7,";
        text.back() = '\n';
        return text;
    };
    auto lines = [](int32_t count) {
        std::string text;
        for (int32_t row = 0; row < count; ++row)
            text += "7\n";
        return text;
    };
    const struct {
        std::string Text;
        const char *Message;
        bool InThePreview;
    } cases[] = {
        {line(MaxDataVariables + 1), "The data set would become too large (1 cases of 100001 variables);", true},
        {line(20000) + lines(20000), "The data set would become too large (20001 cases of 20000 variables);", false},
        {line(10000) + lines(9999),
         "The data set would become too large (10000 cases of 10000 variables) for the file wide.csv: its 39998 bytes "
         "hold far fewer values, and the rest would stay empty. Nothing has been changed.",
         false},
    };
    const std::string path = dir.file("wide.csv").string();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Message);
        zavtest::writeFileBytes(path, c.Text);
        TImportRequest request = Request(path, iftCommaText);
        request.MakeUpNames = true;
        auto expectRefusal = [&](const std::function<void()> &read) {
            try {
                read();
                ADD_FAILURE() << "read";
            } catch (const Exception &error) {
                EXPECT_THAT(error.what(), testing::StartsWith(c.Message));
            }
        };
        expectRefusal([&] { Import(request); });
        if (c.InThePreview)
            expectRefusal([&] { Preview(request); });
    }
}

// A stray quote that nothing closes is a character like any other: it
// neither swallows the lines after it nor is lost, in the preview (which
// reads the file in parts) and in the import alike.
TEST_F(ImportData, AStrayQuoteSwallowsNoLines)
{
    std::string text = "Site,Bearing\r\nnorth,10\r\n\"east,20\r\n";
    const int32_t cases = 20000;
    for (int32_t r = 3; r <= cases; ++r)
        text += "south," + std::to_string(r % 360) + "\r\n";
    const std::string path = dir.file("stray.csv").string();
    zavtest::writeFileBytes(path, text);
    TImportRequest request = Request(path, iftCommaText);
    const auto data = Import(request);
    ASSERT_EQ(data->GetCaseCount(), cases);
    EXPECT_EQ(data->GetVariable(1)->GetAsString(2), "'east"); // labels keep no double quotes
    EXPECT_EQ(data->GetVariable(2)->GetAsFloat(cases), cases % 360);
    request.MaxPreview = 500;
    Preview(request);
    EXPECT_EQ(grid.Rows, 500);
    EXPECT_EQ(grid.Text(1, 2), "\"east");
    EXPECT_EQ(grid.Text(2, 500), "140");
}

TEST_F(ImportData, ALongTextImportsAsAWholeSheetWould)
{
    // Far more lines than are split at a time, a first column empty on
    // every line and a column that one late line alone fills: the whole
    // text decides the columns and every line lands in its case.
    std::string text = ",Bearing,Length\r\n";
    const int32_t lines = 40000, late = 30000;
    for (int32_t r = 1; r <= lines; ++r)
        text += "," + std::to_string(r) + "," + std::to_string(r / 2.0) + (r == late ? ",400\r\n" : "\r\n");
    const std::string path = dir.file("long.csv").string();
    zavtest::writeFileBytes(path, text);
    const auto data = Import(Request(path, iftCommaText));
    EXPECT_EQ(Names(*data), (std::vector<std::string>{"Bearing", "Length", " "}));
    ASSERT_EQ(data->GetCaseCount(), lines);
    for (const int32_t r : {1, 8191, 8192, 8193, 16385, late, lines}) {
        EXPECT_EQ(data->GetVariable(1)->GetAsFloat(r), r);
        EXPECT_EQ(data->GetVariable(2)->GetAsFloat(r), r / 2.0);
        EXPECT_EQ(data->GetVariable(3)->IsMissing(r), r != late);
    }
    EXPECT_EQ(data->GetVariable(3)->GetAsFloat(late), 400);
}

// A text's names are at its first line, the one row its page of the
// preview offers ("Names at row 1"), whatever names-row choice an import
// of a sheet left behind: no line of data becomes the names and none is
// lost, in the preview and the import alike.
TEST_F(ImportData, TextNamesAreAtTheFirstLineWhateverTheSheetsChoice)
{
    const struct {
        const char *text;
        char delimiter;
        TColumnNamesChoice choice;
        std::vector<std::string> names;
        int32_t cases;
    } cases[] = {
        {"x;y\r\n1,5;2\r\n3;4\r\n", ';', cnNamesAtRow, {"x", "y"}, 2},
        {"x;y\r\n1,5;2\r\n3;4\r\n", ';', cnGuessNames, {"x", "y"}, 2},
        {"Site,,\r\nN,10,20\r\nS,30,40\r\nE,50,60\r\n", ',', cnGuessNames, {"Site", " ", " "}, 3},
    };
    const std::string path = dir.file("names.csv").string();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        zavtest::writeFileBytes(path, c.text);
        TImportRequest request = Request(path, iftCommaText);
        request.Delimiter = c.delimiter;
        request.NamesChoice = c.choice;
        request.NamesRow = 2;
        const auto data = Import(request);
        EXPECT_EQ(Names(*data), c.names);
        EXPECT_EQ(data->GetCaseCount(), c.cases);
        const TImportResult shown = Preview(request);
        EXPECT_EQ(shown.RowCount, c.cases);
        for (int32_t s = 1; s <= static_cast<int32_t>(c.names.size()); ++s)
            EXPECT_EQ(grid.Text(s, 0), c.names[static_cast<size_t>(s - 1)]);
    }
}

// The lines the preview shows decide a text's columns for the import too;
// a field in a later line outside them is imported as a column of its
// own, named as the others are, and the user is told once.
TEST_F(ImportData, AFieldPastThePreviewedLinesBecomesAColumnOfItsOwnWithOneWarning)
{
    std::string text = "value\r\n";
    for (int r = 1; r <= 2000; ++r)
        text += r == 1501 ? std::string("17.5,recalibrated\r\n") : std::to_string(r % 360) + "\r\n";
    const std::string path = dir.file("late.csv").string();
    zavtest::writeFileBytes(path, text);
    TImportRequest request = Request(path, iftCommaText);
    request.MaxPreview = 500;
    const TImportResult shown = Preview(request);
    EXPECT_EQ(shown.ColCount, 1);
    EXPECT_EQ(grid.Text(1, 0), "value");
    sink.Clear();

    const auto data = Import(request);
    EXPECT_EQ(Names(*data), (std::vector<std::string>{"value", " "}));
    ASSERT_EQ(data->GetCaseCount(), 2000);
    EXPECT_EQ(data->GetVariable(1)->GetAsFloat(1), 1);
    EXPECT_EQ(data->GetVariable(1)->GetAsFloat(1501), 17.5);
    EXPECT_EQ(data->GetVariable(2)->GetAsString(1501), "recalibrated");
    EXPECT_TRUE(data->GetVariable(2)->IsMissing(1500));
    ASSERT_EQ(sink.Requests().size(), 1u);
    EXPECT_EQ(sink.Requests()[0].text,
              "More columns than previewed\r\n\r\nThe file " + path +
                  " holds fields in its later lines (the first in line 1502) outside the columns the preview "
                  "shows; they have been imported as columns of their own.");
}
