/*
 * Keeps a sheet's contents in a sparse map from a packed row and column key to a cell, with types,
 * colours, fonts, locks, alignment and borders in separate layers looked up per cell. Incoming
 * text goes through the cell's type to become a raw value, and display text is made from that
 * value on the way out, both with the store's own locale settings. A type must therefore be set
 * before the text it is meant to parse. Copying, exporting and measuring walk the filled cells by
 * key, so their order rests on the row being the high half of the key.
 */
#include "platform/grid/GridStore.h"

#include "base/ColumnLetters.h"
#include "base/Exceptions.h"
#include "base/Locale.h"
#include "platform/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace zav {

// Plain side bits apply to every cell asked about, while the outline bit adds a side only on the
// block's rim. For columns 2 to 4 and rows 3 to 5 with the outline bit alone, cell (2, 3) gets
// left and top, 1 | 4 = 5, and cell (3, 4) gets 0.
std::uint16_t TGridBorder::EdgesAt(int col, int row) const
{
    std::uint16_t edges = Type & (kGridBorderLeft | kGridBorderRight | kGridBorderTop |
                                  kGridBorderBottom);
    if (Type & kGridBorderOutline) {
        if (!Area.AllCols() && col == Area.Col)
            edges |= kGridBorderLeft;
        if (!Area.AllCols() && col == Area.Col2)
            edges |= kGridBorderRight;
        if (!Area.AllRows() && row == Area.Row)
            edges |= kGridBorderTop;
        if (!Area.AllRows() && row == Area.Row2)
            edges |= kGridBorderBottom;
        // A block of whole rows has no first column to compare with, so its left edge falls on
        // column 1. It has no last column of its own either, so the outline adds no right edge.
        // Whole columns work the same way with top and bottom.
        if (Area.AllCols() && col == 1)
            edges |= kGridBorderLeft;
        if (Area.AllRows() && row == 1)
            edges |= kGridBorderTop;
    }
    return edges;
}

namespace {

// The grid's separators are single characters. Many locales group digits
// with a no-break space of several UTF-8 bytes: a plain space shows and
// reads the same, where its first byte alone would be broken text.
char SeparatorChar(const std::string &s, char fallback)
{
    if (s.size() == 1)
        return s[0];
    if (s == "\u00A0" || s == "\u202F" || s == "\u2009")
        return ' ';
    // An empty separator, or another one of several bytes, can't be held in a char, so the
    // caller's default is used.
    return fallback;
}

} // namespace

TGridLocaleSettings GridLocaleFromCurrent()
{
    const TLocale &l = CurrentLocale();
    TGridLocaleSettings g;
    g.DecimalSeparator = SeparatorChar(l.DecimalSeparator, '.');
    g.ThousandSeparator = SeparatorChar(l.ThousandSeparator, ',');
    g.TimeSeparator = SeparatorChar(l.TimeSeparator, ':');
    // An empty format keeps the default of the struct, so the grid does not start with a blank
    // pattern.
    if (!l.ShortDateFormat.empty())
        g.ShortDateFormat = l.ShortDateFormat;
    if (!l.LongTimeFormat.empty())
        g.LongTimeFormat = l.LongTimeFormat;
    g.TimeAMString = l.TimeAMString;
    g.TimePMString = l.TimePMString;
    g.ShortDayNames.assign(l.ShortDayNames.begin(), l.ShortDayNames.end());
    g.LongDayNames.assign(l.LongDayNames.begin(), l.LongDayNames.end());
    g.ShortMonthNames.assign(l.ShortMonthNames.begin(), l.ShortMonthNames.end());
    g.LongMonthNames.assign(l.LongMonthNames.begin(), l.LongMonthNames.end());
    return g;
}

// The locale is copied once here; a later change of the program's locale doesn't reach this store.
TGridStore::TGridStore() : m_locale(GridLocaleFromCurrent()) {}

// Calls f row by row for the addressed cells. An explicit index is passed on unchecked, so callers
// rely on SetCell to turn away one outside the sheet.
template <class F>
void TGridStore::ForEachCell(int col, int row, F &&f)
{
    // -1 stands for 1 to the maximum, which leaves out the headers at 0. On a sheet with no
    // columns the range is 1 to 0 and nothing is called.
    const int c1 = col == -1 ? 1 : col, c2 = col == -1 ? m_maxCols : col;
    const int r1 = row == -1 ? 1 : row, r2 = row == -1 ? m_maxRows : row;
    // Wide counters: a range ending at INT_MAX must end, not wrap.
    for (std::int64_t r = r1; r <= r2; ++r)
        for (std::int64_t c = c1; c <= c2; ++c)
            f(static_cast<int>(c), static_cast<int>(r));
}

void TGridStore::SetMaxCols(int cols)
{
    cols = std::max(cols, 0);
    // Only contents are dropped. Types, styles and widths beyond the new edge stay and apply again
    // if the sheet grows back.
    if (cols < m_maxCols)
        std::erase_if(m_cells, [cols](const auto &kv) {
            return static_cast<int>(static_cast<std::uint32_t>(kv.first)) > cols;
        });
    m_maxCols = cols;
    // std::clamp needs a lower bound no greater than the upper one, so a sheet of 0 columns still
    // clamps to 1..1.
    m_active.Col = std::clamp(m_active.Col, 1, std::max(cols, 1));
}

void TGridStore::SetMaxRows(int rows)
{
    rows = std::max(rows, 0);
    if (rows < m_maxRows)
        std::erase_if(m_cells, [rows](const auto &kv) {
            return static_cast<int>(kv.first >> 32) > rows;
        });
    m_maxRows = rows;
    m_active.Row = std::clamp(m_active.Row, 1, std::max(rows, 1));
}

// The pointer leads into the map. It survives the insertion of other cells, as unordered_map keeps
// its elements in place, but not the erasing of this one.
const TGridCell *TGridStore::FindCell(int col, int row) const
{
    const auto it = m_cells.find(Key(col, row));
    return it == m_cells.end() ? nullptr : &it->second;
}

void TGridStore::SetCell(int col, int row, const TGridCell &cell)
{
    // Index 0 passes, since headers are stored in the same map; a position outside the sheet is
    // ignored without an error.
    if (col < 0 || row < 0 || col > m_maxCols || row > m_maxRows)
        return;
    // An empty value is kept as no entry at all, so HasData and DataExtent see it as empty. A
    // header emptied this way shows its numbering again.
    if (cell.Value.empty())
        m_cells.erase(Key(col, row));
    else
        m_cells[Key(col, row)] = cell;
}

void TGridStore::SetData(int col, int row, const std::string &text)
{
    // Header text is stored as given, with no type to parse it. A -1 combined with index 0 does
    // nothing, because ranges don't reach the headers.
    if (col == 0 || row == 0) {
        if (col >= 0 && row >= 0)
            SetCell(col, row, {text, true});
        return;
    }
    // The type is looked up per cell, so one call over a range of mixed types may store different
    // raw values from the same text.
    ForEachCell(col, row, [&](int c, int r) { SetCell(c, r, CellType(c, r).FromDisplay(text, m_locale)); });
}

std::string TGridStore::GetData(int col, int row) const
{
    const TGridCell *cell = FindCell(col, row);
    if (!cell)
        return {};
    if (col == 0 || row == 0)
        return cell->Value;
    return CellType(col, row).DisplayText(*cell, m_locale);
}

void TGridStore::SetValue(int col, int row, const std::string &raw)
{
    // A header has no raw form apart from its text, so both setters store it alike.
    if (col == 0 || row == 0) {
        SetData(col, row, raw);
        return;
    }
    ForEachCell(col, row, [&](int c, int r) { SetCell(c, r, CellType(c, r).FromRaw(raw)); });
}

std::string TGridStore::GetValue(int col, int row) const
{
    const TGridCell *cell = FindCell(col, row);
    return cell ? cell->Value : std::string();
}

void TGridStore::ClearData(int col, int row)
{
    if (col == -1 && row == -1) {
        // Erasing by predicate visits only filled cells; ForEachCell would go through 250,000
        // positions on the default sheet of 500 by 500.
        std::erase_if(m_cells, [](const auto &kv) {
            return static_cast<std::uint32_t>(kv.first) != 0 && (kv.first >> 32) != 0;
        });
        return;
    }
    if (col == -1 || row == -1) {
        std::erase_if(m_cells, [col, row](const auto &kv) {
            const int c = static_cast<int>(static_cast<std::uint32_t>(kv.first));
            const int r = static_cast<int>(kv.first >> 32);
            // ClearData(-1, 3) empties row 3 from column 1 on, but the header at (0, 3) stays.
            return c > 0 && r > 0 && (col == -1 || c == col) && (row == -1 || r == row);
        });
        return;
    }
    // A single address is erased as it is, so a header can be cleared by naming it.
    m_cells.erase(Key(col, row));
}

void TGridStore::Clear(int col, int row)
{
    ClearData(col, row);
    const TGridRect area{col, row, col, row};
    if (area.IsWholeSheet()) {
        m_types.Clear();
        m_colors.Clear();
        m_fonts.Clear();
        m_locks.Clear();
        m_aligns.Clear();
        m_borders.Clear();
        return;
    }
    // Defaults are laid over the area rather than older settings removed, because a wider rule may
    // still cover it. Clearing one cell of a coloured column has to hide the column's colour
    // there.
    m_types.Set(area, m_defaultType);
    m_colors.Set(area, {});
    m_fonts.Set(area, {});
    m_locks.Set(area, false);
    m_aligns.Set(area, TGridAlign::Default);
    m_borders.Set(area, {});
}

std::string TGridStore::HeaderText(int col, int row) const
{
    if (const TGridCell *cell = FindCell(col, row))
        return cell->Value;
    // Each branch needs the other index to be above 0, so the corner (0, 0) stays blank unless it
    // has text of its own.
    if (row == 0 && col > 0) {
        if (m_colHeaderDisplay == 1)
            return std::to_string(col);
        if (m_colHeaderDisplay == 2)
            return ColumnLetters(col);
    } else if (col == 0 && row > 0) {
        if (m_rowHeaderDisplay == 1)
            return std::to_string(row);
        if (m_rowHeaderDisplay == 2)
            return ColumnLetters(row);
    }
    return {};
}

void TGridStore::SetCellType(const TGridRect &area, const TGridCellType &type)
{
    m_types.Set(area, type);
}

// The reference points into the layer or at the default type, so don't hold it across a call that
// changes types, such as SetCellType, Clear or DropRows.
const TGridCellType &TGridStore::CellType(int col, int row) const
{
    // The layer hands back copies; a type is looked up for every painted
    // cell, so find the stored object itself.
    const auto &cells = m_types.Cells();
    std::uint64_t cellSeq = 0;
    const TGridCellType *cellType = nullptr;
    if (!cells.empty()) {
        const auto it = cells.find(Key(col, row));
        if (it != cells.end()) {
            cellSeq = it->second.Seq;
            cellType = &it->second.Value;
        }
    }
    const auto &rules = m_types.Rules();
    // The newest setting wins, and the rules are walked from the newest back. If the cell's own
    // entry has Seq 5 and the rules have 3 and 8, only the rule at 8 is tested; when it doesn't
    // contain the cell, the walk stops at 3 and the cell's own type is used. Without an entry,
    // cellSeq is 0 and older rules are searched too.
    for (auto r = rules.rbegin(); r != rules.rend() && r->Seq > cellSeq; ++r)
        if (r->Area.Contains(col, row))
            return r->Value;
    return cellType ? *cellType : m_defaultType;
}

void TGridStore::SetColors(const TGridRect &area, const TGridColors &colors)
{
    m_colors.Set(area, colors);
}

TGridColors TGridStore::Colors(int col, int row) const
{
    return m_colors.Get(col, row).value_or(TGridColors{});
}

void TGridStore::SetFont(const TGridRect &area, const TGridFont &font)
{
    m_fonts.Set(area, font);
}

TGridFont TGridStore::Font(int col, int row) const
{
    return m_fonts.Get(col, row).value_or(TGridFont{});
}

void TGridStore::SetLock(const TGridRect &area, bool locked)
{
    m_locks.Set(area, locked);
}

bool TGridStore::IsLocked(int col, int row) const
{
    // No setting means unlocked, so protection, which starts switched on, holds nothing back until
    // a lock is set.
    return m_locks.Get(col, row).value_or(false);
}

void TGridStore::SetAlign(const TGridRect &area, TGridAlign align)
{
    m_aligns.Set(area, align);
}

TGridAlign TGridStore::Align(int col, int row) const
{
    // A stored Default counts as no setting, which is how Clear can undo an alignment from a wider
    // rule.
    const TGridAlign a = m_aligns.Get(col, row).value_or(TGridAlign::Default);
    if (a != TGridAlign::Default)
        return a;
    const TGridCellType &type = CellType(col, row);
    if (type.Kind == TGridCellKind::Edit || type.IsRightAligned()) {
        // The edit styles of text and number cells: 1 centred, 2 right.
        if ((type.Style & 3) == 1)
            return TGridAlign::Centre;
        if ((type.Style & 3) == 2)
            return TGridAlign::Right;
    }
    const TGridCell *cell = FindCell(col, row);
    // Content marked literal goes left even in a right-aligned type; an empty cell follows the
    // type.
    return type.IsRightAligned() && !(cell && cell->Literal) ? TGridAlign::Right : TGridAlign::Left;
}

void TGridStore::SetBorder(const TGridRect &area, std::uint16_t type, std::uint16_t style,
                           TGridColor color)
{
    // The block is stored within the value because EdgesAt later needs its corners to find the
    // outline.
    m_borders.Set(area, TGridBorder{type, style, color, area});
}

std::uint16_t TGridStore::BorderEdges(int col, int row, TGridColor *color) const
{
    const auto b = m_borders.Get(col, row);
    // With no border set, *color keeps what the caller had in it, so read it only when the result
    // is not 0.
    if (!b)
        return 0;
    if (color)
        *color = b->Color;
    return b->EdgesAt(col, row);
}

double TGridStore::ColWidth(int col) const
{
    const auto it = m_colWidths.find(col);
    if (it != m_colWidths.end())
        return it->second;
    // The row header has its own default width, 5 characters at first against 9 for data columns.
    return col == 0 ? m_rowHeaderWidth : m_defaultColWidth;
}

void TGridStore::SetColWidth(int col, double width)
{
    if (col == -1) {
        m_defaultColWidth = width;
        // Single widths are dropped so that none hides the new default. Column 0 is kept, as it
        // belongs to the row header.
        std::erase_if(m_colWidths, [](const auto &kv) { return kv.first != 0; });
    } else if (col >= 0) {
        m_colWidths[col] = width;
    }
}

double TGridStore::RowHeight(int row) const
{
    if (m_rowHeights.empty())
        return m_defaultRowHeight;
    const auto it = m_rowHeights.find(row);
    return it == m_rowHeights.end() ? m_defaultRowHeight : it->second;
}

void TGridStore::SetRowHeight(int row, double height)
{
    if (row == -1) {
        // The header row falls back on the same default as the data rows, so its height is read
        // before the default changes and pinned afterwards. From 12.75 with no entry for row 0,
        // SetRowHeight(-1, 20) stores 12.75 for row 0 and gives the other rows 20.
        const auto header = m_rowHeights.find(0);
        const double headerHeight = header == m_rowHeights.end() ? m_defaultRowHeight
                                                                  : header->second;
        m_rowHeights.clear();
        m_defaultRowHeight = height;
        if (headerHeight != height)
            m_rowHeights[0] = headerHeight;
    } else if (row >= 0) {
        // A row at the default height needs no entry, which keeps the map small and often lets
        // RowHeight skip its lookup.
        if (height == m_defaultRowHeight)
            m_rowHeights.erase(row);
        else
            m_rowHeights[row] = height;
    }
}

void TGridStore::SetFreeze(int cols, int rows)
{
    m_frozenCols = std::max(cols, 0);
    m_frozenRows = std::max(rows, 0);
}

void TGridStore::SetActiveCell(int col, int row)
{
    m_active.Col = std::clamp(col, 1, std::max(m_maxCols, 1));
    m_active.Row = std::clamp(row, 1, std::max(m_maxRows, 1));
}

TGridRect TGridStore::SelectBlock() const
{
    if (m_hasBlock)
        return m_block;
    return TGridRect::Cell(m_active.Col, m_active.Row);
}

void TGridStore::SetSelectBlock(int col, int row, int col2, int row2)
{
    // Block sorts the corners, so (5, 4, 2, 1) is kept as columns 2 to 5 and rows 1 to 4. A -1 at
    // either end of an axis selects that whole axis.
    m_block = TGridRect::Block(col, row, col2, row2);
    m_hasBlock = true;
}

TGridRect TGridStore::Resolve(const TGridRect &area) const
{
    TGridRect r = area;
    if (r.AllCols()) {
        r.Col = 1;
        r.Col2 = m_maxCols;
    }
    if (r.AllRows()) {
        r.Row = 1;
        r.Row2 = m_maxRows;
    }
    return r;
}

// The two maxima are independent: cells at (7, 2) and (3, 9) give (7, 9), which may itself be
// empty. Headers don't count. Every call scans the whole map.
TGridCellPos TGridStore::DataExtent() const
{
    TGridCellPos ext{0, 0};
    for (const auto &kv : m_cells) {
        const int c = static_cast<int>(static_cast<std::uint32_t>(kv.first));
        const int r = static_cast<int>(kv.first >> 32);
        if (c > 0 && r > 0) {
            ext.Col = std::max(ext.Col, c);
            ext.Row = std::max(ext.Row, r);
        }
    }
    return ext;
}

std::string TGridStore::CopyText(const TGridRect &area) const
{
    TGridRect r = Resolve(area);
    if (area.AllCols() || area.AllRows()) {
        // Whole rows or columns copy what they hold, not empty space.
        const TGridCellPos ext = DataExtent();
        // At least one column and row remain, so copying a whole column of an empty sheet gives a
        // single CR LF.
        if (area.AllCols())
            r.Col2 = std::max(1, ext.Col);
        if (area.AllRows())
            r.Row2 = std::max(1, ext.Row);
    }
    // Only the cells that exist are looked at; the empty ones between
    // them are runs of separators.
    std::string out;
    const std::vector<std::uint64_t> keys = CellKeysIn(r);
    auto next = keys.begin();
    for (std::int64_t row = r.Row; row <= r.Row2; ++row) {
        std::int64_t col = r.Col;
        // The keys are sorted in the order of the row loop, so each row uses up its own keys and
        // leaves next at a later row.
        for (; next != keys.end() && static_cast<std::int64_t>(*next >> 32) == row; ++next) {
            const auto c = static_cast<int>(static_cast<std::uint32_t>(*next));
            // The distance from the last column written is the number of tabs due. For columns 2
            // to 5 with a in 3 and b in 5, the row is one tab, a, two tabs, b.
            out.append(static_cast<std::size_t>(c - col), '\t');
            out += GetData(c, static_cast<int>(row));
            col = c;
        }
        // Pads the row to the same number of fields as the others; an empty row over columns 2 to
        // 5 gets three tabs. The max keeps a reversed range from turning a negative count into a
        // huge size.
        out.append(static_cast<std::size_t>(std::max<std::int64_t>(r.Col2 - col, 0)), '\t');
        out += "\r\n";
    }
    return out;
}

std::vector<std::uint64_t> TGridStore::CellKeysIn(const TGridRect &area) const
{
    std::vector<std::uint64_t> keys;
    // The cost follows the number of filled cells, not the size of the block. A -1 left in the
    // upper bounds would match nothing, so callers resolve the area first.
    for (const auto &kv : m_cells) {
        const int c = static_cast<int>(static_cast<std::uint32_t>(kv.first));
        const int r = static_cast<int>(kv.first >> 32);
        if (c >= area.Col && c <= area.Col2 && r >= area.Row && r <= area.Row2)
            keys.push_back(kv.first);
    }
    // Keys hold the row above the column, so their order is row by row.
    std::sort(keys.begin(), keys.end());
    return keys;
}

std::vector<TGridCellPos> TGridStore::PasteText(int col, int row, const std::string &text)
{
    std::vector<TGridCellPos> changed;
    std::vector<std::string> lines;
    size_t start = 0;
    // A line break at the very end closes the last line and doesn't open an empty one, so text
    // from CopyText pastes back with as many rows as it had.
    while (start < text.size()) {
        size_t nl = text.find('\n', start);
        if (nl == std::string::npos)
            nl = text.size();
        std::string line = text.substr(start, nl - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = nl + 1;
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        // Added in 64 bits so that a paste near INT_MAX can't overflow; lines below the last row
        // are dropped.
        if (row + static_cast<std::int64_t>(i) > m_maxRows)
            break;
        const int r = row + static_cast<int>(i);
        size_t fieldStart = 0;
        for (std::int64_t wide = col;; ++wide) {
            const size_t tab = lines[i].find('\t', fieldStart);
            // After the last tab, tab is npos, and the difference is still at least the length
            // left, so substr takes the rest of the line.
            const std::string field = lines[i].substr(fieldStart, tab - fieldStart);
            // The limit only keeps the cast in range; the test of wide below is what drops fields
            // past the last column.
            const int c = static_cast<int>(std::min<std::int64_t>(wide, INT_MAX));
            if (wide <= m_maxCols && !(m_protect && IsLocked(c, r))) {
                if (const auto cell = CellType(c, r).ValidateEntry(field, m_locale)) {
                    const TGridCell *old = FindCell(c, r);
                    // An entry equal to the old cell, or an empty one over an empty cell, is not
                    // reported. An empty entry over a filled cell goes on to SetCell, which erases
                    // it.
                    if (!(old ? *old == *cell : cell->Value.empty())) {
                        SetCell(c, r, *cell);
                        changed.push_back({c, r});
                    }
                }
            }
            if (tab == std::string::npos)
                break;
            fieldStart = tab + 1;
        }
    }
    return changed;
}

std::vector<TGridCellPos> TGridStore::ClearBlockByUser(const TGridRect &area)
{
    std::vector<TGridCellPos> changed;
    // The keys are a copy, so erasing from the map inside the loop can't upset the iteration.
    // Empty cells have no key and are not reported.
    for (const std::uint64_t key : CellKeysIn(Resolve(area))) {
        const auto col = static_cast<int>(static_cast<std::uint32_t>(key));
        const auto row = static_cast<int>(key >> 32);
        if (!(m_protect && IsLocked(col, row))) {
            m_cells.erase(key);
            changed.push_back({col, row});
        }
    }
    return changed;
}

std::string TGridStore::TabText() const
{
    const TGridCellPos ext = DataExtent();
    // Without this return, Block would sort the corners 1 and 0 into the range 0 to 1 and take in
    // the headers.
    if (ext.Row == 0)
        return {};
    // Starts at (1, 1) wherever the first filled cell is, so leading empty rows and columns keep
    // their place in the text.
    return CopyText(TGridRect::Block(1, 1, ext.Col, ext.Row));
}

std::string TGridStore::QuotedText() const
{
    const TGridCellPos ext = DataExtent();
    std::string out;
    const std::vector<std::uint64_t> keys = CellKeysIn(TGridRect::Block(1, 1, ext.Col, ext.Row));
    auto next = keys.begin();
    for (std::int64_t row = 1; row <= ext.Row; ++row) {
        for (std::int64_t col = 1; col <= ext.Col; ++col) {
            if (col > 1)
                out += ',';
            out += '"';
            // Keys and loops run in the same order, so one moving iterator replaces a search per
            // cell. An empty cell doesn't advance it and leaves just a pair of quotes.
            if (next != keys.end() && *next == Key(static_cast<int>(col), static_cast<int>(row))) {
                for (char ch : GetData(static_cast<int>(col), static_cast<int>(row))) {
                    // A quote inside the text is doubled so that it doesn't end the field: 5"
                    // becomes "5""".
                    if (ch == '"')
                        out += '"';
                    out += ch;
                }
                ++next;
            }
            out += '"';
        }
        out += "\r\n";
    }
    return out;
}

bool TGridStore::SaveTabFile(const std::string &fileName) const
{
    // Only EInOutError turns into false; other exceptions still reach the caller.
    try {
        WriteFileAtomically(fileName, TabText(), false);
        return true;
    } catch (const EInOutError &) {
        return false;
    }
}

bool TGridStore::ExportToTextFile(const std::string &fileName) const
{
    try {
        WriteFileAtomically(fileName, QuotedText(), false);
        return true;
    } catch (const EInOutError &) {
        return false;
    }
}

void TGridStore::SaveToFile(const std::string &fileName) const
{
    // Write errors pass to the caller as exceptions here, unlike in the two text exports.
    WriteFileAtomically(fileName, SaveToBytes(), false);
}

void TGridStore::LoadFromFile(const std::string &fileName)
{
    // Binary mode keeps line-end bytes as they are on Windows. If the file can't be opened, the
    // store is left untouched.
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        throw EInOutError("Cannot open file " + fileName, errno);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LoadFromBytes(bytes);
}

void TGridStore::DropRows(int first, int last)
{
    // Starts at row 1 at the earliest, so the column headers survive.
    for (std::int64_t wide = std::max(first, 1); wide <= last; ++wide) {
        const int r = static_cast<int>(wide);
        // Column 0 is included, so the row's own header text goes with its contents.
        for (std::int64_t c = 0; c <= m_maxCols; ++c)
            m_cells.erase(Key(static_cast<int>(c), r));
        // Rules over whole columns or the sheet still apply when the row is filled again, and row
        // heights are not touched.
        m_types.DropRow(r, m_maxCols);
        m_colors.DropRow(r, m_maxCols);
        m_fonts.DropRow(r, m_maxCols);
        m_locks.DropRow(r, m_maxCols);
        m_aligns.DropRow(r, m_maxCols);
        m_borders.DropRow(r, m_maxCols);
    }
}

} // namespace zav
