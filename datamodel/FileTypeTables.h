#pragma once

#include <string>

namespace zav {

// The file types of File > Import and File > Export, by the 1-based index
// of the dialog's filter, with the codes of the import reader and the
// data export.
inline constexpr const char *ImportFilter =
    "Excel|*.xls;*.xlsx;*.xlsm|Lotus v. 1-2|*.wks;*.wk1;*.wk2|Lotus v. 3-5|*.wk3;*.wk4;*.wk5|Quattro|*.wq1;*.wkq;"
    "*.wb?|Symphony|*.wks|dBase III/IV|*.dbf|Paradox|*.db|Text|*";
inline constexpr const char *ExportFilter =
    "Excel 97|*.xls|Excel 2007/10|*.xlsx|Lotus v. 1|*.wks|Quattro|*.wq1|Symphony|*.wks|dBase III|*.dbf|Paradox|*.db|"
    "Zavina ver. 1|*.zav|Comma-delimited text|*.csv|Tab-delimited text|*.txt";
constexpr int ImportTypeCount = 8;
constexpr int ExportTypeCount = 10;

// A stored filter index outside 1..count becomes 1.
int ClampFilterIndex(int index, int count);
// The import reader's code of a filter index (clamped).
int ImportTypeCode(int filterIndex);
// The data export's code of a filter index (clamped).
int ExportTypeCode(int filterIndex);
// The name the export writes: the type's extension replaces the name's,
// except that the two text types only add theirs to a name without one.
std::string ExportFileName(const std::string &fileName, int filterIndex);

} // namespace zav
