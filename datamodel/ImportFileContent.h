#pragma once

#include <string>

namespace zav {

// The import type whose reader can read the file. The type the user chose
// stays when the file's first bytes suit it; otherwise the bytes decide: a
// zip or compound container is an Excel workbook, a worksheet record opens
// a file of the Lotus family, bytes without control characters (but line
// breaks and tabs) are delimited text, and a header that the dBase or
// Paradox reader finds whole is that table, as is a dBase II header. A
// compound file stays with a worksheet type only where it holds no
// workbook, so a healthy .xls goes to the workbook reader under every type.
// Bytes that show none of these, or a file that cannot be opened, keep the
// chosen type, whose reader then says what is wrong.
int ImportTypeForContent(int chosenType, const std::string &fileName);

} // namespace zav
