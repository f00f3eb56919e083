/*
 * Maps the conversion library's values onto the workbook layer's cells and back, and keeps the
 * shared rules for format limits and losses. A value's kind survives storage only as the cell's
 * number shape, which ValueOf turns into a kind again. FittedText reports through TOexLoss::Add,
 * so a writer's losses gather per field.
 */
#include "platform/conversion/OexTables.h"

#include <algorithm>
#include <iterator>

namespace zav {

void TOexSheet::Set(int32_t row, int32_t column, const TOexValue &value)
{
    switch (value.kind) {
    case okText:
        m_cells.SetText(row, column, value.text);
        break;
    case okDate:
        m_cells.SetNumber(row, column, value.number, TNumberShape::Date);
        break;
    case okTime:
    // Both time kinds share one shape, so an okTimeOther value reads back as okTime.
    case okTimeOther:
        m_cells.SetNumber(row, column, value.number, TNumberShape::Time);
        break;
    default:
        m_cells.SetNumber(row, column, value.number);
        break;
    }
}

int32_t TOexSheet::RowWidth(int32_t row) const
{
    const std::span<const TCell> cells = m_cells.RowCells(row);
    // Relies on the row's cells running from left to right, the last being the rightmost.
    return cells.empty() ? 0 : cells.back().Col + 1;
}

TOexValue TOexSheet::Cell(int32_t row, int32_t column) const
{
    return ValueOf(m_cells.Cell(row, column));
}

TOexValue TOexSheet::ValueOf(const TCellValue &cell)
{
    switch (cell.Kind) {
    case TCellKind::Number:
        return {IsDateShape(cell.Shape) ? okDate : cell.Shape == TNumberShape::Time ? okTime : okNumber, cell.Number,
                {}};
    case TCellKind::Text:
        return {okText, 0, std::string(cell.Text)};
    default:
        return {};
    }
}

TOexLimits OexFormatLimits(int fileType)
{
    // Worksheet readers take rows as signed 16-bit numbers: row 0 holds
    // the names, so 32,767 rows remain for cases.
    switch (fileType) {
    case oftLotus12:
        return {"Lotus", 32767, 256};
    case oftQuattro:
        return {"Quattro", 32767, 256};
    case oftSymphony:
        return {"Symphony", 32767, 256};
    case oftDBase:
        return {"dBase III", 1000000000, 128};
    case oftParadox:
        return {"Paradox", 2000000000, 255};
    default:
        return {nullptr, 0, 0};
    }
}

void TOexLoss::Add(const std::string &field, int64_t n)
{
    // Callers pass their count unchecked; zero must not name the field.
    if (n <= 0)
        return;
    count += n;
    if (std::find(fields.begin(), fields.end(), field) == fields.end())
        fields.push_back(field);
}

std::string FittedText(const std::string &text, TCodePage page, std::size_t width, const std::string &field,
                       TOexLosses &losses)
{
    int64_t replaced = 0;
    std::string bytes = Utf8ToCodePage(text, page, replaced);
    losses.replacedChars.Add(field, replaced);
    // The width counts bytes after conversion, not characters of the UTF-8 text. However much is
    // cut, it counts as one loss.
    if (bytes.size() > width) {
        bytes.resize(width);
        losses.cutTexts.Add(field);
    }
    return bytes;
}

bool ColumnHoldsTimes(const TOexOutColumn &column, int32_t records)
{
    // The smaller count keeps the range inside the numbers; a text column, having none, gives
    // false.
    const auto end = column.numbers.begin() + std::min<std::ptrdiff_t>(records, std::ssize(column.numbers));
    return std::any_of(column.numbers.begin(), end, HoldsTimeOfDay);
}

} // namespace zav
