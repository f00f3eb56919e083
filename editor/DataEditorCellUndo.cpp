/*
 * Three undo items change the data set on behalf of the grid: one edited cell, a cleared block and
 * pasted text. Each constructor captures the old state before anything changes, so an item must be
 * built before its Execute runs. Execute then changes the data set and has the editor load the
 * grid from it again. Clear and paste also copy the result, so their redo puts that copy back
 * instead of repeating the work. Cases and columns that an edit appends are counted, and undo
 * removes exactly that many from the end.
 */
#include "editor/DataEditorCellUndo.h"

#include "base/Exceptions.h"
#include "base/StrFormat.h"
#include "datamodel/DataClipboard.h"
#include "datamodel/DataSetLimits.h"
#include "datamodel/DataSnapshot.h"
#include "datamodel/Zav2Dat.h"
#include "datamodel/Zav2DatEditing.h"
#include "datamodel/ZavFloat.h"
#include "datamodel/ZavGroup.h"
#include "datamodel/ZavMarkers.h"
#include "editor/CellEntry.h"
#include "editor/DataEditor.h"
#include "platform/grid/ui/PlxSpreadDLL.h"

#include <algorithm>

namespace zav {

namespace {

// Grid rows count from 1, so case rows begin at row 3.
constexpr int32_t TypeRow = 1;
constexpr int32_t NameRow = 2;

// Turns a missing variable into an ERangeError, so the callers below can use the reference without
// a null check.
TZavVariable &VariableAt(const TZav2Dat &data, int32_t index)
{
    TZavVariable *variable = data.GetVariable(index);
    if (!variable)
        throw ERangeError(Format("Variable index out of range (index is %d, max is %d)", index,
                                 data.GetVariableCount()));
    return *variable;
}

// The dynamic_cast also accepts classes derived from TZavFloat.
bool IsRealValued(const TZavVariable &variable)
{
    return dynamic_cast<const TZavFloat *>(&variable) != nullptr;
}

} // namespace

// ------------------------------------------------------------ change cell

TSSChangeCellUndoItem::TSSChangeCellUndoItem(int32_t sheetIndex, int32_t col, int32_t row, TDataEditor *editor)
    : TSSDataUndoItem(sheetIndex, col, row, editor), OldValue(EmptyValue), NewValue(EmptyValue)
{
    const TZavVariable &variable = VariableAt(Data(), VarIndex);
    const TPlxSpreadDLL &sheet = *Editor().Sheet;
    const std::string raw = sheet.GetValue(Col, Row);
    // A subgroup case is kept as the text the cell shows, because Apply hands NewText to
    // SetAsString. Other cells keep the raw value.
    NewText = variable.VarType == vtSubgroup && CaseIndex > 0 ? sheet.GetData(Col, Row) : raw;
    if (Row == NameRow) {
        OldText = variable.Name;
    } else if (Row == TypeRow) {
        // The type is held as a zero-based item number, and Apply adds the 1 again: a VarType of 3
        // is stored as 2.
        OldValue = variable.VarType - 1;
        OldText = variable.GetTypeName();
        NewValue = EnteredItem(sheet, Col, Row);
        NewText = sheet.GetData(Col, Row);
        // The whole variable is kept, since undoing a type change puts back the column and not
        // just its type.
        OldVariable.Take(Data(), VarIndex);
    } else {
        ReadOldCase();
        ReadNewValue();
    }
}

// Must run before the entry reaches the data set. For a case beyond the variable's end, OldValue
// stays EmptyValue and OldText stays empty.
void TSSChangeCellUndoItem::ReadOldCase()
{
    const TZavVariable &variable = VariableAt(Data(), VarIndex);
    // The labels are taken before the early return below, because Undo rearranges them even when
    // the edit appended the case.
    if (const auto *group = dynamic_cast<const TZavGroup *>(&variable))
        LabelsBefore = group->Labels;
    if (CaseIndex > variable.Count)
        return;
    if (const auto *number = dynamic_cast<const TZavFloat *>(&variable)) {
        // The stored double itself, so that undo gives it back bit for bit.
        OldValue = number->GetDat(CaseIndex);
        OldText = variable.GetCellData(CaseIndex);
    } else if (const auto *group = dynamic_cast<const TZavGroup *>(&variable)) {
        OldValue = group->GetLabelIndex(CaseIndex);
        OldText = group->GetAsString(CaseIndex);
    } else {
        OldText = variable.GetCellData(CaseIndex);
    }
}

void TSSChangeCellUndoItem::ReadNewValue()
{
    NewValue = EnteredValue(*Editor().Sheet, Col, Row, VariableAt(Data(), VarIndex).VarType);
}

// Shared by Execute and Redo. Name and type edits return early and so leave CasesAdded at 0, which
// Undo relies on to tell them from an entry that made the data set grow.
void TSSChangeCellUndoItem::Apply()
{
    TZav2Dat &data = Data();
    TZavVariable &variable = VariableAt(data, VarIndex);
    if (Row == NameRow) {
        variable.SetName(NewText);
        return;
    }
    if (Row == TypeRow) {
        ChangeVarType(data, VarIndex, static_cast<int>(NewValue) + 1, -1, false, data.GetCaseCount() > 0);
        // Taken after the conversion, so that Redo puts this result back without converting again.
        NewVariable.Take(data, VarIndex);
        return;
    }
    // The growth is measured rather than assumed: with 10 cases, an entry for case 13 gives
    // CasesAdded 3, and an entry for case 4 gives 0.
    const int32_t before = data.GetCaseCount();
    GrowToCases(CaseIndex);
    CasesAdded = data.GetCaseCount() - before;
    try {
        if (IsRealValued(variable))
            variable.SetAsVariant(CaseIndex, TVariant(static_cast<double>(NewValue)));
        else
            variable.SetAsString(CaseIndex, NewText);
    } catch (...) {
        // A refused value must not leave the appended cases behind. The exception goes on to the
        // caller with the data set back at its old length.
        DropLastCases(CasesAdded);
        CasesAdded = 0;
        throw;
    }
    if (CasesAdded > 0)
        RefreshStatusWindow();
}

void TSSChangeCellUndoItem::Finish()
{
    Editor().LoadGrid();
}

void TSSChangeCellUndoItem::Execute()
{
    Apply();
    if (!Editor().Pasting)
        MarkDone();
    Finish();
}

// Reverses the edit by one of four routes: dropping appended cases, restoring the name, putting
// back the whole variable, or writing the old case value.
void TSSChangeCellUndoItem::Undo()
{
    TSSBaseUndoItem::Undo();
    TZav2Dat &data = Data();
    if (CasesAdded > 0) {
        // The edited case is itself among the appended ones, so dropping them also removes the
        // entry and no old value has to be written.
        DropLastCases(CasesAdded);
        RefreshStatusWindow();
    } else if (Row == NameRow) {
        VariableAt(data, VarIndex).SetName(OldText);
    } else if (Row == TypeRow) {
        OldVariable.PutBack(data, VarIndex);
    } else {
        TZavVariable &variable = VariableAt(data, VarIndex);
        if (auto *number = dynamic_cast<TZavFloat *>(&variable))
            number->SetDat(CaseIndex, OldValue);
        else
            variable.SetAsString(CaseIndex, OldText);
    }
    // The case took its label back by text; the list returns to what it
    // was before the edit, whatever a save or an analysis removed from it
    // since, and a label the edit brought in goes with it.
    if (auto *group = dynamic_cast<TZavGroup *>(&VariableAt(data, VarIndex)); group && Row > NameRow)
        group->ArrangeLabels(LabelsBefore);
    MarkUndone();
    Finish();
}

void TSSChangeCellUndoItem::Redo()
{
    // A name or case edit runs through Apply again, which counts CasesAdded afresh from the
    // present number of cases.
    TSSBaseUndoItem::Redo();
    if (Row == TypeRow)
        NewVariable.PutBack(Data(), VarIndex);
    else
        Apply();
    MarkRedone();
    Finish();
}

// ------------------------------------------------------------ clear cells

TSSClearCellsUndoItem::TSSClearCellsUndoItem(int32_t sheetIndex, int32_t lastCol, int32_t lastRow, int32_t col,
                                             int32_t row, TDataEditor *editor)
    : TSSDataUndoItem(sheetIndex, col, row, editor), m_before(std::make_unique<TZav2Dat>()),
      m_after(std::make_unique<TZav2Dat>())
{
    // The corner given as last may lie before the first one; max then reduces the block to a
    // single column or row.
    LastCol = std::max(lastCol, Col);
    LastRow = std::max(lastRow, Row);
    // Columns right of the last variable hold nothing to clear. If the block starts there, LastVar
    // is below VarIndex and the loop in Execute does nothing.
    LastVar = std::min(LastCol, Data().GetVariableCount());
    LastCase = LastRow - HeaderRows;
    CopyBlockTo(Data(), *m_before, VarIndex, LastVar, FromHeader() ? 0 : CaseIndex, LastCase);
}

TSSClearCellsUndoItem::~TSSClearCellsUndoItem() = default;

void TSSClearCellsUndoItem::Execute()
{
    TZav2Dat &data = Data();
    for (int32_t v = VarIndex; v <= LastVar; ++v) {
        TZavVariable &variable = VariableAt(data, v);
        // The name is emptied only when the block covers row 2; a block of row 1 alone leaves it.
        if (Row <= NameRow && LastRow >= NameRow)
            variable.SetName("");
        // Variables may differ in length, so each is cleared only to its own end: with LastCase 12
        // and a Count of 10, cases 1 to 10 become missing. The lower bound of 1 keeps header rows
        // out of the loop.
        const int32_t last = std::min(LastCase, variable.Count);
        for (int32_t k = std::max(CaseIndex, 1); k <= last; ++k)
            variable.SetMissing(k);
    }
    CopyBlockTo(data, *m_after, VarIndex, LastVar, FromHeader() ? 0 : CaseIndex, LastCase);
    MarkDone();
    Editor().LoadGrid();
    Editor().RestoreScrollPosition(LeftCol, TopRow);
}

// A block from the header rows replaces whole variables, names included. One that starts in the
// case rows is pasted over its cells. An empty block changes nothing, but the grid is still loaded
// again.
void TSSClearCellsUndoItem::PutBack(const TZav2Dat &block)
{
    TZav2Dat &data = Data();
    if (FromHeader()) {
        for (int32_t i = 1; i <= block.GetVariableCount(); ++i) {
            TZav2Dat one;
            CopyBlockTo(block, one, i, i, 0, 0);
            // Variable i of the block belongs at VarIndex + i - 1: with VarIndex 4, the third one
            // replaces variable 6.
            ReplaceVariable(data, VarIndex + i - 1, one);
        }
    } else if (block.GetVariableCount() > 0) {
        PasteData(data, block, VarIndex, CaseIndex);
    }
    Editor().LoadGrid();
    Editor().RestoreScrollPosition(LeftCol, TopRow);
}

void TSSClearCellsUndoItem::Undo()
{
    TSSBaseUndoItem::Undo();
    MarkUndone();
    PutBack(*m_before);
}

void TSSClearCellsUndoItem::Redo()
{
    TSSBaseUndoItem::Redo();
    MarkRedone();
    PutBack(*m_after);
}

// ------------------------------------------------------------ paste cells

namespace {

// Compares the saved form of both sets byte for byte, so a difference in anything SaveToStream
// writes counts as a change.
bool SameSnapshot(const TZav2Dat &a, const TZav2Dat &b)
{
    TMemoryStream first, second;
    SaveToStream(a, first);
    SaveToStream(b, second);
    return first.Bytes() == second.Bytes();
}

} // namespace

TSSPasteCellsUndoItem::TSSPasteCellsUndoItem(int32_t sheetIndex, int32_t col, int32_t row, TDataEditor *editor)
    : TSSDataUndoItem(sheetIndex, col, row, editor), m_before(std::make_unique<TZav2Dat>()),
      m_after(std::make_unique<TZav2Dat>())
{
    m_lines = SplitClipboardLines(DataClipboard().GetText());
    Rows = static_cast<int32_t>(m_lines.size());
    // The first line alone decides the number of columns.
    Cols = Rows == 0 ? 0 : static_cast<int32_t>(SplitClipboardFields(m_lines[0]).size());
    LastRow = Row + std::max(Rows, 1) - 1;
    LastCol = Col + std::max(Cols, 1) - 1;
    // Pasted from row 1, the first two lines are the type and the name, so 5 lines reach case 3.
    // Pasted from case 4, 3 lines reach case 6.
    LastCase = Row == 1 ? Rows - 2 : CaseIndex + Rows - 1;
    LastVar = VarIndex + Cols - 1;
    // Checked before anything is copied or changed, in 64 bits.
    CheckDataSetGrowth(Data(), int64_t{LastCase}, int64_t{LastVar});
    // Every target variable is kept whole: a paste may also give an empty
    // column the type of its text.
    CopyBlockTo(Data(), *m_before, VarIndex, std::min(LastVar, Data().GetVariableCount()), 0, 0);
    m_settingsBefore = std::make_unique<TDataSetSettings>(Data());
}

TSSPasteCellsUndoItem::~TSSPasteCellsUndoItem() = default;

// Leaves loading the grid to the callers, which may have settings to restore first.
void TSSPasteCellsUndoItem::PutBack(const TZav2Dat &block)
{
    for (int32_t i = 1; i <= block.GetVariableCount(); ++i) {
        TZav2Dat one;
        CopyBlockTo(block, one, i, i, 0, 0);
        ReplaceVariable(Data(), VarIndex + i - 1, one);
    }
}

void TSSPasteCellsUndoItem::RemoveGrowth()
{
    DropLastCases(CasesAdded);
    // The added columns are the last ones: with 10 variables of which 2 were added, deletion
    // starts at variable 9.
    Data().DeleteVariables(Data().GetVariableCount() - ColsAdded + 1, ColsAdded);
}

void TSSPasteCellsUndoItem::Execute()
{
    m_changedNothing = Rows == 0;
    if (m_changedNothing)
        return;
    TZav2Dat &data = Data();
    OldCases = data.GetCaseCount();
    try {
        const int32_t variables = data.GetVariableCount();
        if (LastVar > variables) {
            // ColsAdded is set only after the columns exist, so a failure in AddVariables leaves
            // it at 0 for the cleanup below.
            data.AddVariables(vtAngles, -1, LastVar - variables);
            ColsAdded = LastVar - variables;
        }
        PasteText(data, m_lines, VarIndex, LastVar, std::max(CaseIndex, 0));
        CasesAdded = data.GetCaseCount() - OldCases;
    } catch (...) {
        // PasteText may have failed halfway, before CasesAdded was set, so the growth is measured
        // again here. It has to be known before RemoveGrowth uses it.
        CasesAdded = std::max(data.GetCaseCount() - OldCases, 0);
        RemoveGrowth();
        PutBack(*m_before);
        CasesAdded = ColsAdded = 0;
        Editor().LoadGrid();
        throw;
    }
    // The text is no longer needed, as Redo works from m_after.
    m_lines.clear();
    CopyBlockTo(data, *m_after, VarIndex, LastVar, 0, 0);
    m_settingsAfter = std::make_unique<TDataSetSettings>(data);
    // The snapshots are compared only when nothing grew; both then cover the same variables. A
    // paste of identical values ends here, without being marked done.
    m_changedNothing = CasesAdded == 0 && ColsAdded == 0 && SameSnapshot(*m_before, *m_after);
    if (m_changedNothing)
        return;
    MarkDone();
    Editor().LoadGrid();
    RefreshStatusWindow();
}

void TSSPasteCellsUndoItem::Undo()
{
    TSSBaseUndoItem::Undo();
    // The growth goes first, while the added columns are still the last ones; then the old
    // variables return and the settings are laid over them.
    RemoveGrowth();
    PutBack(*m_before);
    m_settingsBefore->PutInto(Data());
    MarkUndone();
    Editor().LoadGrid();
    Editor().RestoreScrollPosition(LeftCol, TopRow);
    RefreshStatusWindow();
}

void TSSPasteCellsUndoItem::Redo()
{
    TSSBaseUndoItem::Redo();
    TZav2Dat &data = Data();
    GrowToCases(int64_t{data.GetCaseCount()} + CasesAdded);
    // The type given here is provisional: PutBack replaces the columns within the pasted range
    // with their copies from m_after.
    data.AddVariables(vtAngles, -1, ColsAdded);
    PutBack(*m_after);
    if (m_settingsAfter)
        m_settingsAfter->PutInto(data);
    MarkRedone();
    Editor().LoadGrid();
    Editor().RestoreScrollPosition(LeftCol, TopRow);
    RefreshStatusWindow();
}

} // namespace zav
