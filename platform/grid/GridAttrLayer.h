#pragma once

#include "platform/grid/GridTypes.h"

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace zav {

// One cell attribute (type, colour, lock ...) over the whole sheet. A
// setting for one cell is kept for that cell; a setting for a block, a
// whole row or column or the sheet is kept as one rule, so that typing a
// million rows costs the same as typing one. The newest setting that
// covers a cell wins.
template <class T>
class TGridAttrLayer {
public:
    struct Rule {
        TGridRect Area;
        T Value;
        std::uint64_t Seq;
    };
    struct CellEntry {
        T Value;
        std::uint64_t Seq;
    };

    static std::uint64_t Key(int col, int row)
    {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(row)) << 32) |
               static_cast<std::uint32_t>(col);
    }

    void Set(const TGridRect &area, const T &value)
    {
        const std::uint64_t seq = ++m_seq;
        if (area.IsSingleCell()) {
            m_cells[Key(area.Col, area.Row)] = {value, seq};
            return;
        }
        if (area.IsWholeSheet()) {
            // Header cells (index 0) keep their own settings.
            std::erase_if(m_cells, [](const auto &kv) {
                return static_cast<std::uint32_t>(kv.first) != 0 && (kv.first >> 32) != 0;
            });
            m_rules.clear();
        } else {
            std::erase_if(m_rules, [&](const Rule &r) { return area.Covers(r.Area); });
        }
        m_rules.push_back({area, value, seq});
    }

    std::optional<T> Get(int col, int row) const
    {
        std::uint64_t cellSeq = 0;
        const T *cellValue = nullptr;
        if (!m_cells.empty()) {
            const auto it = m_cells.find(Key(col, row));
            if (it != m_cells.end()) {
                cellSeq = it->second.Seq;
                cellValue = &it->second.Value;
            }
        }
        for (auto r = m_rules.rbegin(); r != m_rules.rend() && r->Seq > cellSeq; ++r)
            if (r->Area.Contains(col, row))
                return r->Value;
        if (cellValue)
            return *cellValue;
        return std::nullopt;
    }

    // Settings of single cells in one row (a row leaving the virtual buffer).
    void DropRow(int row, int maxCol)
    {
        if (m_cells.empty())
            return;
        for (std::int64_t c = 0; c <= maxCol; ++c)
            m_cells.erase(Key(static_cast<int>(c), row));
    }

    void Clear()
    {
        m_cells.clear();
        m_rules.clear();
    }

    const std::vector<Rule> &Rules() const { return m_rules; }
    const std::unordered_map<std::uint64_t, CellEntry> &Cells() const { return m_cells; }
    std::uint64_t Seq() const { return m_seq; }

    // Used by the sheet file reader to rebuild a layer as it was.
    void Restore(std::vector<Rule> rules, std::unordered_map<std::uint64_t, CellEntry> cells,
                 std::uint64_t seq)
    {
        m_rules = std::move(rules);
        m_cells = std::move(cells);
        m_seq = seq;
    }

private:
    std::unordered_map<std::uint64_t, CellEntry> m_cells;
    std::vector<Rule> m_rules;
    std::uint64_t m_seq = 0;
};

} // namespace zav
