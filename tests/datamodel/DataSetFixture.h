#pragma once

// Shared ground of the data-set editing tests: an English locale, a
// scripted message sink, the compass names, and small data sets built from
// texts.

#include "base/Locale.h"
#include "datamodel/CompassObj.h"
#include "datamodel/Zav2Dat.h"
#include "foundation/MessageSink.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zavtest {

class DataSetTest : public ::testing::Test {
protected:
    DataSetTest()
    {
        compass = std::make_unique<zav::TZavCompassObj>();
        zav::CompassObj = compass.get();
    }
    ~DataSetTest() override { zav::CompassObj = nullptr; }

    // Texts of the messages shown so far.
    std::vector<std::string> Messages() const { return sink.Texts(); }

    zav::TScopedLocale locale{zav::EnglishLocale()};
    zav::ScriptedMessageSink sink;
    zav::ScopedMessageSink scopedSink{sink};
    std::unique_ptr<zav::TZavCompassObj> compass;
};

struct ColumnSpec {
    int type;
    std::string name;
    // Typed texts; an empty text is a missing case.
    std::vector<std::string> cells;
};

inline std::unique_ptr<zav::TZav2Dat> MakeData(const std::vector<ColumnSpec> &columns)
{
    auto data = std::make_unique<zav::TZav2Dat>();
    for (const ColumnSpec &column : columns) {
        zav::TZavVariable *variable = data->AddVariable(column.type, column.name);
        for (size_t i = 0; i < column.cells.size(); ++i)
            variable->SetAsString(static_cast<int32_t>(i + 1), column.cells[i]);
    }
    return data;
}

// The display texts of a variable's cases.
inline std::vector<std::string> Cells(const zav::TZav2Dat &data, int32_t index)
{
    std::vector<std::string> texts;
    const zav::TZavVariable *variable = data.GetVariable(index);
    for (int32_t i = 1; i <= variable->Count; ++i)
        texts.push_back(variable->GetAsString(i));
    return texts;
}

inline std::vector<std::string> Names(const zav::TZav2Dat &data)
{
    std::vector<std::string> names;
    for (int32_t i = 1; i <= data.GetVariableCount(); ++i)
        names.push_back(data.GetVarName(i));
    return names;
}

} // namespace zavtest
