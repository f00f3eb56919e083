#include "platform/conversion/OexTables.h"

#include <algorithm>
#include <iterator>

namespace zav {

namespace {

const std::vector<TOexValue> NoCells;

} // namespace

void TOexSheet::Set(int32_t row, int32_t column, TOexValue value)
{
    if (row < 0 || column < 0)
        return;
    if (row >= RowCount())
        m_rows.resize(static_cast<std::size_t>(row) + 1);
    auto &cells = m_rows[static_cast<std::size_t>(row)];
    if (column >= static_cast<int32_t>(cells.size()))
        cells.resize(static_cast<std::size_t>(column) + 1);
    cells[static_cast<std::size_t>(column)] = std::move(value);
    m_firstColumn = m_firstColumn < 0 ? column : std::min(m_firstColumn, column);
    m_lastColumn = std::max(m_lastColumn, column);
}

const std::vector<TOexValue> &TOexSheet::Row(int32_t row) const
{
    if (row < 0 || row >= RowCount())
        return NoCells;
    return m_rows[static_cast<std::size_t>(row)];
}

const TOexValue *TOexSheet::Cell(int32_t row, int32_t column) const
{
    const auto &cells = Row(row);
    if (column < 0 || column >= static_cast<int32_t>(cells.size()) || cells[static_cast<std::size_t>(column)].kind == okAbsent)
        return nullptr;
    return &cells[static_cast<std::size_t>(column)];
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

bool ColumnHoldsTimes(const TOexOutColumn &column, int32_t records)
{
    const auto end = column.numbers.begin() + std::min<std::ptrdiff_t>(records, std::ssize(column.numbers));
    return std::any_of(column.numbers.begin(), end, HoldsTimeOfDay);
}

} // namespace zav
