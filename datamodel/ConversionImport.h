#pragma once

// The import of Lotus, Quattro, Symphony, dBase and Paradox files through
// the conversion library, into the import preview's grid or into a new
// data set.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zav {

class TZav2Dat;

// The import dialog as this reader sees it while previewing: the grid,
// the sheet tabs and the column-names controls.
class TConversionImportView {
public:
    virtual ~TConversionImportView() = default;
    // 20 × 20 empty cells.
    virtual void ResetGrid() = 0;
    // columns and rows data rows below the header row; kinds are the
    // library's (number, date, time, text).
    virtual void SetGridSize(int32_t columns, int32_t rows) = 0;
    virtual void SetColumnKind(int32_t column, int kind) = 0;
    // column 0-based; the header row holds the names.
    virtual void SetHeader(int32_t column, const std::string &name) = 0;
    // row 1-based below the header row.
    virtual void SetCell(int32_t column, int32_t row, const std::string &text) = 0;
    virtual int32_t GridRowCount() const = 0;
    // Refills the tabs, selecting the previously selected one again when
    // it still exists.
    virtual void SetPages(const std::vector<std::string> &names) = 0;
    virtual int SelectedPage() const = 0;
    // Database files take their names from the fields.
    virtual void DisableNameChoices() = 0;
};

// "&Guess names", "&Names at row:", "&Make up names".
enum TImportNamesChoice : int { incGuess = 0, incNamesAtRow = 1, incMakeUp = 2 };

struct TConversionImportOptions {
    int FileType = 0;
    // The file read and the file the user chose (for messages).
    std::string FileName;
    std::string ChosenFileName;
    // A sheet index, or -1 for the selected tab.
    int Page = -1;
    int NamesChoice = incGuess;
    // 1-based row of the names for "&Names at row:".
    int32_t NamesRow = 1;
    int32_t MaxPreview = 500;
};

struct TImportCounts {
    int32_t RowCount = 0;
    int32_t ColCount = 0;
};

// Reads the file into target or, with none, into the view. Columns
// become linear, date, time or label variables by the library's kinds;
// dates and times go in as values, so no locale setting is touched.
// suggestTypes runs at the end (the preview's type suggestions). Counts
// reach the caller through counts also when the read stops: a message
// that ends the import is shown and followed by the silent abort; a
// failure of the library while reading records is raised with its message.
void ImportThroughConversion(const TConversionImportOptions &options, TZav2Dat *target,
                             TConversionImportView *view, const std::function<void()> &suggestTypes,
                             TImportCounts &counts);

} // namespace zav
