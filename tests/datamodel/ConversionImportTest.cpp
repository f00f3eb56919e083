// The import through the conversion library: names rows, missing fields
// and cases, the preview limit, refused and empty files, and dates that
// keep their day whatever the locale's order.

#include "DataSetFixture.h"

#include "datamodel/ConversionExport.h"
#include "datamodel/ConversionImport.h"
#include "datamodel/DateVariable.h"
#include "foundation/DateUtils.h"
#include "platform/conversion/OpenEx.h"
#include "tests/platform/conversion/OexTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace zav;
using namespace zavtest;

namespace {

// The preview grid as a table of texts.
class RecordingView : public TConversionImportView {
public:
    void ResetGrid() override { SetGridSize(20, 20); }
    void SetGridSize(int32_t columns, int32_t rows) override
    {
        kinds.resize(static_cast<std::size_t>(columns));
        headers.resize(static_cast<std::size_t>(columns));
        cells.resize(static_cast<std::size_t>(rows), std::vector<std::string>(static_cast<std::size_t>(columns)));
        for (auto &row : cells)
            row.resize(static_cast<std::size_t>(columns));
    }
    void SetColumnKind(int32_t column, int kind) override { kinds.at(static_cast<std::size_t>(column)) = kind; }
    void SetHeader(int32_t column, const std::string &name) override { headers.at(static_cast<std::size_t>(column)) = name; }
    void SetCell(int32_t column, int32_t row, const std::string &text) override
    {
        cells.at(static_cast<std::size_t>(row - 1)).at(static_cast<std::size_t>(column)) = text;
    }
    int32_t GridRowCount() const override { return static_cast<int32_t>(cells.size()); }
    void SetPages(const std::vector<std::string> &names) override { pages = names; }
    int SelectedPage() const override { return 0; }
    void DisableNameChoices() override { nameChoicesDisabled = true; }

    std::vector<int> kinds;
    std::vector<std::string> headers;
    std::vector<std::vector<std::string>> cells;
    std::vector<std::string> pages;
    bool nameChoicesDisabled = false;
};

class ConversionImportTest : public DataSetTest {
protected:
    TImportCounts Import(int code, const std::string &file, TZav2Dat *target, int choice = incGuess,
                         int32_t namesRow = 1, int32_t maxPreview = 500)
    {
        TConversionImportOptions options;
        options.FileType = code;
        options.FileName = file;
        options.ChosenFileName = file;
        options.NamesChoice = choice;
        options.NamesRow = namesRow;
        options.MaxPreview = maxPreview;
        TImportCounts counts;
        ImportThroughConversion(options, target, target ? nullptr : &view, [&] { ++suggestions; }, counts);
        return counts;
    }

    RecordingView view;
    int suggestions = 0;
    TempDir dir;
};

std::string Fixture(const std::string &name)
{
    return fixturePath("conversion/" + name).string();
}

TEST_F(ConversionImportTest, NamesAtRowTwoTypesTheColumnsAndKeepsMissingCells)
{
    TZav2Dat data;
    const TImportCounts counts = Import(oftLotus12, Fixture("lotus_r2.wk1"), &data, incNamesAtRow, 2);
    EXPECT_EQ(counts.ColCount, 6);
    EXPECT_EQ(counts.RowCount, 3);
    EXPECT_EQ(suggestions, 1);
    EXPECT_EQ(Names(data), (std::vector<std::string>{"Angle", "Count", "Twice", "Site", "Day", "Hour"}));
    const int types[] = {vtLinear, vtLinear, vtLinear, vtLabel, vtDate, vtTime};
    for (int v = 1; v <= 6; ++v)
        EXPECT_EQ(data.GetVariable(v)->VarType, types[v - 1]) << v;
    EXPECT_EQ(data.GetCaseCount(), 3);
    EXPECT_DOUBLE_EQ(data.GetVariable(1)->GetAsFloat(1), 10.5);
    EXPECT_TRUE(data.GetVariable(1)->IsMissing(3));
    EXPECT_TRUE(data.GetVariable(2)->IsMissing(3));
    EXPECT_EQ(data.GetVariable(4)->GetAsString(2), "Süd");
    EXPECT_DOUBLE_EQ(data.GetVariable(6)->GetAsDateTime(1), 0.25);
}

TEST_F(ConversionImportTest, NamesAtRowThreeReadsTheFirstCaseFromTheRowAfterThem)
{
    TZav2Dat data;
    const TImportCounts counts = Import(oftLotus12, Fixture("lotus_r2.wk1"), &data, incNamesAtRow, 3);
    EXPECT_EQ(counts.RowCount, 2);
    EXPECT_EQ(data.GetVarName(1), "10.5");
    EXPECT_EQ(data.GetVarName(4), "Nordhang");
    EXPECT_DOUBLE_EQ(data.GetVariable(1)->GetAsFloat(1), 200);
}

TEST_F(ConversionImportTest, MadeUpNamesTakeRowZeroAsCaseOne)
{
    TZav2Dat data;
    const TImportCounts counts = Import(oftQuattro, Fixture("quattro.wq1"), &data, incMakeUp);
    EXPECT_EQ(counts.RowCount, 5);
    EXPECT_EQ(data.GetVarName(1), "C1");
    EXPECT_EQ(data.GetVariable(1)->GetAsString(1), "Survey 1984");
}

TEST_F(ConversionImportTest, FifthOfMarchStaysSoInEitherDateOrder)
{
    for (const char *format : {"dd/MM/yyyy", "MM/dd/yyyy"}) {
        SCOPED_TRACE(format);
        TLocale local = EnglishLocale();
        local.ShortDateFormat = format;
        TScopedLocale scoped(local);
        TZav2Dat data;
        Import(oftSymphony, Fixture("symphony.wrk"), &data, incNamesAtRow, 2);
        EXPECT_DOUBLE_EQ(data.GetVariable(5)->GetAsDateTime(1), EncodeDateInt(2021, 3, 5));
    }
}

TEST_F(ConversionImportTest, PreviewShowsTheLibrarysTextsAndKinds)
{
    Import(oftLotus12, Fixture("lotus_r1.wks"), nullptr, incNamesAtRow, 2);
    EXPECT_EQ(view.headers, (std::vector<std::string>{"Angle", "Count", "Twice", "Site", "Day", "Hour"}));
    EXPECT_EQ(view.kinds, (std::vector<int>{okNumber, okNumber, okNumber, okText, okDate, okTime}));
    EXPECT_EQ(view.pages, (std::vector<std::string>{"A"}));
    ASSERT_EQ(view.cells.size(), 3u);
    EXPECT_EQ(view.cells[0], (std::vector<std::string>{"10.5", "3", "21", "Nordhang", "03/05/2021", "06:00:00"}));
    EXPECT_EQ(view.cells[2][0], "");
}

TEST_F(ConversionImportTest, DatabaseFieldsTakeTheirNamesAndMissingFieldsStayMissing)
{
    TZav2Dat data;
    const TImportCounts counts = Import(oftDBase, Fixture("foxpro_memo.dbf"), &data);
    EXPECT_EQ(counts.RowCount, 2);
    EXPECT_EQ(data.GetCaseCount(), 2); // the deleted record leaves no case
    EXPECT_EQ(Names(data), (std::vector<std::string>{"NAME", "NOTE", "SIZE", "SEEN"}));
    EXPECT_EQ(data.GetVariable(4)->VarType, vtDate);
    EXPECT_TRUE(data.GetVariable(2)->IsMissing(2));
    EXPECT_TRUE(data.GetVariable(3)->IsMissing(2));
    Import(oftDBase, Fixture("foxpro_memo.dbf"), nullptr);
    EXPECT_TRUE(view.nameChoicesDisabled);
}

TEST_F(ConversionImportTest, DBaseTwoIsRefusedBeforeOpening)
{
    TZav2Dat data;
    const std::string file = Fixture("dbase2.dbf");
    EXPECT_THROW(Import(oftDBase, file, &data), EAbort);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Error reading file\r\n\r\nThe file " + file +
                                                    " is in the older dBase II file format; Zavina cannot import "
                                                    "these files."}));
}

TEST_F(ConversionImportTest, ATableWithoutRecordsFindsNoData)
{
    const std::string file = dir.file("empty.dbf").string();
    ASSERT_EQ(WriteOexFile(oftDBase, file, {{{"A", okNumber, 5, 1}, {}, {}}}), oexOK);
    TZav2Dat data;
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
    const TImportCounts preview = Import(oftDBase, file, nullptr, incGuess, 1, 500);
    EXPECT_EQ(preview.RowCount, 500);
    EXPECT_EQ(view.cells.size(), 500u);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].rfind("Only 500 rows of imported data will be previewed.", 0), 0u);

    TZav2Dat data;
    EXPECT_EQ(Import(oftDBase, file, &data, incGuess, 1, 500).RowCount, 1000);
    EXPECT_EQ(data.GetCaseCount(), 1000);
    EXPECT_EQ(Messages().size(), 1u);
}

TEST_F(ConversionImportTest, ALaterLotusReleaseIsRefusedWithTheLibrarysMessage)
{
    TZav2Dat data;
    EXPECT_THROW(Import(oftLotus35, Fixture("lotus_r3.wk3"), &data), EAbort);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find("Lotus 1-2-3 release 3"), std::string::npos);
}

// Every type written through each format and imported again: the type
// each comes back as before the type suggestions.
TEST_F(ConversionImportTest, EveryTypeSurvivesARoundTripThroughEachFormat)
{
    auto data = MakeData({{vtAngles, "Angles", {"10", "", "350.5"}},
                          {vtLinear, "Linear", {"-1.25", "2", ""}},
                          {vtTime, "Time", {"06:30", "", "23:59"}},
                          {vtDate, "Date", {"05/03/2021", "31/12/1999", ""}},
                          {vtDayOfWeek, "Day", {"Monday", "", "Sunday"}},
                          {vtLabel, "Label", {"N", "Süd", ""}}});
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
        const int types[] = {vtLinear, vtLinear, format.timeType, vtDate, vtLabel, vtLabel};
        for (int v = 1; v <= 6; ++v) {
            SCOPED_TRACE(v);
            EXPECT_EQ(back.GetVariable(v)->VarType, types[v - 1]);
            for (int32_t i = 1; i <= 3; ++i) {
                const TZavVariable &original = *data->GetVariable(v);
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
