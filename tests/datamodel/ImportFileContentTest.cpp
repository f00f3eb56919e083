// The import's choice of reader by the file's first bytes, where the type
// chosen in the dialog cannot read the file.

#include "datamodel/ImportData.h"
#include "datamodel/ImportFileContent.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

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
    const std::string dbase = "\x03\x7B\x01\x01\x02\0\0\0\x41\0\x0B\0"s + std::string(20, '\0');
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
        {"xlsx under Excel", zip, iftExcel, iftExcel},
        {"xlsx under Text", zip, iftCommaText, iftExcel},
        {"xls under Paradox", compound, iftParadox, iftExcel},
        {"compound under Quattro", compound, iftQuattro, iftQuattro},
        {"wk1 under Excel", lotus1, iftExcel, iftLotus12},
        {"wk1 under Symphony", lotus1, iftSymphony, iftSymphony},
        {"wk3 under Text", lotus3, iftCommaText, iftLotus35},
        {"wq1 under dBase", quattro, iftDBase, iftQuattro},
        {"dbf under dBase", dbase, iftDBase, iftDBase},
        // Bytes of no kind known here: the chosen reader says what is wrong.
        {"dbf under Excel", dbase, iftExcel, iftExcel},
    };
    zavtest::TempDir dir;
    for (const Case &c : cases) {
        const std::string path = dir.file("file").string();
        zavtest::writeFileBytes(path, c.bytes);
        EXPECT_EQ(ImportTypeForContent(c.chosen, path), c.expected) << c.what;
    }
    EXPECT_EQ(ImportTypeForContent(iftExcel, dir.file("missing.csv").string()), iftExcel);
}
