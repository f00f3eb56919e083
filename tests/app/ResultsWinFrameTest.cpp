/*
 * Drives a results window inside the application's frame, where the frame's own actions, the tab
 * menu and the status bar act on it. The one test adds a second page, deletes it and brings it
 * back through the frame's actions, then types into the protected grid, which has to answer in the
 * status bar without starting an edit.
 */
#include "tests/app/AppFixture.h"

#include "app/ResultsWin.h"
#include "foundation/ui/DocumentWindows.h"
#include "foundation/ui/StatusBarAdapter.h"
#include "platform/grid/ui/PlxSpreadDLL.h"

#include <QLabel>
#include <QMdiArea>
#include <QTest>
#include <QMenu>

using namespace zav;

namespace {

class ResultsWinFrameTest : public AppFixture {};

TEST_F(ResultsWinFrameTest, TheFrameDeletesPagesAndTheTabMenuCarriesItsActions)
{
    start();
    open(writeTwentyCases());
    auto *win = new TResultsWin(nullptr, 0, TResultKind::Statistics, "");
    win->show();
    win->AddPage(TResultKind::FTest, -1, "");
    ASSERT_EQ(ResultsWin, win);
    frame->findChild<QMdiArea *>()->setActiveSubWindow(win);
    QApplication::processEvents();

    const QList<QAction *> popup = win->PopupMenu->actions();
    ASSERT_EQ(popup.size(), 3);
    EXPECT_EQ(popup[0], frame->Action(ActFilePrint));
    EXPECT_EQ(popup[1], frame->Action(ActEditCopy));
    EXPECT_EQ(popup[2]->text(), QString("&Delete Page"));

    EXPECT_TRUE(enabled(ActEditDeletePage));
    frame->ExecuteAction(ActEditDeletePage);
    EXPECT_EQ(win->PageCount(), 1);
    frame->ExecuteAction(ActEditUndo);
    // Undo puts the F-test page back at index 1, behind the Statistics page the window opened
    // with.
    EXPECT_EQ(win->PageCount(), 2);
    EXPECT_EQ(win->GetPageCaption(1), "F-test");

    // Typing into a result is refused with a word in the status bar.
    TPlxSpreadDLL *grid = win->GetActiveSheet();
    grid->setFocus();
    QTest::keyClicks(grid, "5");
    EXPECT_EQ(frame->findChild<TStatusBarAdapter *>()->StatusPanel()->text(), QString("Results are read-only"));
    EXPECT_FALSE(grid->IsEditing());
}

} // namespace
