// The graphics and results windows in desktop files saved and read by the
// main window, and the main window's graph commands on the graphics window.
#include "tests/app/AppFixture.h"
#include "tests/graphs/GraphicsWinTestSupport.h"

#include "app/Desktop.h"
#include "app/DesktopSections.h"
#include "app/ResultsWin.h"
#include "foundation/ui/MainForm.h"
#include "graphs/Scatter2Dialog.h"

#include <QCheckBox>

#include <QMdiArea>

using namespace zav;
using namespace zavtest;

namespace {

// The tests here work on a whole application with a data file open: they make graph and results
// windows, save them to a desktop file, close everything and load the file again, or send the main
// window's commands to the graphs. Windows are closed and loaded through run(), which also
// completes postponed deletions. After a reload the globals GraphicsWin and ResultsWin lead to the
// new windows, and pointers taken before CloseAll must not be used any more.
class GraphicsDesktopFileTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        start();
        open(writeTwentyCases("birds.zav"));
    }
    void run(const std::function<void()> &command)
    {
        TZavFrame::RunCommand(command);
        QApplication::processEvents();
        // processEvents leaves deleteLater deletions waiting, so they are sent here by name.
        // Without this a closed window could still exist when the next line of a test looks for
        // it.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Gives three pages in three groups: pages 0 and 1 in Roses, none in Empty, page 2 in Q-Q.
    // Group index 2 and page index 2 thus both lead to the Q-Q plot.
    TGraphicsWin *graphs()
    {
        auto *win = new TGraphicsWin;
        win->show();
        win->AddGroup("Roses", -1, false);
        // AddPage returns the index of the new page, which is what ChartOfPage takes.
        win->ChartOfPage(win->AddPage(MakeHistChart("one"), "one", "", -1, -1, -1))->SetValid(true);
        win->ChartOfPage(win->AddPage(MakeHistChart("two", htStackRose), "two", "", -1, -1, -1))->SetValid(true);
        win->AddGroup("Empty", -1, false);
        win->AddGroup("Q-Q", -1, false);
        win->ChartOfPage(win->AddPage(MakeQQChart("three"), "three", "", -1, -1, -1))->SetValid(true);
        return win;
    }
    std::string desktopFile() const { return dir.file("graphs.zdk").string(); }
};

TEST_F(GraphicsDesktopFileTest, BothKindsAreRegistered)
{
    const TDesktopSectionKind *graphKind = DesktopSectionKind(dsGraphicsWin);
    ASSERT_NE(graphKind, nullptr);
    EXPECT_EQ(graphKind->ClassKey, "TGraphicsWin");
    const TDesktopSectionKind *resultsKind = DesktopSectionKind(dsResultsWin);
    ASSERT_NE(resultsKind, nullptr);
    EXPECT_EQ(resultsKind->ClassKey, "TResultsWin");

    auto *empty = new TGraphicsWin;
    EXPECT_EQ(WindowWithSection(dsGraphicsWin), nullptr) << "no chart: no section";
    // Deleted before graphs() makes its window, so that the next lookup has only one window to
    // find.
    delete empty;
    TGraphicsWin *win = graphs();
    EXPECT_EQ(WindowWithSection(dsGraphicsWin), win);
    EXPECT_EQ(graphKind->HeaderCount(*win), 2) << "pages minus one";
    auto *results = new TResultsWin(nullptr, 0, TResultKind::Statistics, "");
    // The window already has one page when made, so this gives 2. Results are counted in full,
    // while three graph pages were counted as 2.
    results->AddPage(TResultKind::FrequencyTable, -1, "");
    EXPECT_EQ(resultsKind->HeaderCount(*results), 2);
    EXPECT_EQ(WindowWithSection(dsResultsWin), results);
}

TEST_F(GraphicsDesktopFileTest, GraphsAndResultsComeBackFromTheDesktop)
{
    TGraphicsWin *win = graphs();
    // Neither the first page nor the last, so a window that merely opens at one end does not pass
    // for a restored one.
    win->SetActivePageIndex(1);
    auto *results = new TResultsWin(nullptr, 0, TResultKind::Statistics, "");
    results->show();
    results->SetPageCaption(0, "Wind statistics");
    run([&] { Desktop->SaveDesktop(desktopFile()); });
    EXPECT_FALSE(win->GetModified());

    run([] { Desktop->CloseAll(); });
    // Both windows must be gone, or the checks after loading could be met by the old ones.
    ASSERT_EQ(GraphicsWin, nullptr);
    ASSERT_EQ(ResultsWin, nullptr);
    // Leaves only messages from the loading itself in the sink.
    sink.Clear();
    run([&] { Desktop->LoadDesktop(desktopFile(), false); });
    EXPECT_TRUE(sink.Texts().empty()) << (sink.Texts().empty() ? "" : sink.Texts().front());
    ASSERT_NE(GraphicsWin, nullptr);
    EXPECT_EQ(GraphicsWin->GroupCount(), 3);
    EXPECT_EQ(GraphicsWin->GroupCaption(1), "Empty");
    EXPECT_EQ(GraphicsWin->GroupPageCount(2), 1);
    EXPECT_EQ(GraphicsWin->GetPageCaption(2), "three");
    EXPECT_EQ(GraphicsWin->ActivePageIndex(), 1);
    EXPECT_FALSE(GraphicsWin->GetModified());
    ASSERT_NE(ResultsWin, nullptr);
    EXPECT_EQ(ResultsWin->PageCount(), 1);
    EXPECT_EQ(ResultsWin->GetPageCaption(0), "Wind statistics");
}

TEST_F(GraphicsDesktopFileTest, FrameCommandsActOnTheGraphicsWindow)
{
    TGraphicsWin *win = graphs();
    // The frame's commands go to the active subwindow, so the window is activated, and the events
    // handled, before the actions are updated.
    MainMdiArea()->setActiveSubWindow(win);
    QApplication::processEvents();
    frame->UpdateActions();
    EXPECT_TRUE(frame->Action(ActEditDeletePage)->isEnabled());
    EXPECT_TRUE(frame->Action(ActGraEdit)->isEnabled());
    // Page 2 is alone in its group, so deleting it also takes Q-Q away: three groups become two,
    // with Empty still among them.
    win->SetActivePageIndex(2);
    frame->ExecuteAction(ActEditDeletePage);
    EXPECT_EQ(win->PageCount(), 2);
    EXPECT_EQ(win->GroupCount(), 2);
    // The undo text follows the stack only when the actions are updated.
    frame->UpdateActions();
    EXPECT_EQ(frame->Action(ActEditUndo)->text(), QString("&Undo deleting page"));
    frame->ExecuteAction(ActEditUndo);
    EXPECT_EQ(win->PageCount(), 3);
    EXPECT_EQ(win->GroupCount(), 3);

    // The theme's colours reach the group captions.
    frame->ApplyColors();
    EXPECT_EQ(win->InspectorBar1->topLevelItem(0)->background(0).color(), win->palette().color(QPalette::Button));
}

} // namespace

// A Q-Q plot whose axes were reversed comes back from the desktop file
// with "Reverse X-Y axes" ticked in Edit Graph, so that OK leaves the plot
// as it is.
TEST_F(GraphicsDesktopFileTest, AReversedQQPlotIsShownReversedAfterAReload)
{
    TGraphicsWin *win = graphs();
    win->SetActivePageIndex(2);
    bool reverseShown = false;
    // Makes a dialog callback that notes whether the box was ticked and answers OK. With false it
    // leaves the box as found, so EditGraph applies just what the dialog showed.
    const auto answer = [&](bool reverse) {
        // The callback outlives this call, so reverse is captured by value, while reverseShown
        // belongs to the test and can be referred to.
        return [&reverseShown, reverse](TBaseNewGrDialog &dialog) {
            dialog.show();
            QApplication::processEvents();
            auto &scatter = dynamic_cast<TScatter2Dialog &>(dialog);
            reverseShown = scatter.ReverseXY->isChecked();
            if (reverse)
                scatter.ReverseXY->setChecked(true);
            return int(QDialog::Accepted);
        };
    };
    win->ExecuteEditDialog = answer(true);
    win->EditGraph(false);
    EXPECT_FALSE(reverseShown);
    // A copy of the reversed data, since the chart goes with CloseAll.
    const TPlxDynArrayDouble shownX = win->ActiveChart()->XData;
    run([&] { Desktop->SaveDesktop(desktopFile()); });
    run([] { Desktop->CloseAll(); });
    run([&] { Desktop->LoadDesktop(desktopFile(), false); });

    ASSERT_NE(GraphicsWin, nullptr);
    GraphicsWin->SetActivePageIndex(2);
    // The loaded window is a new object and needs its own callback.
    GraphicsWin->ExecuteEditDialog = answer(false);
    GraphicsWin->EditGraph(false);
    // Still false from the first dialog, so only the second one can have set it.
    EXPECT_TRUE(reverseShown);
    EXPECT_EQ(GraphicsWin->ActiveChart()->XData, shownX);
}
