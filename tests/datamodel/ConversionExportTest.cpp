// The export through the conversion library: field widths by type and
// format, limits refused before writing, one warning for what did not
// fit, and the old file kept when writing fails.

#include "DataSetFixture.h"

#include "datamodel/ConversionExport.h"
#include "datamodel/ConversionImport.h"
#include "datamodel/SpreadsheetExport.h"
#include "platform/conversion/OexTypes.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace zav;
using namespace zavtest;

namespace {

class ConversionExportTest : public DataSetTest {
protected:
    TempDir dir;
};

TEST_F(ConversionExportTest, FieldWidthsFollowTypeDecimalsAndOnlyWorksheetsWidenToNames)
{
    auto data = MakeData({{vtLinear, "L", {"1"}},
                          {vtAngles, "A", {"1"}},
                          {vtTime, "T", {"06:00"}},
                          {vtLabel, "A much longer variable name", {"x"}},
                          {vtLabel, "Long", {std::string(300, 'y')}}});
    const struct {
        int code;
        std::vector<int> widths;
    } cases[] = {
        {oftDBase, {14, 7, 8, 1, 250}},
        {oftParadox, {14, 7, 8, 1, 250}},
        {oftLotus12, {27, 27, 27, 27, 250}},
        {oftQuattro, {27, 27, 27, 27, 250}},
        {oftSymphony, {27, 27, 27, 27, 250}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        for (int v = 1; v <= 5; ++v)
            EXPECT_EQ(ConversionFieldWidth(*data, v, c.code, 3), c.widths[static_cast<std::size_t>(v - 1)]) << v;
    }
}

TEST_F(ConversionExportTest, ALinearWithThreeDecimalsIsANumberFieldOfWidthFourteen)
{
    auto data = MakeData({{vtLinear, "Speed", {"1.5", "", "-3"}}});
    const std::string file = dir.file("speed.dbf").string();
    ExportThroughConversion(*data, file, oftDBase);
    const std::string bytes = readFileBytes(file);
    EXPECT_EQ(bytes[32 + 11], 'N');
    EXPECT_EQ(static_cast<int>(bytes[32 + 16]), 14);
    EXPECT_EQ(static_cast<int>(bytes[32 + 17]), 3);
    EXPECT_EQ(bytes.substr(32 + 32 + 1 + 15, 15), std::string(" ") + std::string(14, ' ')); // missing is blank
}

// A dBase number is text: the field takes the decimals its values need,
// and what fifteen decimals cannot hold is rounded with a warning.
TEST_F(ConversionExportTest, DBaseNumbersKeepEveryDecimalTheirValuesHold)
{
    auto data = MakeData({{vtLinear, "Fine", {"22.1234", "1.902408884673819", "-0.5"}}});
    const std::string file = dir.file("fine.dbf").string();
    ExportThroughConversion(*data, file, oftDBase);
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    std::string bytes = readFileBytes(file);
    const int width = static_cast<unsigned char>(bytes[32 + 16]);
    EXPECT_EQ(static_cast<int>(bytes[32 + 17]), 15);
    for (int32_t i = 1; i <= 3; ++i) {
        const std::string text = bytes.substr(32 + 32 + 1 + static_cast<std::size_t>(i - 1) * (1 + width) + 1,
                                              static_cast<std::size_t>(width));
        EXPECT_EQ(std::stod(text), data->GetVariable(1)->GetAsFloat(i)) << text;
    }

    data->GetVariable(1)->SetAsString(4, "0.30000000000000004");
    ExportThroughConversion(*data, file, oftDBase);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find("1 numbers were rounded to the decimals their field holds."), std::string::npos)
        << Messages()[0];
}

TEST_F(ConversionExportTest, ALongLabelIsCutToTwoHundredFiftyWithOneWarning)
{
    auto data = MakeData({{vtLabel, "Note", {std::string(300, 'x'), "a→b"}}});
    const std::string file = dir.file("note.db").string();
    ExportThroughConversion(*data, file, oftParadox);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find("1 texts were cut"), std::string::npos) << Messages()[0];
    EXPECT_NE(Messages()[0].find("1 characters that the file cannot hold"), std::string::npos) << Messages()[0];
}

TEST_F(ConversionExportTest, MoreCasesThanTheFormatHoldsAreRefusedBeforeWriting)
{
    auto data = std::make_unique<TZav2Dat>();
    TZavVariable *variable = data->AddVariable(vtLinear, "X");
    for (int32_t i = 1; i <= 32768; ++i)
        variable->SetAsFloat(i, i);
    const std::string file = dir.file("big.wks").string();
    try {
        ExportThroughConversion(*data, file, oftLotus12);
        FAIL() << "no refusal";
    } catch (const Exception &e) {
        EXPECT_STREQ(e.what(), "Lotus files hold at most 32767 cases and 256 variables.");
    }
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(ConversionExportTest, ANumberTooLongForDBaseKeepsTheOldFileAndNamesVariableAndCase)
{
    auto data = MakeData({{vtLinear, "Distance", {"1", "1e25"}}});
    const std::string file = dir.file("old.dbf").string();
    writeFileBytes(file, "old");
    try {
        ExportThroughConversion(*data, file, oftDBase);
        FAIL() << "no refusal";
    } catch (const Exception &e) {
        EXPECT_NE(std::string(e.what()).find("Variable Distance, case 2"), std::string::npos) << e.what();
    }
    EXPECT_EQ(readFileBytes(file), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST_F(ConversionExportTest, TheDataExportPreparesTheDataAndWritesThroughTheLibraryOnceInstalled)
{
    InstallConversionLibrary();
    auto data = MakeData({{vtLinear, "X", {"1", "", "3"}}, {vtLabel, "Y", {"a", "", "c"}}});
    const std::string file = dir.file("prepared.dbf").string();
    ExportDataFile(*data, file, oftDBase);
    const std::string bytes = readFileBytes(file);
    EXPECT_EQ(static_cast<int>(bytes[4]), 2); // the blank row was removed first
    SetConversionExport(nullptr);
}

} // namespace
