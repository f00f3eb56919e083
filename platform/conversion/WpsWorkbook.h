#pragma once

// The later worksheet formats, read through libwps: Lotus 1-2-3 releases
// 3 to 5 (.wk3, .wk4, .123) and Quattro Pro for Windows (.wb1 to .wb3,
// .qpw), every sheet with its name.

#include "platform/conversion/OexTables.h"

#include <string>
#include <vector>

namespace zav {

struct TOexPage {
    std::string name;
    TOexSheet sheet;
};

// Whether the file opens with the header of one of these formats (a
// worksheet record of version 0x1000 and up, or a compound document).
bool IsLaterWorksheetFile(const std::string &fileName);

// Every sheet of the file: numbers, texts, dates (whole days) and times
// as the file stores them; formulas by their stored results. Raises
// EOexError naming the file when libwps cannot read it.
std::vector<TOexPage> ReadLaterWorksheet(const std::string &fileName);

} // namespace zav
