#pragma once

// Shared ground of the analysis dialog and command tests: settings in a
// temporary file, an English locale, a scripted message sink, and a small
// data set made current.

#include "datamodel/Zav2Dat.h"
#include "foundation/PlxIniFile.h"
#include "tests/datamodel/DataSetFixture.h"
#include "tests/support/TestSupport.h"

#include <memory>
#include <vector>

namespace zavtest {

class AnalysisTest : public DataSetTest {
protected:
    AnalysisTest() { zav::CreateAppSettings(dir.file("settings.ini")); }
    ~AnalysisTest() override
    {
        zav::CurrentData = nullptr;
        zav::FilteredData->ClearVariables();
        zav::FreeAppSettings();
    }

    zav::TZav2Dat &Use(std::unique_ptr<zav::TZav2Dat> data)
    {
        m_data = std::move(data);
        zav::CurrentData = m_data.get();
        return *m_data;
    }

    TempDir dir;

private:
    std::unique_ptr<zav::TZav2Dat> m_data;
};

} // namespace zavtest
