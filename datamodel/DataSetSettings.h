#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace zav {

class TZav2Dat;
class TZavTempGroup;
class TZavVariable;

// What a data set keeps beside the contents of its variables: the
// subgrouping, the filter variable and switch, the vector pairs (which join
// by index) and the two variables of the two-variable histogram. Taken
// before a change that may lose them (a deleted column, a pasted type, a
// variable replaced by one of another type) and put back after it or by
// its undo.
class TDataSetSettings {
public:
    explicit TDataSetSettings(const TZav2Dat &data);
    ~TDataSetSettings();
    TDataSetSettings(const TDataSetSettings &) = delete;
    TDataSetSettings &operator=(const TDataSetSettings &) = delete;

    // The pairs to put back in place of those taken (one per variable).
    void SetPairs(std::vector<int32_t> pairs) { m_pairs = std::move(pairs); }
    size_t PairCount() const { return m_pairs.size(); }

    // The subgrouping, the filter and, while the data set has as many
    // variables as when they were taken, the pairs.
    void PutInto(TZav2Dat &data) const;
    // The same after one variable was replaced by another on its index: the
    // two-variable histogram follows the replaced variable to its
    // replacement.
    void PutInto(TZav2Dat &data, const TZavVariable *replaced, TZavVariable *replacement) const;

private:
    std::unique_ptr<TZavTempGroup> m_grouping;
    int32_t m_filterVar;
    uint8_t m_filterActive;
    std::vector<int32_t> m_pairs;
    TZavVariable *m_hist1;
    TZavVariable *m_hist2;
};

// The partner index of every variable (0 for none), in variable order.
std::vector<int32_t> VectorPairTable(const TZav2Dat &data);

} // namespace zav
