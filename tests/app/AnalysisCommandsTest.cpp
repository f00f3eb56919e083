// The three analysis commands on the one command road, without a main
// window: a dialog runner that fills and accepts the dialog, a recording
// status bar and a recording output. Checked: the samples and matrices each
// command builds, the progress, and that every way out ends the busy
// state, puts the unfiltered data back and sends one data-changed notice.

#include "CommandFixture.h"

#include "app/AnalysisCommands.h"
#include "app/CommandRoad.h"
#include "base/Exceptions.h"
#include "datamodel/ZavCircular.h"
#include "datamodel/ui/RadioGroup.h"
#include "foundation/StatusCtrls.h"
#include "stats/PairTestList.h"
#include "stats/StatsList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QRadioButton>

#include <functional>

using namespace zav;
using namespace zavtest;

namespace {

// Keeps every status text and the progress seen at each abort point; can
// have the user cancel once the progress reaches a position.
class RecordingStatusBar : public TextStatusBar {
public:
    void ProcessPendingEvents() override
    {
        // Calls outside a running command are not recorded, so empty lists prove that no command
        // ever became busy.
        if (!StatusCtrls->Busy())
            return;
        totals.push_back(StatusCtrls->MaxProgress());
        positions.push_back(StatusCtrls->Position());
        // The position is cleared before the request, so each setting of abortAt cancels once even
        // if the same position is seen again. The value -1 stands for no cancel.
        if (StatusCtrls->Position() == abortAt) {
            abortAt = -1;
            StatusCtrls->RequestAbort();
        }
    }
    std::vector<int64_t> totals;
    std::vector<int64_t> positions;
    int64_t abortAt = -1;
};

// Holds copies of the sizes and labels, so that a test can read them after the command has ended.
struct Matrix {
    int32_t rows = 0, cols = 0, layers = 0;
    std::vector<std::string> rowNames, colNames, layerNames;
};

// Pages and written results are kept apart, because an aborted command may have opened its page
// and still must not write anything to it.
class RecordingOutput : public TAnalysisOutput {
public:
    void AddPage(TResultKind kind) override { pages.push_back(kind); }
    bool CanWrite() const override { return canWrite; }
    // The current data set is noted at the moment of writing, since the command puts the
    // unfiltered one back before the test can look.
    void WriteBasicStats(const TStatChoices &choices, const TStatsList &samples) override
    {
        dataAtWrite = CurrentData;
        casesAtWrite = CurrentData->GetCaseCount();
        writtenPage = choices.Page;
        // The sample lists count from 1 to Count(), unlike the vectors here.
        for (int32_t i = 1; i <= samples.Count(); ++i) {
            const TZavBasicStats &s = *samples.Get(i);
            // Gives labels such as "Wind n=5", or "Wind/a n=2" for a sample of a subgroup.
            columns.push_back(s.GetVarName() + (s.GroupName.empty() ? "" : "/" + s.GroupName) + " n=" +
                              std::to_string(s.GetN()));
        }
    }
    // Each test becomes one string of its samples, such as "Wind/a + Gust/a", so the order of
    // tests and of samples within them can both be compared.
    void WriteTestResults(const TPairTestList &tests) override
    {
        kind = tests.Kind;
        const TPairwiseMatrix &m = tests.Matrix;
        matrix = {m.Rows, m.Cols, m.Layers, m.RowNames, m.ColNames, m.LayerNames};
        for (int32_t i = 1; i <= tests.Count(); ++i) {
            std::string samples;
            const TStatsList &list = *tests.Get(i)->Samples;
            for (int32_t s = 1; s <= list.Count(); ++s)
                samples += (s > 1 ? " + " : "") + list.Get(s)->GetVarName() +
                           (list.Get(s)->GroupName.empty() ? "" : "/" + list.Get(s)->GroupName);
            results.push_back(samples);
        }
    }

    bool canWrite = true;
    std::vector<TResultKind> pages;
    std::vector<std::string> columns;
    TStatPageOptions writtenPage;
    TZav2Dat *dataAtWrite = nullptr;
    int32_t casesAtWrite = 0;
    // Stays -1 until test results are written.
    int kind = -1;
    Matrix matrix;
    std::vector<std::string> results;
};

class Commands : public CommandTest<RecordingStatusBar> {
protected:
    // The last position seen while busy, or 0 if no command was busy at all.
    int64_t FinalPosition() const { return bar.positions.empty() ? 0 : bar.positions.back(); }

    RecordingOutput output;
};

// The index counts the entries of the combo box from 0: with Winds(), 3 picks Site. It is captured
// by value, as the dialog is filled only later, when the command shows it.
TFill GroupBy(int comboIndex)
{
    return [comboIndex](TBaseNewSelDialog &dialog) {
        dialog.Grouping->setChecked(true);
        dialog.GroupVar->setCurrentIndex(comboIndex);
    };
}

// The order counts: a later fill can overrule what an earlier one made the dialog do, such as
// checking a row again after the grouping was chosen.
TFill Then(TFill first, TFill second)
{
    return [first, second](TBaseNewSelDialog &dialog) {
        first(dialog);
        second(dialog);
    };
}

TFill Uncheck(int row)
{
    return [row](TBaseNewSelDialog &dialog) { dialog.VarSelect->item(row)->setCheckState(Qt::Unchecked); };
}

// Five cases with gaps in different places: Gust lacks the third and Site the fourth, so a missing
// value and a missing subgroup can be told apart in the counts.
std::unique_ptr<TZav2Dat> Winds()
{
    return MakeData({{vtAngles, "Wind", {"10", "20", "30", "350", "15"}},
                     {vtAngles, "Gust", {"40", "50", "", "70", "45"}},
                     {vtLinear, "Speed", {"1", "2", "3", "4", "5"}},
                     {vtSubgroup, "Site", {"a", "b", "a", "", "b"}}});
}

} // namespace

TEST_F(Commands, StatsWithTheDefaultsWriteOneColumnPerVariable)
{
    TZav2Dat &data = UseNamed(Winds());
    AnalysesStatsExecute(output);
    EXPECT_EQ(output.pages, std::vector<TResultKind>{TResultKind::Statistics});
    // Only the two angle variables take part by default; Gust counts 4 of the 5 cases because one
    // is empty.
    EXPECT_EQ(output.columns, (std::vector<std::string>{"Wind n=5", "Gust n=4"}));
    EXPECT_TRUE(output.writtenPage.MeanAng);
    EXPECT_FALSE(output.writtenPage.MedianAng);
    // One step for each of the two variables, and the last step is seen before the command ends.
    EXPECT_EQ(bar.totals.back(), 2);
    EXPECT_EQ(FinalPosition(), 2);
    EXPECT_EQ(commandNotices, 1);
    EXPECT_TRUE(data.Prepared);
    ExpectRoadClosed(data);
}

TEST_F(Commands, SubgroupsWithMissingCasesAddTheMissingGroup)
{
    TZav2Dat &data = UseNamed(Winds());
    Answer(QDialog::Accepted, GroupBy(3));
    AnalysesStatsExecute(output);
    const std::string none = NoGroupName;
    // Site puts cases 1 and 3 in a, 2 and 5 in b, and leaves case 4 without a group. Gust is empty
    // in case 3, so its group a shrinks to 1.
    EXPECT_EQ(output.columns, (std::vector<std::string>{"Wind/a n=2", "Wind/b n=2", "Wind/" + none + " n=1",
                                                        "Gust/a n=1", "Gust/b n=2", "Gust/" + none + " n=1"}));
    // The subgrouping stays on the data set for the status window.
    ASSERT_TRUE(data.Grouping);
    EXPECT_EQ(data.Grouping->SourceIndex, 4);
    EXPECT_EQ(commandNotices, 1);
    ExpectRoadClosed(data);
}

TEST_F(Commands, TheSourceOfTheSubgroupingGivesNoSamplesAndNoStep)
{
    TZav2Dat &data = UseNamed(Winds());
    // Gust groups Wind; its row is checked against the dialog's rule.
    Answer(QDialog::Accepted, Then(GroupBy(1), [](TBaseNewSelDialog &dialog) {
               dialog.VarSelect->item(1)->setCheckState(Qt::Checked);
           }));
    AnalysesStatsExecute(output);
    // Needed because the loop below would pass on an empty list.
    ASSERT_FALSE(output.columns.empty());
    for (const std::string &column : output.columns)
        EXPECT_EQ(column.rfind("Wind/", 0), 0u) << column;
    // Two rows are checked, but only Wind makes a step.
    EXPECT_EQ(FinalPosition(), 1);
    ExpectRoadClosed(data);
}

TEST_F(Commands, CancelChangesAndSendsNothing)
{
    TZav2Dat &data = UseNamed(Winds());
    Answer(QDialog::Rejected);
    // One accepted answer would change the notices, the Prepared flag or the progress; after three
    // rejected dialogs all of them are as at the start.
    for (auto command : {AnalysesStatsExecute, AnalysesPairtestsExecute, AnalyCorrExecute})
        command(output);
    EXPECT_TRUE(output.pages.empty());
    EXPECT_EQ(commandNotices, 0);
    EXPECT_FALSE(data.Prepared);
    EXPECT_TRUE(bar.totals.empty());
    ExpectRoadClosed(data);
}

TEST_F(Commands, FilteredDataAreCurrentInsideAndTheUnfilteredAfterAlsoOnAbort)
{
    TZav2Dat &data = UseNamed(Winds());
    // Keeping Wind below 100 drops the case with 350. Four cases remain, of which Gust has 3,
    // having also lost its 70.
    data.GetVariable(1)->FilterRelation = frLess;
    data.GetVariable(1)->SetFilterValue(TVariant(100.0));
    data.SetFilterVar(1);
    data.SetFilterActive(true);

    AnalysesStatsExecute(output);
    // Compares addresses: the output must have seen the filtered copy itself as the current data.
    EXPECT_EQ(output.dataAtWrite, FilteredData.get());
    EXPECT_EQ(output.casesAtWrite, 4);
    EXPECT_EQ(output.columns, (std::vector<std::string>{"Wind n=4", "Gust n=3"}));
    EXPECT_FALSE(data.FilteredStale);
    ExpectRoadClosed(data);

    // The copy is up to date: the next command takes it as it is.
    FilteredData->Title = "kept copy";
    output = RecordingOutput();
    // Position 1 comes after the first of the two variables, so the abort falls in the middle of
    // the work.
    bar.abortAt = 1;
    EXPECT_THROW(AnalysesStatsExecute(output), EAbort);
    // A copy built anew would not carry this title, so finding it shows that the old copy was used
    // again.
    EXPECT_EQ(FilteredData->Title, "kept copy");
    // The page is opened before the samples are complete, so an abort leaves the page but no
    // columns.
    EXPECT_EQ(output.pages.size(), 1u);
    EXPECT_TRUE(output.columns.empty());
    // The count runs on over both commands: one notice from the finished one and one from the
    // aborted one.
    EXPECT_EQ(commandNotices, 2);
    ExpectRoadClosed(data);
}

TEST_F(Commands, AnAbortAtAnyStepClosesTheRoad)
{
    TZav2Dat &data = UseNamed(Winds());
    // Prepared once, so that the abort at 0 meets the command's own start.
    AnalysesStatsExecute(output);
    // With two variables the progress runs from 0 to 2, so these are the start, the middle and the
    // end. Even an abort at the last position must come before anything is written.
    for (int64_t step : {0, 1, 2}) {
        SCOPED_TRACE(step);
        output = RecordingOutput();
        commandNotices = 0;
        bar.abortAt = step;
        EXPECT_THROW(AnalysesStatsExecute(output), EAbort);
        EXPECT_EQ(output.pages, std::vector<TResultKind>{TResultKind::Statistics});
        EXPECT_TRUE(output.columns.empty());
        EXPECT_EQ(commandNotices, 1);
        // A request left standing would carry over into the next command.
        EXPECT_FALSE(StatusCtrls->AbortRequested);
        ExpectRoadClosed(data);
    }
}

TEST_F(Commands, QuietEndsWriteNothing)
{
    TZav2Dat &data = UseNamed(Winds());
    // A row whose variable is gone.
    Answer(QDialog::Accepted, [](TBaseNewSelDialog &dialog) { dialog.VarSelect->item(0)->setData(Qt::UserRole, 99); });
    // No variable has the number 99, so the command ends by EAbort instead of writing statistics
    // for the rows that are left.
    EXPECT_THROW(AnalysesStatsExecute(output), EAbort);
    EXPECT_TRUE(output.columns.empty());
    EXPECT_EQ(commandNotices, 1);
    ExpectRoadClosed(data);

    // The results window closed while the samples were built.
    Answer(QDialog::Accepted);
    // The page can be opened but no longer written to, so the command has to ask again before it
    // writes.
    output.canWrite = false;
    EXPECT_THROW(AnalysesStatsExecute(output), EAbort);
    EXPECT_TRUE(output.columns.empty());
    EXPECT_EQ(commandNotices, 2);
    ExpectRoadClosed(data);
}

TEST_F(Commands, PairwiseTestsLeaveOutAVariableWithoutData)
{
    TZav2Dat &data = UseNamed(MakeData({{vtAngles, "Empty", {"", "", ""}},
                                        {vtAngles, "Wind", {"10", "20", "30"}},
                                        {vtAngles, "Gust", {"40", "50", "60"}}}));
    AnalysesPairtestsExecute(output);
    EXPECT_EQ(output.pages, std::vector<TResultKind>{TResultKind::FTest});
    EXPECT_EQ(output.kind, ptkWatsonWilliams);
    // The matrix is sized by the variables that have data, while the progress total still counts
    // all three.
    EXPECT_EQ(output.matrix.rows, 2);
    EXPECT_EQ(output.matrix.cols, 2);
    EXPECT_EQ(output.matrix.rowNames, (std::vector<std::string>{"Wind", "Gust"}));
    EXPECT_EQ(output.results, std::vector<std::string>{"Wind + Gust"});
    // Total 3 pairs; only the pair that ran stepped.
    EXPECT_EQ(bar.totals.back(), 3);
    EXPECT_EQ(FinalPosition(), 1);
    ExpectRoadClosed(data);
}

TEST_F(Commands, OneMultisampleTestDropsEmptySamples)
{
    TZav2Dat &data = UseNamed(MakeData({{vtAngles, "Wind", {"10", "20", "30", "40"}},
                                        {vtAngles, "Gust", {"40", "", "60", ""}},
                                        {vtSubgroup, "Site", {"a", "b", "a", "b"}}}));
    Answer(QDialog::Accepted, Then(GroupBy(2), [](TBaseNewSelDialog &dialog) {
               // The cast is valid because the multisample command opens a TPairTestDialog; the
               // runner hands over only the base class.
               static_cast<TPairTestDialog &>(dialog).TestType->SetItemIndex(ttMultisample);
           }));
    AnalysesPairtestsExecute(output);
    // Gust is empty in both cases of site b, so three of the four possible samples enter the one
    // test.
    EXPECT_EQ(output.results, std::vector<std::string>{"Wind/a + Wind/b + Gust/a"});
    // A single test over all samples has no pairs to lay out, so the matrix stays empty.
    EXPECT_EQ(output.matrix.rows, 0);
    ExpectRoadClosed(data);
}

// One variable checked, or only one with data (also among subgroups):
// nothing to compare, said in words before any page opens.
TEST_F(Commands, AMultisampleTestOfOneSampleIsRefusedInWords)
{
    TZav2Dat &data = UseNamed(MakeData({{vtAngles, "Wind", {"10", "20", "30", "40"}},
                                        {vtAngles, "Gust", {"", "", "", ""}},
                                        {vtSubgroup, "Site", {"a", "a", "a", "a"}}}));
    const auto multisample = [](TBaseNewSelDialog &dialog) {
        static_cast<TPairTestDialog &>(dialog).TestType->SetItemIndex(ttMultisample);
    };
    // Three ways to end up with one sample: Gust unchecked, Gust checked but without data, and a
    // subgrouping in which every case falls into a.
    const TFill fills[] = {
        Then(multisample, [](TBaseNewSelDialog &dialog) { dialog.VarSelect->item(1)->setCheckState(Qt::Unchecked); }),
        multisample,
        Then(GroupBy(2), multisample),
    };
    for (const TFill &fill : fills) {
        // Clears the message of the round before, as each round compares the whole list with one
        // text.
        sink.Clear();
        Answer(QDialog::Accepted, fill);
        EXPECT_THROW(AnalysesPairtestsExecute(output), EAbort);
        EXPECT_EQ(Messages(), std::vector<std::string>{"A multisample test needs at least two samples with data. "
                                                       "Check two or more variables, or choose a subgrouping "
                                                       "variable."});
        // The output is not renewed between rounds, so these checks cover all rounds so far.
        EXPECT_TRUE(output.pages.empty());
        EXPECT_TRUE(output.results.empty());
        ExpectRoadClosed(data);
    }
}

TEST_F(Commands, SubgroupedPairwiseTestsPairEverySample)
{
    TZav2Dat &data = UseNamed(Winds());
    Answer(QDialog::Accepted, Then(GroupBy(3), [](TBaseNewSelDialog &dialog) {
               static_cast<TPairTestDialog &>(dialog).WatsonU2->setChecked(true);
           }));
    AnalysesPairtestsExecute(output);
    EXPECT_EQ(output.pages, std::vector<TResultKind>{TResultKind::WatsonU2});
    // Two variables, each with a, b and the missing group.
    EXPECT_EQ(output.matrix.rows, 6);
    EXPECT_EQ(output.matrix.cols, 6);
    // Six samples make 6 * 5 / 2 = 15 pairs, those within one variable included.
    EXPECT_EQ(output.results.size(), 15u);
    const std::string none = NoGroupName;
    EXPECT_EQ(output.results.front(), "Wind/a + Wind/b");
    // Wind/a comes first and meets the other five in order: Wind/b, the missing group of Wind,
    // Gust/a, Gust/b and, at index 4, the missing group of Gust.
    EXPECT_EQ(output.results[4], "Wind/a + Gust/" + none);
    EXPECT_EQ(output.results.back(), "Gust/b + Gust/" + none);
    // Progress: rows x labels, one step per label of each variable.
    EXPECT_EQ(bar.totals.back(), 4);
    EXPECT_EQ(FinalPosition(), 4);
    ExpectRoadClosed(data);
}

TEST_F(Commands, SubgroupedCorrelationsFillOneLayerPerSubgroup)
{
    TZav2Dat &data = UseNamed(Winds());
    Answer(QDialog::Accepted, GroupBy(3));
    AnalyCorrExecute(output);
    EXPECT_EQ(output.pages, std::vector<TResultKind>{TResultKind::CircCircCorrelation});
    EXPECT_EQ(output.matrix.rows, 2);
    EXPECT_EQ(output.matrix.layers, 3);
    const std::string none = NoGroupName;
    EXPECT_EQ(output.matrix.layerNames, (std::vector<std::string>{"a", "b", none}));
    // Samples are paired only within the same subgroup, so two variables and three layers give
    // three results and not fifteen.
    EXPECT_EQ(output.results, (std::vector<std::string>{"Wind/a + Gust/a", "Wind/b + Gust/b",
                                                        "Wind/" + none + " + Gust/" + none}));
    // The progress counts pairs of variables, not layers: Wind with Gust is one step for all three
    // subgroups.
    EXPECT_EQ(bar.totals.back(), 1);
    EXPECT_EQ(FinalPosition(), 1);
    ExpectRoadClosed(data);
}

TEST_F(Commands, CorrelationProgressStepsPastUncheckedRows)
{
    TZav2Dat &data = UseNamed(MakeData({{vtAngles, "A", {"10", "20", "30"}},
                                        {vtAngles, "B", {"40", "50", "60"}},
                                        {vtAngles, "C", {"70", "80", "95"}},
                                        {vtAngles, "D", {"15", "25", "35"}}}));
    Answer(QDialog::Accepted, Uncheck(1));
    AnalyCorrExecute(output);
    EXPECT_EQ(output.matrix.rows, 3);
    EXPECT_EQ(output.results, (std::vector<std::string>{"A + C", "A + D", "C + D"}));
    // Four rows make 4 * 3 / 2 = 6 pairs. Only three are tested, but the three pairs with B still
    // move the progress, so it reaches its end.
    EXPECT_EQ(bar.totals.back(), 6);
    EXPECT_EQ(FinalPosition(), 6);
    ExpectRoadClosed(data);
}

TEST_F(Commands, CircularLinearRowsAreTheKindThatOutnumbersTheOther)
{
    struct Case {
        std::vector<ColumnSpec> columns;
        int32_t rows, cols;
        std::vector<std::string> rowNames;
    };
    const std::vector<std::string> cells{"10", "20", "30", "40", "50"};
    const Case cases[] = {
        {{{vtAngles, "Wind", cells}, {vtLinear, "Speed", cells}, {vtLinear, "Height", cells}},
         2, 1, {"Speed", "Height"}},
        {{{vtAngles, "Wind", cells}, {vtLinear, "Speed", cells}, {vtAngles, "Gust", cells}},
         2, 1, {"Wind", "Gust"}},
    };
    // The first case has more linear variables and puts them in the rows, the second has more
    // angles and puts those there; either way the matrix is 2 by 1.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rowNames.front());
        output = RecordingOutput();
        TZav2Dat &data = UseNamed(MakeData(c.columns));
        Answer(QDialog::Accepted, [](TBaseNewSelDialog &dialog) {
            static_cast<TCorrDialog &>(dialog).CircLinCorrel->setChecked(true);
            // Done after the kind of correlation is switched, so that variables of both types take
            // part.
            dialog.SelectAll(true);
        });
        AnalyCorrExecute(output);
        EXPECT_EQ(output.pages, std::vector<TResultKind>{TResultKind::CircLinCorrelation});
        EXPECT_EQ(output.matrix.rows, c.rows);
        EXPECT_EQ(output.matrix.cols, c.cols);
        EXPECT_EQ(output.matrix.rowNames, c.rowNames);
        // Each of the two row variables is tested against the single column variable.
        EXPECT_EQ(output.results.size(), 2u);
        ExpectRoadClosed(data);
    }
}
