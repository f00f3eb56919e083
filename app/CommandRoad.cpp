/*
 * Carries one analysis command from its dialog to its output and tidies up after it. The
 * constructor ends any cell edit; RunDialog, PrepareData and GoBusy then follow in that order, and
 * the row and sample helpers work on the data that PrepareData built. A command is given up by
 * throwing EAbort through EndQuietly. Whichever way it ends, the destructor uses m_busy and
 * m_restoreArmed to see what has to be undone.
 */
#include "app/CommandRoad.h"

#include "base/Exceptions.h"
#include "datamodel/ZavCircular.h"
#include "editor/DataEditor.h"
#include "foundation/MessageSink.h"
#include "foundation/StatusCtrls.h"
#include "foundation/ui/DocumentWindows.h"
#include "stats/StatsList.h"

#include <utility>

namespace zav {

namespace {

// One runner is shared by all commands; while it is empty, RunDialog uses the dialog's own exec().
TCommandRoad::TDialogRunner &DialogRunner()
{
    static TCommandRoad::TDialogRunner runner;
    return runner;
}

TStatusCtrls &ProgramStatus()
{
    // Called from the constructor's initializer list, so no TCommandRoad can come into being
    // without a status bar.
    if (!StatusCtrls)
        throw Exception("The status bar is not ready");
    return *StatusCtrls;
}

std::vector<std::string> SubgroupNames(const TZavTempGroup *grouping)
{
    std::vector<std::string> names;
    if (!grouping)
        return names;
    for (int32_t j = 0; j < grouping->GetLabelCount(); ++j)
        names.push_back(grouping->GetLabel(j));
    // Rows with missing values form one more group after the labelled ones: labels A and B with
    // missing values give three names, while LabelCount() still gives 2.
    if (const TZavVariable *source = grouping->GetSourceVar(); source && source->HasMissing())
        names.push_back(MissingGroupName);
    return names;
}

} // namespace

// Hands back the previous runner, so the caller can restore it later.
TCommandRoad::TDialogRunner TCommandRoad::SetDialogRunner(TDialogRunner runner)
{
    return std::exchange(DialogRunner(), std::move(runner));
}

TCommandRoad::TCommandRoad() : m_status(ProgramStatus())
{
    if (DataEditor)
        DataEditor->EndCellEdit();
}

TCommandRoad::~TCommandRoad()
{
    if (m_busy) {
        // The text goes first, while the bar still shows how far the work
        // got; idle again before the windows hear of the data.
        m_busy.reset();
        m_status.ResetProgress();
    }
    if (m_restoreArmed) {
        // The data are released before the other windows are told of the change.
        m_data.reset();
        try {
            NotifyDataChanged("", 0);
        } catch (...) {
            // The command is over; a failing refresh of the status window
            // must not take the program down with it.
        }
    }
}

bool TCommandRoad::RunDialog(TBaseNewSelDialog &dialog)
{
    const int result = DialogRunner() ? DialogRunner()(dialog) : dialog.exec();
    return result == QDialog::Accepted;
}

void TCommandRoad::PrepareData(const TSelChoices &choices)
{
    // Armed before the data are built, so the destructor notifies the windows even if building
    // them throws.
    m_restoreArmed = true;
    m_data = std::make_unique<TAnalysisData>(choices.Grouping ? choices.GroupVar : 0, choices.Summary);
    m_groupNames = SubgroupNames(Data().Grouping.get());
}

void TCommandRoad::GoBusy(int64_t total)
{
    m_busy.emplace("Calculating statistics...");
    m_status.SetMaxProgress(total);
}

void TCommandRoad::SetMaxProgress(int64_t total)
{
    m_status.SetMaxProgress(total);
}

void TCommandRoad::Step(int64_t n)
{
    m_status.StepProgress(n);
}

void TCommandRoad::SwitchToDrawing(int64_t total)
{
    // Only the text and the progress change; m_busy stays set, so the destructor still ends the
    // busy state.
    m_status.ResetProgress();
    m_status.ReplaceStatus("Drawing graphs...");
    m_status.SetMaxProgress(total);
}

void TCommandRoad::Inform(const std::string &message) const
{
    ShowInfoMsg(message);
}

void TCommandRoad::CheckOutput(bool outputAvailable) const
{
    m_status.CheckAbort();
    if (!outputAvailable)
        EndQuietly();
}

void TCommandRoad::EndQuietly()
{
    throw EAbort();
}

TZav2Dat &TCommandRoad::Data() const
{
    if (!m_data)
        throw Exception("No data are open");
    return m_data->Data();
}

int32_t TCommandRoad::LabelCount() const
{
    return Subgrouping() ? Subgrouping()->GetLabelCount() : 0;
}

bool TCommandRoad::IsSourceRow(const TSelRow &row) const
{
    return Subgrouping() && Subgrouping()->SourceIndex == row.VarIndex;
}

TZavFloat &TCommandRoad::RowVariable(const TSelRow &row) const
{
    // The cast gives null both for no variable and for one of another type; either ends the
    // command without a message.
    auto *variable = dynamic_cast<TZavFloat *>(Data().GetVariable(row.VarIndex));
    if (!variable)
        EndQuietly();
    return *variable;
}

TZavCircular &TCommandRoad::RowCircular(const TSelRow &row) const
{
    auto *variable = dynamic_cast<TZavCircular *>(&RowVariable(row));
    if (!variable)
        EndQuietly();
    return *variable;
}

std::unique_ptr<TZavBasicStats> TCommandRoad::MakeSample(const TZavCircular &variable, bool grouped,
                                                         const std::string &name, const TSampleParams &params) const
{
    return std::make_unique<TZavBasicStats>(variable, grouped ? Subgrouping() : nullptr, name, params.ExpMean,
                                            params.TestDist, params.Options, params.ForceMedian);
}

void TCommandRoad::AddSamples(TStatsList &list, const TZavCircular &variable, TSampleMode mode,
                              const TSampleParams &params) const
{
    // With groups A, B and missing, Single gives one sample of the whole variable,
    // CarryingGrouping one unnamed sample with the grouping attached, and the remaining mode three
    // samples, one per name. Without a grouping, every mode gives the single whole sample.
    if (!Subgrouping() || mode == TSampleMode::Single) {
        list.Add(MakeSample(variable, false, "", params));
    } else if (mode == TSampleMode::CarryingGrouping) {
        list.Add(MakeSample(variable, true, "", params));
    } else {
        for (const std::string &name : m_groupNames)
            list.Add(MakeSample(variable, true, name, params));
    }
}

} // namespace zav
