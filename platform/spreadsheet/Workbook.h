#pragma once

#include "base/Exceptions.h"
#include "base/LargeBlockAllocator.h"
#include "platform/spreadsheet/TextStore.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace zav {

// A workbook that cannot be read or written: damaged, protected, of an
// unknown kind, or beyond what its format holds. The message is the user's.
class EWorkbookError : public Exception {
public:
    using Exception::Exception;
};

enum class TCellKind : uint8_t { Empty, Number, Text, Boolean, Error };

// How the number format of a number cell shows it. Date and time numbers
// count days from 30 December 1899, the fraction being the time of day.
enum class TNumberShape : uint8_t { General, Date, Time, DateTime };

inline bool IsDateShape(TNumberShape shape)
{
    return shape == TNumberShape::Date || shape == TNumberShape::DateTime;
}

// One stored cell. Text and error cells keep their text in the sheet's
// texts or the texts it shares; booleans keep 0 or 1 in Number.
struct TCell {
    double Number = 0;
    uint32_t Text = 0;
    uint16_t Col = 0;
    TCellKind Kind = TCellKind::Empty;
    TNumberShape Shape = TNumberShape::General;
};

// A cell as read back: the kind, the number (numbers, booleans) and the
// text (texts, error codes such as "#DIV/0!").
struct TCellValue {
    TCellKind Kind = TCellKind::Empty;
    TNumberShape Shape = TNumberShape::General;
    double Number = 0;
    std::string_view Text;
};

// The most a sheet of a format holds.
struct TSheetLimits {
    int32_t Rows;
    int32_t Cols;
};
inline constexpr TSheetLimits XlsxLimits{1048576, 16384};
inline constexpr TSheetLimits XlsLimits{65536, 256};

// Rows and columns holding values: all four are -1 while there are none.
struct TUsedArea {
    int32_t FirstRow = -1, LastRow = -1, FirstCol = -1, LastCol = -1;

    bool IsEmpty() const { return LastRow < 0; }
    void Add(int32_t row, int32_t col)
    {
        if (FirstRow < 0 || row < FirstRow)
            FirstRow = row;
        LastRow = std::max(LastRow, row);
        if (FirstCol < 0 || col < FirstCol)
            FirstCol = col;
        LastCol = std::max(LastCol, col);
    }
};

// One named sheet of typed cells. Rows and columns count from 0 and
// stay inside XlsxLimits. Only cells holding a value are stored, so the
// used area is the area of the values; formatting alone adds nothing,
// and neither do the rows without cells: a cell far down costs what a
// cell at the top costs. Cells of a row are kept in column order;
// writing a row's cells from left to right, and rows from top to bottom,
// is the fast path; rows written out of order are sorted in at the next
// read, so no order of writing costs more than a sort.
class TSheet {
public:
    explicit TSheet(std::string name) : m_name(std::move(name)) {}

    const std::string &Name() const { return m_name; }

    void SetNumber(int32_t row, int32_t col, double value, TNumberShape shape = TNumberShape::General)
    {
        TCell &cell = Place(row, col);
        cell.Kind = TCellKind::Number;
        cell.Number = value;
        cell.Shape = shape;
    }
    void SetText(int32_t row, int32_t col, std::string_view text);
    void SetBoolean(int32_t row, int32_t col, bool value);
    void SetError(int32_t row, int32_t col, std::string_view code);
    // A text kept once and stored in many cells.
    uint32_t AddText(std::string_view text) { return m_texts.Add(text); }
    void SetTextRef(int32_t row, int32_t col, uint32_t text);
    // Texts that the sheets of a workbook share (its shared strings), kept
    // once for all of them; a cell shows one of them by its number.
    void ShareTexts(std::shared_ptr<const TTextStore> texts) { m_sharedTexts = std::move(texts); }
    void SetSharedText(int32_t row, int32_t col, uint32_t index);

    TCellValue Cell(int32_t row, int32_t col) const;
    std::string_view TextOf(const TCell &cell) const
    {
        return cell.Text & SharedTextBit ? (*m_sharedTexts)[cell.Text & ~SharedTextBit] : m_texts[cell.Text];
    }
    TCellValue ValueOf(const TCell &cell) const;

    // Rows 0..RowSpan()-1 may hold cells; the cells of one row in
    // column order.
    int32_t RowSpan() const { return m_area.LastRow + 1; }
    std::span<const TCell> RowCells(int32_t row) const;
    // The rows that hold cells, in row order.
    struct TRow {
        int32_t Index;
        std::span<const TCell> Cells;
    };
    // Written out rather than as a ranges view: clang 14, which builds the
    // fuzz targets, cannot compile libstdc++ 12's iota view.
    class TRows {
    public:
        class TIterator {
        public:
            TIterator(const TSheet *sheet, size_t index) : m_sheet(sheet), m_index(index) {}
            TRow operator*() const { return m_sheet->RowAt(m_index); }
            TIterator &operator++()
            {
                ++m_index;
                return *this;
            }
            bool operator==(const TIterator &) const = default;

        private:
            const TSheet *m_sheet;
            size_t m_index;
        };

        explicit TRows(const TSheet *sheet) : m_sheet(sheet) {}
        size_t size() const { return m_sheet->m_rows.size(); }
        TRow operator[](size_t index) const { return m_sheet->RowAt(index); }
        // The sheet row of the index-th row, without its cells.
        int32_t IndexAt(size_t index) const { return m_sheet->m_rows[index].Index; }
        TIterator begin() const { return {m_sheet, 0}; }
        TIterator end() const { return {m_sheet, size()}; }

    private:
        const TSheet *m_sheet;
    };
    TRows Rows() const
    {
        SortInLateRows();
        return TRows(this);
    }

    // The cells that hold values.
    size_t CellCount() const
    {
        SortInLateRows();
        return m_cells.size();
    }

    // The used area; all four are -1 for an empty sheet.
    const TUsedArea &Area() const { return m_area; }
    bool IsEmpty() const { return m_area.IsEmpty(); }
    int32_t FirstRow() const { return m_area.FirstRow; }
    int32_t LastRow() const { return m_area.LastRow; }
    int32_t FirstCol() const { return m_area.FirstCol; }
    int32_t LastCol() const { return m_area.LastCol; }

    // Column widths in characters (0: the default width).
    const std::vector<double> &ColWidths() const { return m_colWidths; }
    void SetColWidth(int32_t col, double chars);
    // Sizes the columns from the first to the last used one to the
    // longest text or number in them.
    void FitColumns();

    // Values of the file that no cell can hold (a number that is not
    // finite), left out as empty cells; the import warns of them.
    void NoteUnreadableValue() { ++m_unreadableValues; }
    int64_t UnreadableValues() const { return m_unreadableValues; }
    // Cells whose value the file lost (a formula's text result without
    // its text), left out as empty cells; the import names the first.
    void NoteLostCell(int32_t row, int32_t col)
    {
        if (m_lostCells++ == 0)
            m_firstLostCell = {row, col};
    }
    int64_t LostCells() const { return m_lostCells; }
    // Row and column of the first lost cell.
    std::pair<int32_t, int32_t> FirstLostCell() const { return m_firstLostCell; }

    void ReserveRows(int32_t rows) { m_rows.reserve(static_cast<size_t>(rows)); }
    // Room for this many cells written in order.
    void ReserveCells(size_t cells) { m_cells.reserve(cells); }
    // No cells, texts, unreadable values or lost cells any more; the room
    // stays.
    void Clear();

private:
    // Set in a cell's Text when it counts in the shared texts.
    static constexpr uint32_t SharedTextBit = uint32_t{1} << 31;

    // A row's cells run from First up to the next row's First.
    struct TRowStart {
        int32_t Index;
        size_t First;
    };

    // The cell, added when it is not there yet. A cell to the right of
    // the last one, in the last row or a row below it, is appended here;
    // the rest takes PlaceElsewhere.
    TCell &Place(int32_t row, int32_t col)
    {
        const bool inSheet = row >= 0 && row < XlsxLimits.Rows && col >= 0 && col < XlsxLimits.Cols;
        const bool newRow = m_rows.empty() || m_rows.back().Index < row;
        if (!inSheet || !(newRow || (m_rows.back().Index == row && m_cells.size() > m_rows.back().First &&
                                     m_cells.back().Col < col)))
            return PlaceElsewhere(row, col);
        m_area.Add(row, col);
        if (newRow)
            m_rows.push_back(TRowStart{row, m_cells.size()});
        TCell &cell = m_cells.emplace_back();
        cell.Col = static_cast<uint16_t>(col);
        return cell;
    }
    TCell &PlaceElsewhere(int32_t row, int32_t col);
    std::span<const TCell> CellsOfRow(size_t index) const;
    TRow RowAt(size_t index) const { return {m_rows[index].Index, CellsOfRow(index)}; }
    void SortInLateRows() const;

    std::string m_name;
    // Rows holding cells, in row order, with their cells one after another
    // in m_cells: a million rows take a few large blocks, not a million
    // small ones. Cells written to a row above the last wait in m_lateRows
    // until the next read.
    mutable TLargeVector<TRowStart> m_rows;
    mutable TLargeVector<TCell> m_cells;
    mutable std::map<int32_t, std::vector<TCell>> m_lateRows;
    TTextStore m_texts;
    std::shared_ptr<const TTextStore> m_sharedTexts;
    std::vector<double> m_colWidths;
    TUsedArea m_area;
    int64_t m_unreadableValues = 0;
    int64_t m_lostCells = 0;
    std::pair<int32_t, int32_t> m_firstLostCell{-1, -1};
};

// The most of a sheet's name that is read from a file, in bytes. A name
// keeps at most 31 characters, so a longer one could only be characters
// left out, or damage; a name of megabytes costs what a short one costs.
inline constexpr size_t SheetNameReadLimit = 4096;

// Names made fit for the sheets of one workbook: of the first
// SheetNameReadLimit bytes of a name, the characters []:*?/\ left out,
// apostrophes trimmed from both ends, at most 31 characters, "Sheet" and
// the sheet's number when nothing is left, and unique regardless of case
// (a repeated name gets " (2)", " (3)" and so on, cut to keep 31
// characters). Each name costs about the same however many names are
// taken.
class TSheetNames {
public:
    std::string Fit(std::string_view name);

private:
    std::unordered_set<std::string> m_taken;            // in lower case
    std::unordered_map<std::string, int> m_nextNumber;  // by the name before its number, in lower case
};

// Named sheets in order. A workbook read from a file keeps the file's
// bytes, read once, and unpacks each sheet from them when it is first
// asked for; entries of the file that name the same sheet data share one
// read.
class TWorkbook {
public:
    // Fills a sheet from its file; raises EWorkbookError when it cannot.
    using TSheetLoader = std::function<void(TSheet &sheet)>;

    // A new last sheet, named by TSheetNames.
    TSheet &AddSheet(const std::string &name);
    // A new last sheet that load fills when it is first asked for; an
    // entry of a source already added shares that source's sheet.
    void AddSheetFrom(const std::string &name, const std::string &source, TSheetLoader load);

    size_t SheetCount() const { return m_entries.size(); }
    const std::string &SheetName(size_t index) const { return m_entries.at(index).Name; }
    // The sheet's cells, read now when they have not been. Entries that
    // share a source give the same sheet, named after the first of them;
    // a sheet that could not be read gives the same EWorkbookError again.
    TSheet &Sheet(size_t index);
    const TSheet &Sheet(size_t index) const;

private:
    struct TEntry {
        std::string Name;
        size_t Source;
    };
    struct TSource {
        TSheetLoader Load;
        std::unique_ptr<TSheet> Sheet;
        std::string Failure; // the message of a load that failed, not tried again
    };

    std::vector<TEntry> m_entries;
    mutable std::vector<TSource> m_sources;
    std::unordered_map<std::string, size_t> m_sourceIndex;
    TSheetNames m_names;
};

// The row whose cells name the columns where the names row is guessed, one
// rule for every reader of sheets: the first used row, or, with two
// columns or more, the first row holding more than one value, so that a
// title above the names is passed over; the first used row again where no
// row holds more than one. -1 for an empty sheet.
int32_t GuessNamesRow(const TSheet &sheet);

// Days between the 1904 and the 1900 date systems of workbooks.
inline constexpr double Date1904Offset = 1462;

// Workbooks of the 1900 date system count 29 February 1900, a day that
// never was, so their serial numbers before 1 March 1900 are one below
// the program's day numbers. Date and date-time cells pass through these
// on their way in and out.
double SerialToDate(double serial);
double DateToSerial(double date);

// The shortest text that reads back as exactly the number, with a point
// as decimal separator ("12.5", "1e-07").
std::string ShortestNumberText(double value);

} // namespace zav
