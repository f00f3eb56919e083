// Every export type read back through the program's own import gives the
// values it was written from: subgroups, empty samples and missing cases
// included.

#include "DataSetFixture.h"

#include "base/Utf8.h"
#include "datamodel/ConversionImport.h"
#include "datamodel/DateTimeText.h"
#include "datamodel/ImportData.h"
#include "datamodel/SpreadsheetExport.h"
#include "datamodel/ZavCircular.h"
#include "datamodel/ZavGroup.h"
#include "datamodel/ZavMarkers.h"
#include "foundation/QuotedList.h"
#include "platform/conversion/OexTypes.h"
#include "platform/spreadsheet/Workbook.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zav;
using namespace zavtest;

namespace {

bool IsMeasureType(int type)
{
    return (type >= vtAngles && type <= vtCircPercent) || type == vtLinear;
}

// A case as the comparison sees it: numbers in full, times to the second,
// dates as days, every other type its display text; "." when missing.
// A type that the file carries as text is read as a change of the
// label's type would read it.
std::string CaseText(const TZavVariable &variable, int32_t i, int writtenType)
{
    if (i > variable.Count || variable.IsMissing(i) || variable.IsEmpty(i))
        return ".";
    if (variable.VarType == vtLabel && writtenType != vtLabel && writtenType != vtSubgroup) {
        TZav2Dat retyped;
        TZavVariable &typed = *retyped.AddVariable(writtenType, "t");
        typed.SetAsString(1, variable.GetAsString(i));
        return CaseText(typed, 1, writtenType);
    }
    if (IsMeasureType(writtenType))
        return ShortestNumberText(variable.GetAsFloat(i));
    if (writtenType == vtTime)
        return FormatDateTimeText("HH:mm:ss", variable.GetAsDateTime(i));
    if (writtenType == vtDate)
        return FormatDateTimeText("yyyy-MM-dd HH:mm:ss", variable.GetAsDateTime(i));
    if (IsMeasureType(variable.VarType)) // weeks and days of the year are written as numbers
        return ShortestNumberText(variable.GetAsFloat(i));
    return variable.GetAsString(i);
}

// The version-1 kind a variable is written under.
int KindOf(int type)
{
    return type == vtTime ? TZav2Dat::v1Time : type == vtAxial ? TZav2Dat::v1Axial : TZav2Dat::v1Others;
}

std::unique_ptr<TZav2Dat> EveryType()
{
    auto data = std::make_unique<TZav2Dat>();
    data->ReadOnly = 1;
    data->LoadFromFile(fixturePath("every_type.zav").string());
    return data;
}

// Fine fractions, a missing case in each column and a subgroup with
// a label that no case holds.
std::unique_ptr<TZav2Dat> Fractions()
{
    auto data = MakeData({{vtLinear, "Fine", {"22.1234", "1.902408884673819", "", "-0.000125", "123.5"}},
                          {vtAngles, "Wind", {"10.5", "", "359.99", "0.001", "180"}},
                          {vtDate, "Day", {"15/03/2021", "29/02/2024", "01/01/1900", "", "31/12/9999"}},
                          {vtLabel, "Note", {"a", "b", "", "Z\xC3\xBCrich", "e"}},
                          {vtSubgroup, "Site", {"East", "West", "East", "", "East"}}});
    dynamic_cast<TZavGroup &>(*data->GetVariable(5)).Labels.push_back("Empty");
    data->SetGrouping(data->GetVariable(5), dsNone);
    return data;
}

// Every export type with a file name of its kind; the version-1 data file
// last.
constexpr struct {
    int code;
    const char *file;
} ExportKinds[] = {
    {secExcel97, "x.xls"}, {secExcel2007, "x.xlsx"}, {secCommaText, "x.csv"}, {secTabText, "x.txt"},
    {oftLotus12, "x.wks"}, {oftQuattro, "x.wq1"},    {oftSymphony, "y.wks"},  {oftDBase, "x.dbf"},
    {oftParadox, "x.db"},  {secVersion1, "x.zav"},
};

class ExportRoundTrip : public DataSetTest {
protected:
    ExportRoundTrip() { InstallConversionLibrary(); }
    ~ExportRoundTrip() override { TZav2Dat::ChooseVersion1Kind = nullptr; }

    std::unique_ptr<TZav2Dat> Import(int code, const std::string &file)
    {
        auto data = std::make_unique<TZav2Dat>();
        TImportRequest request;
        request.FileType = code;
        request.FileName = request.ChosenFileName = file;
        request.Delimiter = code == iftCommaText ? ',' : '\t';
        request.Target = data.get();
        TImportResult result;
        if (IsWorkbookLayerKind(code))
            TSpreadsheetImport().Read(request, result);
        else
            ReadThroughConversion(request, result);
        return data;
    }

    void ExpectSameValues(const TZav2Dat &written, const TZav2Dat &read)
    {
        ASSERT_EQ(read.GetVariableCount(), written.GetVariableCount());
        for (int32_t v = 1; v <= written.GetVariableCount(); ++v) {
            const TZavVariable &w = *written.GetVariable(v);
            const TZavVariable &r = *read.GetVariable(v);
            EXPECT_EQ(UpperCaseAscii(r.Name), UpperCaseAscii(w.Name)); // dBase writes its names in capitals
            for (int32_t i = 1; i <= std::max(w.Count, r.Count); ++i)
                EXPECT_EQ(CaseText(r, i, w.VarType), CaseText(w, i, w.VarType)) << w.Name << " case " << i;
        }
    }

    // The messages shown, without the type suggestions' questions.
    std::vector<std::string> Warnings() const
    {
        std::vector<std::string> texts = Messages();
        std::erase_if(texts, [](const std::string &text) { return text.starts_with("Confirm variable type"); });
        return texts;
    }

    TempDir dir;
};

TEST_F(ExportRoundTrip, EveryTableExportReadsBackWithTheSameValues)
{
    for (auto make : {&EveryType, &Fractions}) {
        for (const auto &kind : ExportKinds) {
            if (kind.code == secVersion1)
                continue;
            auto data = make();
            SCOPED_TRACE(data->GetVarName(1) + " as " + kind.file);
            const std::string file = dir.file(kind.file).string();
            ExportDataFile(*data, file, kind.code);
            const int importCode = kind.code == secExcel2007 ? iftExcel : kind.code;
            ExpectSameValues(*data, *Import(importCode, file));
            EXPECT_EQ(Warnings(), std::vector<std::string>{});
            sink.Clear();
        }
    }
}

// A case missing in every variable is left out of every export, and the
// export says so.
TEST_F(ExportRoundTrip, EveryExportTellsHowManyBlankCasesItLeftOut)
{
    for (const auto &kind : ExportKinds) {
        SCOPED_TRACE(kind.file);
        auto data = MakeData({{vtAngles, "Wind", {"10", "", "20", ""}}, {vtAngles, "Gust", {"30", "", "", ""}}});
        data->GetVariable(1)->SetAsString(5, "40");
        data->GetVariable(2)->SetAsString(5, "50");
        ExportDataFile(*data, dir.file(kind.file).string(), kind.code);
        EXPECT_EQ(Warnings(), std::vector<std::string>{"2 cases missing in every variable were left out of the file."});
        EXPECT_EQ(data->GetCaseCount(), 3);
        sink.Clear();
    }
}

// On a full disk every export fails with the system's reason, whatever
// library made its bytes, and leaves the old file as it was with nothing
// beside it.
TEST_F(ExportRoundTrip, EveryExportOnAFullDiskFailsAndKeepsTheOldFile)
{
    std::vector<std::string> angles, labels;
    for (int i = 0; i < 3000; ++i) {
        angles.push_back(std::to_string(i % 360) + ".25");
        labels.push_back("label " + std::to_string(i) + " of a long row of labels");
    }
    for (const auto &kind : ExportKinds) {
        SCOPED_TRACE(kind.file);
        SmallDisk disk(512 * 1024);
        if (!disk.Mounted())
            GTEST_SKIP() << "mounting a small disk needs root";
        const std::string file = disk.file(kind.file).string();
        writeFileBytes(file, "KEEP ME");
        disk.LeaveFree(8 * 1024);
        auto data = MakeData({{vtAngles, "Wind", angles}, {vtLabel, "Note", labels}});
        EXPECT_THROW(ExportDataFile(*data, file, kind.code), Exception);
        EXPECT_TRUE(readFileBytes(file) == "KEEP ME") << "the old file was replaced";
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(disk.path()), {}), 2);
        sink.Clear();
    }
}

// The version-1 file holds one circular kind, one sample per variable and
// subgroup: each sample reads back as a variable holding that subgroup's
// cases.
TEST_F(ExportRoundTrip, VersionOneExportReadsBackSampleBySample)
{
    for (auto make : {&EveryType, &Fractions}) {
        for (const int kind : {TZav2Dat::v1Time, TZav2Dat::v1Axial, TZav2Dat::v1Others}) {
            auto data = make();
            SCOPED_TRACE(data->GetVarName(1) + " kind " + std::to_string(kind));
            TZav2Dat::ChooseVersion1Kind = [kind](bool, bool, bool) { return kind; };
            const std::string file = dir.file("v1.zav").string();
            if (kind != TZav2Dat::v1Others && data->GetVarName(1) == "Fine")
                continue; // no times or axes to write
            ExportDataFile(*data, file, secVersion1);
            TZav2Dat read;
            read.ReadOnly = 1;
            read.LoadFromFile(file);
            ASSERT_TRUE(data->Grouping);
            const TZavTempGroup &group = *data->Grouping;
            int32_t sample = 0;
            std::vector<std::string> leftOut, ungrouped;
            for (int32_t v = 1; v <= data->GetVariableCount(); ++v) {
                const auto *circular = dynamic_cast<const TZavCircular *>(data->GetVariable(v));
                if (!circular || !IsCircularType(circular->VarType) || v == group.SourceIndex ||
                    KindOf(circular->VarType) != kind) {
                    if (v != group.SourceIndex)
                        leftOut.push_back(data->GetVarName(v));
                    continue;
                }
                for (int32_t i = 1; i <= data->GetCaseCount(); ++i)
                    if (!circular->IsMissing(i) && group.GetLabelIndex(i) == MissingInt) {
                        ungrouped.push_back(circular->Name);
                        break;
                    }
                for (int32_t label = 0; label < group.GetLabelCount(); ++label) {
                    SCOPED_TRACE(circular->Name + " in " + group.GetLabel(label));
                    ASSERT_LT(sample, read.GetVariableCount());
                    const TZavVariable &back = *read.GetVariable(++sample);
                    int32_t j = 0;
                    for (int32_t i = 1; i <= data->GetCaseCount(); ++i) {
                        if (group.GetLabelIndex(i) != label || circular->IsMissing(i) || circular->IsEmpty(i))
                            continue;
                        ASSERT_LT(j, back.Count);
                        EXPECT_NEAR(dynamic_cast<const TZavCircular &>(back).GetAngle(++j), circular->GetAngle(i),
                                    kind == TZav2Dat::v1Time ? 360.0 / 86400 : 5e-5);
                    }
                    EXPECT_TRUE(j == back.Count || back.IsMissing(j + 1));
                }
            }
            EXPECT_EQ(sample, read.GetVariableCount());
            // The one warning names what the file left out.
            std::string warning = "Some data did not fit the file:\r\n\r\nA Zavina ver. 1 file holds one kind of "
                                  "circular data, so it leaves out " +
                                  QuotedList(leftOut) + ".";
            if (!ungrouped.empty())
                warning += "\r\nIt leaves out the cases of " + QuotedList(ungrouped) + " that belong to no subgroup.";
            EXPECT_EQ(Messages(), std::vector<std::string>{warning});
            sink.Clear();
        }
    }
}

// A locale whose short date has a two-digit year still writes the year
// whole into text files.
TEST_F(ExportRoundTrip, TextExportsWriteFourDigitYears)
{
    TLocale twoDigits = EnglishLocale();
    twoDigits.ShortDateFormat = "M/d/yy";
    TScopedLocale scoped(twoDigits);
    auto data = MakeData({{vtDate, "Day", {"3/15/2021", "1/2/1899"}}});
    for (const int code : {secCommaText, secTabText}) {
        const std::string file = dir.file("d" + std::to_string(code) + ".txt").string();
        ExportDataFile(*data, file, code);
        EXPECT_EQ(readFileBytes(file), "Day\r\n3/15/2021\r\n1/2/1899\r\n");
    }
}

// A date that holds a time of day keeps it in text files, as a workbook's
// date-time cell does.
TEST_F(ExportRoundTrip, TextExportsKeepADatesTimeOfDay)
{
    auto data = MakeData({{vtDate, "When", {"12/04/2023", "13/04/2023"}}});
    data->GetVariable(1)->SetAsDateTime(1, 45028 + (10 * 3600 + 29 * 60) / 86400.0);
    for (const int code : {secCommaText, secTabText}) {
        const std::string file = dir.file("w" + std::to_string(code) + ".txt").string();
        ExportDataFile(*data, file, code);
        EXPECT_EQ(readFileBytes(file), "When\r\n12/04/2023 10:29:00\r\n13/04/2023\r\n");
    }
}

} // namespace
