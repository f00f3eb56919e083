#pragma once

#include <string>

namespace zav {

class TZav2Dat;

// Export codes of the data writer.
enum TSpreadsheetExportCode : int {
    secExcel97 = 7,
    secCommaText = 18,
    secTabText = 19,
    secExcel2007 = 22,
};

// Writes the data set as a sheet: the variable names in the first row, one
// row per case below, missing cases blank. Angles, axial, week, day-of-year
// and linear cases are numbers, every other case its display text. The
// text codes quote a field in double quotes when it holds the delimiter, a
// double quote or a line end. The file is replaced only once complete.
void ExportSpreadsheet(TZav2Dat &data, const std::string &fileName, int code);

} // namespace zav
