#include "base/Exceptions.h"
#include "foundation/BusyCursor.h"
#include "foundation/ScopedFlag.h"
#include "foundation/StatusCtrls.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace zav;

namespace {

// Records what the controller shows and lets a test act "during" event
// processing, as a user clicking the abort panel would.
class TFakeStatusBar : public TStatusAdapter, public TBusyCursorAdapter {
public:
    std::string text = "Ready";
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
    StatusCtrlsTest() { SetBusyCursorAdapter(&bar); }
    ~StatusCtrlsTest() override
    {
        ResetHourGlass();
        SetBusyCursorAdapter(nullptr);
    }

    TFakeStatusBar bar;
    int changes = 0;
    int64_t now = 1000; // the throttle's clock, in milliseconds
    TStatusCtrls ctrls{bar, [this](TStatusCtrls &) { ++changes; }, [this] { return now; }};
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
    EXPECT_EQ(bar.percent, 100);
    const int64_t total = int64_t(1) << 40;
    ctrls.SetMaxProgress(total);
    EXPECT_EQ(bar.percent, 0); // 150 of 2^40 recomputed
    ctrls.SetProgress(total / 4 * 3);
    ctrls.StepProgress(total / 8);
    EXPECT_EQ(ctrls.Position(), total / 8 * 7);
    EXPECT_EQ(bar.percent, 87);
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
    bar.duringPump = [&] { ctrls.RequestAbort(); };
    EXPECT_THROW(ctrls.StepProgress(1), EAbort);
    EXPECT_EQ(bar.questions, std::vector<std::string>{"Cancel current operation?"});
    EXPECT_EQ(bar.text, "Aborting...");
    EXPECT_EQ(ctrls.BusyCount(), 1);
    EXPECT_TRUE(ctrls.Busy());
    EXPECT_EQ(bar.percent, 0);

    // The clean-up of the unwinding operation: no second abort.
    EXPECT_NO_THROW(ctrls.PopStatus());
    ctrls.ResetProgress();
    ctrls.SetBusy(false);
    EXPECT_FALSE(ctrls.Busy());
    ctrls.SetBusy(false);
    EXPECT_EQ(ctrls.BusyCount(), 0);
}

TEST_F(StatusCtrlsTest, AbortFromTheTopLevelSurvivesTheEndOfTheBusyState)
{
    ctrls.SetBusy(true);
    ctrls.RequestAbort();
    EXPECT_FALSE(ctrls.Busy());
    EXPECT_TRUE(ctrls.AbortRequested);
    EXPECT_THROW(ctrls.CheckAbort(), EAbort);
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
    EXPECT_THROW(ctrls.SetProgress(1), EAbort);
    // A new operation starts with a clean flag.
    ctrls.EndBusy();
    ctrls.AbortRequested = true;
    ctrls.SetBusy(true);
    EXPECT_FALSE(ctrls.AbortRequested);
}

TEST_F(StatusCtrlsTest, ARunningOperationsTextIsReplacedNotStacked)
{
    bar.text = "";
    ctrls.PushStatus("Reading file...");
    ctrls.PushStatus("Importing data, case 100");
    const int pumps = bar.pumps;
    ctrls.ReplaceStatus("Importing data, case 200");
    EXPECT_EQ(bar.text, "Importing data, case 200");
    EXPECT_EQ(bar.pumps, pumps + 1);
    ctrls.PopStatus();
    EXPECT_EQ(bar.text, "Reading file...");
}

TEST_F(StatusCtrlsTest, NestedRangesGiveTheOuterTotalAndPositionBack)
{
    ctrls.SetBusy(true);
    ctrls.SetMaxProgress(10);
    ctrls.SetProgress(4);
    ctrls.BeginProgressRange(200);
    EXPECT_EQ(ctrls.MaxProgress(), 200);
    EXPECT_EQ(ctrls.Position(), 0);
    EXPECT_EQ(bar.percent, 0);
    ctrls.SetProgress(50);
    EXPECT_EQ(bar.percent, 25);

    ctrls.BeginProgressRange(4);
    ctrls.SetProgress(3);
    EXPECT_EQ(bar.percent, 75);
    ctrls.EndProgressRange();
    EXPECT_EQ(ctrls.MaxProgress(), 200);
    EXPECT_EQ(ctrls.Position(), 50);
    EXPECT_EQ(bar.percent, 25);

    ctrls.EndProgressRange();
    EXPECT_EQ(ctrls.MaxProgress(), 10);
    EXPECT_EQ(ctrls.Position(), 4);
    EXPECT_EQ(bar.percent, 40);
    ctrls.StepProgress(1);
    EXPECT_EQ(bar.percent, 50);

    const int pumps = bar.pumps;
    ctrls.EndProgressRange(); // none open: nothing at all
    EXPECT_EQ(ctrls.MaxProgress(), 10);
    EXPECT_EQ(ctrls.Position(), 5);
    EXPECT_EQ(bar.pumps, pumps);
}

TEST_F(StatusCtrlsTest, ARangeEndedByAnExceptionGivesTheOuterPlaceBackWithoutEvents)
{
    const TScopedValue program(StatusCtrls, std::make_unique<TStatusCtrls>(bar));
    StatusCtrls->SetBusy(true);
    StatusCtrls->SetMaxProgress(8);
    StatusCtrls->SetProgress(2);
    int pumps = 0;
    try {
        TProgressRange range(1000);
        StatusCtrls->SetProgress(900);
        EXPECT_EQ(bar.percent, 90);
        pumps = bar.pumps;
        throw std::runtime_error("disk full");
    } catch (const std::runtime_error &) {
    }
    EXPECT_EQ(bar.pumps, pumps);
    EXPECT_EQ(StatusCtrls->MaxProgress(), 8);
    EXPECT_EQ(StatusCtrls->Position(), 2);
    EXPECT_EQ(bar.percent, 25);

    StatusCtrls->BeginProgressRange(3);
    {
        TProgressRange range(10);
        range.End(); // the end of the object gives nothing back again
    }
    EXPECT_EQ(StatusCtrls->MaxProgress(), 3);
    StatusCtrls->EndBusy();
}

TEST_F(StatusCtrlsTest, ThrottledUpdatesComeAtMostOncePerInterval)
{
    ctrls.SetBusy(true);
    EXPECT_TRUE(ctrls.UpdateDue()) << "the first update of an operation";
    now += TStatusCtrls::UpdateIntervalMs - 1;
    EXPECT_FALSE(ctrls.UpdateDue());
    now += 1;
    EXPECT_TRUE(ctrls.UpdateDue());
    EXPECT_FALSE(ctrls.UpdateDue());
    now += 10 * TStatusCtrls::UpdateIntervalMs;
    EXPECT_TRUE(ctrls.UpdateDue());

    // A new operation shows its first update at once; a nested level
    // does not start one.
    ctrls.SetBusy(true);
    EXPECT_FALSE(ctrls.UpdateDue());
    ctrls.EndBusy();
    ctrls.SetBusy(true);
    EXPECT_TRUE(ctrls.UpdateDue());
}

TEST_F(StatusCtrlsTest, StepsEveryNthUnitMoveTheBarByN)
{
    ctrls.SetBusy(true);
    ctrls.SetMaxProgress(3000);
    const int pumps = bar.pumps;
    for (int64_t done = 1; done <= 2500; ++done)
        ctrls.StepProgressEvery(done, 1000);
    EXPECT_EQ(ctrls.Position(), 2000);
    EXPECT_EQ(bar.pumps, pumps + 2);
}

TEST_F(StatusCtrlsTest, TheAbortIsRaisedAtEachNewAbortPoint)
{
    struct TCase {
        const char *point;
        std::function<void(TStatusCtrls &)> call;
        bool raises;
    };
    const TCase cases[] = {
        {"replaced text", [](TStatusCtrls &c) { c.ReplaceStatus("Drawing graphs..."); }, true},
        {"range ended", [](TStatusCtrls &c) { c.EndProgressRange(); }, true},
        {"range ended by its object", [](TStatusCtrls &) { TProgressRange(5).End(); }, true},
        {"range dropped", [](TStatusCtrls &c) { c.DropProgressRange(); }, false},
        {"range left by its object", [](TStatusCtrls &) { TProgressRange range(5); }, false},
        {"nth unit", [](TStatusCtrls &c) { c.StepProgressEvery(2000, 1000); }, true},
        {"unit between", [](TStatusCtrls &c) { c.StepProgressEvery(1999, 1000); }, false},
        {"update due", [](TStatusCtrls &c) { c.UpdateDue(); }, false},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.point);
        const TScopedValue program(StatusCtrls, std::make_unique<TStatusCtrls>(bar));
        StatusCtrls->SetBusy(true);
        StatusCtrls->SetMaxProgress(100);
        StatusCtrls->BeginProgressRange(10);
        StatusCtrls->AbortRequested = true;
        if (c.raises)
            EXPECT_THROW(c.call(*StatusCtrls), EAbort);
        else
            EXPECT_NO_THROW(c.call(*StatusCtrls));
        EXPECT_EQ(StatusCtrls->AbortRequested, !c.raises);
        StatusCtrls->EndBusy();
    }
}

TEST(BusyCursor, NestsAndNeverGoesBelowZero)
{
    StartHourGlass();
    StartHourGlass();
    EXPECT_EQ(HourGlassCount(), 2);
    StopHourGlass();
    StopHourGlass();
    StopHourGlass();
    EXPECT_EQ(HourGlassCount(), 0);
    StartHourGlass();
    StartHourGlass();
    ResetHourGlass();
    EXPECT_EQ(HourGlassCount(), 0);
}
