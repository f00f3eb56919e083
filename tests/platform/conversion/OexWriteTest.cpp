// Writing through the conversion library: the formats' limits and name
// rules, dBase number widths, cut texts and replaced characters, the old
// file kept on failure, and what outside readers make of our files
// (dbfread, wks2csv, pxlib's own field functions).

#include "tests/platform/conversion/OexReadBack.h"
#include "tests/platform/conversion/OexTestSupport.h"
#include "tests/support/Checkers.h"
#include "tests/support/LibreOffice.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TestSupport.h"

#include "base/DateUtils.h"
#include "platform/conversion/DbfFile.h"
#include "platform/conversion/ParadoxFile.h"

extern "C" {
#include <paradox.h>
}

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using namespace zav;
using namespace zavtest;

namespace {

// Small tables are built in memory and written through WriteOexFile, or through the environment's
// own calls where a test must cancel halfway. The first group checks the returned result, the
// message, the losses and the state of the target file, above all that a failed write changes
// nothing on disk. The second group writes the table of CheckedFields and hands it to other
// programs and libraries, comparing what they print or return with literal text and values. A
// change to CheckedFields therefore changes the expectations of that whole group.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The default width of 14 with 3 decimals is what the width tests and the outside readers' field
// lists count on.
OexFieldData Numbers(const std::string &name, std::vector<double> values, int width = 14, int decimals = 3)
{
    return {{name, okNumber, width, decimals}, std::move(values), {}};
}

OexFieldData Texts(const std::string &name, std::vector<std::string> values, int width)
{
    return {{name, okText, width, 0}, {}, std::move(values)};
}

TEST(OexWrite, FieldAndCaseLimitsAreRefusedWithTheFormatsMessage)
{
    // Each count is one field above the limit its message names. The same table with one field
    // fewer must then be written, which pins the limit from both sides.
    const struct {
        int code;
        int fields;
        const char *message;
    } cases[] = {
        {oftDBase, 129, "dBase III files hold at most 1000000000 cases and 128 variables."},
        {oftParadox, 256, "Paradox files hold at most 2000000000 cases and 255 variables."},
        {oftLotus12, 257, "Lotus files hold at most 32767 cases and 256 variables."},
    };
    TempDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        std::vector<OexFieldData> fields;
        // Narrow fields keep the dBase table clear of its record limit: 128 fields of 4 bytes make
        // 512, far below 4000, so only the field count can cause the refusal.
        for (int i = 0; i < c.fields; ++i)
            fields.push_back(Numbers("V" + std::to_string(i), {1.0}, 4, 0));
        std::string message;
        EXPECT_LT(WriteOexFile(c.code, dir.file("out").string(), fields, &message), 0);
        EXPECT_EQ(message, c.message);
        fields.pop_back();
        EXPECT_EQ(WriteOexFile(c.code, dir.file("out").string(), fields, &message), oexOK) << message;
    }
    // One case more than the 32767 allowed. The refusal must leave no file behind, not even a
    // partial one.
    std::vector<double> rows(32768, 1.0);
    std::string message;
    EXPECT_LT(WriteOexFile(oftQuattro, dir.file("big.wq1").string(), {Numbers("A", rows)}, &message), 0);
    EXPECT_EQ(message, "Quattro files hold at most 32767 cases and 256 variables.");
    EXPECT_FALSE(std::filesystem::exists(dir.file("big.wq1")));
}

TEST(OexWrite, DBaseNamesAreCutToTenLettersDigitsAndUnderscoresAndMadeUnique)
{
    // A repeated name gives up its last characters to a suffix so that it still fits in ten:
    // WIND_DIREC becomes WIND_DIR_2, then WIND_DIR_3. The two-byte ö turns into a single
    // underscore, and an empty name becomes FIELD.
    EXPECT_EQ(DbfFieldNames({"Wind direction", "Wind directions", "wind-dir", "Höhe", "", "Wind direction"}),
              (std::vector<std::string>{"WIND_DIREC", "WIND_DIR_2", "WIND_DIR", "H_HE", "FIELD", "WIND_DIR_3"}));
    // Paradox names keep their case and spaces and are cut at 25 characters. Both long names begin
    // with the same 25, so the second keeps 23 and gains _2.
    EXPECT_EQ(ParadoxFieldNames({"A rather long variable name 1", "A rather long variable name 2", "Kurz"}),
              (std::vector<std::string>{"A rather long variable na", "A rather long variable _2", "Kurz"}));
}

TEST(OexWrite, DBaseNumberFieldsWidenToTheLongestValueUpToNineteen)
{
    TempDir dir;
    const std::string file = dir.file("wide.dbf").string();
    std::string message;
    // With three decimals the large value takes 12 digits, a point and 3 more digits, 16
    // characters in all, so the field must grow beyond its requested width of 14.
    ASSERT_EQ(WriteOexFile(oftDBase, file, {Numbers("X", {1.5, 123456789012.25, NaN})}, &message), oexOK) << message;
    const std::string bytes = readFileBytes(file);
    // The first field descriptor follows the 32-byte file header; its byte 16 holds the field
    // length and byte 17 the decimal count.
    EXPECT_EQ(static_cast<unsigned char>(bytes[32 + 16]), 16u); // "123456789012.250"
    EXPECT_EQ(static_cast<unsigned char>(bytes[32 + 17]), 3u);

    // The copy is a valid table that the next two writes try to replace; both must fail.
    std::filesystem::copy_file(file, dir.file("old.dbf"));
    // 1e30 has 31 digits before the point, more than the 19 characters a field may hold. The
    // message counts cases from 1, so the second value is case 2.
    EXPECT_LT(WriteOexFile(oftDBase, dir.file("old.dbf").string(), {Numbers("Speed", {1.0, 1e30})}, &message), 0);
    EXPECT_NE(message.find("Variable Speed, case 2"), std::string::npos) << message;
    EXPECT_EQ(readFileBytes(dir.file("old.dbf")), bytes); // the old file stays
    // The value is named as it reads, not in its 309 digits.
    EXPECT_LT(WriteOexFile(oftDBase, dir.file("old.dbf").string(), {Numbers("Speed", {1.797e308})}, &message), 0);
    EXPECT_EQ(message, "Variable Speed, case 1: the value 1.797e+308 needs 309 characters; a dBase number field holds "
                       "at most 19.");
}

TEST(OexWrite, DBaseRecordsAbove4000BytesAreRefused)
{
    TempDir dir;
    std::vector<OexFieldData> fields;
    // 17 fields of 250 bytes make 4250, above the record limit, while the number of fields stays
    // far below 128.
    for (int i = 0; i < 17; ++i)
        fields.push_back(Texts("T" + std::to_string(i), {"x"}, 250));
    std::string message;
    EXPECT_LT(WriteOexFile(oftDBase, dir.file("wide.dbf").string(), fields, &message), 0);
    EXPECT_NE(message.find("4000 bytes"), std::string::npos) << message;
}

// pxlib divided by zero on a record wider than its largest block.
TEST(OexWrite, ParadoxRecordsWiderThanABlockAreRefused)
{
    TempDir dir;
    std::vector<OexFieldData> fields;
    // 129 fields of 255 bytes make 32895, just over the 32762 allowed; 128 of them would need
    // 32640 and fit. The count also stays under the 255-field limit, so the width alone is
    // refused.
    for (int i = 0; i < 129; ++i)
        fields.push_back(Texts("T" + std::to_string(i), {"x"}, 255));
    std::string message;
    EXPECT_LT(WriteOexFile(oftParadox, dir.file("wide.db").string(), fields, &message), 0);
    EXPECT_EQ(message, "A Paradox record holds at most 32762 bytes; these fields need 32895.");
    EXPECT_FALSE(std::filesystem::exists(dir.file("wide.db")));
}

TEST(OexWrite, CutTextsAndReplacedCharactersAreCounted)
{
    const struct {
        int code;
        int64_t replaced;
    } cases[] = {{oftDBase, 2}, {oftParadox, 2}, {oftLotus12, 3}, {oftQuattro, 3}};
    TempDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        // Declared inside the loop so that each format starts from zero counts. WriteOexFile fills
        // it in only after the file has been closed.
        TOexLosses losses;
        std::string message;
        // "→" and "✓" are in neither code page; "€" is in 1252, not in 437.
        ASSERT_EQ(WriteOexFile(c.code, dir.file("t").string(), {Texts("T", {"a→b", "toolongtext", "€✓", "ok"}, 4)},
                               &message, &losses),
                  oexOK)
            << message;
        // Only "toolongtext" is cut. "a→b" takes five bytes in UTF-8 but three characters, so it
        // fits the width of 4: the width is not measured in UTF-8 bytes.
        EXPECT_EQ(losses.cutTexts.count, 1);
        // For dBase and Paradox the arrow and the check mark make 2; the worksheets also lose the
        // euro sign, which makes 3.
        EXPECT_EQ(losses.replacedChars.count, c.replaced);
    }
}

TEST(OexWrite, ACancelledOutputLeavesTheOldFile)
{
    TempDir dir;
    const std::string file = dir.file("keep.wk1").string();
    writeFileBytes(file, "old");
    auto env = OEX_OpenEnvironment();
    ASSERT_EQ(env->OEX_InitUserDict(1), oexOK);
    ASSERT_EQ(env->OEX_AddUserVar(0, "A", okNumber, 5, 1), oexOK);
    ASSERT_EQ(env->OEX_OpenOutFile(oftLotus12, file), oexOK);
    env->OEX_SetVarDouble(0, 1.0);
    ASSERT_EQ(env->OEX_WriteRecord(), oexOK);
    // The cancel comes after a record has been accepted, so there is output to discard. Closing
    // afterwards must still succeed and must not put the new file in place.
    env->OEX_CancelOutput();
    EXPECT_EQ(env->OEX_CloseFiles(), oexOK);
    OEX_CloseEnvironment(env);
    EXPECT_EQ(readFileBytes(file), "old");
    // The old file is the sole entry, so no temporary file was left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// A table that does not fit the disk fails with the system's reason and
// leaves the old file as it was, in every format, with no part-written
// file beside it.
TEST(OexWrite, AFullDiskFailsAndKeepsTheOldFile)
{
    // 4000 labels of 32 characters are 128000 bytes of text, about four times the 32 KiB left free
    // below, yet well within the case limit of every format tried.
    std::vector<std::string> labels(4000, "a label of thirty-two characters");
    for (const int code : {oftDBase, oftParadox, oftLotus12, oftQuattro, oftSymphony}) {
        SCOPED_TRACE(code);
        // Each format gets a fresh disk, so nothing left by one run can change the free space of
        // the next.
        SmallDisk disk(512 * 1024);
        if (!disk.Mounted())
            GTEST_SKIP() << "mounting a small disk needs root";
        const std::string file = disk.file("keep").string();
        writeFileBytes(file, "KEEP ME");
        // The space is taken up only after the old file has been written, so that file is complete
        // before the disk gets tight.
        disk.LeaveFree(32 * 1024);
        std::string message;
        EXPECT_EQ(WriteOexFile(code, file, {Texts("Label", labels, 32)}, &message), oexFailed);
        EXPECT_NE(message.find("Error writing file; disk is full"), std::string::npos) << message;
        // Comparing inside EXPECT_TRUE keeps a failure short: EXPECT_EQ would print the whole
        // binary file that had replaced the old one.
        EXPECT_TRUE(readFileBytes(file) == "KEEP ME") << "the old file was replaced";
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(disk.path()), {}), 2);
    }
}

// A replaced file keeps its permissions in every format.
TEST(OexWrite, AReplacedFileKeepsItsPermissions)
{
    namespace fs = std::filesystem;
    TempDir dir;
    for (const int code : {oftDBase, oftParadox, oftLotus12, oftQuattro, oftSymphony}) {
        SCOPED_TRACE(code);
        const std::string file = dir.file("shared").string();
        writeFileBytes(file, "old");
        // These permissions, 0640, differ from the 0644 a new file gets under the common umask of
        // 022, so a replacement that did not copy them would show. They are set again for each
        // format because all of them share one file name.
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        ASSERT_EQ(WriteOexFile(code, file, {Numbers("N", {1.5})}), oexOK);
        EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    }
}

// ---- outside readers ----

std::vector<OexFieldData> CheckedFields()
{
    // The middle record is missing in every column. 1 March 1900 tests the worksheet day numbers:
    // Lotus counts a 29 February 1900 that never existed, so this is the first date, number 61, on
    // which its count agrees with days since 30 December 1899.
    const double march5 = EncodeDateInt(2021, 3, 5);
    return {Numbers("Linear", {1.5, NaN, -20.125}), {{"When", okDate, 8, 3}, {march5, NaN, EncodeDateInt(1900, 3, 1)}, {}},
            {{"Clock", okTime, 8, 3}, {0.75, NaN, 0.0}, {}}, Texts("Label", {"Süd", "", "x y"}, 5)};
}

TEST(OexWriteOutside, DbfreadReadsNamesTypesWidthsAndValues)
{
    ZAV_NEED_CHECKER(HavePythonModule("dbfread"), "python3-dbfread");
    TempDir dir;
    const std::string file = dir.file("out.dbf").string();
    ASSERT_EQ(WriteOexFile(oftDBase, file, CheckedFields()), oexOK);
    const std::string script =
        "import dbfread\n"
        "t = dbfread.DBF('" + file + "')\n"
        "print(t.header.dbversion, t.header.language_driver)\n"
        "print([(f.name, f.type, f.length, f.decimal_count) for f in t.fields])\n"
        "for r in t: print(list(r.values()))\n";
    writeFileBytes(dir.file("check.py"), script);
    const std::string out = RunCapture(std::string(DebianPython) + " " + dir.file("check.py").string());
    // The first line is the file version and the language driver, 3 for Windows-1252. dBase III
    // has no time type, so Clock is a text field of 8 characters. That is why its missing value
    // reads as an empty string, while a missing number or date reads as None.
    EXPECT_EQ(out, "3 3\n"
                   "[('LINEAR', 'N', 14, 3), ('WHEN', 'D', 8, 0), ('CLOCK', 'C', 8, 0), ('LABEL', 'C', 5, 0)]\n"
                   "[1.5, datetime.date(2021, 3, 5), '18:00:00', 'Süd']\n"
                   "[None, None, '', '']\n"
                   "[-20.125, datetime.date(1900, 3, 1), '00:00:00', 'x y']\n");
}

TEST(OexWriteOutside, Wks2csvReadsEveryWorksheetKind)
{
    ZAV_NEED_CHECKER(HaveProgram("wks2csv"), "wks2csv (libwps-tools)");
    TempDir dir;
    for (const int code : {oftLotus12, oftQuattro, oftSymphony}) {
        SCOPED_TRACE(code);
        // The format code in the name gives each kind a file of its own.
        const std::string file = dir.file("out" + std::to_string(code) + (code == oftQuattro ? ".wq1" : ".wks")).string();
        ASSERT_EQ(WriteOexFile(code, file, CheckedFields()), oexOK);
        // Only standard output is compared, so the tool's warnings are dropped. Its dates have
        // two-digit years, so this output cannot tell 1900 from 2000; the LibreOffice test below
        // shows the full year.
        EXPECT_EQ(RunCapture("wks2csv '" + file + "' 2>/dev/null"), "Col1,Col2,Col3,Col4\n"
                                                                     "\"Linear\",\"When\",\"Clock\",\"Label\"\n"
                                                                     "\"1.5\",\"03/05/21\",\"18:00:00\",\"Süd\"\n"
                                                                     "\"\",\"\",\"\",\"\"\n"
                                                                     "\"-20.125\",\"03/01/00\",\"00:00:00\",\"x y\"\n\n");
    }
}

// The rows openpyxl reads in the workbook LibreOffice made of a file.
std::string RowsLibreOfficeReads(const TempDir &dir, const std::string &outDir, const std::string &stem)
{
    // The stem is the source file's name without its extension, which the conversion keeps for the
    // workbook. The script is rewritten on each call, so calls sharing a directory must run one
    // after another.
    const std::string script = "import openpyxl\n"
                               "for row in openpyxl.load_workbook('" + outDir + "/" + stem +
                               ".xlsx').active.iter_rows(values_only=True):\n"
                               "    print(row)\n";
    writeFileBytes(dir.file("check.py"), script);
    return RunCapture(std::string(DebianPython) + " " + dir.file("check.py").string());
}

// LibreOffice turns our files into workbooks that openpyxl reads. Its
// worksheet import keeps about eight significant digits, so the values
// here need no more.
TEST(OexWriteOutside, LibreOfficeReadsOurWorksheets)
{
    ZAV_NEED_CHECKER(HaveLibreOffice(), "LibreOffice (libreoffice-calc-nogui)");
    ZAV_NEED_CHECKER(HavePythonModule("openpyxl"), "python3-openpyxl");
    TempDir dir;
    const std::string out = dir.file("xlsx").string();
    std::vector<std::filesystem::path> sheets;
    for (const auto &[code, name] : {std::pair{oftLotus12, "lotus.wks"}, std::pair{oftQuattro, "quattro.wq1"},
                                     std::pair{oftSymphony, "symphony.wrk"}}) {
        ASSERT_EQ(WriteOexFile(code, dir.file(name).string(), CheckedFields()), oexOK);
        sheets.push_back(dir.file(name));
    }
    // One call converts all three worksheets, which starts LibreOffice only once. The stems below
    // must match the file names given above.
    ASSERT_TRUE(LibreOfficeConvert(sheets, "xlsx", out));
    for (const char *stem : {"lotus", "quattro", "symphony"}) {
        SCOPED_TRACE(stem);
        EXPECT_EQ(RowsLibreOfficeReads(dir, out, stem),
                  "('Linear', 'When', 'Clock', 'Label')\n"
                  "(1.5, datetime.datetime(2021, 3, 5, 0, 0), datetime.time(18, 0), 'Süd')\n"
                  "(None, None, None, None)\n"
                  "(-20.125, datetime.datetime(1900, 3, 1, 0, 0), datetime.time(0, 0), 'x y')\n");
    }
}

// The table needs an import filter of its own (Windows-1252), which
// LibreOffice would apply to every file of the call.
TEST(OexWriteOutside, LibreOfficeReadsOurTable)
{
    ZAV_NEED_CHECKER(HaveLibreOffice(), "LibreOffice (libreoffice-calc-nogui)");
    // Calc alone cannot open a dBase table; the driver library comes in a separate package, so its
    // presence is checked by path.
    ZAV_NEED_CHECKER(std::filesystem::exists("/usr/lib/libreoffice/program/libdbaselo.so"),
                     "LibreOffice's database drivers (libreoffice-base-drivers)");
    ZAV_NEED_CHECKER(HavePythonModule("openpyxl"), "python3-openpyxl");
    TempDir dir;
    const std::string out = dir.file("xlsx").string();
    ASSERT_EQ(WriteOexFile(oftDBase, dir.file("table.dbf").string(), CheckedFields()), oexOK);
    ASSERT_TRUE(LibreOfficeConvert({dir.file("table.dbf")}, "xlsx", out, "dBase:1"));
    // LibreOffice shows a field's type and size beside its name.
    EXPECT_EQ(RowsLibreOfficeReads(dir, out, "table"),
              "('LINEAR,N,14,3', 'WHEN,D', 'CLOCK,C,8', 'LABEL,C,5')\n"
              "(1.5, datetime.datetime(2021, 3, 5, 0, 0), '18:00:00', 'Süd')\n"
              "(None, None, None, None)\n"
              "(-20.125, datetime.datetime(1900, 3, 1, 0, 0), '00:00:00', 'x y')\n");
}

TEST(OexWriteOutside, PxlibsOwnFieldFunctionsReadOurTable)
{
    TempDir dir;
    const std::string file = dir.file("out.db").string();
    ASSERT_EQ(WriteOexFile(oftParadox, file, CheckedFields()), oexOK);
    pxdoc_t *doc = PX_new();
    ASSERT_EQ(PX_open_file(doc, file.c_str()), 0);
    EXPECT_EQ(PX_get_num_records(doc), 3);
    EXPECT_EQ(doc->px_head->px_doscodepage, 1252);
    pxfield_t *fields = PX_get_fields(doc);
    EXPECT_STREQ(fields[0].px_fname, "Linear");
    EXPECT_EQ(fields[0].px_ftype, pxfNumber);
    EXPECT_EQ(fields[1].px_ftype, pxfDate);
    EXPECT_EQ(fields[2].px_ftype, pxfTime);
    EXPECT_EQ(fields[3].px_ftype, pxfAlpha);
    EXPECT_EQ(fields[3].px_flen, 5);
    // A record is the fields laid end to end: 8 bytes of number, 4 of date, 4 of time and 5 of
    // text. Hence the offsets 0, 8, 12 and 16 below, which must move if CheckedFields changes its
    // columns.
    std::string record(static_cast<std::size_t>(PX_get_recordsize(doc)), '\0');
    ASSERT_NE(PX_get_record(doc, 0, record.data()), nullptr);
    double number = 0;
    long date = 0, time = 0;
    char *text = nullptr;
    EXPECT_GT(PX_get_data_double(doc, record.data(), 8, &number), 0);
    EXPECT_DOUBLE_EQ(number, 1.5);
    EXPECT_GT(PX_get_data_long(doc, record.data() + 8, 4, &date), 0);
    int year = 0, month = 0, day = 0;
    // Paradox counts days from 1 January of year 1 as day 1, and adding 1721425 turns that into a
    // Julian day number. 5 March 2021 is stored as 737854, which gives 2459279.
    PX_SdnToGregorian(date + 1721425, &year, &month, &day);
    EXPECT_EQ(year * 10000 + month * 100 + day, 20210305);
    EXPECT_GT(PX_get_data_long(doc, record.data() + 12, 4, &time), 0);
    // Times are stored as milliseconds since midnight, so 0.75 of a day is 64800000.
    EXPECT_EQ(time, 18 * 3600 * 1000);
    EXPECT_GT(PX_get_data_alpha(doc, record.data() + 16, 5, &text), 0);
    // The bytes are raw Windows-1252, where ü is FC. The literal is split because a d straight
    // after the escape would be read as another hexadecimal digit.
    EXPECT_STREQ(text, "S\xFC" "d");
    // The text was allocated by pxlib, so it goes back through the document's own free function
    // while the document still exists.
    doc->free(doc, text);
    ASSERT_NE(PX_get_record(doc, 1, record.data()), nullptr);
    // A result of 0 means a blank field, where the value read above gave a positive one; this
    // tells the missing number from a stored zero.
    EXPECT_EQ(PX_get_data_double(doc, record.data(), 8, &number), 0); // blank
    // The file is closed before the document that holds it is deleted.
    PX_close(doc);
    PX_delete(doc);
}

} // namespace
