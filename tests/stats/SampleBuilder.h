#pragma once

// Builds samples for the multisample tests and correlations from plain
// numbers: variables of one data set, and sample lists over them.

#include "datamodel/Zav2Dat.h"
#include "datamodel/ZavCircular.h"
#include "datamodel/ZavGroup.h"
#include "datamodel/ZavMarkers.h"
#include "stats/StatsList.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace zavtest {

// A missing case in the value lists below.
inline constexpr double Missing = zav::MissingValue;

class SampleData {
public:
    zav::TZavCircular &Circular(const std::string &name, const std::vector<double> &values,
                                zav::TZavVarType type = zav::vtAngles)
    {
        auto &var = static_cast<zav::TZavCircular &>(*m_data.AddVariable(type, name));
        fill(var, values);
        return var;
    }

    zav::TZavFloat &Linear(const std::string &name, const std::vector<double> &values)
    {
        auto &var = static_cast<zav::TZavFloat &>(*m_data.AddVariable(zav::vtLinear, name));
        fill(var, values);
        return var;
    }

    // Empty labels are missing groups.
    zav::TZavGroup &Group(const std::string &name, const std::vector<std::string> &labels)
    {
        auto &var = static_cast<zav::TZavGroup &>(*m_data.AddVariable(zav::vtSubgroup, name));
        for (size_t i = 0; i < labels.size(); ++i) {
            if (labels[i].empty())
                var.SetMissingValue(static_cast<int32_t>(i) + 1);
            else
                var.SetAsString(static_cast<int32_t>(i) + 1, labels[i]);
        }
        return var;
    }

private:
    static void fill(zav::TZavFloat &var, const std::vector<double> &values)
    {
        for (size_t i = 0; i < values.size(); ++i) {
            if (values[i] == Missing)
                var.SetMissingValue(static_cast<int32_t>(i) + 1);
            else
                var.SetDat(static_cast<int32_t>(i) + 1, values[i]);
        }
    }

    zav::TZav2Dat m_data;
};

inline std::unique_ptr<zav::TZavBasicStats> Sample(const zav::TZavCircular &var,
                                                   const zav::TZavVariable *group = nullptr,
                                                   const std::string &groupName = "")
{
    return std::make_unique<zav::TZavBasicStats>(var, group, groupName, 0, zav::tdUniform, nullptr, false);
}

inline std::unique_ptr<zav::TStatsList> Samples(std::initializer_list<const zav::TZavCircular *> vars)
{
    auto list = std::make_unique<zav::TStatsList>();
    for (const zav::TZavCircular *var : vars)
        list->Add(Sample(*var));
    return list;
}

} // namespace zavtest
