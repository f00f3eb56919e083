/*
 * Holds the samples in a vector that owns them and turns the callers' 1-based numbers into vector
 * positions.
 */
#include "stats/StatsList.h"

#include "base/Exceptions.h"
#include "base/StrFormat.h"

#include <algorithm>

namespace zav {

void TStatsList::Add(std::unique_ptr<TZavBasicStats> sample)
{
    m_items.push_back(std::move(sample));
}

TZavBasicStats *TStatsList::Get(int32_t i) const
{
    if (i < 1 || i > Count())
        throw ERangeError(Format("List index out of bounds (%d)", i));
    return m_items[size_t(i - 1)].get();
}

void TStatsList::Delete(int32_t i)
{
    // On an empty list 1 is above Count and returns quietly, while 0 still raises.
    if (i > Count())
        return;
    if (i < 1)
        throw ERangeError(Format("List index out of bounds (%d)", i));
    m_items.erase(m_items.begin() + (i - 1));
}

bool TStatsList::AllAxial() const
{
    return std::all_of(m_items.begin(), m_items.end(), [](const auto &sample) { return sample->IsAxial(); });
}

} // namespace zav
