/*
 * Takes a copy of a data set's settings and writes it back later. The constructor gathers
 * everything at once, using VectorPairTable for the partner indexes. The shorter PutInto restores
 * all but the histogram variables; the longer one runs it first and then sets those two. The
 * histogram variables are held as plain pointers, so this class neither copies nor frees them.
 */
#include "datamodel/DataSetSettings.h"

#include "datamodel/Zav2Dat.h"
#include "datamodel/ZavFloat.h"
#include "datamodel/ZavGroup.h"

namespace zav {

TDataSetSettings::TDataSetSettings(const TZav2Dat &data)
    : m_filterVar(data.FilterVar), m_filterActive(data.FilterActive), m_pairs(VectorPairTable(data)),
      m_hist1(data.Hist2FirstVar), m_hist2(data.Hist2SecondVar)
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
        // A fresh group is built for the receiving data set, so the kept one stays here and
        // PutInto can run again.
        data.Grouping = std::make_unique<TZavTempGroup>(&data, 0, m_grouping->Name);
        data.Grouping->Assign(*m_grouping);
    } else {
        data.Grouping.reset();
    }
    data.SetFilterVar(m_filterVar);
    data.SetFilterActive(m_filterActive != 0);
    // The pairs are matched by position alone, so 3 pairs are not applied to 4 variables.
    if (static_cast<int32_t>(m_pairs.size()) != data.GetVariableCount())
        return;
    // Variables count from 1 and the table from 0: variable 3 takes m_pairs[2].
    for (int32_t i = 1; i <= data.GetVariableCount(); ++i)
        if (auto *number = dynamic_cast<TZavFloat *>(data.GetVariable(i)))
            number->PairedVar = m_pairs[static_cast<size_t>(i - 1)];
}

void TDataSetSettings::PutInto(TZav2Dat &data, const TZavVariable *replaced, TZavVariable *replacement) const
{
    PutInto(data);
    data.Hist2FirstVar = m_hist1 == replaced ? replacement : m_hist1;
    data.Hist2SecondVar = m_hist2 == replaced ? replacement : m_hist2;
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

} // namespace zav
