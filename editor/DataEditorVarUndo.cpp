/*
 * Undo items that keep copies of the variables they touch instead of a snapshot of the data set: a
 * type change, a fill and the X/Y conversion. The first two copy the old variable in the
 * constructor and the new one in Execute, so Redo puts the result back without computing it again.
 * The conversion item notes where the new columns will start and copies them in Execute, once they
 * are there. Undo and Redo also move the modification count and reload the grid.
 */
#include "editor/DataEditorVarUndo.h"

#include "datamodel/DataSetLimits.h"
#include "datamodel/DataSnapshot.h"
#include "datamodel/Zav2Dat.h"
#include "datamodel/Zav2DatEditing.h"
#include "datamodel/ZavFloat.h"
#include "editor/DataEditor.h"

namespace zav {

// ------------------------------------------------------------ type change

TSSChangeVarTypeUndoItem::TSSChangeVarTypeUndoItem(int32_t sheetIndex, double groupWidth, bool createNew,
                                                   bool grouped, int newType, int32_t varIndex, int32_t col,
                                                   int32_t row, TDataEditor *editor)
    : TSSDataUndoItem(sheetIndex, col, row, editor), NewType(newType), GroupWidth(groupWidth), Grouped(grouped),
      CreateNew(createNew)
{
    // Replaces the index that the base constructor took from col; it must be set before
    // OldVariable is taken.
    VarIndex = varIndex;
    OldVariable.Take(Data(), VarIndex);
    // The copy needs one more column; the sum is made in 64 bits so that it cannot overflow before
    // it is checked.
    if (CreateNew)
        CheckDataSetGrowth(Data(), Data().GetCaseCount(), int64_t{Data().GetVariableCount()} + 1);
}

void TSSChangeVarTypeUndoItem::Execute()
{
    TZav2Dat &data = Data();
    if (CreateNew) {
        const TZavVariable &source = *data.GetVariable(VarIndex);
        TZavVariable *copy = data.AddVariable(source.VarType, source.Name, VarIndex + 1);
        copy->Assign(source);
        // Clears any pair index that Assign brought over, so the copy starts unpaired.
        if (auto *number = dynamic_cast<TZavFloat *>(copy))
            number->PairedVar = 0;
        // From here on VarIndex means the copy, and Undo and Redo rely on that: with the source at
        // 3, they delete and insert at 4.
        ++VarIndex;
    }
    try {
        zav::ChangeVarType(data, VarIndex, NewType, GroupWidth, Grouped, data.GetCaseCount() > 0);
    } catch (...) {
        // Removes the copy and steps VarIndex back to the source, so a failed conversion leaves no
        // extra column behind.
        if (CreateNew)
            data.DeleteVariables(VarIndex--, 1);
        throw;
    }
    MarkDone();
    Editor().LoadGrid();
    NewVariable.Take(data, VarIndex);
}

void TSSChangeVarTypeUndoItem::Undo()
{
    if (CreateNew)
        Data().DeleteVariables(VarIndex, 1);
    else
        OldVariable.PutBack(Data(), VarIndex);
    MarkUndone();
    Editor().LoadGrid();
}

void TSSChangeVarTypeUndoItem::Redo()
{
    if (CreateNew)
        NewVariable.InsertAt(Data(), VarIndex);
    else
        NewVariable.PutBack(Data(), VarIndex);
    MarkRedone();
    Editor().LoadGrid();
}

// ------------------------------------------------------------------- fill

TSSFillDataUndoItem::TSSFillDataUndoItem(int32_t sheetIndex, const TFillDataParams &params, int32_t col,
                                         int32_t row, TDataEditor *editor)
    : TSSDataUndoItem(sheetIndex, col, row, editor), Params(params)
{
    OldVariable.Take(Data(), Params.Column);
    // The last row is the first row plus the count less one: 10 rows from row 5 end at row 14.
    CheckDataSetGrowth(Data(), int64_t{Params.FirstRow} + Params.RowCount - 1, Data().GetVariableCount());
}

void TSSFillDataUndoItem::Finish()
{
    Editor().LoadGrid();
    Editor().SetRowHeaderWidth();
    RefreshStatusWindow();
}

void TSSFillDataUndoItem::Execute()
{
    TZav2Dat &data = Data();
    const int32_t before = data.GetCaseCount();
    GrowToCases(Params.LastRow);
    // Measured, not assumed, since GrowToCases adds nothing when the data already reaches LastRow.
    // Undo drops exactly this many.
    CasesAdded = data.GetCaseCount() - before;
    try {
        zav::FillData(data, Params);
    } catch (...) {
        DropLastCases(CasesAdded);
        CasesAdded = 0;
        throw;
    }
    NewVariable.Take(data, Params.Column);
    MarkDone();
    Finish();
}

void TSSFillDataUndoItem::Undo()
{
    // The added cases go first, so that the data set is back at the length OldVariable was copied
    // with.
    DropLastCases(CasesAdded);
    OldVariable.PutBack(Data(), Params.Column);
    MarkUndone();
    Finish();
}

void TSSFillDataUndoItem::Redo()
{
    // Grows first for the same reason: NewVariable was taken at the longer length. With 100 cases
    // and 20 added, the target is 120.
    GrowToCases(int64_t{Data().GetCaseCount()} + CasesAdded);
    NewVariable.PutBack(Data(), Params.Column);
    MarkRedone();
    Finish();
}

// ------------------------------------------------------------ X/Y vectors

TSSConvertXYUndoItem::TSSConvertXYUndoItem(int32_t sheetIndex, int32_t col, int32_t row, TDataEditor *editor)
    : TSSDataUndoItem(sheetIndex, col, row, editor), FirstNewCol(editor->GetDataSet()->GetVariableCount() + 1),
      m_copy(std::make_unique<TZav2Dat>())
{
    // FirstNewCol is one past the last variable, so FirstNewCol + 1 is the total after the
    // conversion: 4 variables give new columns 5 and 6.
    CheckDataSetGrowth(Data(), Data().GetCaseCount(), int64_t{FirstNewCol} + 1);
}

TSSConvertXYUndoItem::~TSSConvertXYUndoItem() = default;

void TSSConvertXYUndoItem::DropAppended()
{
    // Counts what is really there, as a conversion may stop after one column: with FirstNewCol 5
    // and 5 variables, one is deleted; with still 4, the count is 0.
    Data().DeleteVariables(FirstNewCol, Data().GetVariableCount() - FirstNewCol + 1);
}

void TSSConvertXYUndoItem::Execute()
{
    CopyBlockTo(Data(), *m_copy, FirstNewCol, FirstNewCol + 1, 0, 0);
    MarkDone();
    Editor().LoadGrid();
}

void TSSConvertXYUndoItem::Undo()
{
    TSSBaseUndoItem::Undo();
    Data().DeleteVariables(FirstNewCol, 2);
    MarkUndone();
    Editor().LoadGrid();
    RefreshStatusWindow();
}

void TSSConvertXYUndoItem::Redo()
{
    TSSBaseUndoItem::Redo();
    PasteData(Data(), *m_copy, FirstNewCol, 0);
    MarkRedone();
    Editor().LoadGrid();
    RefreshStatusWindow();
}

} // namespace zav
