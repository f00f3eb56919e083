// Runs under the program's own application object, so this test program
// has its own entry point instead of the shared one.
#include "base/Exceptions.h"
#include "foundation/BusyCursor.h"
#include "foundation/MessageSink.h"
#include "foundation/ui/ExceptionHook.h"
#include "foundation/ui/TaskMessageDialog.h"
#include "foundation/ui/ZavApplication.h"
#include "tests/support/TestSupport.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <functional>

using namespace zav;

namespace {

// Stands in for the main window: answers the ping while alive and records
// the announcements it receives.
class FakeFrame : public TErrorQueueTarget {
public:
    bool alive = true;
    std::vector<int> announced;

    int ErrorQueued(int kind) override
    {
        // Answering bkPing tells the hook that a window is there to take the announcement; with 0
        // the report is shown at once instead. Pings are not recorded, so announced holds just the
        // kinds of queued errors.
        if (kind == bkPing)
            return alive ? bkPing : 0;
        announced.push_back(kind);
        return 0;
    }
};

// A button whose click runs the given action.
class ThrowingButton : public QPushButton {
public:
    explicit ThrowingButton(std::function<void()> action) : QPushButton("Go")
    {
        connect(this, &QPushButton::clicked, this, [action] { action(); });
        show();
    }
};

class ExceptionHookTest : public ::testing::Test {
protected:
    // The hook reaches the test through two global registrations: the frame that receives
    // announcements, and a viewer that copies each record into reports instead of opening a
    // dialog. Both refer to members of this fixture, so TearDown removes them before the members
    // are destroyed.
    void SetUp() override
    {
        SetErrorQueueTarget(&frame);
        SetBugRecordViewer([this](const TBugRec &record, const std::vector<std::string> *) {
            reports.push_back(record);
        });
    }
    void TearDown() override
    {
        SetErrorQueueTarget(nullptr);
        SetBugRecordViewer({});
        // Screenshot files are deleted while the records still hold their names; clearing the list
        // first would leave the files behind.
        for (const auto &record : BugList())
            if (!record->ScreenShotFile.empty())
                std::remove(record->ScreenShotFile.c_str());
        BugList().clear();
    }

    // The exception leaves the slot during the simulated click and must be caught before
    // mouseClick returns, or the test itself would fail. Pending events are then processed, so
    // whatever was posted meanwhile has been delivered when the caller looks at the results.
    void clickThrowing(std::function<void()> action)
    {
        ThrowingButton button(std::move(action));
        QTest::mouseClick(&button, Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    FakeFrame frame;
    // The sink is declared before the scope that installs it. Members are destroyed in reverse
    // order, so the scope ends while the sink still exists.
    ScriptedMessageSink sink;
    ScopedMessageSink installed{sink};
    std::vector<TBugRec> reports;
};

} // namespace

TEST_F(ExceptionHookTest, ExceptionInASlotIsQueuedAsAReportAndShownAfterTheEvent)
{
    clickThrowing([] { throw std::logic_error("Index out of bounds"); });

    ASSERT_EQ(frame.announced, std::vector<int>{bkFullReport});
    ASSERT_EQ(BugList().size(), 1u);
    EXPECT_EQ(BugList()[0]->Msg, "Index out of bounds");
    EXPECT_NE(BugList()[0]->Details.find("std::logic_error"), std::string::npos);
    EXPECT_NE(BugList()[0]->Details.find("Program: Zavina"), std::string::npos);

    // Queueing and showing are separate steps: until this call the record only waits in BugList.
    // The call takes it out of the list and hands it to the viewer.
    ShowQueuedError(bkFullReport);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].Msg, "Index out of bounds");
    EXPECT_TRUE(BugList().empty());
}

TEST_F(ExceptionHookTest, WellKnownWriteFailuresBecomePlainMessagesThroughErrorMsg)
{
    // ENOSPC is the system's error code for a full disk. The code selects the wording the user
    // sees, and the exception's own text "write failed" does not appear.
    clickThrowing([] { throw EInOutError("write failed", ENOSPC); });
    ASSERT_EQ(frame.announced, std::vector<int>{bkPlainMessage});
    EXPECT_TRUE(BugList()[0]->Details.empty());

    ShowQueuedError(bkPlainMessage);
    EXPECT_EQ(sink.Texts(), std::vector<std::string>{"Error writing file; disk is full"});
    EXPECT_TRUE(reports.empty()); // no report for a plain message
}

TEST_F(ExceptionHookTest, SilentAbortIsDropped)
{
    // EAbort means that an action was given up quietly, so the three outlets are checked: the
    // announcement, the queue and the message sink.
    clickThrowing([] { throw EAbort(); });
    EXPECT_TRUE(frame.announced.empty());
    EXPECT_TRUE(BugList().empty());
    EXPECT_TRUE(sink.Requests().empty());
}

TEST_F(ExceptionHookTest, WithoutALiveMainWindowTheReportShowsByItself)
{
    // The frame now answers the ping with 0. The record is then neither announced nor left
    // waiting, and the viewer has it by the time the click helper returns.
    frame.alive = false;
    clickThrowing([] { throw std::runtime_error("during start-up"); });
    EXPECT_TRUE(frame.announced.empty());
    EXPECT_TRUE(BugList().empty());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].Msg, "during start-up");
}

TEST_F(ExceptionHookTest, TwoQueuedErrorsAreBothShownTheSecondFirst)
{
    // The two texts must differ, because a failure equal to one already waiting is not queued
    // again. The list is emptied from its end, which is why "second" is shown before "first".
    clickThrowing([] { throw std::runtime_error("first"); });
    clickThrowing([] { throw std::runtime_error("second"); });
    ASSERT_EQ(frame.announced.size(), 2u);
    for (int kind : frame.announced)
        ShowQueuedError(kind);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].Msg, "second");
    EXPECT_EQ(reports[1].Msg, "first");
}

TEST_F(ExceptionHookTest, AFailureRepeatingOnEveryPaintQueuesOneRecordAtATime)
{
    for (int i = 0; i < 3; ++i)
        clickThrowing([] { throw std::runtime_error("paint failed"); });
    EXPECT_EQ(BugList().size(), 1u);

    // While its report is open, the same failure is not queued again.
    SetBugRecordViewer([this](const TBugRec &record, const std::vector<std::string> *) {
        // The nested click raises the same failure while the viewer is still running. If it were
        // queued, BugList would hold a record after ShowQueuedError returns, and a failing paint
        // event could keep reports coming without end.
        reports.push_back(record);
        clickThrowing([] { throw std::runtime_error("paint failed"); });
    });
    ShowQueuedError(bkFullReport);
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_TRUE(BugList().empty());

    clickThrowing([] { throw std::runtime_error("paint failed"); }); // afterwards it is reported again
    EXPECT_EQ(BugList().size(), 1u);
}

TEST_F(ExceptionHookTest, ShowingAQueuedErrorEndsTheBusyCursor)
{
    // Two starts bring the count to 2, and one shown error must bring it to 0, not 1, because an
    // exception can skip the calls that would have ended the busy cursor.
    StartHourGlass();
    StartHourGlass();
    clickThrowing([] { throw std::runtime_error("x"); });
    ShowQueuedError(bkFullReport);
    EXPECT_EQ(HourGlassCount(), 0);
}

namespace {

// A widget that asks a question once, from its paint or its resize event.
class AskingWidget : public QWidget {
public:
    AskingWidget(const QStringList &seen, QEvent::Type askIn) : m_seen(seen), m_askIn(askIn) {}
    int answer = 0;
    bool asked = false;
    // The start value of -1 keeps a question that was never asked from passing as one that saw 0
    // dialogs.
    qsizetype dialogsSeenWhileAsking = -1;

protected:
    void paintEvent(QPaintEvent *) override { askOnce(QEvent::Paint); }
    void resizeEvent(QResizeEvent *) override { askOnce(QEvent::Resize); }

private:
    void askOnce(QEvent::Type type)
    {
        if (asked || type != m_askIn)
            return;
        // Set before asking, so that a further event arriving during the question cannot ask it
        // again.
        asked = true;
        answer = TaskMessageDlg("Recalculate?", mtConfirmation, mbYesNo);
        dialogsSeenWhileAsking = m_seen.size();
    }

    // Held by reference, so the list must outlive the widget and askOnce reads its current length.
    const QStringList &m_seen;
    QEvent::Type m_askIn;
};

// A widget whose paint event fails.
class FailingPaintWidget : public QWidget {
protected:
    void paintEvent(QPaintEvent *) override { throw std::runtime_error("paint failed"); }
};

} // namespace

TEST(MessagesDuringPaint, NoModalDialogOpensInsideAPaintOrResizeEvent)
{
    QtMessageSink qtSink;
    ScopedMessageSink installed(qtSink);
    QStringList seen;
    QTimer closer;
    // A modal dialog would hold up the code that opened it, so a timer looks for one every 5 ms,
    // notes its text and closes it. The delayed message has an OK button, since its question has
    // already been answered.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto *dialog = qobject_cast<TTaskMessageDialog *>(QApplication::activeModalWidget())) {
            seen << dialog->ContentText();
            dialog->ButtonFor(mrOk)->click();
        }
    });
    closer.start(5);

    for (QEvent::Type askIn : {QEvent::Paint, QEvent::Resize}) {
        SCOPED_TRACE(askIn);
        seen.clear();
        AskingWidget widget(seen, askIn);
        widget.resize(100, 100);
        widget.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
        // The new size and the immediate repaint bring both kinds of event once more in case
        // showing the window did not; askOnce ignores repeats.
        widget.resize(120, 110);
        widget.repaint();
        ASSERT_TRUE(widget.asked);
        EXPECT_EQ(widget.dialogsSeenWhileAsking, 0); // no dialog ran inside the event
        EXPECT_EQ(widget.answer, mrNo);              // the cautious answer, given at once
        QTRY_COMPARE(seen.size(), 1);                // the text still reaches the user, afterwards
        EXPECT_EQ(seen[0], "Recalculate?");
    }
}

// A question asked while the program starts (a file from the command line
// loading) is not hidden behind the splash window that stays on top.
TEST(MessagesDuringStartUp, AQuestionIsNotHiddenBehindTheSplashWindow)
{
    QtMessageSink qtSink;
    ScopedMessageSink installed(qtSink);
    QWidget splash(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    splash.resize(200, 100);
    splash.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&splash));
    // Starts as true, so the final check passes only if the timer found the dialog while the
    // splash window was hidden.
    bool splashShownWithQuestion = true;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto *dialog = qobject_cast<TTaskMessageDialog *>(QApplication::activeModalWidget())) {
            splashShownWithQuestion = splash.isVisible();
            dialog->ButtonFor(mrYes)->click();
        }
    });
    closer.start(5);
    // The call returns once the timer has clicked Yes from inside the dialog's own event loop, so
    // the splash state has been recorded by then.
    EXPECT_EQ(TaskMessageDlg("Large number of subgroups\r\n\r\nDo you wish to continue?", 3, mbYesNo),
              mrYes);
    EXPECT_FALSE(splashShownWithQuestion);
}

TEST_F(ExceptionHookTest, ExceptionInAPaintEventDoesNotEndTheProgram)
{
    FailingPaintWidget widget;
    widget.resize(50, 50);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    widget.repaint();
    QCoreApplication::processEvents();
    ASSERT_FALSE(BugList().empty());
    EXPECT_EQ(BugList().back()->Msg, "paint failed");
    // Hiding the widget stops further paint events, each of which would throw again.
    widget.hide();
}

TEST(ZavApplication, ShowsMessagesInQtDialogsAndKeepsACrashReportFile)
{
    // No ScopedMessageSink is in force in this test, so the current sink is the one in place since
    // the application object was built in main.
    EXPECT_NE(dynamic_cast<QtMessageSink *>(CurrentMessageSink()), nullptr);
    EXPECT_FALSE(CrashReportFile().empty());
}

TEST(CrashHandlers, AnExceptionNoEventLoopCatchesEndsWithAReport)
{
    // In this style the child process starts the test program afresh, so main runs again and
    // builds its own application object before the statement is reached.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            try {
                throw std::runtime_error("lost in a worker");
            } catch (...) {
                // Calling terminate inside the catch block keeps the exception current, which lets
                // the handler report its type and text.
                std::terminate();
            }
        },
        "ended: unhandled exception std::runtime_error: lost in a worker");
}

int main(int argc, char **argv)
{
    // The environment is changed before the application object is built, so files placed by these
    // variables land in a temporary folder and not in the user's home. The folder is declared
    // before the application and is therefore removed after it is gone.
    zavtest::TempDir home;
    setenv("HOME", home.path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home.path() / "config").c_str(), 1);
    setenv("TMPDIR", home.path().c_str(), 1);
    // A platform chosen by the caller is kept; otherwise the tests run without a display.
    if (!getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    TZavApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
