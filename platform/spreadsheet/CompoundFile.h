#pragma once

#include <string>
#include <string_view>

namespace zav {

// The compound file (structured storage) that holds the stream of an .xls
// workbook: 512-byte sectors chained through the FAT, the FAT's own
// sectors listed in the header and, past 109 of them, in DIFAT sectors.

// A compound file of one stream, "Workbook", holding the bytes (padded to
// 4,096 bytes so that it never lives in the mini stream).
std::string CompoundFileBytes(std::string workbookStream);

// The compound file begins with its signature.
bool IsCompoundFile(std::string_view bytes);

// The bytes of the stream named "Workbook" or "Book" (an older workbook),
// from either the regular or the mini stream. Raises EWorkbookError for a
// damaged file or one without a workbook stream; every chain, count and
// size is checked against the file before it is followed.
std::string ReadWorkbookStream(std::string_view file);

// The compound file's directory names a workbook's stream, or the package
// of a workbook protected by a password; false for a compound file of
// another program and for a damaged one.
bool HoldsWorkbookStream(std::string_view file);

} // namespace zav
