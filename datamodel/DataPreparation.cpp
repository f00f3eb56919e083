/*
 * Turns the open data set into one an analysis can run on and keeps enough to reverse what it
 * removed. PrepareForAnalysis settles group widths, drops unused labels and then blank rows, and
 * hands the removals to the editor. TAnalysisData runs it first, rebuilds the filtered copy if
 * that is stale, sets the subgrouping and points the shared CurrentData at the set in use until
 * its destructor points it back. Row choices travel as one byte per case, 1 for kept, in case
 * order.
 */
#include "datamodel/DataPreparation.h"

#include "datamodel/DataFileProgress.h"
#include "datamodel/EditorReload.h"
#include "datamodel/Zav2DatEditing.h"
#include "datamodel/ZavCircular.h"
#include "datamodel/ZavGroup.h"
#include "foundation/MessageSink.h"

#include <algorithm>
#include <utility>

namespace zav {

namespace {

// Holds the installed dialog in a function-local static, built on first use, so installing one
// works even during static initialisation.
TGroupedDataDialog &GroupedDataDialog()
{
    static TGroupedDataDialog dialog;
    return dialog;
}

// With no variables every row counts as blank; RemoveBlankRows then finds all rows blank and
// deletes none.
bool IsBlankRow(const TZav2Dat &data, int32_t i)
{
    for (int32_t v = 1; v <= data.GetVariableCount(); ++v) {
        const TZavVariable &variable = *data.GetVariable(v);
        if (!variable.IsMissing(i) && !variable.IsEmpty(i))
            return false;
    }
    return true;
}

// The rows kept are flagged in keep (left empty when none goes).
int32_t RemoveBlankRows(TZav2Dat &data, TFileProgress *progress, std::vector<uint8_t> &keep)
{
    const int32_t cases = data.GetCaseCount();
    keep.assign(static_cast<size_t>(cases), 1);
    int32_t blank = 0;
    for (int32_t i = cases; i >= 1; --i) {
        if (IsBlankRow(data, i)) {
            keep[static_cast<size_t>(i - 1)] = 0;
            ++blank;
        }
        if (progress)
            progress->Done(i);
    }
    // With rows 2 and 5 of 5 blank, keep is 1,0,1,1,0 and the result is 2. An empty keep tells
    // PutBackRemovals and RemoveAgain that there are no rows to move.
    if (blank == 0 || blank == cases) {
        keep.clear();
        return 0;
    }
    KeepCases(data, keep);
    return blank;
}

void RemoveUnusedLabels(TZav2Dat &data, TPreparedRemovals &removals)
{
    for (int32_t v = 1; v <= data.GetVariableCount(); ++v) {
        auto *subgroups = dynamic_cast<TZavGroup *>(data.GetVariable(v));
        if (!subgroups)
            continue;
        // Copied before the call because PutBackRemovals needs the full old list; a variable whose
        // list keeps its length is not recorded.
        std::vector<std::string> before = subgroups->Labels;
        subgroups->RemoveUnusedLabels();
        if (subgroups->Labels.size() != before.size())
            removals.LabelsBefore.emplace_back(v, std::move(before));
    }
}

// The user's answer to the grouped-data dialog for one variable whose data
// look grouped (its GroupWidth holds the width detected).
void ConfirmGrouping(TZav2Dat &data, TZavCircular &circular)
{
    const double detected = circular.GroupWidth;
    double width = detected;
    bool grouped = true;
    if (!GroupedDataDialog() || !GroupedDataDialog()(circular.Name, width, grouped)) {
        // Not grouped for now; the question comes again next time.
        circular.GroupWidth = 0;
        return;
    }
    // An unticked box or a width of 0 or less stores 0. Unlike a cancel, this answer is marked as
    // asked below.
    circular.GroupWidth = grouped && width > 0 ? FitGroupWidth(width) : 0;
    if (circular.GroupWidth != 0 && AskBetterGroupFit(circular, circular.GroupWidth, detected))
        circular.GroupWidth = detected;
    circular.SetGroupingAsked(true);
    data.SetModified(true);
}

// The subgrouping of the filtered copy, built like the unfiltered one's
// without asking the user a second time.
void CopyGroupingChoice(const TZav2Dat &unfiltered, TZav2Dat &filtered)
{
    filtered.Grouping.reset();
    if (!unfiltered.Grouping)
        return;
    TZavVariable *source = filtered.GetVariable(unfiltered.Grouping->SourceIndex);
    if (!source)
        return;
    // The grouping is built on the copy's own variable, found by the same index, because case
    // numbers differ once rows are filtered out.
    filtered.Grouping = std::make_unique<TZavTempGroup>(&filtered, std::max<int32_t>(source->Count, 1), source->Name);
    filtered.Grouping->SetSourceVar(source);
    filtered.Grouping->SetSummaryType(unfiltered.Grouping->Summary);
    filtered.BuildGroupLabels();
}

} // namespace

void ApplyFilter(TZav2Dat &data)
{
    const TZavVariable *filter = data.GetVariable(data.FilterVar);
    if (!filter)
        return;
    {
        TFileProgress progress("Filtering data...");
        const int32_t cases = data.GetCaseCount();
        progress.SetTotal(cases);
        std::vector<uint8_t> keep(static_cast<size_t>(cases));
        for (int32_t i = 1; i <= cases; ++i) {
            keep[static_cast<size_t>(i - 1)] = filter->FailsFilter(i) ? 0 : 1;
            progress.Done(i);
        }
        KeepCases(data, keep);
    }
    if (data.GetCaseCount() == 0)
        ErrorMsg("No data left after filtering\r\n\r\nPlease change filtering criterion and try again", 0, true);
}

TGroupedDataDialog SetGroupedDataDialog(TGroupedDataDialog dialog)
{
    return std::exchange(GroupedDataDialog(), std::move(dialog));
}

int32_t RemoveBlankRows(TZav2Dat &data)
{
    std::vector<uint8_t> keep;
    return RemoveBlankRows(data, nullptr, keep);
}

void PutBackRemovals(TZav2Dat &data, const TPreparedRemovals &removals)
{
    // Rows come back before labels, the reverse of the order in which PrepareForAnalysis took them
    // out.
    if (!removals.KeptRows.empty())
        SpreadCases(data, removals.KeptRows);
    for (const auto &[index, labels] : removals.LabelsBefore)
        if (auto *subgroups = dynamic_cast<TZavGroup *>(data.GetVariable(index)))
            subgroups->ArrangeLabels(labels);
}

void RemoveAgain(TZav2Dat &data, const TPreparedRemovals &removals)
{
    for (const auto &labels : removals.LabelsBefore)
        if (auto *subgroups = dynamic_cast<TZavGroup *>(data.GetVariable(labels.first)))
            subgroups->RemoveUnusedLabels();
    if (!removals.KeptRows.empty())
        KeepCases(data, removals.KeptRows);
}

void PrepareForAnalysis(TZav2Dat &data)
{
    if (data.Prepared)
        return;
    for (int32_t v = 1; v <= data.GetVariableCount(); ++v)
        if (auto *circular = dynamic_cast<TZavCircular *>(data.GetVariable(v));
            circular && IsGroupableType(circular->VarType) && circular->DetectGrouping())
            ConfirmGrouping(data, *circular);
    TPreparedRemovals removals;
    removals.Data = &data;
    {
        TFileProgress progress("Removing blank rows...");
        progress.SetTotal(data.GetCaseCount());
        RemoveUnusedLabels(data, removals);
        RemoveBlankRows(data, &progress, removals.KeptRows);
        // Set before the reload notice, so that a preparation requested during the reload returns
        // at once while the flag stands.
        data.Prepared = 1;
        if (data.Grouping)
            data.BuildGroupLabels();
    }
    NotifyEditorReload(&removals);
}

TAnalysisData::TAnalysisData(int32_t groupingVar, TZavDateSummary summary) : m_unfiltered(CurrentData)
{
    if (!m_unfiltered)
        throw Exception("No data are open");
    // Comes before the copy is made, so that Assign takes over data already prepared.
    PrepareForAnalysis(*m_unfiltered);
    TZav2Dat *inUse = m_unfiltered;
    if (m_unfiltered->FilterActive) {
        if (m_unfiltered->FilteredStale) {
            FilteredData->Assign(*m_unfiltered);
            ApplyFilter(*FilteredData);
            // Cleared only after ApplyFilter returns: if that aborts because no case is left, the
            // copy stays stale and the next command builds it again.
            m_unfiltered->FilteredStale = 0;
        }
        inUse = FilteredData.get();
    }
    if (TZavVariable *variable = m_unfiltered->GetVariable(groupingVar)) {
        m_unfiltered->SetGrouping(variable, summary);
        if (inUse != m_unfiltered)
            CopyGroupingChoice(*m_unfiltered, *inUse);
    } else {
        m_unfiltered->ClearGrouping();
        inUse->Grouping.reset();
    }
    // Assigned last because the destructor does not run when the constructor throws, so nothing
    // would undo an earlier assignment.
    CurrentData = inUse;
}

TAnalysisData::~TAnalysisData()
{
    CurrentData = m_unfiltered;
}

} // namespace zav
