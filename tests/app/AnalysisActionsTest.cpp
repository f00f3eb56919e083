// The three analysis actions of the main window, wired to their commands:
// run from the menu on an open data file, they add results pages; the
// selection dialogs' filter button runs the window's filter action.

#include "tests/app/AppFixture.h"

#include "app/AnalysisCommands.h"
#include "app/CommandRoad.h"
#include "app/FileDataCommands.h"
#include "app/ResultsWin.h"
#include "foundation/StatusCtrls.h"
#include "datamodel/ui/RadioGroup.h"
#include "editor/DataFilterDialog.h"
#include "platform/grid/ui/PlxSpreadDLL.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

#include <filesystem>

using namespace zav;

namespace {

// Triggers menu actions of a real main window and lets a dialog runner answer the selection
// dialogs, so that no test waits for a user. SetUp() wires the actions and installs a runner that
// notes each dialog's title and accepts it; a test may put its own runner in place. The runner is
// static state of TCommandRoad and outlives a single test, so TearDown() has to take it out. Each
// test calls start() before it opens the copied data file.
class AnalysisActions : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        WireAnalysisActions(*frame);
        TCommandRoad::SetDialogRunner([this](TBaseNewSelDialog &dialog) {
            dialogs.push_back(dialog.windowTitle().toStdString());
            dialog.show();
            dialog.accept();
            return dialog.result();
        });
        // A copy of its own, so that no other test's lock is in the way.
        std::filesystem::copy_file(zavtest::fixturePath("every_type.zav"), dir.file("every_type.zav"));
    }
    void TearDown() override
    {
        // The runner captures this fixture or locals of the test, so it must be gone before they
        // are.
        TCommandRoad::SetDialogRunner(nullptr);
        AppFixture::TearDown();
    }

    std::vector<std::string> dialogs;
};

} // namespace

TEST_F(AnalysisActions, TheMenuCommandsAddResultsPages)
{
    start();
    for (TZavActionId id : {ActAnalyStats, ActAnalyPair, ActAnalyCorr})
        EXPECT_FALSE(enabled(id)) << ActionDef(id).ObjectName;
    open(dir.file("every_type.zav").string());
    ASSERT_NE(CurrentData, nullptr);
    // Kept to check at the end that the commands left the same data set current, not just one with
    // equal contents.
    TZav2Dat *data = CurrentData;
    for (TZavActionId id : {ActAnalyStats, ActAnalyPair, ActAnalyCorr})
        ASSERT_TRUE(enabled(id)) << ActionDef(id).ObjectName;

    frame->Action(ActAnalyStats)->trigger();
    ASSERT_NE(ResultsWin, nullptr);
    EXPECT_EQ(ResultsWin->GetPageCaption(0), "Statistics");
    EXPECT_EQ(ResultsWin->GetActiveSheet()->GetData(1, 1), "BASIC STATISTICS");
    frame->Action(ActAnalyPair)->trigger();
    frame->Action(ActAnalyCorr)->trigger();
    EXPECT_EQ(dialogs, (std::vector<std::string>{"Statistics", "Multisample Tests", "Correlations"}));
    EXPECT_EQ(ResultsWin->PageCount(), 3);
    EXPECT_EQ(ResultsWin->GetPageCaption(1), "F-test");
    EXPECT_EQ(ResultsWin->GetPageCaption(2), "Circular-circular correlation");
    EXPECT_EQ(frame->ActiveWindowKind(), awResultsWin);
    EXPECT_FALSE(StatusCtrls->Busy());
    EXPECT_EQ(CurrentData, data);
    // The text after the check is evaluated only on failure, when there is a first message to
    // show.
    EXPECT_TRUE(sink.Texts().empty()) << sink.Texts().front();
}

TEST_F(AnalysisActions, TheFilterButtonSetsTheDataFilterAndSaysSo)
{
    WireFileDataCommands(*frame);
    start();
    open(dir.file("every_type.zav").string());
    ASSERT_NE(CurrentData, nullptr);
    std::string captionBefore, captionAfter;
    TCommandRoad::SetDialogRunner([&](TBaseNewSelDialog &dialog) {
        dialog.show();
        captionBefore = dialog.FilterButton->text().toStdString();
        // Queued before the click, because click() does not return while the modal filter dialog
        // is open; the timer fires inside that dialog's own event loop.
        QTimer::singleShot(0, [] {
            auto *filter = qobject_cast<TDataFilterDialog *>(QApplication::activeModalWidget());
            if (!filter)
                return;
            filter->FilterData->setChecked(true);
            filter->FilterVar->setCurrentIndex(0);
            filter->CompType->SetItemIndex(2); // greater than
            filter->Value->setText(QStringLiteral("90"));
            filter->accept();
        });
        dialog.FilterButton->click();
        QApplication::processEvents();
        captionAfter = dialog.FilterButton->text().toStdString();
        // Rejecting ends the command without an analysis, yet the filter set meanwhile stays, as
        // the checks below show.
        dialog.reject();
        return dialog.result();
    });
    frame->Action(ActAnalyStats)->trigger();
    EXPECT_EQ(captionBefore, "Filtering");
    EXPECT_EQ(captionAfter, "Filtering - Active");
    EXPECT_TRUE(CurrentData->FilterActive);
    // The combo box counts from 0 and the variables from 1, so its first entry is variable 1.
    EXPECT_EQ(CurrentData->FilterVar, 1);
    EXPECT_EQ(CurrentData->GetVariable(1)->FilterRelation, frGreater);
}
