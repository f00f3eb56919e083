/*
 * Finds and replaces text in the data editor's cells. The free functions decide whether one cell's
 * text matches and build its replaced text. TDataSearch supplies the order in which cells are
 * visited, a cyclic walk over the non-empty part of each column. Search first moves the start and
 * stop cells onto that walk, then steps with Next and tests each cell until it hits, reaches the
 * stop or has gone round once. Column lengths are read from the data set during the walk, so the
 * data set must outlive the search object.
 */
#include "editor/DataSearch.h"

#include "datamodel/Zav2Dat.h"
#include "datamodel/ZavVariable.h"

#include <QString>

#include <algorithm>

namespace zav {

namespace {

// Grid rows above the first case: case 1 is in grid row 3.
constexpr int HeaderRows = 2;

// Tells whether bytes equal characters, the condition for the bytewise comparison that ignores
// case.
bool IsAscii(const std::string &text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Position of the first occurrence of what in text from pos, in bytes;
// npos for none.
size_t FindFrom(const std::string &text, const std::string &what, size_t pos, bool matchCase)
{
    if (matchCase)
        return text.find(what, pos);
    // std::search folds A to Z alone, so callers must send text with other letters through QString
    // when case is ignored.
    const auto it = std::search(text.begin() + static_cast<std::ptrdiff_t>(pos), text.end(), what.begin(),
                                what.end(), [](char a, char b) { return AsciiLower(a) == AsciiLower(b); });
    return it == text.end() ? std::string::npos : static_cast<size_t>(it - text.begin());
}

} // namespace

// Exact case compares the UTF-8 bytes directly. Ignoring case does so only when both texts are
// ASCII; otherwise Qt folds the case, so that letters such as Ä and ä match too.
bool CellTextMatches(const std::string &cellText, const TSearchOptions &options)
{
    const std::string &text = options.Text;
    if (options.WholeWord) {
        // Equal length plus a hit at position 0 means that the texts are equal apart from case.
        if (options.MatchCase || (IsAscii(cellText) && IsAscii(text)))
            return options.MatchCase ? cellText == text
                                     : cellText.size() == text.size() &&
                                           FindFrom(cellText, text, 0, false) == 0;
        return QString::fromStdString(cellText).compare(QString::fromStdString(text), Qt::CaseInsensitive) == 0;
    }
    if (options.MatchCase || (IsAscii(cellText) && IsAscii(text)))
        return FindFrom(cellText, text, 0, options.MatchCase) != std::string::npos;
    return QString::fromStdString(cellText).contains(QString::fromStdString(text), Qt::CaseInsensitive);
}

std::string ReplaceMatches(const std::string &cellText, const std::string &replacement,
                           const TSearchOptions &options)
{
    // An empty find text would be found again at the same position without end, so it replaces
    // nothing.
    if (options.Text.empty())
        return cellText;
    if (options.WholeWord)
        return CellTextMatches(cellText, options) ? replacement : cellText;
    if (!options.MatchCase && !(IsAscii(cellText) && IsAscii(options.Text)))
        return QString::fromStdString(cellText)
            .replace(QString::fromStdString(options.Text), QString::fromStdString(replacement), Qt::CaseInsensitive)
            .toStdString();
    std::string result;
    size_t from = 0;
    // Each search resumes behind the last match in the original text, so inserted text is never
    // searched again. Replacing "aa" by "b" in "aaa" gives "ba", and replacing "a" by "aa" still
    // ends.
    for (size_t at = FindFrom(cellText, options.Text, 0, options.MatchCase); at != std::string::npos;
         at = FindFrom(cellText, options.Text, from, options.MatchCase)) {
        result.append(cellText, from, at - from);
        result += replacement;
        from = at + options.Text.size();
    }
    result.append(cellText, from, std::string::npos);
    return result;
}

TDataSearch::TDataSearch(const TZav2Dat &data, const TSearchArea &area, const TSearchOptions &options)
    : m_data(data), m_area(area), m_options(options)
{
    // Confines the area to case rows and existing columns. If that leaves Col2 below Col1, the
    // walk is empty and OnWalk reports NotFoundCell.
    m_area.Row1 = std::max(m_area.Row1, HeaderRows + 1);
    m_area.Col1 = std::max(m_area.Col1, 1);
    m_area.Col2 = std::min(m_area.Col2, data.GetVariableCount());
}

int TDataSearch::Bottom(int col) const
{
    const TZavVariable *variable = m_data.GetVariable(col);
    // The sum is taken in 64 bits so that a very large count cannot overflow. A missing variable
    // yields 0, which lies below Row1 and so makes the column empty.
    const int64_t last = variable ? int64_t{variable->Count} + HeaderRows : 0;
    return static_cast<int>(std::min<int64_t>(m_area.Row2, last));
}

TSearchCell TDataSearch::FirstOf(int col) const
{
    return Bottom(col) >= m_area.Row1 ? TSearchCell{col, m_area.Row1} : NotFoundCell;
}

TSearchCell TDataSearch::LastOf(int col) const
{
    return Bottom(col) >= m_area.Row1 ? TSearchCell{col, Bottom(col)} : NotFoundCell;
}

TSearchCell TDataSearch::FirstFrom(int col) const
{
    const int cols = m_area.Col2 - m_area.Col1 + 1;
    for (int n = 0; n < cols; ++n) {
        // Wraps the column into the area, adding cols because % can be negative in C++. With
        // columns 2 to 4 and col 5, the first try is 2 + (0 + 3 + 0) % 3 = 2.
        const int c = m_area.Col1 + ((col - m_area.Col1) % cols + cols + n) % cols;
        if (const TSearchCell cell = FirstOf(c); cell != NotFoundCell)
            return cell;
    }
    return NotFoundCell;
}

TSearchCell TDataSearch::LastFrom(int col) const
{
    const int cols = m_area.Col2 - m_area.Col1 + 1;
    for (int n = 0; n < cols; ++n) {
        // The same wrap going left: with columns 2 to 4 and col 1, the remainder -1 becomes 2 and
        // the first try is column 4.
        const int c = m_area.Col1 + ((col - m_area.Col1 - n) % cols + cols) % cols;
        if (const TSearchCell cell = LastOf(c); cell != NotFoundCell)
            return cell;
    }
    return NotFoundCell;
}

int64_t TDataSearch::CellCount() const
{
    int64_t cells = 0;
    // Columns with no cell in the area give a negative difference, which counts as 0.
    for (int col = m_area.Col1; col <= m_area.Col2; ++col)
        cells += std::max(Bottom(col) - m_area.Row1 + 1, 0);
    return cells;
}

TSearchCell TDataSearch::OnWalk(TSearchCell cell) const
{
    if (m_area.Col2 < m_area.Col1)
        return NotFoundCell;
    const bool inCols = cell.Col >= m_area.Col1 && cell.Col <= m_area.Col2;
    if (!m_options.Up) {
        if (!inCols)
            return FirstFrom(m_area.Col1);
        // A cell above the area continues in its own column, one below the column's end in the
        // next. The upward branch mirrors this.
        if (cell.Row < m_area.Row1)
            return FirstFrom(cell.Col);
        if (cell.Row > Bottom(cell.Col))
            return FirstFrom(cell.Col + 1);
        return cell;
    }
    if (!inCols)
        return LastFrom(m_area.Col2);
    if (cell.Row > Bottom(cell.Col))
        return LastFrom(cell.Col);
    if (cell.Row < m_area.Row1)
        return LastFrom(cell.Col - 1);
    return cell;
}

// Expects a cell that is already on the walk; Search ensures this through OnWalk.
TSearchCell TDataSearch::Next(TSearchCell cell) const
{
    if (!m_options.Up)
        return cell.Row + 1 <= Bottom(cell.Col) ? TSearchCell{cell.Col, cell.Row + 1} : FirstFrom(cell.Col + 1);
    return cell.Row - 1 >= m_area.Row1 ? TSearchCell{cell.Col, cell.Row - 1} : LastFrom(cell.Col - 1);
}

bool TDataSearch::Matches(TSearchCell cell) const
{
    const TZavVariable *variable = m_data.GetVariable(cell.Col);
    return variable && CellTextMatches(variable->GetEditorText(cell.Row - HeaderRows), m_options);
}

TSearchCell TDataSearch::Search(TSearchCell start, bool examineStart, TSearchCell stop, bool hadHit,
                                bool &searchedAll) const
{
    searchedAll = false;
    const TSearchCell begin = OnWalk(start);
    if (begin == NotFoundCell)
        return NotFoundCell;
    // A start that lay off the walk already stands for the next cell.
    examineStart = examineStart || begin != start;
    // The stop goes through the same adjustment as the start, since a stop cell off the walk would
    // never equal a visited cell.
    const TSearchCell stopCell = OnWalk(stop);
    const int64_t cells = CellCount();
    TSearchCell cell = begin;
    // Bounding the steps by the cell count guarantees an end. With examineStart the first round
    // tests begin itself; without it, begin is tested last, after all the others.
    for (int64_t n = 0; n < cells; ++n) {
        if (n > 0 || !examineStart)
            cell = Next(cell);
        // Set before the match test, so a hit on the stop cell returns that cell with searchedAll
        // true as well.
        searchedAll = hadHit && cell == stopCell;
        if (Matches(cell))
            return cell;
        if (searchedAll)
            return SearchedAllCell;
        if (cell == begin && (n > 0 || !examineStart))
            return NotFoundCell;
    }
    return NotFoundCell;
}

} // namespace zav
