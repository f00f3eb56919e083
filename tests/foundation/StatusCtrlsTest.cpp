/*
 * Drives the status controller through a fake that plays both the status bar and the busy cursor,
 * so each test reads back what the controller last pushed out. The fixture registers the fake as
 * the global cursor adapter and counts change callbacks. When the controller pumps events, the
 * fake can run an action set by the test, which is how an abort request arrives in the middle of a
 * progress step. The tests then follow nesting, progress, stacked texts and the single exception
 * that a confirmed abort raises.
 */
#include "base/Exceptions.h"
#include "foundation/BusyCursor.h"
#include "foundation/StatusCtrls.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace zav;

namespace {

// Records what the controller shows and lets a test act "during" event
// processing, as a user clicking the abort panel would.
class TFakeStatusBar : public TStatusAdapter, public TBusyCursorAdapter {
public:
    std::string text = "Ready";
    // This text and the -1 percent below are deliberately not what a new controller shows, so the
    // creation test can tell that the constructor really wrote "" and 0.
    std::string modified = "design text";
    bool abortEnabled = false;
    int percent = -1;
    bool hintsSuspended = false;
    bool busyCursor = false;
    bool closeItemsEnabled = true;
    int pumps = 0;
    std::vector<std::string> questions;
    bool answerYes = true;
    std::function<void()> duringPump;

    std::string StatusText() const override { return text; }
    void SetStatusText(const std::string &t) override { text = t; }
    void SetModifiedText(const std::string &t) override { modified = t; }
    void SetAbortEnabled(bool enabled) override { abortEnabled = enabled; }
    void SetProgressPercent(int p) override { percent = p; }
    void SetHintsSuspended(bool suspended) override { hintsSuspended = suspended; }
    void UpdatePointerCursor(bool) override {}
    void ProcessPendingEvents() override
    {
        ++pumps;
        if (duringPump) {
            // The action is moved into a local before it runs, so it may install another
            // duringPump without destroying the function that is executing.
            auto action = std::move(duringPump);
            action();
        }
    }
    bool ConfirmAbort(const std::string &question) override
    {
        questions.push_back(question);
        return answerYes;
    }
    void ShowBusyCursor(bool busy) override { busyCursor = busy; }
    void SetCloseItemsEnabled(bool enabled) override { closeItemsEnabled = enabled; }
};

class StatusCtrlsTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so the fake already exists when the global adapter
    // starts to point at it.
    StatusCtrlsTest() { SetBusyCursorAdapter(&bar); }
    ~StatusCtrlsTest() override
    {
        // The hourglass count is global, so a test that ends while busy would leak its nesting
        // into the next one. The adapter is unhooked afterwards because the fake is about to be
        // destroyed.
        ResetHourGlass();
        SetBusyCursorAdapter(nullptr);
    }

    TFakeStatusBar bar;
    int changes = 0;
    // Declared last because it holds on to the fake and its callback writes to changes; both must
    // be initialised before it and outlive it.
    TStatusCtrls ctrls{bar, [this](TStatusCtrls &) { ++changes; }};
};

} // namespace

TEST_F(StatusCtrlsTest, CreationClearsTheModifiedPanelAndTheBar)
{
    EXPECT_EQ(bar.modified, "");
    EXPECT_EQ(bar.percent, 0);
    EXPECT_FALSE(ctrls.Busy());
    EXPECT_FALSE(ctrls.AbortRequested);
}

TEST_F(StatusCtrlsTest, NestedBusyStateEndsAtTheTop)
{
    ctrls.SetBusy(true);
    ctrls.SetBusy(true);
    EXPECT_TRUE(bar.busyCursor);
    EXPECT_TRUE(bar.abortEnabled);
    EXPECT_TRUE(bar.hintsSuspended);
    EXPECT_FALSE(bar.closeItemsEnabled);
    // Two nested calls give one notification: the callback runs on the step from idle to busy, not
    // for the inner level.
    EXPECT_EQ(changes, 1);
    ctrls.SetBusy(false);
    EXPECT_TRUE(ctrls.Busy());
    EXPECT_TRUE(bar.busyCursor);
    EXPECT_EQ(ctrls.BusyCount(), 1);
    ctrls.SetBusy(false);
    EXPECT_FALSE(ctrls.Busy());
    EXPECT_FALSE(bar.busyCursor);
    EXPECT_FALSE(bar.abortEnabled);
    EXPECT_FALSE(bar.hintsSuspended);
    EXPECT_TRUE(bar.closeItemsEnabled);
    EXPECT_EQ(changes, 2);
    ctrls.SetBusy(false); // ignored, no negative nesting
    EXPECT_EQ(ctrls.BusyCount(), 0);
    EXPECT_EQ(changes, 2);

    ctrls.SetBusy(true);
    ctrls.SetBusy(true);
    // Ends both levels in one call, and the global hourglass count must fall to 0 with them.
    ctrls.EndBusy();
    EXPECT_FALSE(ctrls.Busy());
    EXPECT_EQ(HourGlassCount(), 0);
}

TEST_F(StatusCtrlsTest, ProgressIsAPercentageOfA64BitTotal)
{
    ctrls.SetProgress(50); // no total yet: nothing moves, events still pumped
    EXPECT_EQ(ctrls.Position(), 0);
    EXPECT_EQ(bar.percent, 0);
    EXPECT_EQ(bar.pumps, 1);

    ctrls.SetMaxProgress(100);
    ctrls.SetProgress(150);
    // 150 of 100 would be 150 percent; the bar stops at 100.
    EXPECT_EQ(bar.percent, 100);
    const int64_t total = int64_t(1) << 40;
    ctrls.SetMaxProgress(total);
    EXPECT_EQ(bar.percent, 0); // 150 of 2^40 recomputed
    ctrls.SetProgress(total / 4 * 3);
    // Three quarters plus one eighth is 7/8 of the total, or 87.5 percent, which the bar shows
    // rounded down as 87. The total of 2^40 does not fit in 32 bits, so narrowing anywhere in the
    // calculation would show here.
    ctrls.StepProgress(total / 8);
    EXPECT_EQ(ctrls.Position(), total / 8 * 7);
    EXPECT_EQ(bar.percent, 87);
    // Only the position is cleared; the total stays, so the same operation can start counting
    // again.
    ctrls.ResetProgress();
    EXPECT_EQ(ctrls.Position(), 0);
    EXPECT_EQ(ctrls.MaxProgress(), total);
    EXPECT_EQ(bar.percent, 0);
}

TEST_F(StatusCtrlsTest, StatusTextsStackUp)
{
    bar.text = "";
    ctrls.PushStatus("Reading file...");
    ctrls.PushStatus("Calculating statistics...");
    EXPECT_EQ(bar.text, "Calculating statistics...");
    ctrls.PopStatus();
    EXPECT_EQ(bar.text, "Reading file...");
    // Two pushes left just "Reading file..." on the stack, and the first pop used it up. From here
    // on a pop finds nothing and shows an empty text instead of failing.
    ctrls.PopStatus(); // the empty text was not stacked
    EXPECT_EQ(bar.text, "");
    ctrls.PopStatus();
    EXPECT_EQ(bar.text, "");

    bar.text = "Ready";
    ctrls.PushStatus("Printing...");
    ctrls.PopStatus();
    EXPECT_EQ(bar.text, "Ready");
}

TEST_F(StatusCtrlsTest, ConfirmedAbortRaisesOnceAtTheNextAbortPoint)
{
    // A nested operation, as an analysis inside a file read.
    ctrls.SetBusy(true);
    ctrls.SetBusy(true);
    ctrls.SetMaxProgress(10);
    ctrls.SetProgress(5);
    // The request comes from inside the event pump of StepProgress: the pump runs this action, the
    // fake answers yes, and the step then raises EAbort on its way out.
    bar.duringPump = [&] { ctrls.RequestAbort(); };
    EXPECT_THROW(ctrls.StepProgress(1), EAbort);
    EXPECT_EQ(bar.questions, std::vector<std::string>{"Cancel current operation?"});
    EXPECT_EQ(bar.text, "Aborting...");
    // The confirmed request itself gives up one of the two levels, so the count is already 1
    // before any clean-up has run.
    EXPECT_EQ(ctrls.BusyCount(), 1);
    EXPECT_TRUE(ctrls.Busy());
    EXPECT_EQ(bar.percent, 0);

    // The clean-up of the unwinding operation: no second abort.
    EXPECT_NO_THROW(ctrls.PopStatus());
    ctrls.ResetProgress();
    ctrls.SetBusy(false);
    EXPECT_FALSE(ctrls.Busy());
    // The operation makes its two balancing calls although the abort already took one level. The
    // first goes from 1 to 0 and this one is ignored.
    ctrls.SetBusy(false);
    EXPECT_EQ(ctrls.BusyCount(), 0);
}

TEST_F(StatusCtrlsTest, AbortFromTheTopLevelSurvivesTheEndOfTheBusyState)
{
    ctrls.SetBusy(true);
    ctrls.RequestAbort();
    // With one level open, the confirmed request ends the busy state at once. The flag has to
    // outlive that, or the running code would never learn that it should stop.
    EXPECT_FALSE(ctrls.Busy());
    EXPECT_TRUE(ctrls.AbortRequested);
    EXPECT_THROW(ctrls.CheckAbort(), EAbort);
    // Raising the exception also clears the flag, which is why the second check passes.
    EXPECT_FALSE(ctrls.AbortRequested);
    EXPECT_NO_THROW(ctrls.CheckAbort());
}

TEST_F(StatusCtrlsTest, DeclinedAbortChangesNothing)
{
    bar.answerYes = false;
    ctrls.SetBusy(true);
    ctrls.PushStatus("Working...");
    ctrls.RequestAbort();
    EXPECT_TRUE(ctrls.Busy());
    EXPECT_FALSE(ctrls.AbortRequested);
    EXPECT_EQ(bar.text, "Working...");
    EXPECT_NO_THROW(ctrls.ProcessMessages());
}

TEST_F(StatusCtrlsTest, AbortSetDirectlyIsRaisedByProgress)
{
    // A window closed during an operation sets the flag itself.
    ctrls.SetBusy(true);
    ctrls.AbortRequested = true;
    // No total has been set, yet the abort is still raised: the check does not depend on the bar
    // having anything to show.
    EXPECT_THROW(ctrls.SetProgress(1), EAbort);
    // A new operation starts with a clean flag.
    ctrls.EndBusy();
    ctrls.AbortRequested = true;
    // Going from idle to busy clears a flag left over from earlier, so a stale request cannot stop
    // the new operation.
    ctrls.SetBusy(true);
    EXPECT_FALSE(ctrls.AbortRequested);
}

TEST(BusyCursor, NestsAndNeverGoesBelowZero)
{
    StartHourGlass();
    StartHourGlass();
    EXPECT_EQ(HourGlassCount(), 2);
    StopHourGlass();
    StopHourGlass();
    // Three stops for two starts: the surplus one is ignored, so a later start counts from 0 and
    // not from -1.
    StopHourGlass();
    EXPECT_EQ(HourGlassCount(), 0);
    StartHourGlass();
    StartHourGlass();
    ResetHourGlass();
    EXPECT_EQ(HourGlassCount(), 0);
}
