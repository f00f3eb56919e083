#include "tests/app/AppFixture.h"

#include "app/ResultsWin.h"
#include "foundation/ui/DocumentWindows.h"
#include "platform/grid/ui/PlxSpreadDLL.h"

#include <QMdiArea>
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
    EXPECT_EQ(win->PageCount(), 2);
    EXPECT_EQ(win->GetPageCaption(1), "F-test");
}

} // namespace
