#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace zav {

class TZav2Dat;
class TZavTempGroup;

// What a data set keeps beside the contents of its variables: the
// subgrouping, the filter variable and switch, and the vector pairs (which
// join by index). Taken before a change that may lose them (a deleted
// column, a pasted type) and put back after it or by its undo.
class TDataSetSettings {
public:
    explicit TDataSetSettings(const TZav2Dat &data);
    ~TDataSetSettings();
    TDataSetSettings(const TDataSetSettings &) = delete;
    TDataSetSettings &operator=(const TDataSetSettings &) = delete;

    // The subgrouping, the filter and, while the data set has as many
    // variables as when they were taken, the pairs.
    void PutInto(TZav2Dat &data) const;

private:
    std::unique_ptr<TZavTempGroup> m_grouping;
    int32_t m_filterVar;
    uint8_t m_filterActive;
    std::vector<int32_t> m_pairs;
};

// The partner index of every variable (0 for none), in variable order.
std::vector<int32_t> VectorPairTable(const TZav2Dat &data);
// Pairs taken by VectorPairTable back on the number variables, while the
// data set has as many variables as when they were taken.
void PutVectorPairTable(TZav2Dat &data, const std::vector<int32_t> &pairs);

} // namespace zav
