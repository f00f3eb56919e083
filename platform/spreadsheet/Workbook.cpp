/*
 * Stores sheets as rows of typed cells and lets a workbook load each sheet on first use. Cells
 * written in order are appended to one array; those for rows above the last wait in a map until a
 * read merges them in, so a read that looks at rows or cells sorts first. Text cells carry only a
 * number into a text store. The workbook's entries point to sources, which hold the sheet, its
 * loader or the message of a failed load.
 */
#include "platform/spreadsheet/Workbook.h"

#include "base/Utf8.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace zav {

namespace {

constexpr size_t MaxSheetNameLength = 31;

// Positions count from 0, so row 1048575 and column 16383 are the last allowed. Columns that pass
// fit the 16 bits of TCell::Col.
void CheckPosition(int32_t row, int32_t col)
{
    if (row < 0 || row >= XlsxLimits.Rows || col < 0 || col >= XlsxLimits.Cols)
        throw EWorkbookError("A cell lies beyond the last cell a workbook can hold (XFD1048576).");
}

// A name of nothing but apostrophes comes back empty, which Fit then replaces.
std::string TrimApostrophes(const std::string &name)
{
    const size_t first = name.find_first_not_of('\'');
    if (first == std::string::npos)
        return {};
    return name.substr(first, name.find_last_not_of('\'') - first + 1);
}

// The name with every letter in lower case, so that names equal but for
// case are one key.
std::string LowerCaseName(const std::string &name)
{
    std::u32string chars = Utf8ToU32(name);
    for (char32_t &c : chars)
        c = LowerCaseChar(c);
    return U32ToUtf8(chars);
}

} // namespace

namespace {

// The cell of column col among cells[first..], which are in column order,
// added when it is not there yet.
template <typename Cells>
TCell &PlaceInRow(Cells &cells, size_t first, uint16_t col)
{
    // The size is compared first because, with no cell in this row yet, back() would be a cell of
    // an earlier row or not exist.
    if (cells.size() == first || cells.back().Col < col) {
        cells.push_back(TCell{});
        cells.back().Col = col;
        return cells.back();
    }
    auto at = std::lower_bound(cells.begin() + static_cast<std::ptrdiff_t>(first), cells.end(), col,
                               [](const TCell &cell, uint16_t value) { return cell.Col < value; });
    // A cell already in the column is returned with its old contents, so the caller must set each
    // field that its kind uses.
    if (at == cells.end() || at->Col != col) {
        at = cells.insert(at, TCell{});
        at->Col = col;
    }
    return *at;
}

// Appends the cells of one row from older and newer cells, each in column
// order; a newer cell takes the place of an older one in its column.
template <typename Cells>
void MergeRowCells(Cells &out, std::span<const TCell> older, std::span<const TCell> newer)
{
    auto o = older.begin(), n = newer.begin();
    while (o != older.end() || n != newer.end()) {
        // Older columns 1 and 3 with newer 3 and 4 give 1 from the older, then 3 and 4 from the
        // newer; the older 3 is stepped over below.
        if (n == newer.end() || (o != older.end() && o->Col < n->Col)) {
            out.push_back(*o++);
        } else {
            if (o != older.end() && o->Col == n->Col)
                ++o;
            out.push_back(*n++);
        }
    }
}

} // namespace

void TSheet::Clear()
{
    m_rows.clear();
    m_cells.clear();
    m_lateRows.clear();
    m_texts.clear();
    // Shared texts are let go too, so ShareTexts must be called again before SetSharedText. The
    // column widths stay.
    m_sharedTexts.reset();
    m_area = {};
    m_unreadableValues = 0;
    m_lostCells = 0;
    m_firstLostCell = {-1, -1};
}

TCell &TSheet::PlaceElsewhere(int32_t row, int32_t col)
{
    CheckPosition(row, col);
    m_area.Add(row, col);
    const auto c = static_cast<uint16_t>(col);
    // Inserting here would shift the starts of the rows after it, so the cell waits apart, even
    // when its row is already in m_rows. SortInLateRows later lets it replace a stored cell of the
    // same column.
    if (!m_rows.empty() && m_rows.back().Index > row)
        return PlaceInRow(m_lateRows[row], 0, c);
    if (m_rows.empty() || m_rows.back().Index < row)
        m_rows.push_back(TRowStart{row, m_cells.size()});
    return PlaceInRow(m_cells, m_rows.back().First, c);
}

std::span<const TCell> TSheet::CellsOfRow(size_t index) const
{
    // The last row has no next start and ends with the cells: starts 0 and 3 among 5 cells give
    // cells 0 to 2 and 3 to 4.
    const size_t end = index + 1 < m_rows.size() ? m_rows[index + 1].First : m_cells.size();
    return std::span<const TCell>(m_cells).subspan(m_rows[index].First, end - m_rows[index].First);
}

// Merges the waiting rows into new arrays in one pass over both, each being in row order. Rows 0
// and 5 with waiting rows 3 and 5 become 0, 3 and 5, the last merged cell by cell. Spans taken
// before such a merge are no longer valid.
void TSheet::SortInLateRows() const
{
    if (m_lateRows.empty())
        return;
    size_t lateCells = 0;
    for (const auto &late : m_lateRows)
        lateCells += late.second.size();
    TLargeVector<TRowStart> rows;
    TLargeVector<TCell> cells;
    rows.reserve(m_rows.size() + m_lateRows.size());
    cells.reserve(m_cells.size() + lateCells);
    auto addRow = [&](int32_t index, std::span<const TCell> older, std::span<const TCell> newer) {
        // The row's start is noted before its cells are appended.
        rows.push_back(TRowStart{index, cells.size()});
        MergeRowCells(cells, older, newer);
    };
    auto late = m_lateRows.begin();
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const int32_t index = m_rows[i].Index;
        for (; late != m_lateRows.end() && late->first < index; ++late)
            addRow(late->first, {}, late->second);
        if (late != m_lateRows.end() && late->first == index)
            addRow(index, CellsOfRow(i), (late++)->second);
        else
            addRow(index, CellsOfRow(i), {});
    }
    for (; late != m_lateRows.end(); ++late)
        addRow(late->first, {}, late->second);
    // Replaced only now, since CellsOfRow reads the old arrays throughout the loop.
    m_rows = std::move(rows);
    m_cells = std::move(cells);
    m_lateRows.clear();
}

void TSheet::SetText(int32_t row, int32_t col, std::string_view text)
{
    SetTextRef(row, col, AddText(text));
}

void TSheet::SetBoolean(int32_t row, int32_t col, bool value)
{
    TCell &cell = Place(row, col);
    cell.Kind = TCellKind::Boolean;
    cell.Number = value ? 1 : 0;
    cell.Shape = TNumberShape::General;
}

void TSheet::SetError(int32_t row, int32_t col, std::string_view code)
{
    // Stored before the cell is placed, so that a text store that is full raises its error without
    // leaving an empty cell behind.
    const uint32_t text = AddText(code);
    TCell &cell = Place(row, col);
    cell.Kind = TCellKind::Error;
    cell.Text = text;
    cell.Shape = TNumberShape::General;
}

void TSheet::SetSharedText(int32_t row, int32_t col, uint32_t index)
{
    // Checked on writing because TextOf looks the number up without a check.
    if (!m_sharedTexts || index >= m_sharedTexts->size())
        throw EWorkbookError("The workbook is damaged (a shared string that is not there).");
    // A store's numbers stay below 2^31, which leaves the top bit free to tell shared texts from
    // the sheet's own.
    SetTextRef(row, col, index | SharedTextBit);
}

void TSheet::SetTextRef(int32_t row, int32_t col, uint32_t text)
{
    TCell &cell = Place(row, col);
    cell.Kind = TCellKind::Text;
    cell.Text = text;
    cell.Shape = TNumberShape::General;
}

std::span<const TCell> TSheet::RowCells(int32_t row) const
{
    SortInLateRows();
    const auto at = std::lower_bound(m_rows.begin(), m_rows.end(), row,
                                     [](const TRowStart &r, int32_t value) { return r.Index < value; });
    // A row without cells, or outside the sheet, gives an empty span.
    return at != m_rows.end() && at->Index == row ? CellsOfRow(static_cast<size_t>(at - m_rows.begin()))
                                                  : std::span<const TCell>();
}

TCellValue TSheet::ValueOf(const TCell &cell) const
{
    TCellValue value{cell.Kind, cell.Shape, cell.Number, {}};
    if (cell.Kind == TCellKind::Text || cell.Kind == TCellKind::Error)
        value.Text = TextOf(cell);
    return value;
}

TCellValue TSheet::Cell(int32_t row, int32_t col) const
{
    const std::span<const TCell> cells = RowCells(row);
    const auto c = static_cast<uint16_t>(col);
    // Without this test the 16-bit c would wrap, and column 65536 would find the cell of column 0.
    if (col < 0 || col >= XlsxLimits.Cols)
        return {};
    // In a row filled from column 0 without gaps, a cell's place equals its column and no search
    // is needed. With columns 0, 2 and 5, place 2 holds column 5, so column 2 is searched for
    // below.
    if (static_cast<size_t>(col) < cells.size() && cells[static_cast<size_t>(col)].Col == c)
        return ValueOf(cells[static_cast<size_t>(col)]);
    const auto at = std::lower_bound(cells.begin(), cells.end(), c,
                                     [](const TCell &cell, uint16_t v) { return cell.Col < v; });
    return at != cells.end() && at->Col == c ? ValueOf(*at) : TCellValue{};
}

void TSheet::SetColWidth(int32_t col, double chars)
{
    CheckPosition(0, col);
    if (static_cast<size_t>(col) >= m_colWidths.size())
        m_colWidths.resize(static_cast<size_t>(col) + 1, 0);
    m_colWidths[static_cast<size_t>(col)] = chars;
}

void TSheet::FitColumns()
{
    if (IsEmpty())
        return;
    // The loop below sees only m_cells, so waiting rows must be merged first.
    SortInLateRows();
    std::vector<size_t> longest(static_cast<size_t>(m_area.LastCol) + 1, 0);
    for (const TCell &cell : m_cells) {
        size_t length = 0;
        // A number shown as a date or time counts as 10 characters whatever its value.
        if (cell.Kind == TCellKind::Number)
            length = cell.Shape == TNumberShape::General ? ShortestNumberText(cell.Number).size() : 10;
        else if (cell.Kind == TCellKind::Boolean)
            length = 5;
        else if (cell.Kind != TCellKind::Empty)
            length = Utf8Length(std::string(TextOf(cell)));
        longest[cell.Col] = std::max(longest[cell.Col], length);
    }
    for (int32_t col = m_area.FirstCol; col <= m_area.LastCol; ++col) {
        const size_t chars = longest[static_cast<size_t>(col)];
        // Two characters of room are added and 255 is the most: 8 characters give 10, 300 give
        // 255. A column without text or numbers goes back to the default width.
        SetColWidth(col, chars == 0 ? 0 : std::min<double>(255, static_cast<double>(chars) + 2));
    }
}

std::string TSheetNames::Fit(std::string_view name)
{
    std::string clean;
    // Going byte by byte cannot split a character: the bytes left out are ASCII, which never occur
    // inside a longer UTF-8 sequence.
    for (const char c : CutUtf8Bytes(name, SheetNameReadLimit))
        if (std::string_view("[]:*?/\\").find(c) == std::string_view::npos)
            clean.push_back(c);
    clean = Utf8Prefix(TrimApostrophes(clean), MaxSheetNameLength);
    // The number counts the names given so far, so a third sheet without a usable name becomes
    // "Sheet3".
    if (clean.empty())
        clean = "Sheet" + std::to_string(m_taken.size() + 1);
    std::string fitted = clean;
    // After "Data", the name "data" becomes "data (2)" and "DATA" then "DATA (3)", as all three
    // share one lower-case key.
    if (m_taken.contains(LowerCaseName(fitted))) {
        // Numbers already given to this name are not tried again.
        int &next = m_nextNumber.try_emplace(LowerCaseName(clean), 2).first->second;
        do {
            const std::string suffix = " (" + std::to_string(next++) + ")";
            // The name gives way to the suffix: 31 characters keep 27 before " (2)" and 26 before
            // " (10)". The loop goes on when the file itself already used the numbered name.
            fitted = Utf8Prefix(clean, MaxSheetNameLength - suffix.size()) + suffix;
        } while (m_taken.contains(LowerCaseName(fitted)));
    }
    m_taken.insert(LowerCaseName(fitted));
    return fitted;
}

TSheet &TWorkbook::AddSheet(const std::string &name)
{
    const std::string fitted = m_names.Fit(name);
    m_entries.push_back(TEntry{fitted, m_sources.size()});
    // The sheet lives on the heap, so the reference returned stays valid when m_sources grows.
    m_sources.push_back(TSource{{}, std::make_unique<TSheet>(fitted), {}});
    return *m_sources.back().Sheet;
}

void TWorkbook::AddSheetFrom(const std::string &name, const std::string &source, TSheetLoader load)
{
    // The index is that of the source about to be appended. For a known source it stays the old
    // one, and the load passed in is not used.
    const auto [at, added] = m_sourceIndex.try_emplace(source, m_sources.size());
    if (added)
        m_sources.push_back(TSource{std::move(load), nullptr, {}});
    m_entries.push_back(TEntry{m_names.Fit(name), at->second});
}

const TSheet &TWorkbook::Sheet(size_t index) const
{
    const TEntry &entry = m_entries.at(index);
    TSource &source = m_sources[entry.Source];
    if (!source.Failure.empty())
        throw EWorkbookError(source.Failure);
    if (!source.Sheet) {
        // Filled apart and kept only when the load succeeds, so a half-read sheet is never handed
        // out. An EWorkbookError is remembered and raised again on later calls; after another
        // exception the next call loads anew.
        auto sheet = std::make_unique<TSheet>(entry.Name);
        try {
            source.Load(*sheet);
        } catch (const EWorkbookError &error) {
            source.Failure = error.what();
            throw;
        }
        source.Sheet = std::move(sheet);
    }
    return *source.Sheet;
}

TSheet &TWorkbook::Sheet(size_t index)
{
    // The sheets live apart from the workbook object.
    return const_cast<TSheet &>(std::as_const(*this).Sheet(index));
}

double SerialToDate(double serial)
{
    // Serial 59 is 28 February 1900, the program's day 60; from 61, 1 March, both counts agree.
    // Values below 1 are bare times of day and stay as they are.
    return serial >= 1 && serial < 60 ? serial + 1 : serial;
}

double DateToSerial(double date)
{
    // The reverse shift: day 60.5 becomes 59.5, while day 61 stays, so no result falls on serial
    // 60.
    return date >= 2 && date < 61 ? date - 1 : date;
}

int32_t GuessNamesRow(const TSheet &sheet)
{
    // In a single column no row can hold two values. An empty sheet leaves here too, with -1.
    if (sheet.IsEmpty() || sheet.FirstCol() == sheet.LastCol())
        return sheet.FirstRow();
    // A text cell with an empty text is stored but does not count as a value.
    const auto holdsValue = [&](const TCell &cell) {
        return cell.Kind != TCellKind::Empty && !(cell.Kind == TCellKind::Text && sheet.TextOf(cell).empty());
    };
    for (const TSheet::TRow row : sheet.Rows())
        if (std::count_if(row.Cells.begin(), row.Cells.end(), holdsValue) > 1)
            return row.Index;
    return sheet.FirstRow();
}

std::string ShortestNumberText(double value)
{
    char buffer[64];
    // Without a precision, to_chars writes the shortest form that reads back exactly, with a point
    // in any locale; 64 bytes are ample for a double.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

} // namespace zav
