#pragma once

// A grid printed to PDF as a reader of the paper sees it (pdftotext's
// pages, tests/support/PdfText.h).

#include "platform/grid/ui/PlxSpreadDLL.h"
#include "tests/support/PdfText.h"

#include <QString>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zavtest {

// Paper shows what the grid shows: the text of every cell stands whole on
// some sheet, and each of onEverySheet (headings, the labels of a frozen
// column, a footnote) stands on every sheet.
inline void ExpectPrintedWhole(zav::TPlxSpreadDLL &grid, const std::vector<std::string> &sheets,
                               const std::vector<std::string> &onEverySheet)
{
    ASSERT_FALSE(sheets.empty());
    std::string printed;
    for (const std::string &sheet : sheets)
        printed += sheet;
    const zav::TGridCellPos extent = grid.Store().DataExtent();
    for (int row = 1; row <= extent.Row; ++row)
        for (int col = 1; col <= extent.Col; ++col) {
            const std::string cell = QString::fromStdString(grid.GetData(col, row)).trimmed().toStdString();
            if (!cell.empty()) {
                EXPECT_NE(printed.find(cell), std::string::npos) << cell << " is not printed whole:\n" << printed;
            }
        }
    for (const std::string &sheet : sheets)
        for (const std::string &text : onEverySheet)
            EXPECT_NE(sheet.find(text), std::string::npos) << text << " is not on the sheet:\n" << sheet;
}

} // namespace zavtest
