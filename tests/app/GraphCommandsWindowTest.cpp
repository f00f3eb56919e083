// The six graph actions of the main window on an open data file, drawing
// into the real graphics window: when they are enabled, the groups and
// pages they add, the von Mises message, and what an abort or a close of
// the graphics window in the middle of a command leaves behind.

#include "tests/app/AppFixture.h"

#include "app/CommandRoad.h"
#include "app/GraphCommands.h"
#include "app/StatusWin.h"
#include "datamodel/ui/RadioGroup.h"
#include "foundation/StatusCtrls.h"
#include "graphs/DistGrDialog.h"
#include "graphs/GraphicsWin.h"
#include "graphs/Hist2Dialog.h"
#include "graphs/HistDialog.h"
#include "graphs/Scatter2Dialog.h"
#include "tests/support/WidgetSupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QMdiArea>
#include <QPointer>
#include <QRadioButton>
#include <QTimer>
#include <QtTest/QTest>

#include <cmath>
#include <functional>

using namespace zav;

namespace {

using TFill = std::function<void(TBaseNewSelDialog &)>;

// The fixture replaces the modal dialog of a graph command with a scripted one. A test hands run()
// a fill function, run() stores it and triggers the action, and the runner installed in SetUp
// applies it to the dialog that the command opens. The helpers then read the groups and pages back
// from the global GraphicsWin.
class GraphActions : public AppFixture {
protected:
    void SetUp() override
    {
        // The base goes first, because the wiring on the next line needs the frame.
        AppFixture::SetUp();
        WireGraphActions(*frame);
        // The whole dialog runs inside this call, without a modal loop: shown, filled, accepted.
        // The fill must come before accept(), so that the command reads the test's choices. The
        // result is taken from the dialog itself after accept() rather than assumed.
        TCommandRoad::SetDialogRunner([this](TBaseNewSelDialog &dialog) {
            dialog.show();
            if (fill)
                fill(dialog);
            dialog.accept();
            return dialog.result();
        });
    }
    void TearDown() override
    {
        // The runner captures this fixture and is kept outside it, so it has to be taken out
        // before the fixture goes.
        TCommandRoad::SetDialogRunner(nullptr);
        AppFixture::TearDown();
    }

    // Sixty winds at two sites, the site unknown for a few: Wind blows
    // about 45 degrees, Gust about 200.
    std::string writeWinds()
    {
        std::string text = "*ZAV2 4 60 Winds at two sites\r\n\"Wind\"\t\"Gust\"\t\"Speed\"\t\"Site\"\r\n"
                           "\"Angles\"\t\"Angles\"\t\"Linear\"\t\"Subgroup\"\r\n"
                           "SubgroupLabels\t4\t2\t\"North\"\t\"South\"\r\n";
        for (int i = 1; i <= 60; ++i) {
            // The sine term keeps the angle between 5 and 85, so the winds stay in one quarter of
            // the circle. The gusts on the next line lie between 150 and 250.
            const int wind = (45 + static_cast<int>(40 * std::sin(i * 1.7)) + 360) % 360;
            const int gust = 200 + static_cast<int>(50 * std::cos(i * 2.3));
            // Cases 17, 34 and 51 have no site. 51 is also a multiple of 3, but the test for 17
            // comes first. Of the others, multiples of 3 get code 1, "South", and the rest code 0,
            // "North".
            const std::string site = i % 17 == 0 ? "." : std::to_string(i % 3 == 0 ? 1 : 0);
            // The speed runs through 1 to 10 and starts again: case 9 has 10, case 10 has 1. Each
            // speed occurs six times in the sixty cases.
            text += std::to_string(wind) + "\t" + std::to_string(gust) + "\t" + std::to_string(1 + i % 10) + "\t" +
                    site + "\r\n";
        }
        return write("winds.zav", text);
    }

    // Triggers an action that must be enabled, with how as the choices for its dialog. The ASSERT
    // leaves only this helper, so a test goes on after a disabled action, with the failure
    // recorded.
    void run(TZavActionId id, TFill how = {})
    {
        // Overwritten on every run: without how the dialog is accepted just as it opens, and no
        // choice from an earlier run carries over.
        fill = std::move(how);
        ASSERT_TRUE(enabled(id)) << ActionDef(id).ObjectName;
        frame->Action(id)->trigger();
        QApplication::processEvents();
    }

    std::vector<std::string> groupCaptions() const
    {
        std::vector<std::string> captions;
        for (int g = 0; g < GraphicsWin->GroupCount(); ++g)
            captions.push_back(GraphicsWin->GroupCaption(g));
        return captions;
    }

    std::vector<std::string> pageCaptions() const
    {
        std::vector<std::string> captions;
        for (int p = 0; p < GraphicsWin->PageCount(); ++p)
            captions.push_back(GraphicsWin->GetPageCaption(p));
        return captions;
    }

    // Runs the action once the graphics window holds that many pages, at
    // the next abort point of the running command.
    void whenPages(int count, std::function<void()> action)
    {
        // An interval of 0 makes the timer fire whenever events are processed, which during a
        // command happens at its abort points. The timer must therefore be set up before run().
        // The frame owns it, so a timer whose count is never reached goes with the frame.
        auto *timer = new QTimer(frame.get());
        timer->setInterval(0);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, count, action] {
            if (GraphicsWin && GraphicsWin->PageCount() >= count) {
                // Stopped before the action runs, because the action may process events itself and
                // would otherwise be started again from there. The timer is inside its own signal
                // here, hence deleteLater() instead of delete.
                timer->stop();
                timer->deleteLater();
                action();
            }
        });
        timer->start();
    }

    // Opens the winds with the filter "Len < 6" on; null when nothing opened.
    TZav2Dat *openFilteredWinds()
    {
        open(writeWinds());
        TZav2Dat *data = CurrentData;
        if (!data)
            return nullptr;
        // Variables count from 1, so 3 is the Speed column. Of the speeds 1 to 10, those from 1 to
        // 5 pass, which is 30 of the 60 cases.
        data->GetVariable(3)->FilterRelation = frLess;
        data->GetVariable(3)->SetFilterValue(TVariant(6.0));
        data->SetFilterVar(3);
        data->SetFilterActive(true);
        return data;
    }

    TFill fill;
};

TFill GroupBySite()
{
    return [](TBaseNewSelDialog &dialog) {
        dialog.Grouping->setChecked(true);
        // The variable is looked up by its caption, so the choice does not depend on its place in
        // the list. If "Site" were not listed, findText() would give -1 and the box would have no
        // selection.
        dialog.GroupVar->setCurrentIndex(dialog.GroupVar->findText(QStringLiteral("Site")));
    };
}

// Makes a fill that checks the button with the given object name, after running first, if there is
// one. Fills can be nested that way, as with GroupBySite(). Only the pointer to the name is
// captured, so pass a literal or something else that outlives the fill.
TFill Choose(const char *button, TFill first = {})
{
    return [button, first](TBaseNewSelDialog &dialog) {
        if (first)
            first(dialog);
        auto *box = dialog.findChild<QAbstractButton *>(QString::fromLatin1(button));
        ASSERT_NE(box, nullptr) << button;
        box->setChecked(true);
    };
}

// The caption a group gets: the name, " - " and the time of day.
bool IsGroupOf(const std::string &caption, const std::string &name)
{
    // rfind() with position 0 looks only at the start, so this is a "starts with" test. For "Rose"
    // the prefix "Rose - " has 7 characters and the caption needs at least 8: something must
    // follow, but its form is not checked.
    return caption.rfind(name + " - ", 0) == 0 && caption.size() > name.size() + 3;
}

constexpr TZavActionId GraphActionIds[] = {ActGraHisto, ActGraHisto2, ActGra2Vect,
                                           ActGraRaw,   ActGraDistrib, ActGra2Samp};

} // namespace

TEST_F(GraphActions, EnabledByTheDataAndIdleness)
{
    start();
    for (TZavActionId id : GraphActionIds)
        EXPECT_FALSE(enabled(id)) << ActionDef(id).ObjectName;

    // One circular variable: the one-variable graphs only.
    open(write("one.zav", "*ZAV2 1 3 One\r\n\"a\"\r\n\"Angles\"\r\n10\r\n20\r\n30\r\n"));
    ASSERT_NE(CurrentData, nullptr);
    for (TZavActionId id : {ActGraHisto, ActGraRaw, ActGraDistrib})
        EXPECT_TRUE(enabled(id)) << ActionDef(id).ObjectName;
    for (TZavActionId id : {ActGraHisto2, ActGra2Vect, ActGra2Samp})
        EXPECT_FALSE(enabled(id)) << ActionDef(id).ObjectName;

    // Two linear variables: two samples, but nothing circular to draw.
    open(write("linear.zav", "*ZAV2 2 2 Lin\r\n\"x\"\t\"y\"\r\n\"Linear\"\t\"Linear\"\r\n1\t2\r\n3\t4\r\n"));
    // Compares instead of expecting true or false, so that one loop checks both sides: the
    // two-sample graph is on and the other five are off.
    for (TZavActionId id : GraphActionIds)
        EXPECT_EQ(enabled(id), id == ActGra2Samp) << ActionDef(id).ObjectName;

    // An angle and a linear variable: every graph.
    open(writeTwentyCases());
    for (TZavActionId id : GraphActionIds)
        EXPECT_TRUE(enabled(id)) << ActionDef(id).ObjectName;

    // Not while an operation runs.
    StatusCtrls->SetBusy(true);
    for (TZavActionId id : GraphActionIds)
        EXPECT_FALSE(enabled(id)) << ActionDef(id).ObjectName;
    StatusCtrls->SetBusy(false);
    // The streamed text is evaluated only when the check fails, and then there is at least one
    // message, so front() is not reached on an empty list.
    EXPECT_TRUE(sink.Texts().empty()) << sink.Texts().front();
}

TEST_F(GraphActions, EachCommandAddsANamedGroupOfPages)
{
    start();
    open(writeWinds());
    TZav2Dat *data = CurrentData;
    ASSERT_NE(data, nullptr);

    run(ActGraHisto, Choose("Rose"));
    ASSERT_NE(GraphicsWin, nullptr);
    EXPECT_EQ(frame->ActiveWindowKind(), awGraphicsWin);
    // Stacked, with the subgroups: one chart per variable.
    run(ActGraHisto, Choose("StackCirc", GroupBySite()));
    // The subgrouping stays on the data set; the Q-Q plot takes it off.
    run(ActGra2Samp, [](TBaseNewSelDialog &dialog) {
        // Without this the plot would start with the grouping by site that the run before left on
        // the data set. The cast to a reference throws if the action opens another kind of dialog.
        dialog.NoGrouping->setChecked(true);
        dynamic_cast<TScatter2Dialog &>(dialog).GraphType->SetItemIndex(1);
    });
    const std::vector<std::string> groups = groupCaptions();
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_TRUE(IsGroupOf(groups[0], "Rose")) << groups[0];
    EXPECT_TRUE(IsGroupOf(groups[1], "Circ. Histogram")) << groups[1];
    EXPECT_TRUE(IsGroupOf(groups[2], "Q-Q Plot")) << groups[2];
    EXPECT_EQ(GraphicsWin->GroupPageCount(0), 2);
    EXPECT_EQ(GraphicsWin->GroupPageCount(1), 2);
    EXPECT_EQ(GraphicsWin->GroupPageCount(2), 1);
    // Pages are numbered through all groups: 0 and 1 belong to the rose, 2 and 3 to the stacked
    // histogram, 4 to the Q-Q plot. The screenshots below therefore use 0, 2 and 4, the first page
    // of each group.
    EXPECT_EQ(pageCaptions(), (std::vector<std::string>{"Wind", "Gust", "Wind", "Gust", "Wind, Gust"}));
    EXPECT_TRUE(GraphicsWin->GetModified());
    EXPECT_FALSE(StatusCtrls->Busy());
    EXPECT_EQ(CurrentData, data);
    EXPECT_TRUE(sink.Texts().empty()) << sink.Texts().front();

    frame->resize(1100, 760);
    GraphicsWin->showMaximized();
    for (const auto &[page, name] : {std::pair{0, "graph-commands-rose"}, std::pair{2, "graph-commands-stacked"},
                                     std::pair{4, "graph-commands-qq"}}) {
        GraphicsWin->SetActivePageIndex(page);
        QApplication::processEvents();
        zavtest::SaveWidgetShot(*GraphicsWin, QLatin1String(name));
    }
}

TEST_F(GraphActions, EditGraphBringsTheGraphicsWindowToTheFront)
{
    start();
    open(writeWinds());
    run(ActGraHisto, Choose("Rose"));
    ASSERT_NE(GraphicsWin, nullptr);
    // Another window has to be in front first, or the check after the edit would pass without the
    // command doing anything.
    frame->MdiArea()->setActiveSubWindow(StatusWin);
    ASSERT_NE(frame->ActiveWindowKind(), awGraphicsWin);
    TActiveWindowKind kindWhileEditing = awNone;
    // Runs in place of the edit dialog and notes which window is active at that moment. The window
    // must come to the front before the dialog opens, not only afterwards. Rejected leaves the
    // graph as it was.
    GraphicsWin->ExecuteEditDialog = [&](TBaseNewGrDialog &) {
        kindWhileEditing = frame->ActiveWindowKind();
        return int(QDialog::Rejected);
    };
    run(ActGraEdit);
    EXPECT_EQ(kindWhileEditing, awGraphicsWin);
    EXPECT_EQ(frame->ActiveWindowKind(), awGraphicsWin);
}

TEST_F(GraphActions, AVonMisesPlotIsRefusedForASubgroupWithoutConcentration)
{
    // The directions 0 and 180 cancel out, so the mean vector of site a has length zero and there
    // is no concentration to fit. Site b with 10, 20 and 30 has one. The command reports a and
    // still draws b, which gives one message and one page.
    start();
    // At site a the wind blows both ways.
    open(write("calm.zav", "*ZAV2 2 5 Calm\r\n\"Wind\"\t\"Site\"\r\n\"Angles\"\t\"Subgroup\"\r\n"
                           "SubgroupLabels\t2\t2\t\"a\"\t\"b\"\r\n0\t0\r\n180\t0\r\n10\t1\r\n20\t1\r\n30\t1\r\n"));
    run(ActGraDistrib, [](TBaseNewSelDialog &dialog) {
        GroupBySite()(dialog);
        dynamic_cast<TDistGrDialog &>(dialog).DistType->SetItemIndex(1);
    });
    EXPECT_EQ(sink.Texts(), std::vector<std::string>{"Cannot create von Mises distribution plot for Wind\r\n\r\n"
                                                     "Concentration is zero or not calculated."});
    ASSERT_NE(GraphicsWin, nullptr);
    ASSERT_EQ(GraphicsWin->GroupCount(), 1);
    EXPECT_TRUE(IsGroupOf(GraphicsWin->GroupCaption(0), "von Mises"));
    EXPECT_EQ(pageCaptions(), std::vector<std::string>{"Wind - b"});
}

TEST_F(GraphActions, AnAbortInTheSecondSampleKeepsTheFirstPage)
{
    start();
    TZav2Dat *data = openFilteredWinds();
    ASSERT_NE(data, nullptr);

    // The answer is queued before the run, because the question is asked while the command is
    // still running.
    sink.Answer(mrYes);
    // The request comes when the page for Wind exists, so the command stops before the one for
    // Gust.
    whenPages(1, [] { StatusCtrls->RequestAbort(); });
    run(ActGraHisto, Choose("Rose"));
    ASSERT_NE(GraphicsWin, nullptr);
    EXPECT_EQ(pageCaptions(), std::vector<std::string>{"Wind"});
    EXPECT_EQ(sink.Texts(), std::vector<std::string>{"Cancel current operation?"});
    EXPECT_EQ(CurrentData, data);
    // An abort must leave the user's filter on and the data set current, and must clear its own
    // request, so that the next command does not start with it pending.
    EXPECT_TRUE(CurrentData->FilterActive);
    EXPECT_FALSE(StatusCtrls->Busy());
    EXPECT_FALSE(StatusCtrls->AbortRequested);
}

TEST_F(GraphActions, ClosingTheGraphicsWindowDuringACommandEndsItQuietly)
{
    start();
    open(writeWinds());
    TZav2Dat *data = CurrentData;
    run(ActGraHisto, Choose("Rose"));
    ASSERT_NE(GraphicsWin, nullptr);
    GraphicsWin->SetModified(false);
    QPointer<TGraphicsWin> window = GraphicsWin;

    // The user closes the window after the first page of the next command:
    // the command stops and the window goes once it has returned.
    sink.Answer(mrYes);
    // The first rose left two pages, Wind and Gust, so the third is the first page of the second
    // command.
    whenPages(3, [] { GraphicsWin->close(); });
    run(ActGraHisto, Choose("Rose"));
    // The window is destroyed later than the command returns, so this keeps processing events
    // until the QPointer turns null. The global must be null by then as well.
    QTRY_VERIFY(window.isNull());
    EXPECT_EQ(GraphicsWin, nullptr);
    ASSERT_EQ(sink.Texts().size(), 1u);
    EXPECT_EQ(sink.Texts()[0].rfind("Do you want to close this window?", 0), 0u) << sink.Texts()[0];
    EXPECT_EQ(CurrentData, data);
    EXPECT_FALSE(StatusCtrls->Busy());
}

TEST_F(GraphActions, TwoVariableGraphsDrawAgainstTheChosenSecondVariableWithTheFilterOn)
{
    start();
    TZav2Dat *data = openFilteredWinds();
    ASSERT_NE(data, nullptr);

    const TFill speed = [](TBaseNewSelDialog &dialog) {
        auto &twoVar = dynamic_cast<THist2Dialog &>(dialog);
        // The row is looked up from variable number 3, Speed, since rows of the list need not
        // match variable numbers. Both commands use this fill, so both must open a THist2Dialog or
        // something derived from it.
        const int row = ListVarRow(*twoVar.Var2, 3);
        ASSERT_GE(row, 0);
        twoVar.Var2->item(row)->setCheckState(Qt::Checked);
    };
    run(ActGraHisto2, speed);
    run(ActGra2Vect, speed);
    ASSERT_NE(GraphicsWin, nullptr);
    const std::vector<std::string> groups = groupCaptions();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_TRUE(IsGroupOf(groups[0], "2-var Rose")) << groups[0];
    EXPECT_TRUE(IsGroupOf(groups[1], "Circ-lin Scatterplot")) << groups[1];
    // The ampersand is doubled, as Qt tab texts need it to show a single one.
    EXPECT_EQ(pageCaptions(), (std::vector<std::string>{"Wind && Speed", "Wind && Speed"}));
    EXPECT_EQ(CurrentData, data);
    EXPECT_TRUE(sink.Texts().empty()) << sink.Texts().front();
}
