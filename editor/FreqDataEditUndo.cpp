/*
 * Rewrites one column from the frequency table as a single undoable step. The constructor copies
 * the column before anything changes, Execute grows the data set, applies the table and copies the
 * result, and Undo and Redo then work from the two copies and CasesAdded alone.
 */
#include "editor/FreqDataEditUndo.h"

#include "datamodel/Zav2Dat.h"
#include "editor/DataEditor.h"
#include "editor/FreqModeEdit.h"
#include "foundation/BusyCursor.h"

namespace zav {

TSSFreqDataEditUndoItem::TSSFreqDataEditUndoItem(int32_t sheetIndex, TFreqModeEdit *freqEditor, int32_t col,
                                                 int32_t row, TDataEditor *editor)
    : TSSDataUndoItem(sheetIndex, col, row, editor), m_freqEditor(freqEditor)
{
    OldVariable.Take(Data(), VarIndex);
}

void TSSFreqDataEditUndoItem::Finish()
{
    Editor().LoadGrid();
    RefreshStatusWindow();
}

void TSSFreqDataEditUndoItem::Execute()
{
    TZav2Dat &data = Data();
    const int32_t before = data.GetCaseCount();
    THourGlass hourGlass;
    // The whole change is undone in place when any step of it fails.
    try {
        GrowToCases(m_freqEditor->GetTotalFrequency());
        // Measured from the real case count, so Undo drops exactly the rows this step added.
        CasesAdded = data.GetCaseCount() - before;
        m_freqEditor->ApplyToData(data, VarIndex);
    } catch (...) {
        // Counted afresh because a failure while growing leaves CasesAdded unset.
        DropLastCases(data.GetCaseCount() - before);
        OldVariable.PutBack(data, VarIndex);
        CasesAdded = 0;
        Editor().LoadGrid();
        throw;
    }
    NewVariable.Take(data, VarIndex);
    MarkDone();
    Finish();
}

void TSSFreqDataEditUndoItem::Undo()
{
    DropLastCases(CasesAdded);
    OldVariable.PutBack(Data(), VarIndex);
    MarkUndone();
    Finish();
}

void TSSFreqDataEditUndoItem::Redo()
{
    // Widened to 64 bits before adding, so the sum cannot overflow.
    GrowToCases(int64_t{Data().GetCaseCount()} + CasesAdded);
    NewVariable.PutBack(Data(), VarIndex);
    MarkRedone();
    Finish();
}

} // namespace zav
