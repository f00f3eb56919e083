#pragma once

#include "datamodel/DataPreparation.h"
#include "datamodel/ui/BaseNewSelDialog.h"
#include "foundation/StatusCtrls.h"
#include "stats/BasicStats.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zav {

class TStatsList;
class TZavCircular;
class TZavFloat;

// How a checked row's variable is sampled while a subgrouping is on
// (without one every mode gives one sample of all cases).
enum class TSampleMode {
    Single,           // one sample of all cases
    PerLabel,         // one per subgroup label, then one of the cases without group
    CarryingGrouping, // one sample that carries the whole subgrouping
};

// What every sample of one command shares.
struct TSampleParams {
    double ExpMean = 0;
    TTestDist TestDist = tdUniform;
    const TStatOptions *Options = nullptr;
    bool ForceMedian = false;
};

// The one road every analysis and graph command takes: end the data
// editor's cell edit, show the options dialog, prepare the data set (the
// filtered copy becomes current while the filter is on; the subgrouping is
// set or cleared), open the output, go busy with progress and Cancel, and
// build the samples. Whatever way the command ends (normally, by an
// error, by the user's Cancel or quietly), the object's end takes the
// busy state and the status text down, puts the unfiltered data set back
// and then sends one data-changed notice; it never throws.
//
// Commands create the road first, then their dialog, and keep their sample
// and test lists after the road, so that the lists go before the busy
// state ends.
class TCommandRoad {
public:
    // Shows the dialog modally and returns its result; tests install one
    // that fills the dialog and accepts it. Returns the runner it replaces.
    using TDialogRunner = std::function<int(TBaseNewSelDialog &dialog)>;
    static TDialogRunner SetDialogRunner(TDialogRunner runner);
    // Ends the data editor's cell edit, so that a typed entry is part of
    // the data. Raises when the program has no status controller.
    TCommandRoad();
    ~TCommandRoad();
    TCommandRoad(const TCommandRoad &) = delete;
    TCommandRoad &operator=(const TCommandRoad &) = delete;

    // True when the dialog closed with OK; otherwise nothing has changed.
    bool RunDialog(TBaseNewSelDialog &dialog);
    // Prepares the data set and makes the one to analyse current, with the
    // subgrouping the choices ask for. From here the restore is armed.
    void PrepareData(const TSelChoices &choices);
    // Opens the results page or the graph group the command writes into.
    void OpenOutput(const std::function<void()> &opener) { opener(); }
    // Busy, "Calculating statistics..." and the progress total. From here
    // the clean-up is armed.
    void GoBusy(int64_t total);
    void SetMaxProgress(int64_t total);
    // Abort point: raises the silent abort once the user has cancelled.
    void Step(int64_t n = 1);
    // The graphs' drawing phase: "Drawing graphs..." with a new total.
    void SwitchToDrawing(int64_t total);
    // A message that lets the command go on.
    void Inform(const std::string &message) const;
    // Before the output is written: ends quietly when the user cancelled
    // or the output window is gone or closing.
    void CheckOutput(bool outputAvailable) const;
    // Ends the command without a message (the silent abort).
    [[noreturn]] static void EndQuietly();

    // The data set analysed (the filtered copy while the filter is on).
    TZav2Dat &Data() const;
    const TZavTempGroup *Subgrouping() const { return Data().Grouping.get(); }
    // The subgroup names samples are made for, in label order, then the
    // missing group when a case of the source variable is missing; empty
    // without subgrouping.
    const std::vector<std::string> &GroupNames() const { return m_groupNames; }
    int32_t LabelCount() const;
    bool IsSourceRow(const TSelRow &row) const;
    // The row's variable in the data set analysed; a row without one (or,
    // for RowCircular, without a circular one) ends the command quietly.
    TZavFloat &RowVariable(const TSelRow &row) const;
    TZavCircular &RowCircular(const TSelRow &row) const;

    // A sample of the variable: all cases (grouped false), the cases of one
    // subgroup name, or, with an empty name, the whole subgrouping carried.
    std::unique_ptr<TZavBasicStats> MakeSample(const TZavCircular &variable, bool grouped, const std::string &name,
                                               const TSampleParams &params) const;
    // The samples of one row's variable as the mode asks.
    void AddSamples(TStatsList &list, const TZavCircular &variable, TSampleMode mode,
                    const TSampleParams &params) const;

private:
    TStatusCtrls &m_status;
    std::unique_ptr<TAnalysisData> m_data;
    std::vector<std::string> m_groupNames;
    bool m_restoreArmed = false;
    std::optional<TBusyStatusScope> m_busy;
};

} // namespace zav
