#pragma once

#include "editor/DataEditorUndo.h"

#include <string>
#include <vector>

namespace zav {

// One edited cell: a case value, a variable's name (row 2) or its type
// (row 1). Typing below the last case appends missing cases up to it.
class TSSChangeCellUndoItem : public TSSDataUndoItem {
public:
    TSSChangeCellUndoItem(int32_t sheetIndex, int32_t col, int32_t row, TDataEditor *editor);

    std::string GetUndoHint() const override { return "Undo changing cell"; }
    std::string GetRedoHint() const override { return "Redo changing cell"; }
    std::string GetUndoCaption() const override { return "&Undo editing"; }
    std::string GetRedoCaption() const override { return "&Redo editing"; }

    void Execute() override;
    void Undo() override;
    void Redo() override;

    std::string OldText, NewText;
    double OldValue;
    long double NewValue;
    TVariableCopy OldVariable, NewVariable;
    int32_t CasesAdded = 0;
    // The labels a subgroup variable had before the edit, in their order.
    std::vector<std::string> LabelsBefore;

private:
    void ReadOldCase();
    void ReadNewValue();
    void Apply();
    void Finish();
};

// A block cleared: case values become missing, names empty; types stay.
class TSSClearCellsUndoItem : public TSSDataUndoItem {
public:
    TSSClearCellsUndoItem(int32_t sheetIndex, int32_t lastCol, int32_t lastRow, int32_t col, int32_t row,
                          TDataEditor *editor);
    ~TSSClearCellsUndoItem() override;

    std::string GetUndoHint() const override { return "Undo clearing cells"; }
    std::string GetRedoHint() const override { return "Redo clearing cells"; }
    std::string GetUndoCaption() const override { return "&Undo clearing"; }
    std::string GetRedoCaption() const override { return "&Redo clearing"; }

    void Execute() override;
    void Undo() override;
    void Redo() override;

    int32_t LastCol, LastRow, LastCase, LastVar;

private:
    bool FromHeader() const { return Row <= HeaderRows; }
    void PutBack(const TZav2Dat &block);

    std::unique_ptr<TZav2Dat> m_before, m_after;
    bool m_changedNothing = false;
};

// The clipboard's text pasted from a target cell on; the data set grows
// to take every line and column.
class TSSPasteCellsUndoItem : public TSSDataUndoItem {
public:
    TSSPasteCellsUndoItem(int32_t sheetIndex, int32_t col, int32_t row, TDataEditor *editor);
    ~TSSPasteCellsUndoItem() override;

    std::string GetUndoHint() const override { return "Undo pasting cells"; }
    std::string GetRedoHint() const override { return "Redo pasting cells"; }
    std::string GetUndoCaption() const override { return "&Undo pasting"; }
    std::string GetRedoCaption() const override { return "&Redo pasting"; }

    void Execute() override;
    void Undo() override;
    void Redo() override;
    bool ChangedNothing() const override { return m_changedNothing; }

    int32_t Rows = 0, Cols = 0;
    int32_t LastRow, LastCol, LastCase, LastVar;
    int32_t OldCases = 0;
    int32_t CasesAdded = 0;
    int32_t ColsAdded = 0;

private:
    bool ToHeader() const { return Row <= HeaderRows; }
    void PutBack(const TZav2Dat &block);
    void RemoveGrowth();

    std::vector<std::string> m_lines;
    std::unique_ptr<TZav2Dat> m_before, m_after;
    // A pasted type may part a vector pair.
    std::unique_ptr<TDataSetSettings> m_settingsBefore, m_settingsAfter;
    bool m_changedNothing = false;
};

} // namespace zav
