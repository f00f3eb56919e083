#pragma once

#include "stats/BasicStats.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zav {

// An owning list of samples, numbered from 1, that carries them into the
// multisample tests, the correlations and the results pages.
class TStatsList {
public:
    // The list takes ownership.
    void Add(std::unique_ptr<TZavBasicStats> sample);
    // ERangeError outside 1..Count.
    TZavBasicStats *Get(int32_t i) const;
    // Frees sample i and closes the gap; an index above Count is ignored.
    void Delete(int32_t i);
    int32_t Count() const { return static_cast<int32_t>(m_items.size()); }
    // Every sample is axial; true for an empty list.
    bool AllAxial() const;

private:
    std::vector<std::unique_ptr<TZavBasicStats>> m_items;
};

} // namespace zav
