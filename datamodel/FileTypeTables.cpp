/*
 * Maps the 1-based filter index of a file dialog to a type code and, for exports, to a file name.
 */
#include "datamodel/FileTypeTables.h"

#include <filesystem>

namespace zav {

namespace {

struct TExportType {
    int Code;
    const char *Extension;
    bool OnlyWhenMissing;
};

// Entries stand in the order of ImportFilter, as ExportTypes does for ExportFilter; reorder them
// together.
constexpr int ImportCodes[ImportTypeCount] = {7, 0, 1, 11, 15, 6, 10, 18};
constexpr TExportType ExportTypes[ExportTypeCount] = {
    {7, ".xls", false},  {22, ".xlsx", false}, {0, ".wks", false},  {11, ".wq1", false}, {15, ".wks", false},
    {6, ".dbf", false},  {10, ".db", false},   {20, ".zav", false}, {18, ".csv", true},  {19, ".txt", true},
};

} // namespace

int ClampFilterIndex(int index, int count)
{
    return index >= 1 && index <= count ? index : 1;
}

int ImportTypeCode(int filterIndex)
{
    return ImportCodes[ClampFilterIndex(filterIndex, ImportTypeCount) - 1];
}

int ExportTypeCode(int filterIndex)
{
    return ExportTypes[ClampFilterIndex(filterIndex, ExportTypeCount) - 1].Code;
}

std::string ExportFileName(const std::string &fileName, int filterIndex)
{
    const TExportType &type = ExportTypes[ClampFilterIndex(filterIndex, ExportTypeCount) - 1];
    std::filesystem::path path(fileName);
    // With filter 9, "survey.dat" stays as it is; with filter 1 it becomes "survey.xls". Only the
    // part from the last dot counts as the extension.
    if (type.OnlyWhenMissing && path.has_extension())
        return fileName;
    return path.replace_extension(type.Extension).string();
}

} // namespace zav
