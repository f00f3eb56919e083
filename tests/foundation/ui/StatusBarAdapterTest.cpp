/*
 * Runs the global StatusCtrls against a real status bar in a shown window and checks what the user
 * sees: panel texts, progress, wait cursor and the question before an abort. The fixture connects
 * StatusCtrls to the adapter and installs a scripted message sink, whose answer has to be set
 * before the click or key that asks. Agreeing to an abort only marks the operation; the EAbort
 * comes from the next StepProgress.
 */
#include "base/Exceptions.h"
#include "foundation/BusyCursor.h"
#include "foundation/MessageSink.h"
#include "foundation/StatusCtrls.h"
#include "foundation/ui/StatusBarAdapter.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QProgressBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace zav;

namespace {

class StatusBarAdapterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame.show();
        adapter = new TStatusBarAdapter(frame.statusBar());
        StatusCtrls = std::make_unique<TStatusCtrls>(*adapter);
    }
    void TearDown() override
    {
        // StatusCtrls refers to the adapter, so it goes first, while the frame and its status bar
        // still exist.
        StatusCtrls.reset();
        // The override cursor belongs to the whole application, so a test that stops while busy
        // would pass it on to the next one.
        ResetHourGlass();
    }

    QMainWindow frame;
    TStatusBarAdapter *adapter = nullptr;
    ScriptedMessageSink sink;
    ScopedMessageSink installed{sink};
};

} // namespace

TEST_F(StatusBarAdapterTest, PanelsShowTextProgressAndTheBusyState)
{
    EXPECT_EQ(adapter->StatusPanel()->objectName(), "StatusPanel");
    EXPECT_FALSE(adapter->AbortPanel()->isEnabled());
    // Idle, the bar shows its texts only: no empty progress box.
    EXPECT_FALSE(adapter->ProgressPanel()->isVisibleTo(&frame));
    EXPECT_FALSE(adapter->AbortPanel()->isVisibleTo(&frame));
    StatusCtrls->SetBusy(true);
    StatusCtrls->PushStatus("Calculating statistics...");
    StatusCtrls->SetMaxProgress(200);
    StatusCtrls->SetProgress(50);
    EXPECT_EQ(adapter->StatusPanel()->text(), "Calculating statistics...");
    // The panel shows percent: 50 of 200 is 25. The 450 further down would be 225 and is held at
    // 100.
    EXPECT_EQ(adapter->ProgressPanel()->value(), 25);
    EXPECT_TRUE(adapter->AbortPanel()->isEnabled());
    EXPECT_TRUE(adapter->ProgressPanel()->isVisibleTo(&frame));
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);

    StatusCtrls->SetProgress(450);
    EXPECT_EQ(adapter->ProgressPanel()->value(), 100);

    StatusCtrls->PopStatus();
    StatusCtrls->ResetProgress();
    StatusCtrls->SetBusy(false);
    EXPECT_EQ(adapter->StatusPanel()->text(), "");
    EXPECT_EQ(adapter->ProgressPanel()->value(), 0);
    EXPECT_FALSE(adapter->ProgressPanel()->isVisibleTo(&frame));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The main window normally puts a status tip into its status bar. While busy the hint has to be
// dropped, and the same event sent again when idle must get through, so the block ends with the
// busy state.
TEST_F(StatusBarAdapterTest, MenuHintsDoNotOverwriteTheStatusWhileBusy)
{
    StatusCtrls->SetBusy(true);
    QStatusTipEvent hint("Open a data file");
    QApplication::sendEvent(&frame, &hint);
    EXPECT_EQ(frame.statusBar()->currentMessage(), "");
    StatusCtrls->SetBusy(false);
    QApplication::sendEvent(&frame, &hint);
    EXPECT_EQ(frame.statusBar()->currentMessage(), "Open a data file");
}

TEST_F(StatusBarAdapterTest, ClickOnTheAbortPanelAsksAndTheNextStepEndsTheOperation)
{
    StatusCtrls->SetBusy(true);
    StatusCtrls->SetMaxProgress(10);
    sink.Answer(mrNo);
    QTest::mouseClick(adapter->AbortPanel(), Qt::LeftButton);
    // After No the operation goes on, so the step must not throw.
    EXPECT_NO_THROW(StatusCtrls->StepProgress(1));

    sink.Answer(mrYes);
    QTest::mouseClick(adapter->AbortPanel(), Qt::LeftButton);
    EXPECT_EQ(sink.Texts(), (std::vector<std::string>{"Cancel current operation?", "Cancel current operation?"}));
    EXPECT_EQ(sink.Requests()[1].type, mtConfirmation);
    EXPECT_EQ(sink.Requests()[1].buttons, mbYesNo);
    EXPECT_EQ(adapter->StatusPanel()->text(), "Aborting...");
    EXPECT_THROW(StatusCtrls->StepProgress(1), EAbort);
    // The abort also ends the busy state, without a call to SetBusy(false).
    EXPECT_FALSE(StatusCtrls->Busy());
}

TEST_F(StatusBarAdapterTest, EscAnywhereDoesWhatTheAbortPanelDoes)
{
    QLineEdit focused(&frame);
    // The frame takes ownership of this local widget here; takeCentralWidget at the end gives it
    // back before it goes out of scope.
    frame.setCentralWidget(&focused);
    focused.setFocus();
    QTest::keyClick(&focused, Qt::Key_Escape);   // idle: Esc is the widget's own
    EXPECT_TRUE(sink.Texts().empty());

    StatusCtrls->SetBusy(true);
    sink.Answer(mrYes);
    // The key goes to the line edit, not to the status bar, so the adapter has to notice it
    // wherever the focus is.
    QTest::keyClick(&focused, Qt::Key_Escape);
    EXPECT_EQ(sink.Texts(), (std::vector<std::string>{"Cancel current operation?"}));
    EXPECT_THROW(StatusCtrls->StepProgress(1), EAbort);
    frame.takeCentralWidget();
}
