#pragma once

// Worksheet files of the Lotus family: 1-2-3 releases 1 and 2 (.wks,
// .wk1), Symphony and Quattro (.wq1), one record layout told apart by the
// version in the first record.

#include "platform/conversion/OexTables.h"

#include <string>

namespace zav {

// Reads every cell: numbers, labels, and formulas by their stored value;
// cells in a date or time format become dates and times. Texts are read
// in DOS code page 437. Raises EOexError for a damaged file and for the
// later formats (1-2-3 releases 3 to 5, Quattro Pro for Windows), naming
// the version and what to save the file as instead.
TOexSheet ReadLotusSheet(const std::string &fileName);

// "The file %s is damaged or is no worksheet file." with the file's name.
std::string DamagedWorksheetText(const std::string &fileName);

// The bytes of a worksheet of the given file type (oftLotus12,
// oftSymphony, oftQuattro): the field names in row 0, one record per row
// below, column widths from the fields, dates in format D4, times in D8,
// missing values absent.
std::string WriteLotusSheet(const TOexOutTable &table, int fileType, TOexLosses &losses);

} // namespace zav
