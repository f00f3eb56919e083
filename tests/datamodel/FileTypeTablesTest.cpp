// The import and export types by the file dialogs' filter index, and the
// names the export writes.
#include "datamodel/FileTypeTables.h"

#include <gtest/gtest.h>

using namespace zav;

TEST(FileTypeTables, CodesByFilterIndex)
{
    // The filter index starts at 1 and the array at 0, hence i - 1 in the loops. The two filters
    // place shared codes differently: code 18 is import index 8 but export index 9, so an index
    // from one dialog must not be looked up in the other table.
    const int importCodes[] = {7, 0, 1, 11, 15, 6, 10, 18};
    for (int i = 1; i <= ImportTypeCount; ++i)
        EXPECT_EQ(ImportTypeCode(i), importCodes[i - 1]) << i;
    const int exportCodes[] = {7, 22, 0, 11, 15, 6, 10, 20, 18, 19};
    for (int i = 1; i <= ExportTypeCount; ++i)
        EXPECT_EQ(ExportTypeCode(i), exportCodes[i - 1]) << i;
    // A stored index outside the filter is the first type.
    for (int bad : {0, -3, 11, 99}) {
        EXPECT_EQ(ClampFilterIndex(bad, ExportTypeCount), 1) << bad;
        EXPECT_EQ(ExportTypeCode(bad), 7) << bad;
    }
    EXPECT_EQ(ImportTypeCode(9), 7);
    // The count itself is still a valid index, so the upper bound of the clamp is inclusive.
    EXPECT_EQ(ClampFilterIndex(8, ImportTypeCount), 8);
}

TEST(FileTypeTables, ExportNames)
{
    struct Row {
        const char *name;
        int index;
        const char *expected;
    };
    // Indexes 9 and 10 add an extension just when the name has none, so a.dat stays as typed. The
    // other indexes put their own extension in place of the last one: a.b.c with index 6 becomes
    // a.b.dbf.
    const Row rows[] = {
        {"/d/a.dat", 10, "/d/a.dat"}, {"/d/a", 10, "/d/a.txt"},   {"/d/a.txt", 1, "/d/a.xls"},
        {"/d/a", 2, "/d/a.xlsx"},     {"/d/a.xls", 2, "/d/a.xlsx"}, {"/d/a.b.c", 6, "/d/a.b.dbf"},
        {"/d/a", 9, "/d/a.csv"},      {"/d/a.txt", 9, "/d/a.txt"}, {"/d/a.zav", 8, "/d/a.zav"},
        {"/d/a.csv", 3, "/d/a.wks"},  {"/d/a", 7, "/d/a.db"},      {"/d/a", 4, "/d/a.wq1"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(ExportFileName(row.name, row.index), row.expected) << row.name << " " << row.index;
}
