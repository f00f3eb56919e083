#pragma once

#include "datamodel/FillData.h"
#include "editor/DataEditorUndo.h"

#include <string>

namespace zav {

// A variable's type changed in place, or a converted copy made right
// after it (CreateNew).
class TSSChangeVarTypeUndoItem : public TSSDataUndoItem {
public:
    TSSChangeVarTypeUndoItem(int32_t sheetIndex, double groupWidth, bool createNew, bool grouped, int newType,
                             int32_t varIndex, int32_t col, int32_t row, TDataEditor *editor);

    std::string GetUndoHint() const override { return "Undo changing variable type"; }
    std::string GetRedoHint() const override { return "Redo changing variable type"; }
    std::string GetUndoCaption() const override { return "&Undo change variable type"; }
    std::string GetRedoCaption() const override { return "&Redo change variable type"; }

    void Execute() override;
    void Undo() override;
    void Redo() override;

    int NewType;
    double GroupWidth;
    bool Grouped;
    bool CreateNew;
    TVariableCopy OldVariable, NewVariable;
};

// A variable filled with generated values; the data set grows to the
// last row filled.
class TSSFillDataUndoItem : public TSSDataUndoItem {
public:
    TSSFillDataUndoItem(int32_t sheetIndex, const TFillDataParams &params, int32_t col, int32_t row,
                        TDataEditor *editor);

    std::string GetUndoHint() const override { return "Undo filling data matrix"; }
    std::string GetRedoHint() const override { return "Redo filling data matrix"; }
    std::string GetUndoCaption() const override { return "&Undo fill data"; }
    std::string GetRedoCaption() const override { return "&Redo fill data"; }

    void Execute() override;
    void Undo() override;
    void Redo() override;

    TFillDataParams Params;
    TVariableCopy OldVariable, NewVariable;
    int32_t CasesAdded = 0;

private:
    void Finish();
};

// The two vector variables that the X/Y conversion appended. The command
// makes the item before it converts (so that it knows the first new
// column) and pushes it after.
class TSSConvertXYUndoItem : public TSSDataUndoItem {
public:
    TSSConvertXYUndoItem(int32_t sheetIndex, int32_t col, int32_t row, TDataEditor *editor);
    ~TSSConvertXYUndoItem() override;

    std::string GetUndoHint() const override { return "Undo convert x/y"; }
    std::string GetRedoHint() const override { return "Redo convert x/y"; }
    std::string GetUndoCaption() const override { return "&Undo convert x/y"; }
    std::string GetRedoCaption() const override { return "&Redo convert x/y"; }

    void Execute() override;
    void Undo() override;
    void Redo() override;

    // Drops whatever the conversion appended (a failed conversion).
    void DropAppended();

    int32_t FirstNewCol;

private:
    std::unique_ptr<TZav2Dat> m_copy;
};

} // namespace zav
