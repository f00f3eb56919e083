#pragma once

// The statistics of one subgroup of a histogram, drawn as one statistics
// line per subgroup, and the list that owns them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zav {

class TSubStats {
public:
    TSubStats(std::string name, double meanAngle, double confInt95, double confInt99, double r,
              long double weightedRScaled, long double weightedR, long double weightedMeanAngle,
              bool lowConcentration);

    void SetName(const std::string &name) { Name = name; }

    double ConfInt95 = 0;
    double R = 0;         // mean vector length
    double MeanAngle = 0; // -999: the subgroup has no mean
    double ConfInt99 = 0;
    std::string Name;
    long double WeightedRScaled = 0;
    long double WeightedR = 0;
    long double WeightedMeanAngle = 0;
    bool LowConcentration = false;
};

// A 1-based list that owns its items.
class TSubStatsList {
public:
    int32_t Count() const { return static_cast<int32_t>(m_items.size()); }
    void Add(std::unique_ptr<TSubStats> item);
    // Item i, 1 <= i <= Count; others are a range error.
    TSubStats &Get(int32_t i);
    const TSubStats &Get(int32_t i) const;
    // Frees item i and closes the gap; nothing happens for i outside 1..Count.
    void Delete(int32_t i);
    void Clear();

private:
    std::vector<std::unique_ptr<TSubStats>> m_items;
};

} // namespace zav
