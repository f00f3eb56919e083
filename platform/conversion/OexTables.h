#pragma once

// The shapes in which the formats hand their contents to the environment:
// a worksheet read whole, a database read record by record, and the
// records of a file being written.

#include "platform/CodePages.h"
#include "platform/conversion/OexTypes.h"
#include "platform/spreadsheet/Workbook.h"

#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace zav {

// A worksheet's cells by 0-based row and column, kept as the workbook
// layer keeps a sheet: only the cells that hold a value, so that a row
// costs its cells, wherever they stand, and a cell never stored is
// absent. A cell lies inside an .xlsx sheet's 1,048,576 rows of 16,384
// columns; one beyond raises EWorkbookError.
class TOexSheet {
public:
    void Set(int32_t row, int32_t column, const TOexValue &value);
    // Last used row + 1.
    int32_t RowCount() const { return m_cells.RowSpan(); }
    // The cells that hold a value.
    int64_t ValueCount() const { return static_cast<int64_t>(m_cells.CellCount()); }
    // Last used column + 1 of the row; 0 for a row without cells.
    int32_t RowWidth(int32_t row) const;
    // Kind okAbsent where no cell is.
    TOexValue Cell(int32_t row, int32_t column) const;
    // visit(row, column, value) for every cell, rows from the top, each
    // row's cells from the left.
    template <typename Visit>
    void ForEachCell(Visit &&visit) const
    {
        for (const TSheet::TRow row : m_cells.Rows())
            for (const TCell &cell : row.Cells)
                visit(row.Index, static_cast<int32_t>(cell.Col), ValueOf(m_cells.ValueOf(cell)));
    }
    // The row of the names where they are guessed (GuessNamesRow); -1 for
    // an empty sheet.
    int32_t GuessedNamesRow() const { return GuessNamesRow(m_cells); }
    // Lowest and highest used column; -1 both when the sheet is empty.
    int32_t FirstColumn() const { return m_cells.FirstCol(); }
    int32_t LastColumn() const { return m_cells.LastCol(); }

private:
    static TOexValue ValueOf(const TCellValue &cell);

    TSheet m_cells{std::string()};
};

// What a reader left out of a table, for one warning after the import:
// the fields of types it does not read (each named with its kind,
// "PHOTO (picture)"), and the memos that run past the end of their memo
// file, left empty rather than filled with the memos after them.
struct TOexOmissions {
    std::vector<std::string> fields;
    int64_t cutMemos = 0;
    std::string memoFile;
};

// A database table read one record after another.
class TOexTableReader {
public:
    virtual ~TOexTableReader() = default;
    const std::vector<TOexField> &Fields() const { return m_fields; }
    // What was left out so far: the fields at once, the memos as the
    // records naming them are read.
    virtual TOexOmissions Omissions() const { return {}; }
    virtual int32_t RecordCount() const = 0;
    // oexOK with one value per field (absent for a missing one),
    // oexPassedOver for a deleted record, oexEnd after the last record.
    // A damaged record raises EOexError.
    virtual int ReadRecord(std::vector<TOexValue> &values) = 0;

protected:
    std::vector<TOexField> m_fields;
};

// The records of a file being written, held until the file is closed (the
// formats need the widest value or the last row before the first record):
// number, date and time fields in numbers (NaN for missing), text fields
// in texts (empty for missing). Both grow a record at a time without
// being moved, as a million values would be at every growth of a vector.
struct TOexOutColumn {
    TOexField field;
    std::deque<double> numbers;
    std::deque<std::string> texts;
};

struct TOexOutTable {
    std::vector<TOexOutColumn> columns;
    int32_t records = 0;
    // Told every WriteProgressStep records how many the writer has made
    // into bytes: the caller's progress and abort point, which may raise.
    std::function<void(int32_t written)> progress;

    void RecordWritten(int32_t written) const
    {
        if (progress && written % WriteProgressStep == 0)
            progress(written);
    }
    static constexpr int32_t WriteProgressStep = 1000;
};

inline bool IsMissingNumber(double value)
{
    return std::isnan(value);
}

// A logical field's value as text, as workbooks show truth values: a
// one-letter "T" or "F" would pass for a weekday's abbreviation.
inline const char *TruthText(bool value)
{
    return value ? "TRUE" : "FALSE";
}

inline constexpr double OexMissingNumber = std::numeric_limits<double>::quiet_NaN();

// One kind of loss: how often it happened, and the fields (by the names
// they were given) where it did, each named once.
struct TOexLoss {
    int64_t count = 0;
    std::vector<std::string> fields;

    // Adds n losses of the field; none leaves the field unnamed.
    void Add(const std::string &field, int64_t n = 1);
};

// What writing had to give up: texts cut to their field's width,
// characters the file's code page lacks (written as "?"), numbers
// rounded to the decimals their field holds, the date fields whose values
// lost their time of day, and the names the file could not hold as they
// were (cut, or letters replaced), each with the name it holds instead.
struct TOexLosses {
    TOexLoss cutTexts;
    TOexLoss replacedChars;
    TOexLoss roundedNumbers;
    std::vector<std::string> timesDropped;
    std::vector<std::pair<std::string, std::string>> renamed;
};

// A text of the field in the file's code page, cut to width bytes; the
// characters the page lacks and a cut count as the field's losses.
std::string FittedText(const std::string &text, TCodePage page, std::size_t width, const std::string &field,
                       TOexLosses &losses);

// A date value that holds a time of day besides its day.
inline bool HoldsTimeOfDay(double value)
{
    return !IsMissingNumber(value) && value != std::floor(value);
}

// Some date of the column holds a time of day.
bool ColumnHoldsTimes(const TOexOutColumn &column, int32_t records);

// How much a format can hold.
struct TOexLimits {
    const char *formatName;
    int32_t maxCases;
    int32_t maxFields;
};

// The limits of an output format; none (nullptr name) for a code the
// library does not write.
TOexLimits OexFormatLimits(int fileType);

} // namespace zav
