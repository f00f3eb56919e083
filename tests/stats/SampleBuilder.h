#pragma once

// Builds samples for the multisample tests and correlations from plain
// numbers: variables of one data set, and sample lists over them.

#include "datamodel/Zav2Dat.h"
#include "datamodel/ZavCircular.h"
#include "datamodel/ZavGroup.h"
#include "datamodel/ZavMarkers.h"
#include "foundation/StatusCtrls.h"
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

// One sample per variable, all selected by the same group when one is given.
inline std::unique_ptr<zav::TStatsList> Samples(std::initializer_list<const zav::TZavCircular *> vars,
                                                const zav::TZavVariable *group = nullptr,
                                                const std::string &groupName = "")
{
    auto list = std::make_unique<zav::TStatsList>();
    for (const zav::TZavCircular *var : vars)
        list->Add(Sample(*var, group, groupName));
    return list;
}

// A status bar whose user has already confirmed the abort; it counts the
// abort points reached.
class AbortConfirmingStatusBar : public zav::TStatusAdapter {
public:
    std::string StatusText() const override { return {}; }
    void SetStatusText(const std::string &) override {}
    void SetModifiedText(const std::string &) override {}
    void SetAbortEnabled(bool) override {}
    void SetProgressPercent(int) override {}
    void SetHintsSuspended(bool) override {}
    void UpdatePointerCursor(bool) override {}
    void ProcessPendingEvents() override { ++pumps; }
    bool ConfirmAbort(const std::string &) override { return true; }
    int pumps = 0;
};

} // namespace zavtest
