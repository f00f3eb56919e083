// The export through the conversion library: field widths by type and
// format, limits refused before writing, one warning for what did not
// fit, the old file kept when writing fails or the user stops it, and the
// progress it shows.

#include "DataSetFixture.h"

#include "datamodel/ConversionExport.h"
#include "datamodel/ConversionImport.h"
#include "datamodel/SpreadsheetExport.h"
#include "foundation/StatusCtrls.h"
#include "platform/conversion/OexTypes.h"
#include "tests/platform/spreadsheet/ExternalReaders.h"
#include "tests/editor/SpreadTestSupport.h"
#include "tests/support/Checkers.h"
#include "tests/support/TestSupport.h"

extern "C" {
#include <paradox.h>
}

#include <gtest/gtest.h>

using namespace zav;
using namespace zavtest;

namespace {

class ConversionExportTest : public DataSetTest {
protected:
    TempDir dir;
};

// A status bar whose user presses Esc (and confirms) once the bar has
// reached a given percentage.
class EscAtPercent : public RecordingStatusBar {
public:
    explicit EscAtPercent(int percent) : m_percent(percent) {}
    void ProcessPendingEvents() override
    {
        if (!m_pressed && lastPercent >= m_percent) {
            m_pressed = true;
            StatusCtrls->RequestAbort();
        }
    }

private:
    int m_percent;
    bool m_pressed = false;
};

std::unique_ptr<TZav2Dat> ManyCases(int32_t cases)
{
    auto data = std::make_unique<TZav2Dat>();
    TZavVariable *angles = data->AddVariable(vtAngles, "Bearing");
    TZavVariable *labels = data->AddVariable(vtLabel, "Site");
    for (int32_t i = 1; i <= cases; ++i) {
        angles->SetAsFloat(i, i % 360);
        labels->SetAsString(i, i % 2 ? "north" : "south");
    }
    return data;
}

// The table exports show how far they are, the writing of the file
// included, and Esc stops them with the old file as it was and nothing
// left beside it.
TEST_F(ConversionExportTest, TableExportsShowProgressAndStopOnEscKeepingTheOldFile)
{
    auto data = ManyCases(20000);
    for (const int code : {oftDBase, oftParadox}) {
        SCOPED_TRACE(code);
        const std::string file = dir.file("keep").string();
        writeFileBytes(file, "KEEP ME");
        RecordingStatusBar bar;
        StatusCtrls = std::make_unique<TStatusCtrls>(bar);
        ExportThroughConversion(*data, file, code);
        EXPECT_EQ(bar.peakPercent, 100);
        EXPECT_NE(readFileBytes(file), "KEEP ME");

        // Esc while the cases go to the library, and while it writes them.
        for (const int percent : {25, 75}) {
            SCOPED_TRACE(percent);
            writeFileBytes(file, "KEEP ME");
            EscAtPercent esc(percent);
            StatusCtrls = std::make_unique<TStatusCtrls>(esc);
            EXPECT_THROW(ExportThroughConversion(*data, file, code), EAbort);
            EXPECT_FALSE(StatusCtrls->Busy());
            EXPECT_EQ(esc.text, "");
            EXPECT_EQ(readFileBytes(file), "KEEP ME");
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
        }
        StatusCtrls.reset();
    }
}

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
    EXPECT_NE(Messages()[0].find("1 numbers of 'Fine' were rounded to the decimals their field holds."),
              std::string::npos)
        << Messages()[0];
}

// 12 April 2023, 10:29:00, and the same day without a time.
std::unique_ptr<TZav2Dat> DatesAndTimes()
{
    auto data = std::make_unique<TZav2Dat>();
    data->AddVariable(vtDate, "When")->SetAsDateTime(1, 45028.4368);
    data->AddVariable(vtDate, "Day")->SetAsDateTime(1, 45028);
    data->AddVariable(vtDate, "Start")->SetAsDateTime(1, 45028.75);
    return data;
}

// A worksheet's serial day keeps the time of day as its fraction. The
// outside readers show a date cell's day alone, so Python reads the number
// records of the file itself: day and seconds of each date in row 1.
TEST_F(ConversionExportTest, WorksheetDatesKeepTheirTimeOfDay)
{
    ZAV_NEED_CHECKER(zavtest::HavePythonModule("struct"), "python3");
    auto data = DatesAndTimes();
    const std::string script = "import struct, sys\n"
                               "b = open(sys.argv[1], 'rb').read()\n"
                               "p, out = 0, []\n"
                               "while p + 4 <= len(b):\n"
                               "    t, n = struct.unpack_from('<HH', b, p)\n"
                               "    if t == 0x0E:\n"
                               "        fmt, col, row, v = struct.unpack_from('<BHHd', b, p + 4)\n"
                               "        out.append('%d+%ds' % (int(v), round((v - int(v)) * 86400)))\n"
                               "    p += 4 + n\n"
                               "print(' '.join(out))\n";
    for (const auto &[code, name] : {std::pair{oftLotus12, "lotus.wks"}, std::pair{oftQuattro, "quattro.wq1"},
                                     std::pair{oftSymphony, "symphony.wrk"}}) {
        SCOPED_TRACE(name);
        ExportThroughConversion(*data, dir.file(name).string(), code);
        EXPECT_EQ(RunPython(script, dir.file(name)), "45028+37740s 45028+0s 45028+64800s\n");
    }
    EXPECT_EQ(Messages(), std::vector<std::string>{});
}

// Paradox keeps a date's time in a timestamp field (pxlib reads it); a
// dBase date field holds the day alone, and one warning names the columns
// whose times were dropped (dbfread reads the days).
TEST_F(ConversionExportTest, TablesKeepTimesInTimestampsOrNameTheDatesThatLostThem)
{
    auto data = DatesAndTimes();
    const std::string table = dir.file("times.db").string();
    ExportThroughConversion(*data, table, oftParadox);
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    pxdoc_t *doc = PX_new();
    ASSERT_EQ(PX_open_file(doc, table.c_str()), 0);
    const pxfield_t *fields = PX_get_fields(doc);
    EXPECT_EQ(fields[0].px_ftype, pxfTimestamp);
    EXPECT_EQ(fields[1].px_ftype, pxfDate);
    EXPECT_EQ(fields[2].px_ftype, pxfTimestamp);
    std::string record(static_cast<std::size_t>(PX_get_recordsize(doc)), '\0');
    ASSERT_NE(PX_get_record(doc, 0, record.data()), nullptr);
    double stamp = 0;
    ASSERT_GT(PX_get_data_double(doc, record.data(), 8, &stamp), 0);
    char *text = PX_timestamp2string(doc, stamp, "Y-m-d H:i:s");
    EXPECT_STREQ(text, "2023-04-12 10:29:00");
    doc->free(doc, text);
    PX_close(doc);
    PX_delete(doc);

    const std::string dbf = dir.file("times.dbf").string();
    ExportThroughConversion(*data, dbf, oftDBase);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find("The dates of 'When' and 'Start' were written without their time of day: a date "
                                 "field of this file holds the day alone."),
              std::string::npos)
        << Messages()[0];
    if (!zavtest::CheckerPresent(zavtest::HavePythonModule("dbfread"), "python3-dbfread"))
        return;
    EXPECT_EQ(RunPython("import dbfread, sys\n"
                        "for r in dbfread.DBF(sys.argv[1]): print(list(r.values()))\n",
                        dbf),
              "[datetime.date(2023, 4, 12), datetime.date(2023, 4, 12), datetime.date(2023, 4, 12)]\n");
}

TEST_F(ConversionExportTest, ALongLabelIsCutToTwoHundredFiftyWithOneWarning)
{
    auto data = MakeData({{vtLabel, "Note", {std::string(300, 'x'), "a→b"}}});
    const std::string file = dir.file("note.db").string();
    ExportThroughConversion(*data, file, oftParadox);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find("1 texts of 'Note' were cut"), std::string::npos) << Messages()[0];
    EXPECT_NE(Messages()[0].find("1 characters of 'Note' that the file cannot hold"), std::string::npos)
        << Messages()[0];
}

// Each loss names the variables it struck, and only those, in the one
// warning of the export: a text cut and a character the code page lacks
// (a label), a number rounded (dBase), a name the field cannot hold.
TEST_F(ConversionExportTest, OneWarningNamesTheVariablesOfEachLoss)
{
    const std::string longName = "Gr\xC3\xB6\xC3\x9F" "e der Probe am langen Ufer";
    auto data = MakeData({{vtLabel, "Note", {"ok \xE2\x9C\x93", std::string(300, 'x')}},
                          {vtLinear, "Length", {"1e-9", "123456789012.345"}},
                          {vtLinear, longName, {"1", "2"}},
                          {vtLinear, "Plain", {"1.5", "-2"}}});
    const std::string head = "Some values did not fit the file:\r\n\r\n1 texts of 'Note' were cut to their field's "
                             "width.\r\n1 characters of 'Note' that the file cannot hold were written as \"?\".";
    const struct {
        int code;
        const char *file;
        std::string rest;
    } cases[] = {
        {oftDBase, "t.dbf",
         "\r\n1 numbers of 'Length' were rounded to the decimals their field holds.\r\nThe names '" + longName +
             "' were written as 'GR__E_DER_': a field name of this file holds fewer characters, or not these."},
        {oftParadox, "t.db",
         "\r\nThe names '" + longName + "' were written as '" + longName.substr(0, 27) +
             "': a field name of this file holds fewer characters, or not these."},
        {oftLotus12, "t.wks", ""},
        {oftQuattro, "t.wq1", ""},
        {oftSymphony, "t.wrk", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        ExportThroughConversion(*data, dir.file(c.file).string(), c.code);
        EXPECT_EQ(Messages(), std::vector<std::string>{head + c.rest});
        sink.Clear();
    }
    if (!zavtest::CheckerPresent(zavtest::HavePythonModule("dbfread"), "python3-dbfread"))
        return;
    EXPECT_EQ(RunPython("import dbfread, sys\nprint(dbfread.DBF(sys.argv[1]).field_names)\n", dir.file("t.dbf")),
              "['NOTE', 'LENGTH', 'GR__E_DER_', 'PLAIN']\n");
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
