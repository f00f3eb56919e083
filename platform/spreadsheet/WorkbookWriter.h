#pragma once

#include "platform/spreadsheet/Workbook.h"

#include <string>

namespace zav {

enum class TWorkbookFormat { Xls, Xlsx, CommaText, TabText };

// "Excel 97", "Excel 2007/10", "Comma-delimited text", "Tab-delimited text".
const char *WorkbookFormatName(TWorkbookFormat format);
// Rows and columns a sheet of the format holds (the text forms: no limit
// worth naming).
TSheetLimits WorkbookFormatLimits(TWorkbookFormat format);

// Raises EWorkbookError "%s files hold at most %d rows and %d columns."
// (format name, limits) when a sheet of the workbook does not fit.
void CheckWorkbookFits(const TWorkbook &workbook, TWorkbookFormat format);

// Writes the workbook: the whole of it as an .xls (BIFF8 in a compound
// file) or .xlsx workbook, the first sheet alone as delimited text.
// Number cells of the Date, Time and DateTime shapes get the number
// formats 14, 21 and 22 in workbooks; in text every number is written in
// its shortest exact form with a point, booleans as TRUE and FALSE. Text
// is UTF-8 with CR LF line ends; a field holding the delimiter, a double
// quote or a line end is quoted with doubled quotes. Nothing is written
// when the workbook does not fit the format; the target is replaced only
// once the new file is complete.
void WriteWorkbook(const TWorkbook &workbook, const std::string &fileName, TWorkbookFormat format);

// One field of delimited text as spreadsheets write it: a text holding
// the delimiter, a double quote or a line end between double quotes, its
// quotes doubled; any other text as it is.
std::string DelimitedField(std::string_view text, char delimiter);

// The writers behind WriteWorkbook: the bytes of the file.
std::string XlsBytes(const TWorkbook &workbook);
std::string XlsxBytes(const TWorkbook &workbook);
std::string DelimitedTextBytes(const TSheet &sheet, char delimiter);

} // namespace zav
