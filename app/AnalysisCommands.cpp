/*
 * Runs the three analysis commands and connects them to their menu actions. Each command follows
 * one path: show a dialog, copy its choices, prepare the data, resolve the selected rows, open an
 * output page, calculate under a progress count, check the output and write the results. A
 * TCommandRoad local to the command carries it through these steps. Their order matters, since
 * rows are resolved against prepared data and the write needs an open page. For tests and
 * correlations, sample lists are moved into a TPairTestList, which takes a matrix row, column and
 * layer with each pair's test.
 */
#include "app/AnalysisCommands.h"

#include "app/CommandRoad.h"
#include "app/ZavFrame.h"
#include "datamodel/Zav2Dat.h"
#include "datamodel/ZavCircular.h"
#include "foundation/MessageSink.h"
#include "foundation/PlxIniFile.h"
#include "stats/PairTestList.h"
#include "stats/StatsList.h"

#include <algorithm>

namespace zav {

namespace {

// A list row as the commands see it once the data are prepared: its
// variable is resolved only when it is checked and not the subgrouping's
// source.
struct TRowVar {
    // Stays true for a checked row that is the subgrouping's source, although its Variable is
    // null. Code that needs data must therefore test Variable, not this flag.
    bool Checked = false;
    TZavFloat *Variable = nullptr;
};

// Every checked row must still name a variable (circular unless linear
// ones are allowed); one that does not ends the command quietly.
std::vector<TRowVar> ResolveRows(const TCommandRoad &road, const TSelChoices &choices, bool allowLinear)
{
    // The result has one entry per dialog row, unchecked ones included, so indexes match
    // choices.Rows and rows.size() can serve for progress totals.
    std::vector<TRowVar> rows;
    for (const TSelRow &row : choices.Rows) {
        TRowVar resolved{row.Checked, nullptr};
        if (row.Checked && !road.IsSourceRow(row))
            resolved.Variable = allowLinear ? &road.RowVariable(row) : &road.RowCircular(row);
        rows.push_back(resolved);
    }
    return rows;
}

// The downcast is unchecked: Variable must be non-null and circular. Rows resolved without linear
// variables meet the second condition through RowCircular; the circular-linear command tests the
// type first.
const TZavCircular &Circular(const TRowVar &row)
{
    return static_cast<const TZavCircular &>(*row.Variable);
}

// Counts the unordered pairs, so 5 rows give 5 * 4 / 2 = 10, and 0 or 1 row gives 0. It widens to
// 64 bits before multiplying.
int64_t PairCount(size_t rows)
{
    const auto n = static_cast<int64_t>(rows);
    return n * (n - 1) / 2;
}

// Falls back to 3 decimals when there are no settings or the entry is absent.
int ResultsDecimals()
{
    return AppSettings ? AppSettings->ReadInteger("WindowsInfo", "TResultsWin_Deci", 3) : 3;
}

// The samples of the multisample tests and correlations: plain ones, the
// statistics the tests need calculated on construction.
class TPairSamples {
public:
    // Holds the road by reference, so the road must outlive this object.
    explicit TPairSamples(const TCommandRoad &road) : m_road(road) {}

    // One sample of all cases (name empty, no subgrouping) or of one subgroup.
    std::unique_ptr<TZavBasicStats> Make(const TZavCircular &variable, const std::string &name) const
    {
        return m_road.MakeSample(variable, m_road.Subgrouping() != nullptr, name, TSampleParams{});
    }

    // The list keeps a before b. It is returned as a unique_ptr because the test list takes it
    // over by move.
    std::unique_ptr<TStatsList> Pair(const TZavCircular &a, const std::string &nameA, const TZavCircular &b,
                                     const std::string &nameB) const
    {
        auto list = std::make_unique<TStatsList>();
        list->Add(Make(a, nameA));
        list->Add(Make(b, nameB));
        return list;
    }

    // Both samples of the same subgroup (or of all cases).
    std::unique_ptr<TStatsList> Pair(const TZavCircular &a, const TZavCircular &b, const std::string &name) const
    {
        return Pair(a, name, b, name);
    }

    // The subgroup names, or one empty name without subgrouping.
    std::vector<std::string> Names() const
    {
        // The single empty name lets callers loop over names without a separate case for ungrouped
        // data.
        return m_road.Subgrouping() ? m_road.GroupNames() : std::vector<std::string>{""};
    }

private:
    const TCommandRoad &m_road;
};

// --- Multisample tests

// Every checked variable's samples that hold data, subgroup by subgroup.
// Fewer than two leave nothing to compare: the command ends with a message
// before a page is opened.
std::unique_ptr<TStatsList> MultisampleSamples(const TPairSamples &make, const std::vector<TRowVar> &rows)
{
    auto samples = std::make_unique<TStatsList>();
    for (const TRowVar &row : rows) {
        if (!row.Variable)
            continue;
        // Samples without cases are dropped here, so an empty subgroup does not count towards the
        // minimum of two.
        for (const std::string &name : make.Names())
            if (auto sample = make.Make(Circular(row), name); sample->GetN() > 0)
                samples->Add(std::move(sample));
    }
    if (samples->Count() < 2)
        ErrorMsg("A multisample test needs at least two samples with data. Check two or more variables, or choose "
                 "a subgrouping variable.",
                 0, true);
    return samples;
}

// Runs one test over the whole list. It belongs to no pair, so -1 is passed for both row and
// column and the matrix is not sized.
void RunOneMultisampleTest(TPairTestList &tests, std::unique_ptr<TStatsList> samples, double classWidth)
{
    tests.SetChiClassWidth(classWidth);
    tests.RunTest(std::move(samples), -1, -1, 0);
}

// One row and column per checked variable with data.
void RunPairwiseTests(TCommandRoad &road, TPairTestList &tests, const TPairSamples &make,
                      const std::vector<TRowVar> &rows, double classWidth)
{
    // Maps a dialog row to its matrix index, with -1 for rows left out. If rows 0, 2 and 3 of four
    // have data, the positions are 0, -1, 1, 2 and the matrix is 3 by 3.
    std::vector<int32_t> position(rows.size(), -1);
    int32_t size = 0;
    for (size_t r = 0; r < rows.size(); ++r)
        if (rows[r].Variable && rows[r].Variable->GetLastValid() > 0)
            position[r] = size++;
    tests.Matrix.SetSize(size, size, 1);
    for (size_t a = 0; a < rows.size(); ++a) {
        if (!rows[a].Checked)
            continue;
        // Starting at a + 1 tests a pair once and skips a variable against itself. Positions rise
        // with the row number, so a result's row index is below its column index.
        for (size_t b = a + 1; b < rows.size(); ++b) {
            if (!rows[b].Checked) {
                road.Step();
            } else if (position[a] >= 0 && position[b] >= 0) {
                tests.SetChiClassWidth(classWidth);
                tests.RunTest(make.Pair(Circular(rows[a]), Circular(rows[b]), ""), position[a], position[b], 0);
                road.Step();
            }
        }
    }
}

// One row and column per sample: each variable's subgroups in label order.
void RunSubgroupPairwiseTests(TCommandRoad &road, TPairTestList &tests, const TPairSamples &make,
                              const std::vector<TRowVar> &rows, double classWidth)
{
    // Names a sample without building it. The samples themselves are made afresh for each test,
    // because RunTest takes ownership of its list.
    struct TSampleSpec {
        const TZavCircular *Variable;
        std::string Name;
    };
    const std::vector<std::string> names = make.Names();
    // The order, variables outside and subgroup names inside, fixes the matrix indexes. Two
    // variables with three subgroups give 6 entries and 15 tests; index 3 is the second variable's
    // first subgroup.
    std::vector<TSampleSpec> specs;
    for (const TRowVar &row : rows)
        if (row.Variable)
            for (const std::string &name : names)
                specs.push_back({&Circular(row), name});
    const auto count = static_cast<int32_t>(specs.size());
    tests.Matrix.SetSize(count, count, 1);
    const int32_t labels = road.LabelCount();
    // Replaces the pair count set by the caller, because progress here advances per variable and
    // label rather than per pair.
    road.SetMaxProgress(static_cast<int64_t>(rows.size()) * labels);

    // Runs on across variables and must advance in the same nesting as the loops that filled
    // specs, or results would land under the wrong sample. Rows without a variable have no specs,
    // so they leave it unchanged.
    int32_t a = 0;
    for (const TRowVar &row : rows) {
        if (!row.Variable) {
            road.Step(labels);
            continue;
        }
        for (size_t k = 0; k < names.size(); ++k, ++a) {
            const TSampleSpec &first = specs[static_cast<size_t>(a)];
            for (int32_t b = a + 1; b < count; ++b) {
                const TSampleSpec &second = specs[static_cast<size_t>(b)];
                tests.SetChiClassWidth(classWidth);
                tests.RunTest(make.Pair(*first.Variable, first.Name, *second.Variable, second.Name), a, b, 0);
            }
            // Keeps one variable from using more than its share of labels steps if there are more
            // names than labels.
            if (static_cast<int32_t>(k) < labels)
                road.Step();
        }
    }
}

// --- Correlations

int32_t LayerCount(const TCommandRoad &road)
{
    return road.Subgrouping() ? std::max<int32_t>(static_cast<int32_t>(road.GroupNames().size()), 1) : 1;
}

// Visits every pair of rows a before b: run for two checked rows with
// variables, one progress step per later row visited, and an unchecked a
// steps past all the rows after it.
template <typename Run>
void ForEachRowPair(TCommandRoad &road, const std::vector<TRowVar> &rows, Run run)
{
    const auto count = static_cast<int64_t>(rows.size());
    for (int64_t a = 0; a < count; ++a) {
        const TRowVar &first = rows[static_cast<size_t>(a)];
        if (!first.Checked) {
            // Accounts for the skipped pairs so that the steps add up to PairCount: with 4 rows
            // they are 3 + 2 + 1 + 0 = 6, whichever rows are checked.
            road.Step(count - a - 1);
            continue;
        }
        for (int64_t b = a + 1; b < count; ++b) {
            const TRowVar &second = rows[static_cast<size_t>(b)];
            if (second.Checked && first.Variable && second.Variable)
                run(static_cast<size_t>(a), static_cast<size_t>(b));
            road.Step();
        }
    }
}

void RunCircCircCorrelations(TCommandRoad &road, TPairTestList &tests, const TPairSamples &make,
                             const std::vector<TRowVar> &rows)
{
    // Indexes count checked rows, not resolved ones. A checked subgrouping source thus keeps a
    // matrix row and column, but no test is run for it.
    std::vector<int32_t> position(rows.size(), -1);
    int32_t checked = 0;
    for (size_t r = 0; r < rows.size(); ++r)
        if (rows[r].Checked)
            position[r] = checked++;
    tests.Matrix.SetSize(checked, checked, LayerCount(road));
    const std::vector<std::string> names = make.Names();
    ForEachRowPair(road, rows, [&](size_t a, size_t b) {
        // The index of the name is the layer, so the order of Names() decides which layer a
        // subgroup's results go to.
        for (size_t j = 0; j < names.size(); ++j)
            tests.RunTest(make.Pair(Circular(rows[a]), Circular(rows[b]), names[j]), position[a], position[b],
                          static_cast<int32_t>(j));
    });
}

// False for a row without a variable, as is IsCircularRow, so callers need no null test of their
// own.
bool IsLinearRow(const TRowVar &row)
{
    return row.Variable && row.Variable->VarType == vtLinear;
}

bool IsCircularRow(const TRowVar &row)
{
    return row.Variable && IsCircularType(row.Variable->VarType);
}

void RunCircLinCorrelations(TCommandRoad &road, TPairTestList &tests, const TPairSamples &make,
                            const std::vector<TRowVar> &rows)
{
    // Circular and linear rows are numbered separately, each from 0, so an index has meaning only
    // together with the row's type.
    std::vector<int32_t> index(rows.size(), -1);
    int32_t circulars = 0, linears = 0;
    for (size_t r = 0; r < rows.size(); ++r) {
        if (IsCircularRow(rows[r]))
            index[r] = circulars++;
        else if (IsLinearRow(rows[r]))
            index[r] = linears++;
    }
    // The larger group takes the matrix rows. With 2 circular and 5 linear variables the matrix is
    // 5 by 2 with linear rows; on a tie the circular ones take the rows.
    const bool linearFirst = linears > circulars;
    // Rows and columns hold different variables, so cell (0, 1) and cell (1, 0) are different
    // pairs.
    tests.Matrix.Symmetric = false;
    tests.Matrix.SetSize(std::max(circulars, linears), std::min(circulars, linears), LayerCount(road));
    const std::vector<std::string> names = make.Names();
    ForEachRowPair(road, rows, [&](size_t a, size_t b) {
        // Finds out which of the two is circular, since the dialog may list them in either order.
        // Pairs of the same kind are left untested.
        size_t circ = a, lin = b;
        if (IsLinearRow(rows[a]) && IsCircularRow(rows[b]))
            std::swap(circ, lin);
        else if (!IsCircularRow(rows[a]) || !IsLinearRow(rows[b]))
            return;
        const int32_t row = linearFirst ? index[lin] : index[circ];
        const int32_t col = linearFirst ? index[circ] : index[lin];
        for (size_t j = 0; j < names.size(); ++j) {
            auto sample = std::make_unique<TStatsList>();
            sample->Add(make.Make(Circular(rows[circ]), names[j]));
            tests.RunCircLinTest(std::move(sample), *rows[lin].Variable, row, col, static_cast<int32_t>(j),
                                 linearFirst);
        }
    });
}

} // namespace

void TResultsWinOutput::AddPage(TResultKind kind)
{
    if (ResultsWin) {
        ResultsWin->AddPage(kind, -1, "");
    } else {
        // The pointer returned by new is not kept: the next line reaches the window through
        // ResultsWin, so construction has to set that global.
        new TResultsWin(nullptr, 0, kind, "");
        ResultsWin->show();
    }
    m_window = ResultsWin;
}

// Also false before AddPage, when the guarded pointer is still null.
bool TResultsWinOutput::CanWrite() const
{
    return m_window && !m_window->ClosePending();
}

// Uses the window pointer without a test, so CanWrite must have been true just before; the same
// holds for WriteTestResults.
void TResultsWinOutput::WriteBasicStats(const TStatChoices &choices, const TStatsList &samples)
{
    m_window->WriteBasicStats(choices.Page, samples);
}

void TResultsWinOutput::WriteTestResults(const TPairTestList &tests)
{
    m_window->WriteTestResults(tests);
}

void AnalysesStatsExecute(TAnalysisOutput &output)
{
    // Declared before the road so that it is destroyed after it, although it is created later. The
    // dialog therefore still exists while the road is being torn down.
    std::unique_ptr<TStatDialog> dialog;
    TCommandRoad road;
    dialog = std::make_unique<TStatDialog>();
    if (!road.RunDialog(*dialog))
        return;
    const TStatChoices choices = dialog->Choices();
    road.PrepareData(choices.Sel);
    const std::vector<TRowVar> rows = ResolveRows(road, choices.Sel, false);
    road.OpenOutput([&] { output.AddPage(TResultKind::Statistics); });
    TStatsList samples;
    road.GoBusy(static_cast<int64_t>(rows.size()));
    // Params points into choices rather than copying the options, so choices must live as long as
    // the samples are being built.
    const TSampleParams params{choices.ExpMean, choices.TestDist, &choices.Options, false};
    for (const TRowVar &row : rows) {
        if (!row.Variable)
            continue;
        road.AddSamples(samples, Circular(row), TSampleMode::PerLabel, params);
        road.Step();
    }
    // Checked after the calculation, not before, because the window may have gone away while the
    // samples were being built.
    road.CheckOutput(output.CanWrite());
    output.WriteBasicStats(choices, samples);
}

void AnalysesPairtestsExecute(TAnalysisOutput &output)
{
    std::unique_ptr<TPairTestDialog> dialog;
    TCommandRoad road;
    dialog = std::make_unique<TPairTestDialog>();
    if (!road.RunDialog(*dialog))
        return;
    const TPairTestChoices choices = dialog->Choices();
    road.PrepareData(choices.Sel);
    const std::vector<TRowVar> rows = ResolveRows(road, choices.Sel, false);
    const TPairSamples make(road);
    std::unique_ptr<TStatsList> multisample;
    // Built before the page is opened, so that too few samples end the command without leaving an
    // empty page behind.
    if (choices.TestType == ttMultisample)
        multisample = MultisampleSamples(make, rows);
    // The cast needs the test kinds to have the same numeric values as the matching page kinds.
    road.OpenOutput([&] { output.AddPage(static_cast<TResultKind>(choices.Kind)); });
    TPairTestList tests(choices.Kind, ResultsDecimals());
    tests.DropZero = choices.DropZero;
    road.GoBusy(PairCount(rows.size()));
    // The multisample list already contains the subgroups, so it comes first; subgrouping matters
    // here only for pairwise tests.
    if (multisample)
        RunOneMultisampleTest(tests, std::move(multisample), choices.ClassWidth);
    else if (road.Subgrouping())
        RunSubgroupPairwiseTests(road, tests, make, rows, choices.ClassWidth);
    else
        RunPairwiseTests(road, tests, make, rows, choices.ClassWidth);
    road.CheckOutput(output.CanWrite());
    output.WriteTestResults(tests);
}

void AnalyCorrExecute(TAnalysisOutput &output)
{
    std::unique_ptr<TCorrDialog> dialog;
    TCommandRoad road;
    dialog = std::make_unique<TCorrDialog>();
    if (!road.RunDialog(*dialog))
        return;
    const TCorrChoices choices = dialog->Choices();
    const bool circLin = choices.Kind == ptkCircLinCorrelation;
    road.PrepareData(choices.Sel);
    // Linear variables are let through for the circular-linear kind alone; otherwise each checked
    // row that is not the source must resolve as circular.
    const std::vector<TRowVar> rows = ResolveRows(road, choices.Sel, circLin);
    road.OpenOutput([&] { output.AddPage(static_cast<TResultKind>(choices.Kind)); });
    TPairTestList tests(choices.Kind, ResultsDecimals());
    tests.Jackknife = choices.CalcProb;
    road.GoBusy(PairCount(rows.size()));
    const TPairSamples make(road);
    if (circLin)
        RunCircLinCorrelations(road, tests, make, rows);
    else
        RunCircCircCorrelations(road, tests, make, rows);
    road.CheckOutput(output.CanWrite());
    output.WriteTestResults(tests);
}

void WireAnalysisActions(TZavFrame &frame)
{
    // Wraps a command so that each run gets its own output object, with no window left over from
    // an earlier run. The function pointer is captured by value, because the handler outlives this
    // function. The empty Condition adds no test to the action's rule.
    const auto writingResults = [](void (*command)(TAnalysisOutput &)) {
        return TActionHandler{.Execute = [command] {
                                  TResultsWinOutput output;
                                  command(output);
                              },
                              .Condition = {},
                              .Update = {}};
    };
    frame.Wire(ActAnalyStats, writingResults(AnalysesStatsExecute));
    frame.Wire(ActAnalyPair, writingResults(AnalysesPairtestsExecute));
    frame.Wire(ActAnalyCorr, writingResults(AnalyCorrExecute));
    TBaseNewSelDialog::SetFilterAction(frame.Action(ActDataFilter));
}

} // namespace zav
