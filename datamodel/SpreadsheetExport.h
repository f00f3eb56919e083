#pragma once

#include <functional>
#include <string>

namespace zav {

class TWorkbook;
class TZav2Dat;

// Export codes of the data writer.
enum TSpreadsheetExportCode : int {
    secExcel97 = 7,
    secCommaText = 18,
    secTabText = 19,
    secVersion1 = 20,
    secExcel2007 = 22,
};

// The data set as a workbook sheet: the variable names in the first row,
// one row per case below, missing and empty cases blank. A case missing
// in every variable holds the empty text in its first cell, so that the
// sheet keeps a row for every case. Angles, axial,
// proportions and percentages (in the user's unit), week, day-of-year and
// linear cases are numbers; in workbooks times and dates are date-time
// cells, in text their display text; every other case is its display text.
TWorkbook DataSetWorkbook(TZav2Dat &data, bool dateCells);

// Writes the data set through the workbook layer as an Excel 97 (7) or
// Excel 2007 (22) workbook, or as comma (18) or tab (19) delimited text.
// A data set beyond what the workbook format holds writes nothing and
// raises "%s files hold at most %d cases and %d variables.". The file is
// replaced only once complete.
void ExportSpreadsheet(TZav2Dat &data, const std::string &fileName, int code);

// The data export: the data set is prepared for analysis first (not for
// the version-1 data file, code 20); codes 7, 18, 19 and 22 go to
// ExportSpreadsheet, 20 to the version-1 writer, the others to the
// conversion library's writer. The cases missing in every variable, which
// the preparation removes, are counted in one warning once the file is
// written.
void ExportDataFile(TZav2Dat &data, const std::string &fileName, int code);

// The conversion library's writer of Lotus, Quattro, Symphony, dBase and
// Paradox files, installed by that library; none until then.
using TConversionExport = std::function<void(TZav2Dat &data, const std::string &fileName, int code)>;
void SetConversionExport(TConversionExport writer);

} // namespace zav
