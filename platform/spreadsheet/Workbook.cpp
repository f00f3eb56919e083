#include "platform/spreadsheet/Workbook.h"

#include "platform/Utf8.h"

#include <algorithm>
#include <charconv>

namespace zav {

namespace {

constexpr size_t MaxSheetNameLength = 31;

void CheckPosition(int32_t row, int32_t col)
{
    if (row < 0 || row >= XlsxLimits.Rows || col < 0 || col >= XlsxLimits.Cols)
        throw EWorkbookError("A cell lies beyond the last cell a workbook can hold (XFD1048576).");
}

std::string TrimApostrophes(const std::string &name)
{
    const size_t first = name.find_first_not_of('\'');
    if (first == std::string::npos)
        return {};
    return name.substr(first, name.find_last_not_of('\'') - first + 1);
}

bool NameTaken(const std::string &name, const std::vector<std::string> &taken)
{
    return std::any_of(taken.begin(), taken.end(),
                       [&](const std::string &t) { return SameTextIgnoreCase(t, name); });
}

} // namespace

TCell &TSheet::Place(int32_t row, int32_t col)
{
    CheckPosition(row, col);
    if (row >= RowSpan())
        m_rows.resize(static_cast<size_t>(row) + 1);
    std::vector<TCell> &cells = m_rows[static_cast<size_t>(row)];
    const auto c = static_cast<uint16_t>(col);
    if (m_firstRow < 0 || row < m_firstRow)
        m_firstRow = row;
    m_lastRow = std::max(m_lastRow, row);
    if (m_firstCol < 0 || col < m_firstCol)
        m_firstCol = col;
    m_lastCol = std::max(m_lastCol, col);
    if (cells.empty() || cells.back().Col < c) {
        cells.push_back(TCell{});
        cells.back().Col = c;
        return cells.back();
    }
    auto at = std::lower_bound(cells.begin(), cells.end(), c,
                               [](const TCell &cell, uint16_t value) { return cell.Col < value; });
    if (at == cells.end() || at->Col != c) {
        at = cells.insert(at, TCell{});
        at->Col = c;
    }
    return *at;
}

void TSheet::SetNumber(int32_t row, int32_t col, double value, TNumberShape shape)
{
    TCell &cell = Place(row, col);
    cell.Kind = TCellKind::Number;
    cell.Number = value;
    cell.Shape = shape;
}

void TSheet::SetText(int32_t row, int32_t col, std::string_view text)
{
    SetTextRef(row, col, AddText(std::string(text)));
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
    const uint32_t text = AddText(std::string(code));
    TCell &cell = Place(row, col);
    cell.Kind = TCellKind::Error;
    cell.Text = text;
    cell.Shape = TNumberShape::General;
}

uint32_t TSheet::AddText(std::string text)
{
    m_texts.push_back(std::move(text));
    return static_cast<uint32_t>(m_texts.size() - 1);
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
    if (row < 0 || row >= RowSpan())
        return {};
    return m_rows[static_cast<size_t>(row)];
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
    if (col < 0 || col >= XlsxLimits.Cols)
        return {};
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
    std::vector<size_t> longest(static_cast<size_t>(m_lastCol) + 1, 0);
    for (const std::vector<TCell> &cells : m_rows)
        for (const TCell &cell : cells) {
            size_t length = 0;
            if (cell.Kind == TCellKind::Number)
                length = cell.Shape == TNumberShape::General ? ShortestNumberText(cell.Number).size() : 10;
            else if (cell.Kind == TCellKind::Boolean)
                length = 5;
            else if (cell.Kind != TCellKind::Empty)
                length = Utf8Length(std::string(TextOf(cell)));
            longest[cell.Col] = std::max(longest[cell.Col], length);
        }
    for (int32_t col = m_firstCol; col <= m_lastCol; ++col) {
        const size_t chars = longest[static_cast<size_t>(col)];
        SetColWidth(col, chars == 0 ? 0 : std::min<double>(255, static_cast<double>(chars) + 2));
    }
}

std::string FitSheetName(const std::string &name, const std::vector<std::string> &taken)
{
    std::string clean;
    for (const char c : name)
        if (std::string_view("[]:*?/\\").find(c) == std::string_view::npos)
            clean.push_back(c);
    clean = Utf8Prefix(TrimApostrophes(clean), MaxSheetNameLength);
    if (clean.empty())
        clean = "Sheet" + std::to_string(taken.size() + 1);
    std::string fitted = clean;
    for (int n = 2; NameTaken(fitted, taken); ++n) {
        const std::string suffix = " (" + std::to_string(n) + ")";
        fitted = Utf8Prefix(clean, MaxSheetNameLength - suffix.size()) + suffix;
    }
    return fitted;
}

TSheet &TWorkbook::AddSheet(const std::string &name)
{
    std::vector<std::string> taken;
    taken.reserve(m_sheets.size());
    for (const auto &sheet : m_sheets)
        taken.push_back(sheet->Name());
    m_sheets.push_back(std::make_unique<TSheet>(FitSheetName(name, taken)));
    return *m_sheets.back();
}

double SerialToDate(double serial)
{
    return serial >= 1 && serial < 60 ? serial + 1 : serial;
}

double DateToSerial(double date)
{
    return date >= 2 && date < 61 ? date - 1 : date;
}

std::string ShortestNumberText(double value)
{
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

} // namespace zav
