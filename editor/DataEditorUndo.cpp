/*
 * Shared groundwork for the data editor's undo items: copying one variable out of a data set and
 * back, moving the modification count, replaying removals, and adding or dropping cases at the
 * end. An item calls MarkDone from Execute; MarkUndone and MarkRedone then move the count only if
 * that happened.
 */
#include "editor/DataEditorUndo.h"

#include "datamodel/DataSetLimits.h"
#include "datamodel/DataSnapshot.h"
#include "datamodel/Zav2DatEditing.h"
#include "datamodel/ZavFloat.h"
#include "datamodel/ZavGroup.h"
#include "editor/DataEditor.h"

namespace zav {

TVariableCopy::TVariableCopy() = default;
TVariableCopy::~TVariableCopy() = default;

void TVariableCopy::Take(const TZav2Dat &data, int32_t index)
{
    m_copy = std::make_unique<TZav2Dat>();
    CopyBlockTo(data, *m_copy, index, index, 0, 0);
    // The pairs are read from the full data set, not from the one-variable copy, so that PutBack
    // can hand them to ReplaceVariable.
    m_pairs = VectorPairTable(data);
}

void TVariableCopy::PutBack(TZav2Dat &data, int32_t index) const
{
    ReplaceVariable(data, index, *m_copy, m_pairs);
}

void TVariableCopy::InsertAt(TZav2Dat &data, int32_t index) const
{
    PasteData(data, *m_copy, index, 0);
}

bool TVariableCopy::Empty() const
{
    return !m_copy || m_copy->GetVariableCount() == 0;
}

TSSDataUndoItem::TSSDataUndoItem(int32_t sheetIndex, int32_t col, int32_t row, TDataEditor *editor)
    : TSSBaseUndoItem(sheetIndex, std::max(col, 1), std::max(row, 1), editor), m_editor(editor)
{
    // With two header rows, grid row 3 is case 1, while rows 1 and 2 give -1 and 0.
    CaseIndex = Row - HeaderRows;
    VarIndex = Col;
}

void TSSDataUndoItem::SetDataSet(TZav2Dat *data)
{
    m_editor->SetDataSet(data);
}

TZav2Dat *TSSDataUndoItem::GetDataSet() const
{
    return m_editor->GetDataSet();
}

void TSSDataUndoItem::MarkDone()
{
    m_counted = true;
    Data().SetModified(true);
}

void TSSDataUndoItem::MarkUndone()
{
    if (m_counted)
        Data().SetModified(false);
}

void TSSDataUndoItem::MarkRedone()
{
    if (m_counted)
        Data().SetModified(true);
}

void TSSDataUndoItem::AddRemovals(const TPreparedRemovals &removals)
{
    m_removals.push_back(removals);
}

void TSSDataUndoItem::PutBackRemovals()
{
    // Newest first, because each set was taken out of data that the earlier sets had already
    // shrunk; RemoveAgain goes through them in the original order.
    for (auto it = m_removals.rbegin(); it != m_removals.rend(); ++it)
        zav::PutBackRemovals(Data(), *it);
}

bool TSSDataUndoItem::RemoveAgain()
{
    for (const TPreparedRemovals &removals : m_removals)
        zav::RemoveAgain(Data(), removals);
    return !m_removals.empty();
}

void TSSDataUndoItem::GrowToCases(int64_t cases)
{
    TZav2Dat &data = Data();
    const int32_t now = data.GetVariableCount() > 0 ? data.GetCaseCount() : 0;
    if (cases <= now || data.GetVariableCount() == 0)
        return;
    CheckDataSetGrowth(data, cases, data.GetVariableCount());
    // With 10 cases and 15 wanted, 5 are inserted from case 11.
    InsertCases(data, now + 1, static_cast<int32_t>(cases - now));
}

void TSSDataUndoItem::DropLastCases(int32_t n)
{
    TZav2Dat &data = Data();
    if (n <= 0 || data.GetVariableCount() == 0)
        return;
    const int32_t cases = data.GetCaseCount();
    // Cutting n to the case count keeps the first deleted case at 1 or above: 15 cases and n = 5
    // start at case 11, and n = 20 starts at case 1.
    n = std::min(n, cases);
    if (n > 0)
        DeleteCases(data, cases - n + 1, n);
}

} // namespace zav
