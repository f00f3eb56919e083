#pragma once

#include <string>
#include <vector>

namespace zav {

// One cell of an exported results page: a number when its text is a plain
// decimal under the locale, else its text (empty cells stay empty).
struct TResultCell {
    enum class TKind { Empty, Number, Text };
    TKind Kind = TKind::Empty;
    double Number = 0;
    std::string Text;

    bool operator==(const TResultCell &) const = default;
};

// The cell a shown text becomes in a workbook: degree signs dropped, then
// a number when what is left is a plain decimal under the locale's
// separator (an optional sign, digits, the separator, an exponent), never
// nan, inf or hexadecimal; else the text itself.
TResultCell ResultCellFromText(const std::string &shown);

} // namespace zav
