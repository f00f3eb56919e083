/*
 * Builds small charts from fixed numbers and sets up the main window, settings file, status bar
 * and message answers that a graphics window is tested in. SetUp installs these as program-wide
 * state and TearDown takes them away again, so a test can begin with open(), which returns a
 * window already shown. fill() then puts groups and histogram pages into that window through
 * addPage(), and layout() reads the groups and captions back for comparison.
 */
#pragma once

// A graphics window in a main window, with a recording status bar,
// scripted message answers and charts made by hand.

#include "PlxChart/PlxUniformChart.h"
#include "PlxChart/SubStats.h"
#include "PlxChart/ZavHistChart.h"
#include "foundation/BusyCursor.h"
#include "graphs/ApplyScatterOptions.h"
#include "foundation/MessageSink.h"
#include "foundation/PlxIniFile.h"
#include "foundation/StatusCtrls.h"
#include "foundation/ui/MainForm.h"
#include "graphs/GraphicsWin.h"
#include "platform/ui/QtRasterSurface.h"
#include "tests/editor/SpreadTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zavtest {

// A rose of a few angles, or a histogram of the kind.
inline std::unique_ptr<zav::TZavHistChart> MakeHistChart(const std::string &title,
                                                        zav::THistType type = zav::htRose)
{
    auto chart = std::make_unique<zav::TZavHistChart>();
    chart->SetHistType(type);
    const zav::TPlxDynArrayDouble angles{10, 20, 25, 90, 95, 180, 200, 270, 300, 355};
    const zav::TPlxDynArrayInt groups{0, 0, 1, 1, 0, 1, 0, 1, 1, 0};
    const zav::TStringList names{"North pier", "South pier"};
    const bool stacked = zav::IsHistKind(type, zav::hksStacked);
    // Names and groups go in only for a stacked kind; other kinds get null for both. The ten group
    // numbers split the angles five and five: group 0 holds 10, 20, 95, 200 and 355.
    chart->SetData(&angles, nullptr, -1, static_cast<int32_t>(angles.size()), stacked ? &names : nullptr,
                   stacked ? &groups : nullptr, nullptr);
    if (stacked) {
        chart->SetSeriesCountValue(2);
        // One entry for each of the two series, in the order of the names. The figures are written
        // by hand, not worked out from the angles above.
        chart->SubStats.Add(std::make_unique<zav::TSubStats>("North pier", 40, 0, 0, 0.5, 0, 0, 0, false));
        chart->SubStats.Add(std::make_unique<zav::TSubStats>("South pier", 200, 0, 0, 0.4, 0, 0, 0, false));
    }
    chart->CalcFrequencies();
    chart->Title = title;
    chart->ShowMainTitle = true;
    chart->PageTitle = title;
    return chart;
}

inline std::unique_ptr<zav::TPlxUniformChart> MakeQQChart(const std::string &title)
{
    auto chart = std::make_unique<zav::TPlxUniformChart>();
    zav::TScatterOptions options;
    // Type 1 is the Q-Q plot, the index the two-sample dialog shows for a TPlxUniformChart; 0 is
    // the scatterplot.
    options.GraphType = 1;
    zav::ApplyScatterOptions(*chart, options);
    // Half the distance from the median as a sine, as the builder plots it.
    const zav::TPlxDynArrayDouble x{-0.9, -0.55, -0.2, 0, 0.3, 0.6, 0.85};
    const zav::TPlxDynArrayDouble y{-0.8, -0.6, -0.1, 0.05, 0.2, 0.7, 0.9};
    const zav::TPlxDynArrayInt groups(7, 0);
    // The 7 is the length of x, y and groups; a point added to one must be added to all three and
    // counted here.
    chart->SetData(&x, &y, -1, 7, nullptr, &groups, nullptr);
    chart->SetPlotStyle(5);
    chart->Title = title;
    chart->ShowMainTitle = true;
    chart->PageTitle = title;
    return chart;
}

class GraphicsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        zav::InstallQtRasterSurface();
        // The file lies in the test's own temporary folder, so no test reads settings another one
        // wrote.
        zav::CreateAppSettings(dir.file("settings.ini"));
        frame.setCentralWidget(area);
        frame.resize(1000, 700);
        frame.show();
        zav::SetMainForm(&frame);
        zav::StatusCtrls = std::make_unique<zav::TStatusCtrls>(status);
    }
    void TearDown() override
    {
        // The windows go first, while the status controls, main form and settings are still there
        // for their destructors. subWindowList returns a list of its own, so deleting does not
        // disturb the loop.
        for (QMdiSubWindow *window : area->subWindowList())
            delete window;
        zav::StatusCtrls.reset();
        zav::SetMainForm(nullptr);
        // The hourglass and DesktopLoading are global and would otherwise carry over into the next
        // test.
        zav::ResetHourGlass();
        zav::DesktopLoading = false;
        zav::FreeAppSettings();
    }

    zav::TGraphicsWin *open()
    {
        auto *win = new zav::TGraphicsWin;
        win->show();
        QApplication::processEvents();
        return win;
    }

    // Adds a drawn page at the end of the last group.
    static int addPage(zav::TGraphicsWin &win, std::unique_ptr<zav::TPlxBaseChart> chart, const std::string &caption)
    {
        const int index = win.AddPage(std::move(chart), caption, "", -1, -1, -1);
        win.ChartOfPage(index)->SetValid(true);
        return index;
    }

    // Groups "G0", "G1", ... with the given page counts; page captions
    // "p<group>.<n>".
    static void fill(zav::TGraphicsWin &win, const std::vector<int> &pages)
    {
        for (std::size_t group = 0; group < pages.size(); ++group) {
            win.AddGroup("G" + std::to_string(group), -1, false);
            for (int page = 0; page < pages[group]; ++page) {
                const std::string caption = "p" + std::to_string(group) + "." + std::to_string(page);
                // Lands in the group just added, because addPage appends to the last one. Counts
                // {2, 1} give G0 with p0.0 and p0.1, then G1 with p1.0; a count of 0 leaves an
                // empty group.
                addPage(win, MakeHistChart(caption), caption);
            }
        }
    }

    // Every group with its page captions, in the bar's order.
    static std::vector<std::pair<std::string, std::vector<std::string>>> layout(const zav::TGraphicsWin &win)
    {
        std::vector<std::pair<std::string, std::vector<std::string>>> result;
        // Runs on across the groups, as page numbers do: with counts {2, 1} the second group
        // starts at page 2.
        int page = 0;
        for (int group = 0; group < win.GroupCount(); ++group) {
            std::vector<std::string> captions;
            for (int item = 0; item < win.GroupPageCount(group); ++item, ++page)
                captions.push_back(win.GetPageCaption(page));
            result.emplace_back(win.GroupCaption(group), captions);
        }
        EXPECT_EQ(page, win.PageCount()) << "every page has its item";
        return result;
    }

    TempDir dir;
    RecordingStatusBar status;
    zav::ScriptedMessageSink messages;
    // Declared after messages, so it is destroyed before the sink it refers to.
    zav::ScopedMessageSink messageScope{messages};
    QMainWindow frame;
    // Belongs to frame once SetUp makes it the central widget, so it is not deleted here.
    QMdiArea *area = new QMdiArea;
};

} // namespace zavtest
