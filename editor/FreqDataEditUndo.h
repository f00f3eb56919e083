#pragma once

#include "editor/DataEditorUndo.h"

#include <string>

namespace zav {

class TFreqModeEdit;

// A column rewritten from the frequency editor's table; the data set grows
// to the table's total first. The editor is used by the first Execute
// only: undo and redo put the copies back.
class TSSFreqDataEditUndoItem : public TSSDataUndoItem {
public:
    TSSFreqDataEditUndoItem(int32_t sheetIndex, TFreqModeEdit *freqEditor, int32_t col, int32_t row,
                            TDataEditor *editor);

    std::string GetUndoHint() const override { return "Undo frequency data editing"; }
    std::string GetRedoHint() const override { return "Redo frequency data editing"; }
    std::string GetUndoCaption() const override { return "&Undo freq. edit"; }
    std::string GetRedoCaption() const override { return "&Redo freq. edit"; }

    void Execute() override;
    void Undo() override;
    void Redo() override;

    TVariableCopy OldVariable, NewVariable;
    int32_t CasesAdded = 0;

private:
    void Finish();
    TFreqModeEdit *m_freqEditor;
};

} // namespace zav
