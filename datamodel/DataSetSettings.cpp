#include "datamodel/DataSetSettings.h"

#include "datamodel/Zav2Dat.h"
#include "datamodel/ZavFloat.h"
#include "datamodel/ZavGroup.h"

namespace zav {

TDataSetSettings::TDataSetSettings(const TZav2Dat &data)
    : m_filterVar(data.FilterVar), m_filterActive(data.FilterActive), m_pairs(VectorPairTable(data))
{
    if (!data.Grouping)
        return;
    m_grouping = std::make_unique<TZavTempGroup>(nullptr, 0, data.Grouping->Name);
    m_grouping->Assign(*data.Grouping);
}

TDataSetSettings::~TDataSetSettings() = default;

void TDataSetSettings::PutInto(TZav2Dat &data) const
{
    if (m_grouping) {
        data.Grouping = std::make_unique<TZavTempGroup>(&data, 0, m_grouping->Name);
        data.Grouping->Assign(*m_grouping);
    } else {
        data.Grouping.reset();
    }
    data.SetFilterVar(m_filterVar);
    data.SetFilterActive(m_filterActive != 0);
    PutVectorPairTable(data, m_pairs);
}

std::vector<int32_t> VectorPairTable(const TZav2Dat &data)
{
    std::vector<int32_t> pairs;
    pairs.reserve(static_cast<size_t>(data.GetVariableCount()));
    for (int32_t i = 1; i <= data.GetVariableCount(); ++i) {
        const auto *number = dynamic_cast<const TZavFloat *>(data.GetVariable(i));
        pairs.push_back(number ? number->PairedVar : 0);
    }
    return pairs;
}

void PutVectorPairTable(TZav2Dat &data, const std::vector<int32_t> &pairs)
{
    if (static_cast<int32_t>(pairs.size()) != data.GetVariableCount())
        return;
    for (int32_t i = 1; i <= data.GetVariableCount(); ++i)
        if (auto *number = dynamic_cast<TZavFloat *>(data.GetVariable(i)))
            number->PairedVar = pairs[static_cast<size_t>(i - 1)];
}

} // namespace zav
