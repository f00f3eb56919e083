// The analysis commands writing into the real results window, in a bare
// main window: pages of the right kind and the samples as columns, and a
// window closed or gone while the samples are built.

#include "tests/app/ResultsTestSupport.h"
#include "tests/datamodel/DataSetFixture.h"

#include "app/AnalysisCommands.h"
#include "app/CommandRoad.h"
#include "base/Exceptions.h"

#include <QTabWidget>

#include <functional>

using namespace zav;
using namespace zavtest;

namespace {

// Runs the analysis commands against a real results window and checks the pages they add, also
// when that window closes or disappears halfway. The status bar is the way in: a running command
// processes pending events through it, and the onPump hook lets a test act at that moment. The
// fixture supplies two samples as current data and a dialog runner that accepts the options at
// once. Status controller, data and runner have to be in place before a command is executed.
class PumpingStatusBar : public RecordingStatusBar {
public:
    void ProcessPendingEvents() override
    {
        if (onPump)
            onPump();
    }
    std::function<void()> onPump;
};

class AnalysisResults : public ResultsFixture {
protected:
    void SetUp() override
    {
        ResultsFixture::SetUp();
        frame.show();
        StatusCtrls = std::make_unique<TStatusCtrls>(bar);
        data = MakeData({{vtAngles, "Wind", {"10", "20", "30", "350", "15"}},
                         {vtAngles, "Gust", {"40", "50", "60", "70", "45"}}});
        CurrentData = data.get();
        // Shows and accepts the dialog without a modal loop, so a command runs through with its
        // default options and never waits for input.
        TCommandRoad::SetDialogRunner([](TBaseNewSelDialog &dialog) {
            dialog.show();
            dialog.accept();
            return dialog.result();
        });
    }
    void TearDown() override
    {
        // The runner and the current data pointer are program-wide and would outlive this test, so
        // they are cleared before the base fixture takes down the rest.
        TCommandRoad::SetDialogRunner(nullptr);
        CurrentData = nullptr;
        ResultsFixture::TearDown();
    }

    TScopedLocale locale{EnglishLocale()};
    PumpingStatusBar bar;
    std::unique_ptr<TZav2Dat> data;
    TResultsWinOutput output;
};

} // namespace

TEST_F(AnalysisResults, EachCommandAddsAPageOfItsKind)
{
    AnalysesStatsExecute(output);
    ASSERT_NE(ResultsWin, nullptr);
    EXPECT_TRUE(ResultsWin->isVisible());
    EXPECT_EQ(ResultsWin->PageCount(), 1);
    EXPECT_EQ(ResultsWin->ActiveSheetInfo()->Kind, TResultKind::Statistics);
    const int header = rowOf(*ResultsWin, "Variable");
    ASSERT_GT(header, 0);
    EXPECT_EQ(ResultsWin->GetActiveSheet()->GetData(2, header), "Wind");
    EXPECT_EQ(ResultsWin->GetActiveSheet()->GetData(3, header), "Gust");
    // Samples start in column 2, so two of them fill columns 2 and 3, and column 4 must stay
    // empty.
    EXPECT_EQ(ResultsWin->GetActiveSheet()->GetData(4, header), "");

    AnalysesPairtestsExecute(output);
    AnalyCorrExecute(output);
    EXPECT_EQ(ResultsWin->PageCount(), 3);
    EXPECT_EQ(ResultsWin->GetPageCaption(1), "F-test");
    EXPECT_EQ(ResultsWin->GetPageCaption(2), "Circular-circular correlation");
    // Page indexes count from 0, so the third page, added last, is the active one.
    EXPECT_EQ(ResultsWin->GetActiveSheetIndex(), 2);
    EXPECT_GT(rowOf(*ResultsWin, "Wind", 1), 0);
    EXPECT_FALSE(StatusCtrls->Busy());
}

TEST_F(AnalysisResults, AWindowClosedDuringTheCommandGetsNothingWritten)
{
    AnalysesStatsExecute(output);
    // A normal run first, to prove that the command does write rows; otherwise the empty page
    // below would show nothing.
    const int written = ResultsWin->GetActiveSheet()->Store().DataExtent().Row;
    ASSERT_GT(written, 0);

    // The user closes the window while the samples are built and confirms.
    messages.Answer(mrYes);
    // Acts only at position 1 of a running command. Events are processed repeatedly, and the
    // ClosePending check keeps the window from being closed a second time.
    bar.onPump = [] {
        if (StatusCtrls->Busy() && StatusCtrls->Position() == 1 && !ResultsWin->ClosePending())
            ResultsWin->close();
    };
    EXPECT_THROW(AnalysesStatsExecute(output), EAbort);
    // During the command the close is only noted as pending, so the window still exists. The
    // second page had already been added, but its extent of 0 rows shows that nothing was written
    // to it.
    ASSERT_NE(ResultsWin, nullptr);
    EXPECT_TRUE(ResultsWin->ClosePending());
    EXPECT_EQ(ResultsWin->PageCount(), 2);
    EXPECT_EQ(ResultsWin->GetActiveSheet()->Store().DataExtent().Row, 0);
    EXPECT_FALSE(StatusCtrls->Busy());

    // The window is gone before the page would be written.
    bar.onPump = [] {
        // Position 2 comes later than in the first case. The window is deleted outright here, so
        // the command has to notice that the pointer has become null.
        if (StatusCtrls->Busy() && StatusCtrls->Position() == 2 && ResultsWin)
            delete ResultsWin;
    };
    EXPECT_THROW(AnalysesStatsExecute(output), EAbort);
    EXPECT_EQ(ResultsWin, nullptr);
    EXPECT_FALSE(StatusCtrls->Busy());
    // The abort must also leave the unfiltered data current, as after a normal run.
    EXPECT_EQ(CurrentData, data.get());
}
