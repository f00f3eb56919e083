// The import's choice of reader by the file's first bytes, where the type
// chosen in the dialog cannot read the file.

#include "datamodel/ImportData.h"
#include "datamodel/ImportFileContent.h"
#include "platform/spreadsheet/CompoundFile.h"
#include "tests/platform/conversion/OexTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace zav;
using namespace std::string_literals;

TEST(ImportFileContent, TheChosenTypeStaysWhereTheContentSuitsItElseTheContentDecides)
{
    const std::string csv = "Site,Bearing\r\nupper,10.5\r\n";
    const std::string lotus1 = "\0\0\x02\0\x06\x04"s + std::string(20, '\0');
    const std::string lotus3 = "\0\0\x1A\0\0\x10"s + std::string(30, '\0');
    const std::string quattro = "\0\0\x02\0\x20\x51"s + std::string(20, '\0');
    const std::string compound = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"s + std::string(504, '\0');
    const std::string zip = "PK\x03\x04"s + std::string(40, '\0');
    // A compound file whose workbook stream holds the records of an .xls.
    const std::string xls = CompoundFileBytes("\x09\x08\x10\0\0\x06\x10\0"s + std::string(12, '\0') + "\x0A\0\0\0"s);
    // A dBase II header: one record of a 10-character field SITE and a
    // 5-digit number ANGLE, the list of fields ended by a carriage return.
    std::string dBase2 = "\x02\x01\0\x0C\x0D\x50\x10\0"s;
    dBase2 += "SITE\0\0\0\0\0\0\0C\x0A\0\0\0"s + "ANGLE\0\0\0\0\0\0N\x05\0\0\0"s + "\x0D"s;
    dBase2 += std::string(521 - dBase2.size(), '\0') + " north        90"s;
    struct Case {
        const char *what;
        std::string bytes;
        int chosen;
        int expected;
    };
    const Case cases[] = {
        {"csv under Excel", csv, iftExcel, iftCommaText},
        {"csv under Text", csv, iftCommaText, iftCommaText},
        {"csv under dBase", csv, iftDBase, iftCommaText},
        {"csv under Lotus", csv, iftLotus12, iftCommaText},
        {"an empty file", "", iftExcel, iftCommaText},
        {"UTF-16 text", "\xFF\xFE" "a\0,\0b\0"s, iftExcel, iftCommaText},
        {"Windows-1252 text", zavtest::readFileBytes(zavtest::fixturePath("import/text_windows1252.csv")), iftExcel,
         iftCommaText},
        // Bytes of no kind known here: the chosen reader says what is wrong.
        {"binary without a zero byte", "\x01\x02\x03\x04\x05\x06\x07\x08"s, iftExcel, iftExcel},
        {"xlsx under Excel", zip, iftExcel, iftExcel},
        {"xlsx under Text", zip, iftCommaText, iftExcel},
        {"xls under Paradox", compound, iftParadox, iftExcel},
        {"compound under Quattro", compound, iftQuattro, iftQuattro},
        {"xls under Lotus", xls, iftLotus12, iftExcel},
        {"xls under Lotus 3-5", xls, iftLotus35, iftExcel},
        {"xls under Quattro", xls, iftQuattro, iftExcel},
        {"xls under Symphony", xls, iftSymphony, iftExcel},
        {"dBase II under Excel", dBase2, iftExcel, iftDBase2},
        {"dBase II under Lotus", dBase2, iftLotus12, iftDBase2},
        {"dBase II under dBase", dBase2, iftDBase, iftDBase},
        {"wk1 under Excel", lotus1, iftExcel, iftLotus12},
        {"wk1 under Symphony", lotus1, iftSymphony, iftSymphony},
        {"wk3 under Text", lotus3, iftCommaText, iftLotus35},
        {"wq1 under dBase", quattro, iftDBase, iftQuattro},
    };
    zavtest::TempDir dir;
    for (const Case &c : cases) {
        const std::string path = dir.file("file").string();
        zavtest::writeFileBytes(path, c.bytes);
        EXPECT_EQ(ImportTypeForContent(c.chosen, path), c.expected) << c.what;
    }
    EXPECT_EQ(ImportTypeForContent(iftExcel, dir.file("missing.csv").string()), iftExcel);
}

namespace {

zavtest::OexFieldData Bearings()
{
    return {{"Bearing", okNumber, 8, 1}, {10.5, 200, std::nan("")}, {}};
}

} // namespace

// dBase and Paradox tables are told by a header their own readers find
// whole, written by the dBase and FoxPro programs, LibreOffice or here;
// a dBase II table, which no reader here reads, is left to the chosen one.
TEST(ImportFileContent, DBaseAndParadoxTablesAreToldByTheirHeaders)
{
    zavtest::TempDir dir;
    const std::string paradox = dir.file("bearings.db").string();
    ASSERT_EQ(zavtest::WriteOexFile(oftParadox, paradox, {Bearings()}), oexOK);
    const std::string written = dir.file("bearings.dbf").string();
    ASSERT_EQ(zavtest::WriteOexFile(oftDBase, written, {Bearings()}), oexOK);
    const struct {
        std::string file;
        int chosen;
        int expected;
    } cases[] = {
        {zavtest::fixturePath("conversion/dbase3_memo.dbf").string(), iftExcel, iftDBase},
        {zavtest::fixturePath("conversion/foxpro_memo.dbf").string(), iftExcel, iftDBase},
        {zavtest::fixturePath("conversion/vfp_memo.dbf").string(), iftExcel, iftDBase},
        {zavtest::fixturePath("conversion/libreoffice_utf8.dbf").string(), iftCommaText, iftDBase},
        {zavtest::fixturePath("conversion/logical.dbf").string(), iftParadox, iftDBase},
        {written, iftLotus12, iftDBase},
        {written, iftDBase, iftDBase},
        {written, iftDBase2, iftDBase2},
        {paradox, iftExcel, iftParadox},
        {paradox, iftDBase, iftParadox},
        {paradox, iftParadox, iftParadox},
        {zavtest::fixturePath("conversion/dbase2.dbf").string(), iftExcel, iftExcel},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ImportTypeForContent(c.chosen, c.file), c.expected) << c.file << " under " << c.chosen;
}

// A table whose header does not add up, or bytes of no kind, keep the
// chosen type, whose reader then says what is wrong.
TEST(ImportFileContent, DamagedTablesAndRandomBytesKeepTheChosenType)
{
    zavtest::TempDir dir;
    const std::string dbf = dir.file("bearings.dbf").string();
    ASSERT_EQ(zavtest::WriteOexFile(oftDBase, dbf, {Bearings()}), oexOK);
    const std::string db = dir.file("bearings.db").string();
    ASSERT_EQ(zavtest::WriteOexFile(oftParadox, db, {Bearings()}), oexOK);
    const std::string dbfBytes = zavtest::readFileBytes(dbf);
    const std::string dbBytes = zavtest::readFileBytes(db);
    const auto changed = [](std::string bytes, std::size_t at, char value) {
        bytes[at] = value;
        return bytes;
    };
    const struct {
        const char *what;
        std::string bytes;
    } cases[] = {
        {"dBase version unknown", changed(dbfBytes, 0, '\x44')},
        {"dBase records longer than their fields",
         changed(changed(dbfBytes, 10, static_cast<char>(dbfBytes[10] + 1)), 4, static_cast<char>(dbfBytes[4] - 1))},
        {"dBase field of no known type", changed(dbfBytes, 32 + 11, 'Z')},
        {"dBase header without its terminator", changed(dbfBytes, 8, '\x40')},
        {"dBase records cut off", dbfBytes.substr(0, dbfBytes.size() - 12)},
        {"Paradox of another file kind", changed(dbBytes, 4, '\x01')},
        {"Paradox field longer than its record", changed(dbBytes, 0x79, static_cast<char>(dbBytes[0x79] + 1))},
        {"Paradox blocks cut off", dbBytes.substr(0, dbBytes.size() - 1)},
    };
    const std::string path = dir.file("file").string();
    for (const auto &c : cases) {
        zavtest::writeFileBytes(path, c.bytes);
        EXPECT_EQ(ImportTypeForContent(iftExcel, path), iftExcel) << c.what;
    }
    std::mt19937 random(46);
    for (int i = 0; i < 200; ++i) {
        std::string bytes(static_cast<std::size_t>(64 + random() % 4096), '\0');
        for (char &b : bytes)
            b = static_cast<char>(random());
        zavtest::writeFileBytes(path, bytes);
        ASSERT_EQ(ImportTypeForContent(iftExcel, path), iftExcel) << "random file " << i;
    }
}
