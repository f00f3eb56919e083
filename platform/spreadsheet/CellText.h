#pragma once

#include "platform/spreadsheet/Workbook.h"

#include <string>
#include <string_view>

namespace zav {

// A field that is wholly a number: blanks around it allowed, a point as
// decimal separator or, with decimalComma, a comma instead ("12,5");
// no thousands separators, "inf", "nan" or hexadecimal.
bool ParseNumberField(std::string_view field, bool decimalComma, double &value);

// A results page's cell in a workbook sheet: a number when the text, with
// its degree signs left out, is wholly a number written with the given
// decimal separator ("12.5°" is 12.5), otherwise the text as it stands
// ("0.25 (90°)"). An empty text leaves the cell empty.
void PutNumberOrText(TSheet &sheet, int32_t row, int32_t col, const std::string &text, char decimalSeparator);

} // namespace zav
