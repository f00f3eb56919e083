/*
 * Runs the six graph commands along one course: take the dialog's choices, prepare the data, open
 * an output group, collect samples from the checked rows and draw pages from them. A TCommandRoad
 * carries the data, progress and early ends of a command, while a TGraphOutput receives the pages,
 * so the same commands can draw somewhere other than the window. Scatterplots skip the samples and
 * draw from the variables directly. The wired actions give each run a fresh TGraphicsWinOutput,
 * and InstallGraphicsWinHost supplies the callbacks by which the graphics window reaches the rest
 * of the program.
 */
#include "app/GraphCommands.h"

#include "PlxChart/PlxHistChart.h"
#include "app/CommandRoad.h"
#include "app/Desktop.h"
#include "app/ResultsWin.h"
#include "app/ZavFrame.h"
#include "base/StrFormat.h"
#include "datamodel/ZavCircular.h"
#include "foundation/ui/PendingClose.h"
#include "graphs/DistGrDialog.h"
#include "graphs/GraphicsWin.h"
#include "graphs/GraphicsWinHost.h"
#include "graphs/Hist2Dialog.h"
#include "graphs/HistDialog.h"
#include "graphs/RawDialog.h"
#include "graphs/Scatter2Dialog.h"
#include "graphs/TwoVarVectDialog.h"
#include "stats/ResultValues.h"
#include "stats/StatsList.h"

#include <functional>
#include <utility>

namespace zav {

namespace {

// Graph samples carry no test options; only the Q-Q plot wants the median.
TSampleParams GraphSampleParams(bool forceMedian = false)
{
    return TSampleParams{0, tdUniform, nullptr, forceMedian};
}

// One subgroup per sample, unless the dialog puts every subgroup on one
// chart: then one sample of all cases.
TSampleMode SinglePlotMode(bool subgroupsOnSinglePlot)
{
    return subgroupsOnSinglePlot ? TSampleMode::Single : TSampleMode::PerLabel;
}

// The number of unordered pairs: 4 items give 6, while 0 or 1 give none. The product needs 64
// bits, as 50000 items already make it about 2.5 billion.
int64_t PairCount(int64_t n)
{
    return n * (n - 1) / 2;
}

int64_t RowCount(const TSelChoices &choices)
{
    return static_cast<int64_t>(choices.Rows.size());
}

// The samples of every checked row's circular variable, one progress step
// per row, checked or not; the subgrouping's own variable is left out
// without a step.
void CollectSamples(TCommandRoad &road, const TSelChoices &choices, TSampleMode mode, const TSampleParams &params,
                    TStatsList &samples)
{
    for (const TSelRow &row : choices.Rows) {
        if (road.IsSourceRow(row))
            continue;
        if (row.Checked)
            road.AddSamples(samples, road.RowCircular(row), mode, params);
        // The total given to GoBusy counts unchecked rows as well, so they must take their step
        // too.
        road.Step();
    }
}

// Tells the user why a sample gets no page; such a sample takes no
// progress step.
using TRefusal = std::function<bool(const TZavBasicStats &sample)>;

// The drawing phase of the one-sample graphs: a page for each sample with
// an observation, one progress step per sample.
void DrawSamples(TCommandRoad &road, const TGraphOutput &output, const TStatsList &samples,
                 const std::function<void(const TZavBasicStats &)> &build, const TRefusal &refused = {})
{
    // The progress total changes from rows to samples here, so all samples must have been
    // collected before this call.
    road.SwitchToDrawing(samples.Count());
    // The list is numbered from 1, so the last index is Count() itself.
    for (int32_t i = 1; i <= samples.Count(); ++i) {
        const TZavBasicStats &sample = *samples.Get(i);
        // The refusal is asked before the observations are counted, so the user can also be told
        // about a sample that is empty.
        if (refused && refused(sample))
            continue;
        if (sample.GetN() > 0) {
            // Asked before each page rather than once, since the window can close, or begin to,
            // between two pages.
            road.CheckOutput(output.CanDraw());
            build(sample);
        }
        road.Step();
    }
}

// A von Mises plot needs a concentration to draw against.
bool RefuseWithoutConcentration(const TCommandRoad &road, const TZavBasicStats &sample)
{
    const long double kappa = sample.GetKappa();
    // Only an exact zero and the exact marker are refused; a small concentration such as 0.001
    // still gets its plot.
    if (kappa != 0 && kappa != ResultNotCalculated)
        return false;
    road.Inform(Format("Cannot create von Mises distribution plot for %s\r\n\r\nConcentration is zero or not "
                       "calculated.",
                       sample.GetVarName()));
    return true;
}

// The dialog's second variable in the data set analysed (the dialog
// resolves it in the current data set, which is the filtered copy while
// the filter is on); none ends the command quietly.
TZavFloat &SecondVariable(const THist2Dialog &dialog)
{
    TZavFloat *variable = dialog.GetSecondVar();
    // The dereference below relies on EndQuietly not returning.
    if (!variable)
        TCommandRoad::EndQuietly();
    return *variable;
}

// The Q-Q plots: every pair of samples with observations, across variables
// and subgroups.
void DrawQQPlots(TCommandRoad &road, TGraphOutput &output, const TStatsList &samples,
                 const TScatterOptions &options)
{
    // Pairs with an empty sample are part of the total and take their step without a plot: 4
    // samples give 6 steps, however many of them are empty.
    road.SwitchToDrawing(PairCount(samples.Count()));
    for (int32_t a = 1; a <= samples.Count(); ++a) {
        // Starting past a pairs no sample with itself and meets each pair once.
        for (int32_t b = a + 1; b <= samples.Count(); ++b) {
            const TZavBasicStats &first = *samples.Get(a);
            const TZavBasicStats &second = *samples.Get(b);
            if (first.GetN() > 0 && second.GetN() > 0) {
                road.CheckOutput(output.CanDraw());
                if (options.ReverseXY)
                    output.BuildQQPlot(second, first, options);
                else
                    output.BuildQQPlot(first, second, options);
            }
            road.Step();
        }
    }
}

// The scatterplots: every pair of checked rows whose variables both have a
// valid case, per subgroup unless the subgroups share one plot.
void DrawScatterplots(TCommandRoad &road, TGraphOutput &output, const TSelChoices &choices,
                      const TScatterOptions &options)
{
    // A single empty name stands for a plot that is not split by subgroup, which lets one loop
    // serve both cases. An empty list would draw nothing.
    const std::vector<std::string> names = road.Subgrouping() && !options.SubgrSinglePlot
                                               ? road.GroupNames()
                                               : std::vector<std::string>{""};
    // Counts the pairs of all rows, as the loop below steps for unchecked ones too. Five rows with
    // two checked take 10 steps and draw at most that one pair.
    road.SwitchToDrawing(PairCount(RowCount(choices)));
    for (size_t a = 0; a < choices.Rows.size(); ++a) {
        for (size_t b = a + 1; b < choices.Rows.size(); ++b) {
            if (choices.Rows[a].Checked && choices.Rows[b].Checked) {
                // Pointers, so that the swap below exchanges the roles of the two variables and
                // not their contents.
                TZavFloat *x = &road.RowVariable(choices.Rows[a]);
                TZavFloat *y = &road.RowVariable(choices.Rows[b]);
                if (options.ReverseXY)
                    std::swap(x, y);
                if (x->GetLastValid() > 0 && y->GetLastValid() > 0) {
                    for (const std::string &name : names) {
                        // Asked for each subgroup, since one pair of rows can call for several
                        // plots.
                        road.CheckOutput(output.CanDraw());
                        output.BuildScatterplot(*x, *y, options, name);
                    }
                }
            }
            road.Step();
        }
    }
}

// Chooses the sample mode in GraphHistogramsExecute: true asks for samples that carry the grouping
// along, false for one sample per subgroup. A new stacked kind has to be added here, or its
// samples arrive already split.
bool StackedHistogram(const THistOptions &options)
{
    return options.StackCirc || options.StackRose || options.StepCirc || options.StackLinear;
}

} // namespace

// --- Group names

std::string HistogramGroupName(const THistOptions &options)
{
    // The tests run in order and the first match wins, so Rose together with Linear gives "Rose".
    if (options.Rose || options.StackRose)
        return "Rose";
    if (options.Circ || options.StackCirc || options.StepCirc)
        return "Circ. Histogram";
    if (options.Arrow)
        return "Arrow Histogram";
    if (options.Linear || options.StackLinear)
        return "Lin. Histogram";
    return "";
}

std::string TwoVarHistogramGroupName(const THistOptions &options)
{
    // Reads only the flags of the two-variable kinds, so a flag such as Rose or StackRose has no
    // effect on this name.
    if (options.StackRose2)
        return "2-var Rose";
    if (options.StackCirc2 || options.StepCirc2)
        return "2-var Circular";
    if (options.StackLinear2)
        return "2-var Linear";
    return "";
}

std::string CircLinGroupName(const THistOptions &options)
{
    if (options.ScatterBtn)
        return "Circ-lin Scatterplot";
    // Bars and wedges share one name; the scatter test above comes first if several flags are set.
    if (options.BarBtn || options.WedgeBtn)
        return "Circ-lin Bars";
    if (options.ArrowBtn)
        return "Circ-lin Arrow";
    return "";
}

std::string DistributionGroupName(const TDistOptions &options)
{
    // Any DistType other than 1 counts as uniform. GraphDistributionExecute tests the same value
    // to decide whether samples can be refused, so the two must stay in step.
    return options.DistType == 1 ? "von Mises" : "Uniform";
}

std::string TwoSampleGroupName(const TScatterOptions &options)
{
    // Graph2SampExecute branches on this same value, so the group's name and what is drawn into it
    // must change together.
    return options.GraphType == 1 ? "Q-Q Plot" : "Scatterplot";
}

// --- The window

void TGraphicsWinOutput::AddGroup(const std::string &name)
{
    if (!GraphicsWin) {
        // The result of new is not kept: the constructor has to set the global GraphicsWin itself,
        // as the next line already uses it.
        new TGraphicsWin(nullptr);
        GraphicsWin->show();
    }
    // Taken even when the name is empty, so a command can still draw though no group was added.
    m_window = GraphicsWin;
    if (!name.empty())
        m_window->AddGroup(name, -1, true);
}

bool TGraphicsWinOutput::CanDraw() const
{
    // Also false before AddGroup has run, when no window is held yet.
    return m_window && !ClosePending(m_window);
}

// Each Build method goes through here, so a window lost since the last CanDraw ends the command
// instead of giving a null dereference. A window merely waiting to close passes; noticing that is
// the part of CanDraw.
TGraphicsWin &TGraphicsWinOutput::Window() const
{
    if (!m_window)
        TCommandRoad::EndQuietly();
    return *m_window;
}

void TGraphicsWinOutput::BuildHistogram(const TZavBasicStats &sample, const THistOptions &options)
{
    Window().BuildHistogram(sample, options);
}

void TGraphicsWinOutput::BuildTwoVarHistogram(const TZavBasicStats &sample, TZavFloat &secondVar,
                                              const THistOptions &options)
{
    Window().BuildTwoVarHistogram(sample, secondVar, options);
}

void TGraphicsWinOutput::BuildCircLinPlot(const TZavBasicStats &sample, TZavFloat &secondVar,
                                          const THistOptions &options)
{
    Window().BuildCircLinPlot(sample, secondVar, options);
}

void TGraphicsWinOutput::BuildDistributionPlot(const TZavBasicStats &sample, const TDistOptions &options)
{
    Window().BuildDistributionPlot(sample, options);
}

void TGraphicsWinOutput::BuildQQPlot(const TZavBasicStats &first, const TZavBasicStats &second,
                                     const TScatterOptions &options)
{
    Window().BuildQQPlot(first, second, options);
}

void TGraphicsWinOutput::BuildScatterplot(TZavFloat &xVar, TZavFloat &yVar, const TScatterOptions &options,
                                          const std::string &groupName)
{
    Window().BuildScatterplot(xVar, yVar, options, groupName);
}

// --- The commands

void GraphHistogramsExecute(TGraphOutput &output)
{
    // Declared before the road but filled after it: the road is built before the dialog, and, as
    // locals go in reverse order, is destroyed before it too. The other commands keep the same
    // order.
    std::unique_ptr<THistDialog> dialog;
    TCommandRoad road;
    dialog = std::make_unique<THistDialog>();
    if (!road.RunDialog(*dialog))
        return;
    const TSelChoices choices = dialog->SelChoices();
    const THistOptions options = dialog->HistOptions();
    road.PrepareData(choices);
    // The window is opened before the samples are built, so one closed during that work is noticed
    // at the first page instead of being created anew.
    road.OpenOutput([&] { output.AddGroup(HistogramGroupName(options)); });
    TStatsList samples;
    road.GoBusy(RowCount(choices));
    const TSampleMode mode = StackedHistogram(options) ? TSampleMode::CarryingGrouping : TSampleMode::PerLabel;
    CollectSamples(road, choices, mode, GraphSampleParams(), samples);
    DrawSamples(road, output, samples, [&](const TZavBasicStats &sample) { output.BuildHistogram(sample, options); });
}

void GraphHisto2Execute(TGraphOutput &output)
{
    std::unique_ptr<THist2Dialog> dialog;
    TCommandRoad road;
    dialog = std::make_unique<THist2Dialog>();
    if (!road.RunDialog(*dialog))
        return;
    const TSelChoices choices = dialog->SelChoices();
    const THistOptions options = dialog->HistOptions();
    road.PrepareData(choices);
    // Asked for after PrepareData, since the answer depends on which data set is current, and
    // before OpenOutput, so that a missing variable ends the command without adding a group.
    TZavFloat &second = SecondVariable(*dialog);
    road.OpenOutput([&] { output.AddGroup(TwoVarHistogramGroupName(options)); });
    TStatsList samples;
    road.GoBusy(RowCount(choices));
    // The stacking here is by the second variable, so the samples can stay split, one per
    // subgroup.
    CollectSamples(road, choices, TSampleMode::PerLabel, GraphSampleParams(), samples);
    DrawSamples(road, output, samples,
                [&](const TZavBasicStats &sample) { output.BuildTwoVarHistogram(sample, second, options); });
}

void Graph2VectExecute(TGraphOutput &output)
{
    std::unique_ptr<TTwoVarVectDialog> dialog;
    TCommandRoad road;
    dialog = std::make_unique<TTwoVarVectDialog>();
    if (!road.RunDialog(*dialog))
        return;
    const TSelChoices choices = dialog->SelChoices();
    const THistOptions options = dialog->HistOptions();
    road.PrepareData(choices);
    // Resolved between PrepareData and OpenOutput, for the same reasons as in GraphHisto2Execute.
    TZavFloat &second = SecondVariable(*dialog);
    road.OpenOutput([&] { output.AddGroup(CircLinGroupName(options)); });
    TStatsList samples;
    road.GoBusy(RowCount(choices));
    // With SubgrSinglePlot on, a variable with three subgroups gives one sample and so at most one
    // page; with it off, up to three.
    CollectSamples(road, choices, SinglePlotMode(options.SubgrSinglePlot), GraphSampleParams(), samples);
    DrawSamples(road, output, samples,
                [&](const TZavBasicStats &sample) { output.BuildCircLinPlot(sample, second, options); });
}

void GraphRawExecute(TGraphOutput &output)
{
    std::unique_ptr<TRawDialog> dialog;
    TCommandRoad road;
    dialog = std::make_unique<TRawDialog>();
    if (!road.RunDialog(*dialog))
        return;
    const TSelChoices choices = dialog->SelChoices();
    // Raw plots use the options type of the histograms and are drawn by BuildHistogram, so a
    // change to either reaches both commands.
    const THistOptions options = dialog->RawOptions();
    road.PrepareData(choices);
    road.OpenOutput([&] { output.AddGroup("Raw Data"); });
    TStatsList samples;
    road.GoBusy(RowCount(choices));
    const TSampleMode mode = options.Stacked ? TSampleMode::CarryingGrouping : TSampleMode::PerLabel;
    CollectSamples(road, choices, mode, GraphSampleParams(), samples);
    DrawSamples(road, output, samples, [&](const TZavBasicStats &sample) { output.BuildHistogram(sample, options); });
}

void GraphDistributionExecute(TGraphOutput &output)
{
    std::unique_ptr<TDistGrDialog> dialog;
    TCommandRoad road;
    dialog = std::make_unique<TDistGrDialog>();
    if (!road.RunDialog(*dialog))
        return;
    const TSelChoices choices = dialog->SelChoices();
    const TDistOptions options = dialog->DistOptions();
    road.PrepareData(choices);
    road.OpenOutput([&] { output.AddGroup(DistributionGroupName(options)); });
    TStatsList samples;
    road.GoBusy(RowCount(choices));
    CollectSamples(road, choices, SinglePlotMode(options.SubgrSinglePlot), GraphSampleParams(), samples);
    // Stays empty for the uniform distribution, which needs no concentration; DrawSamples tests
    // for an empty function before calling it.
    TRefusal refused;
    if (options.DistType == 1)
        refused = [&road](const TZavBasicStats &sample) { return RefuseWithoutConcentration(road, sample); };
    DrawSamples(
        road, output, samples, [&](const TZavBasicStats &sample) { output.BuildDistributionPlot(sample, options); },
        refused);
}

void Graph2SampExecute(TGraphOutput &output)
{
    std::unique_ptr<TScatter2Dialog> dialog;
    TCommandRoad road;
    dialog = std::make_unique<TScatter2Dialog>();
    if (!road.RunDialog(*dialog))
        return;
    const TSelChoices choices = dialog->SelChoices();
    const TScatterOptions options = dialog->ScatterOptions();
    road.PrepareData(choices);
    road.OpenOutput([&] { output.AddGroup(TwoSampleGroupName(options)); });
    TStatsList samples;
    // This total holds while the Q-Q samples are collected. The scatterplot branch takes no step
    // against it, as DrawScatterplots sets a total of its own first.
    road.GoBusy(RowCount(choices));
    if (options.GraphType == 1) {
        CollectSamples(road, choices, SinglePlotMode(options.SubgrSinglePlot), GraphSampleParams(true), samples);
        DrawQQPlots(road, output, samples, options);
    } else {
        DrawScatterplots(road, output, choices, options);
    }
}

void WireGraphActions(TZavFrame &frame)
{
    // The handler captures a plain function pointer by value, so it stays valid after this
    // function returns. The output is made anew for each run, so no window is carried over from an
    // earlier one.
    const auto drawingGraphs = [](void (*command)(TGraphOutput &)) {
        return TActionHandler{.Execute = [command] {
                                  TGraphicsWinOutput output;
                                  command(output);
                              },
                              .Condition = {},
                              .Update = {}};
    };
    frame.Wire(ActGraHisto, drawingGraphs(GraphHistogramsExecute));
    frame.Wire(ActGraHisto2, drawingGraphs(GraphHisto2Execute));
    frame.Wire(ActGra2Vect, drawingGraphs(Graph2VectExecute));
    frame.Wire(ActGraRaw, drawingGraphs(GraphRawExecute));
    frame.Wire(ActGraDistrib, drawingGraphs(GraphDistributionExecute));
    frame.Wire(ActGra2Samp, drawingGraphs(Graph2SampExecute));
}

namespace {

void showFrequencyTable(const TPlxHistChart &chart)
{
    const std::string title = chart.PageTitle;
    // An open window gets a page added. A new one takes the page's kind and title through its
    // constructor, so AddPage must not follow, and it is then reached through ResultsWin.
    if (ResultsWin) {
        ResultsWin->AddPage(TResultKind::FrequencyTable, -1, title);
    } else {
        new TResultsWin(nullptr, 0, TResultKind::FrequencyTable, title);
        ResultsWin->show();
    }
    // LinHistOpt counts only for the linear kinds; lhoDouble left set on a circular chart does not
    // double the table.
    const bool doubled = IsHistKind(chart.HistType, hksLinear) && chart.LinHistOpt == lhoDouble;
    ResultsWin->WriteFreqTable(chart.FreqTable, chart.GroupNames, chart.CircHistOpt == choArea, chart.CenterBars,
                               doubled, true, title, chart.VarType);
}

} // namespace

void InstallGraphicsWinHost()
{
    // The callbacks look up the main window and the desktop when they are called, not now, so this
    // can run before either exists.
    TGraphicsWinHost &host = GraphicsWinHost();
    host.PageActions = [] {
        // Without a main window there are no actions to lend, and the caller gets an empty list.
        if (!ZavFrame)
            return QList<QAction *>();
        return QList<QAction *>{ZavFrame->Action(ActFilePrint), ZavFrame->Action(ActEditCopy),
                                ZavFrame->Action(ActEditDeletePage), ZavFrame->Action(ActGraEdit)};
    };
    host.DesktopNamed = [] { return Desktop && !Desktop->DesktopName.empty(); };
    host.EverythingClosing = [] { return EverythingClosing(); };
    host.ShowFrequencyTable = showFrequencyTable;
}

} // namespace zav
