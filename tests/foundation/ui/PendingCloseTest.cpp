// The one rule for closing a document window while an operation runs: the
// close asks for the abort, waits for the outermost command and then runs
// the window's own close question.
#include "base/Exceptions.h"
#include "foundation/MessageSink.h"
#include "foundation/StatusCtrls.h"
#include "foundation/ui/PendingClose.h"
#include "foundation/ui/PlxForm.h"
#include "foundation/ui/StatusBarAdapter.h"

#include <QApplication>
#include <QPointer>
#include <QStatusBar>

#include <gtest/gtest.h>

using namespace zav;

namespace {

// A document window whose answer to the close question is set by the test, and which counts how
// often it was asked.
class QueryWin : public TPlxForm {
public:
    QueryWin() : TPlxForm("TQueryWin") {}
    bool CloseQuery() override
    {
        ++queries;
        return agree;
    }
    int queries = 0;
    bool agree = true;
};

class PendingCloseTest : public ::testing::Test {
protected:
    PendingCloseTest()
    {
        StatusCtrls = std::make_unique<TStatusCtrls>(adapter);
        window = new QueryWin;
        window->show();
    }
    ~PendingCloseTest() override
    {
        // The window may already be gone after a successful close; the QPointer is then null and
        // the delete does nothing. It goes before the status controls it was created after.
        delete window.data();
        StatusCtrls.reset();
    }

    // Members are built in this order and destroyed in reverse: the scope needs the sink, and the
    // adapter needs the bar.
    ScriptedMessageSink sink;
    ScopedMessageSink scope{sink};
    QStatusBar bar;
    TStatusBarAdapter adapter{&bar};
    QPointer<QueryWin> window;
};

} // namespace

TEST_F(PendingCloseTest, WithNothingRunningTheWindowAsksItsQuestionAndCloses)
{
    EXPECT_FALSE(OperationRunning());
    window->agree = false;
    // A refused close leaves the window usable, so the same window can be asked again below.
    EXPECT_FALSE(window->close());
    EXPECT_EQ(window->queries, 1);
    window->agree = true;
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(sink.Texts().empty());
}

TEST_F(PendingCloseTest, ACloseDuringAnOperationWaitsForTheOutermostCommand)
{
    {
        // Two nested scopes act as a command that runs another command; the close has to outlast
        // both.
        TCommandScope outer;
        StatusCtrls->SetBusy(true);
        {
            TCommandScope inner;
            sink.Answer(mrYes);
            // The close is refused for now although the user agreed: it only requests the abort,
            // and the window's own question has not been asked.
            EXPECT_FALSE(window->close());
            EXPECT_EQ(sink.Texts(), std::vector<std::string>{"Cancel current operation?"});
            EXPECT_TRUE(ClosePending(window));
            EXPECT_TRUE(StatusCtrls->AbortRequested);
            // A second close while the abort unwinds asks nothing more.
            EXPECT_FALSE(window->close());
            EXPECT_EQ(sink.Texts().size(), 1u);
        }
        // The inner command has ended and events are handled, yet the close must still wait for
        // the outer one.
        QApplication::processEvents();
        EXPECT_TRUE(window->isVisible()) << "the outer command is still on the stack";
        EXPECT_EQ(window->queries, 0);
        EXPECT_THROW(StatusCtrls->CheckAbort(), EAbort);
    }
    // Only after the outer scope has ended does handling events let the close through, with the
    // window's question asked exactly once.
    QApplication::processEvents();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->queries, 1);
    // The test never sets busy back to false, so the end of the outermost command must be enough.
    EXPECT_FALSE(OperationRunning());
}

TEST_F(PendingCloseTest, DecliningTheAbortKeepsTheWindowAndTheOperation)
{
    TCommandScope command;
    StatusCtrls->SetBusy(true);
    sink.Answer(mrNo);
    EXPECT_FALSE(window->close());
    EXPECT_FALSE(ClosePending(window));
    EXPECT_FALSE(StatusCtrls->AbortRequested);
    EXPECT_TRUE(StatusCtrls->Busy());
    StatusCtrls->SetBusy(false);
}

TEST_F(PendingCloseTest, AnAbortTheOperationNeverReachedDoesNotBlockTheClose)
{
    {
        TCommandScope command;
        StatusCtrls->SetBusy(true);
        sink.Answer(mrYes);
        window->close();
        // The command ends without passing another abort point.
    }
    QApplication::processEvents();
    EXPECT_FALSE(window->isVisible());
    // A request left standing would abort the next operation at its first abort point.
    EXPECT_FALSE(StatusCtrls->AbortRequested);
}
