#pragma once

#include "platform/spreadsheet/Workbook.h"

#include <string_view>

namespace zav {

// Whether a workbook's number format shows dates or times.

// The built-in formats: 14-17 dates, 18-21 and 45-47 times, 22 date and
// time; all others general.
TNumberShape BuiltinFormatShape(unsigned id);

// A custom format code: the letters y, m, d, h and s outside quoted text,
// brackets and escaped characters make it a date or time format (m with h
// or s around is minutes); a code without them is general.
TNumberShape FormatCodeShape(std::string_view code);

} // namespace zav
