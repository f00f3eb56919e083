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

// One page as a workbook sheet: its tab caption and its cells, row by row
// from the top-left cell (zero-based positions in the workbook).
struct TResultSheet {
    std::string Name;
    std::vector<std::vector<TResultCell>> Rows;
};

// The cell a shown text becomes in a workbook: degree signs dropped, then
// a number when what is left is a plain decimal under the locale's
// separator (an optional sign, digits, the separator, an exponent), never
// nan, inf or hexadecimal; else the text itself.
TResultCell ResultCellFromText(const std::string &shown);

// Writes the sheets as a workbook; the Excel writers of the workbook layer
// take the same sheets. Format 1 is Excel 97 (.xls), 2 Excel 2007 (.xlsx).
// Raises the file error when the file cannot be written.
using TResultsWorkbookWriter =
    void (*)(const std::string &fileName, int format, const std::vector<TResultSheet> &sheets);

// The writer the program installs; none until the workbook layer is
// there, when the Excel entries report that the format cannot be written.
void SetResultsWorkbookWriter(TResultsWorkbookWriter writer);
TResultsWorkbookWriter ResultsWorkbookWriter();

} // namespace zav
