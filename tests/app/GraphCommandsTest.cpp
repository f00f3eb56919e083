// The six graph commands on the one command road, without a main window:
// a dialog runner that fills and accepts the dialog, a status bar that
// records the progress and can cancel, and an output that records the
// group and every page asked for. Checked: the samples each command draws
// (per subgroup, stacked, pairs), the von Mises rule, the group names and
// that an abort ends the road with the pages drawn so far kept.

#include "CommandFixture.h"

#include "app/CommandRoad.h"
#include "app/GraphCommands.h"
#include "base/Exceptions.h"
#include "datamodel/ZavCircular.h"
#include "datamodel/ui/RadioGroup.h"
#include "foundation/MessageSink.h"
#include "foundation/StatusCtrls.h"
#include "graphs/DistGrDialog.h"
#include "graphs/Hist2Dialog.h"
#include "graphs/HistDialog.h"
#include "graphs/RawDialog.h"
#include "stats/BasicStats.h"
#include "stats/ResultValues.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QRadioButton>

#include <functional>

using namespace zav;
using namespace zavtest;

namespace {

// Takes the place of the status bar in the fixture. The road pumps events through it, which gives
// it a look at the progress between steps and a place to cancel from.
class RecordingStatusBar : public TextStatusBar {
public:
    // Cancels once the drawing phase has reached the position.
    void ProcessPendingEvents() override
    {
        // Earlier phases have progress of their own; only the drawing's is recorded.
        if (!StatusCtrls->Busy() || text != "Drawing graphs...")
            return;
        // Overwritten at each call, so after the command the last total and position seen remain.
        drawingTotal = StatusCtrls->MaxProgress();
        drawingPosition = StatusCtrls->Position();
        // Positions do not go below 0, so -1 means no abort. Going back to -1 makes the request
        // happen once.
        if (drawingPosition == abortAt) {
            abortAt = -1;
            StatusCtrls->RequestAbort();
        }
    }
    int64_t drawingTotal = -1;
    int64_t drawingPosition = -1;
    int64_t abortAt = -1;
};

// Gives "Wind/a n=2" for a subgroup, "Wind/stacked n=6" for a grouped sample without a group name,
// and "Wind n=6" without grouping. The count leaves out missing values.
std::string SampleName(const TZavBasicStats &sample)
{
    std::string name = sample.GetVarName();
    if (sample.GroupVar)
        name += "/" + (sample.GroupName.empty() ? std::string("stacked") : sample.GroupName);
    return name + " n=" + std::to_string(sample.GetN());
}

// Every page the command asks for, as "kind sample...".
class RecordingOutput : public TGraphOutput {
public:
    void AddGroup(const std::string &name) override { groups.push_back(name); }
    // A test clears the flag to play a graphics window that can no longer take pages.
    bool CanDraw() const override { return canDraw; }
    void BuildHistogram(const TZavBasicStats &sample, const THistOptions &) override
    {
        Page("histogram " + SampleName(sample));
    }
    void BuildTwoVarHistogram(const TZavBasicStats &sample, TZavFloat &second, const THistOptions &) override
    {
        Page("two-var " + SampleName(sample) + " by " + second.Name);
    }
    void BuildCircLinPlot(const TZavBasicStats &sample, TZavFloat &second, const THistOptions &) override
    {
        Page("circ-lin " + SampleName(sample) + " by " + second.Name);
    }
    void BuildDistributionPlot(const TZavBasicStats &sample, const TDistOptions &) override
    {
        Page("distribution " + SampleName(sample));
    }
    void BuildQQPlot(const TZavBasicStats &first, const TZavBasicStats &second, const TScatterOptions &) override
    {
        // Only the first sample's median is looked at, so the mark depends on the order within the
        // pair.
        Page("q-q " + SampleName(first) + " against " + SampleName(second) +
             (first.GetMedian() == ResultNotCalculated ? " without median" : ""));
    }
    void BuildScatterplot(TZavFloat &x, TZavFloat &y, const TScatterOptions &, const std::string &group) override
    {
        // A scatterplot receives variables and not samples, so the subgroup arrives as a separate
        // string.
        Page("scatter " + x.Name + " against " + y.Name + (group.empty() ? "" : "/" + group));
    }

    void Page(const std::string &page)
    {
        pages.push_back(page);
        // Shows which data set was current while drawing, which can no longer be seen from
        // CurrentData after the command.
        dataAtDrawing = CurrentData;
    }

    bool canDraw = true;
    std::vector<std::string> groups;
    std::vector<std::string> pages;
    TZav2Dat *dataAtDrawing = nullptr;
};

class GraphCommands : public CommandTest<RecordingStatusBar> {
protected:
    RecordingOutput output;
    ScriptedMessageSink sink;
    // Declared after the sink, so it is destroyed first and its scope ends while the sink still
    // exists.
    ScopedMessageSink sinkScope{sink};
};

// The index counts from 0 in the group combo box; 3 is Site in the data below. It is captured by
// value because the fill runs later, inside the command.
TFill GroupBy(int comboIndex)
{
    return [comboIndex](TBaseNewSelDialog &dialog) {
        dialog.Grouping->setChecked(true);
        dialog.GroupVar->setCurrentIndex(comboIndex);
    };
}

// Checks a button of the dialog (found by its object name) after the fill.
TFill Choose(const char *button, TFill then = {})
{
    // The other fill runs first, so the button is set on a dialog that already has its grouping.
    return [button, then](TBaseNewSelDialog &dialog) {
        if (then)
            then(dialog);
        // The common button base class finds check boxes and radio buttons alike.
        auto *box = dialog.findChild<QAbstractButton *>(QString::fromLatin1(button));
        // An assertion leaves only this lambda: the command would still run, but the test is
        // marked as failed.
        ASSERT_NE(box, nullptr) << button;
        box->setChecked(true);
    };
}

// Two sites; at site a the wind blows both ways, so that its sample has
// no concentration. Site is missing for the last case.
std::unique_ptr<TZav2Dat> Winds()
{
    // By site, Wind has 2, 3 and 1 values. Gust lacks its third value, a case of site b, and so
    // has 2, 2 and 1. Over all cases that makes n=6 for Wind and n=5 for Gust, the counts expected
    // throughout.
    return MakeData({{vtAngles, "Wind", {"0", "180", "10", "20", "30", "40"}},
                     {vtAngles, "Gust", {"40", "50", "", "70", "45", "60"}},
                     {vtLinear, "Speed", {"1", "2", "3", "4", "5", "6"}},
                     {vtSubgroup, "Site", {"a", "a", "b", "b", "b", ""}}});
}

// The group name of samples whose cases have no site. The scatterplots use MissingGroupName
// instead. As a std::string it can be joined to the expected texts.
const std::string None = NoGroupName;

} // namespace

TEST_F(GraphCommands, HistogramsPerSubgroupOrOneStackedChartPerVariable)
{
    TZav2Dat &data = UseNamed(Winds());
    Answer(QDialog::Accepted, GroupBy(3));
    GraphHistogramsExecute(output);
    // One group for the whole command, however many pages follow.
    EXPECT_EQ(output.groups, std::vector<std::string>{"Rose"});
    // Variable by variable, and within each the sites in order with the cases without a site last.
    // Speed is linear and gets no page.
    EXPECT_EQ(output.pages,
              (std::vector<std::string>{"histogram Wind/a n=2", "histogram Wind/b n=3", "histogram Wind/" + None + " n=1",
                                        "histogram Gust/a n=2", "histogram Gust/b n=2",
                                        "histogram Gust/" + None + " n=1"}));
    // Two variables times three samples make six steps.
    EXPECT_EQ(bar.drawingTotal, 6);
    EXPECT_EQ(bar.drawingPosition, 6);
    EXPECT_EQ(commandNotices, 1);
    ExpectRoadClosed(data);

    // A stacked type draws every subgroup on the variable's one chart.
    for (const char *stacked : {"StackRose", "StackCirc", "StepCirc", "StackLinear"}) {
        SCOPED_TRACE(stacked);
        output = RecordingOutput();
        Answer(QDialog::Accepted, Choose(stacked, GroupBy(3)));
        GraphHistogramsExecute(output);
        // The stacked samples include the case without a site: 2 + 3 + 1 = 6 for Wind and 2 + 2 +
        // 1 = 5 for Gust.
        EXPECT_EQ(output.pages, (std::vector<std::string>{"histogram Wind/stacked n=6", "histogram Gust/stacked n=5"}));
        ExpectRoadClosed(data);
    }
}

TEST_F(GraphCommands, RawDataStackOnlyWhenAsked)
{
    TZav2Dat &data = UseNamed(Winds());
    Answer(QDialog::Accepted, GroupBy(3));
    GraphRawExecute(output);
    EXPECT_EQ(output.groups, std::vector<std::string>{"Raw Data"});
    // The same six samples as for the histograms; grouping alone does not stack them.
    EXPECT_EQ(output.pages.size(), 6u);
    output = RecordingOutput();
    Answer(QDialog::Accepted, Choose("Stacked", GroupBy(3)));
    GraphRawExecute(output);
    // Raw data plots go through BuildHistogram as well, hence the word in the page.
    EXPECT_EQ(output.pages, (std::vector<std::string>{"histogram Wind/stacked n=6", "histogram Gust/stacked n=5"}));
    ExpectRoadClosed(data);
}

TEST_F(GraphCommands, GroupNamesFollowTheChosenKindOfGraph)
{
    UseNamed(Winds());
    // Button names and the group each one leads to. Stacked and stepped forms share the group of
    // their plain kind.
    const std::vector<std::pair<const char *, const char *>> histograms = {
        {"Rose", "Rose"},
        {"StackRose", "Rose"},
        {"Circ", "Circ. Histogram"},
        {"StackCirc", "Circ. Histogram"},
        {"StepCirc", "Circ. Histogram"},
        {"Arrow", "Arrow Histogram"},
        {"Linear", "Lin. Histogram"},
        {"StackLinear", "Lin. Histogram"},
    };
    for (const auto &[button, group] : histograms) {
        output = RecordingOutput();
        Answer(QDialog::Accepted, Choose(button));
        GraphHistogramsExecute(output);
        EXPECT_EQ(output.groups, std::vector<std::string>{group}) << button;
    }
    THistOptions none;
    // Clearing Rose is enough to leave no one-variable kind chosen, and the name is then empty.
    none.Rose = false;
    EXPECT_EQ(HistogramGroupName(none), "");

    TDistOptions distribution;
    EXPECT_EQ(DistributionGroupName(distribution), "Uniform");
    distribution.DistType = 1;
    EXPECT_EQ(DistributionGroupName(distribution), "von Mises");
    TScatterOptions twoSample;
    EXPECT_EQ(TwoSampleGroupName(twoSample), "Scatterplot");
    twoSample.GraphType = 1;
    EXPECT_EQ(TwoSampleGroupName(twoSample), "Q-Q Plot");

    THistOptions twoVar;
    EXPECT_EQ(TwoVarHistogramGroupName(twoVar), "2-var Rose");
    // The stacked rose is on by default and is cleared first, so that the flags below are tested
    // on their own.
    twoVar.StackRose2 = false;
    for (bool THistOptions::*flag : {&THistOptions::StackCirc2, &THistOptions::StepCirc2}) {
        // A copy for each round, so that one flag does not carry over into the next or into the
        // linear case below.
        THistOptions circular = twoVar;
        circular.*flag = true;
        EXPECT_EQ(TwoVarHistogramGroupName(circular), "2-var Circular");
    }
    twoVar.StackLinear2 = true;
    EXPECT_EQ(TwoVarHistogramGroupName(twoVar), "2-var Linear");

    THistOptions circLin;
    EXPECT_EQ(CircLinGroupName(circLin), "Circ-lin Scatterplot");
    // With the default scatterplot cleared and nothing else chosen there is no name.
    circLin.ScatterBtn = false;
    EXPECT_EQ(CircLinGroupName(circLin), "");
    for (bool THistOptions::*flag : {&THistOptions::BarBtn, &THistOptions::WedgeBtn}) {
        THistOptions bars = circLin;
        bars.*flag = true;
        EXPECT_EQ(CircLinGroupName(bars), "Circ-lin Bars");
    }
    // The loop changed only copies, so the arrow is the one kind set here.
    circLin.ArrowBtn = true;
    EXPECT_EQ(CircLinGroupName(circLin), "Circ-lin Arrow");
}

TEST_F(GraphCommands, AVonMisesPlotNeedsAConcentration)
{
    TZav2Dat &data = UseNamed(Winds());
    // Groups by site, drops Gust (row 1 of the list) and chooses von Mises, so three samples of
    // Wind remain. The cast to a reference throws if the command opens another dialog.
    const TFill vonMises = [](TBaseNewSelDialog &dialog) {
        GroupBy(3)(dialog);
        dialog.VarSelect->item(1)->setCheckState(Qt::Unchecked);
        dynamic_cast<TDistGrDialog &>(dialog).DistType->SetItemIndex(1);
    };
    Answer(QDialog::Accepted, vonMises);
    GraphDistributionExecute(output);
    EXPECT_EQ(output.groups, std::vector<std::string>{"von Mises"});
    // Site a's winds cancel out; the single case without a site has no
    // concentration either.
    EXPECT_EQ(sink.Texts(), (std::vector<std::string>{
                                "Cannot create von Mises distribution plot for Wind\r\n\r\nConcentration is zero or "
                                "not calculated.",
                                "Cannot create von Mises distribution plot for Wind\r\n\r\nConcentration is zero or "
                                "not calculated."}));
    // The refusals do not end the command: site b, which comes between the two refused samples, is
    // still drawn.
    EXPECT_EQ(output.pages, std::vector<std::string>{"distribution Wind/b n=3"});
    // The refused samples take no step.
    EXPECT_EQ(bar.drawingTotal, 3);
    // The total was set for all three samples, and only the drawn one moved the position.
    EXPECT_EQ(bar.drawingPosition, 1);
    EXPECT_EQ(commandNotices, 1);
    ExpectRoadClosed(data);

    // Against the uniform distribution every sample is drawn.
    sink.Clear();
    output = RecordingOutput();
    Answer(QDialog::Accepted, [](TBaseNewSelDialog &dialog) {
        GroupBy(3)(dialog);
        // Gust is ticked again explicitly, so the result does not depend on how the dialog starts
        // after the run above.
        dialog.VarSelect->item(1)->setCheckState(Qt::Checked);
        dynamic_cast<TDistGrDialog &>(dialog).DistType->SetItemIndex(0);
    });
    GraphDistributionExecute(output);
    EXPECT_TRUE(sink.Texts().empty());
    EXPECT_EQ(output.groups, std::vector<std::string>{"Uniform"});
    // Both variables with three samples each, including the two refused for von Mises.
    EXPECT_EQ(output.pages.size(), 6u);
}

TEST_F(GraphCommands, AnAbortInTheSecondSampleKeepsTheFirstPage)
{
    TZav2Dat &data = UseNamed(Winds());
    // Keeps winds below 100, which drops only the 180 and leaves five of the six cases.
    data.GetVariable(1)->FilterRelation = frLess;
    data.GetVariable(1)->SetFilterValue(TVariant(100.0));
    data.SetFilterVar(1);
    data.SetFilterActive(true);

    // Position 1 is reached when the first page is done, so the request arrives before the page
    // for Gust.
    bar.abortAt = 1;
    // The abort leaves the command as an exception, so the caller has to expect it.
    EXPECT_THROW(GraphHistogramsExecute(output), EAbort);
    EXPECT_EQ(output.pages, std::vector<std::string>{"histogram Wind n=5"});
    // During the drawing the filtered data set takes the place of the current one.
    EXPECT_EQ(output.dataAtDrawing, FilteredData.get());
    EXPECT_EQ(commandNotices, 1);
    // The request must not outlast the command, or the next one would start out aborted.
    EXPECT_FALSE(StatusCtrls->AbortRequested);
    ExpectRoadClosed(data);
}

TEST_F(GraphCommands, CancelAndQuietEndsDrawNothing)
{
    TZav2Dat &data = UseNamed(Winds());
    Answer(QDialog::Rejected);
    // The three commands share one signature and one answer. A cancelled dialog ends them without
    // an exception and without a notice.
    for (auto command : {GraphHistogramsExecute, GraphRawExecute, GraphDistributionExecute})
        command(output);
    EXPECT_TRUE(output.groups.empty());
    EXPECT_EQ(commandNotices, 0);
    ExpectRoadClosed(data);

    // The graphics window closed, or waits to close, before the drawing.
    Answer(QDialog::Accepted);
    output.canDraw = false;
    EXPECT_THROW(GraphHistogramsExecute(output), EAbort);
    // The group is added before the output is asked whether it can draw, so it exists although no
    // page follows.
    EXPECT_EQ(output.groups, std::vector<std::string>{"Rose"});
    EXPECT_TRUE(output.pages.empty());
    // A notice is sent even though nothing was drawn; only the cancelled dialog sends none.
    EXPECT_EQ(commandNotices, 1);
    ExpectRoadClosed(data);
}

namespace {

// The two-sample dialog with the graph type and the boxes named checked.
TFill TwoSample(int graphType, std::vector<const char *> boxes = {}, TFill first = {})
{
    // Order matters for reading a test: the first fill, then the graph type (0 scatterplot, 1 Q-Q
    // plot), then the boxes. The names are kept as pointers, so pass string literals, which
    // outlive the call.
    return [graphType, boxes, first](TBaseNewSelDialog &dialog) {
        if (first)
            first(dialog);
        auto *type = dialog.findChild<TRadioGroup *>(QStringLiteral("GraphType"));
        ASSERT_NE(type, nullptr);
        type->SetItemIndex(graphType);
        for (const char *name : boxes) {
            auto *box = dialog.findChild<QAbstractButton *>(QString::fromLatin1(name));
            ASSERT_NE(box, nullptr) << name;
            box->setChecked(true);
        }
    };
}

} // namespace

TEST_F(GraphCommands, QQPlotsPairEverySampleWithObservations)
{
    TZav2Dat &data = UseNamed(Winds());
    Answer(QDialog::Accepted, TwoSample(1, {}, GroupBy(3)));
    Graph2SampExecute(output);
    EXPECT_EQ(output.groups, std::vector<std::string>{"Q-Q Plot"});
    // Six samples, pairs across variables and subgroups, each with its
    // median (site a's two opposite winds have none).
    const std::vector<std::string> samples = {"Wind/a n=2", "Wind/b n=3", "Wind/" + None + " n=1",
                                              "Gust/a n=2", "Gust/b n=2", "Gust/" + None + " n=1"};
    std::vector<std::string> pairs;
    // Builds each pair once, the earlier sample first, in the order the command must draw them.
    // Site a's Wind is sample 0 and therefore stands first in all its pairs, where the missing
    // median shows.
    for (size_t a = 0; a < samples.size(); ++a)
        for (size_t b = a + 1; b < samples.size(); ++b)
            pairs.push_back("q-q " + samples[a] + " against " + samples[b] + (a == 0 ? " without median" : ""));
    EXPECT_EQ(output.pages, pairs);
    // Six samples give 6 * 5 / 2 = 15 pairs.
    EXPECT_EQ(bar.drawingTotal, 15);
    EXPECT_EQ(bar.drawingPosition, 15);
    ExpectRoadClosed(data);

    // Reversed axes swap each pair; one plot of all subgroups gives one
    // sample per variable.
    output = RecordingOutput();
    Answer(QDialog::Accepted, TwoSample(1, {"ReverseXY", "SubgrSinglePlot"}, GroupBy(3)));
    Graph2SampExecute(output);
    // The pooled Gust stands first after the swap and has a median, so the page carries no mark.
    EXPECT_EQ(output.pages, std::vector<std::string>{"q-q Gust n=5 against Wind n=6"});
    // Counted over both runs, one notice for each command.
    EXPECT_EQ(commandNotices, 2);
    ExpectRoadClosed(data);
}

TEST_F(GraphCommands, ScatterplotsPairTheCheckedVariables)
{
    TZav2Dat &data = UseNamed(Winds());
    Answer(QDialog::Accepted, TwoSample(0));
    Graph2SampExecute(output);
    EXPECT_EQ(output.groups, std::vector<std::string>{"Scatterplot"});
    // Nothing is unticked, so all three measured variables are paired, the linear Speed among
    // them: 3 * 2 / 2 = 3 plots.
    EXPECT_EQ(output.pages, (std::vector<std::string>{"scatter Wind against Gust", "scatter Wind against Speed",
                                                      "scatter Gust against Speed"}));
    EXPECT_EQ(bar.drawingTotal, 3);
    EXPECT_EQ(bar.drawingPosition, 3);
    ExpectRoadClosed(data);

    // Per subgroup, the cases without a site last; reversed axes.
    output = RecordingOutput();
    Answer(QDialog::Accepted, TwoSample(0, {"ReverseXY"}, [](TBaseNewSelDialog &dialog) {
               GroupBy(3)(dialog);
               // Without Wind only the pair of Gust and Speed is left, drawn once per subgroup:
               // three steps.
               dialog.VarSelect->item(0)->setCheckState(Qt::Unchecked);
           }));
    Graph2SampExecute(output);
    EXPECT_EQ(output.pages, (std::vector<std::string>{"scatter Speed against Gust/a", "scatter Speed against Gust/b",
                                                      "scatter Speed against Gust/" + MissingGroupName}));
    EXPECT_EQ(bar.drawingTotal, 3);
    EXPECT_EQ(bar.drawingPosition, 3);
    ExpectRoadClosed(data);
}

namespace {

// The two-variable dialogs with Speed as the second variable.
TFill SecondIsSpeed(TFill then = {})
{
    return [then](TBaseNewSelDialog &dialog) {
        if (then)
            then(dialog);
        auto &twoVar = dynamic_cast<THist2Dialog &>(dialog);
        // Looks up the row of variable 3, Speed. The row in the list need not match the variable's
        // number, and a negative result means it is not listed.
        const int row = ListVarRow(*twoVar.Var2, 3);
        ASSERT_GE(row, 0);
        twoVar.Var2->item(row)->setCheckState(Qt::Checked);
    };
}

} // namespace

TEST_F(GraphCommands, TwoVariableGraphsDrawEachSampleAgainstTheSecondVariable)
{
    TZav2Dat &data = UseNamed(Winds());
    Answer(QDialog::Accepted, SecondIsSpeed(GroupBy(3)));
    GraphHisto2Execute(output);
    EXPECT_EQ(output.groups, std::vector<std::string>{"2-var Rose"});
    // Wind alone is the first variable here, so there are three samples and not six.
    EXPECT_EQ(output.pages, (std::vector<std::string>{"two-var Wind/a n=2 by Speed", "two-var Wind/b n=3 by Speed",
                                                      "two-var Wind/" + None + " n=1 by Speed"}));
    ExpectRoadClosed(data);

    output = RecordingOutput();
    Answer(QDialog::Accepted, SecondIsSpeed(GroupBy(3)));
    Graph2VectExecute(output);
    EXPECT_EQ(output.groups, std::vector<std::string>{"Circ-lin Scatterplot"});
    EXPECT_EQ(output.pages.size(), 3u);

    // All subgroups on one plot: one sample of every case.
    output = RecordingOutput();
    // The fills nest: grouping first, then the single plot box, then Speed as the second variable.
    Answer(QDialog::Accepted, SecondIsSpeed(Choose("SubgrSinglePlot", GroupBy(3))));
    Graph2VectExecute(output);
    // The pooled sample has no group suffix and includes the case without a site.
    EXPECT_EQ(output.pages, std::vector<std::string>{"circ-lin Wind n=6 by Speed"});
    EXPECT_EQ(commandNotices, 3);
    ExpectRoadClosed(data);
}
