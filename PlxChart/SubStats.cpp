/*
 * Keeps subgroup statistics in a list that owns them, counting from 1 for callers and from 0 in
 * the vector behind it.
 */
#include "PlxChart/SubStats.h"

#include "base/Exceptions.h"
#include "base/StrFormat.h"

namespace zav {

TSubStats::TSubStats(std::string name, double meanAngle, double confInt95, double confInt99, double r,
                     long double weightedRScaled, long double weightedR, long double weightedMeanAngle,
                     bool lowConcentration)
    : ConfInt95(confInt95), R(r), MeanAngle(meanAngle), ConfInt99(confInt99), Name(std::move(name)),
      WeightedRScaled(weightedRScaled), WeightedR(weightedR), WeightedMeanAngle(weightedMeanAngle),
      LowConcentration(lowConcentration)
{
}

void TSubStatsList::Add(std::unique_ptr<TSubStats> item)
{
    m_items.push_back(std::move(item));
}

TSubStats &TSubStatsList::Get(int32_t i)
{
    // With three items, 1 to 3 pass and 3 reads slot 2; 0 and 4 throw.
    if (i < 1 || i > Count())
        throw ERangeError(Format("List index out of bounds (%d)", i));
    return *m_items[static_cast<size_t>(i - 1)];
}

const TSubStats &TSubStatsList::Get(int32_t i) const
{
    // Casting const away only shares the range check, as the other overload changes nothing.
    return const_cast<TSubStatsList *>(this)->Get(i);
}

void TSubStatsList::Delete(int32_t i)
{
    if (i >= 1 && i <= Count())
        m_items.erase(m_items.begin() + (i - 1));
}

void TSubStatsList::Clear()
{
    // Items are freed from last to first.
    while (!m_items.empty())
        m_items.pop_back();
}

} // namespace zav
