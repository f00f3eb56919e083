#pragma once

// Shared ground of the graph builder tests: a data set made current, a
// graphics window with one group, samples of the data set's variables and
// the screenshot of a window.

#include "tests/app/AnalysisFixture.h"

#include "PlxChart/PlxBaseChart.h"
#include "app/GraphCommands.h"
#include "app/ResultsWin.h"
#include "datamodel/ZavCircular.h"
#include "foundation/ui/DocumentWindows.h"
#include "graphs/GraphicsWin.h"
#include "stats/BasicStats.h"
#include "tests/support/WidgetSupport.h"

#include <QImage>
#include <QWidget>

#include <memory>
#include <string>

namespace zavtest {

class GraphBuilderTest : public AnalysisTest {
protected:
    GraphBuilderTest()
    {
        zav::InstallGraphicsWinHost();
        win = std::make_unique<zav::TGraphicsWin>();
        win->resize(900, 600);
        win->show();
        win->AddGroup("Graphs", -1, false);
    }
    ~GraphBuilderTest() override
    {
        win.reset();
        delete zav::ResultsWin;
    }

    zav::TZavCircular &Circular(int32_t index) const
    {
        return dynamic_cast<zav::TZavCircular &>(*zav::CurrentData->GetVariable(index));
    }

    zav::TZavFloat &Number(int32_t index) const
    {
        return dynamic_cast<zav::TZavFloat &>(*zav::CurrentData->GetVariable(index));
    }

    // A sample of variable index; groupName empty takes every case, under
    // the current subgrouping when there is one.
    std::unique_ptr<zav::TZavBasicStats> Sample(int32_t index, const std::string &groupName = "",
                                                bool median = false) const
    {
        const zav::TZavVariable *grouping = zav::CurrentData->Grouping.get();
        return std::make_unique<zav::TZavBasicStats>(Circular(index), grouping, groupName, 0, zav::tdUniform, nullptr,
                                                     median);
    }

    template <class TChart>
    TChart &Active() const
    {
        return dynamic_cast<TChart &>(*win->ActiveChart());
    }

    std::unique_ptr<zav::TGraphicsWin> win;
};

} // namespace zavtest
