#pragma once

#include "editor/DataEditorUndo.h"

#include <string>

namespace zav {

// Count variables deleted from column Col on. The data set keeps one
// column: deleting every variable leaves an empty Angles placeholder,
// which undo removes again.
class TSSDelColsUndoItem : public TSSDataUndoItem {
public:
    TSSDelColsUndoItem(int32_t sheetIndex, int32_t count, int32_t col, TDataEditor *editor);
    ~TSSDelColsUndoItem() override;

    std::string GetUndoHint() const override { return "Undo deleting columns"; }
    std::string GetRedoHint() const override { return "Redo deleting columns"; }
    std::string GetUndoCaption() const override { return "&Undo deleting"; }
    std::string GetRedoCaption() const override { return "&Redo deleting"; }

    void Execute() override;
    void Undo() override;
    void Redo() override;

    int32_t Count;
    // The delete added the placeholder column.
    bool PlaceholderAdded = false;

private:
    std::unique_ptr<TZav2Dat> m_before;
    // The subgrouping, filter and pairs that the deleted columns took along.
    TDataSetSettings m_settings;
};

// Count cases deleted from case CaseIndex on (as far as they exist).
class TSSDelRowsUndoItem : public TSSDataUndoItem {
public:
    TSSDelRowsUndoItem(int32_t sheetIndex, int32_t count, int32_t row, TDataEditor *editor);
    ~TSSDelRowsUndoItem() override;

    std::string GetUndoHint() const override { return "Undo deleting rows"; }
    std::string GetRedoHint() const override { return "Redo deleting rows"; }
    std::string GetUndoCaption() const override { return "&Undo deleting"; }
    std::string GetRedoCaption() const override { return "&Redo deleting"; }

    void Execute() override;
    void Undo() override;
    void Redo() override;

    int32_t Count;

private:
    std::unique_ptr<TZav2Dat> m_before;
    // With the subgrouping's cases, which reinserted rows would leave missing.
    TDataSetSettings m_settings;
};

// Count empty Angles variables inserted at column Col.
class TSSInsColsUndoItem : public TSSDataUndoItem {
public:
    TSSInsColsUndoItem(int32_t sheetIndex, int32_t count, int32_t col, TDataEditor *editor);

    std::string GetUndoHint() const override { return "Undo inserting columns"; }
    std::string GetRedoHint() const override { return "Redo inserting columns"; }
    std::string GetUndoCaption() const override { return "&Undo inserting"; }
    std::string GetRedoCaption() const override { return "&Redo inserting"; }

    void Execute() override;
    void Undo() override;
    void Redo() override;

    int32_t Count;
};

// Count missing cases inserted before case CaseIndex.
class TSSInsRowsUndoItem : public TSSDataUndoItem {
public:
    TSSInsRowsUndoItem(int32_t sheetIndex, int32_t count, int32_t row, TDataEditor *editor);

    std::string GetUndoHint() const override { return "Undo inserting rows"; }
    std::string GetRedoHint() const override { return "Redo inserting rows"; }
    std::string GetUndoCaption() const override { return "&Undo inserting"; }
    std::string GetRedoCaption() const override { return "&Redo inserting"; }

    void Execute() override;
    void Undo() override;
    void Redo() override;

    int32_t Count;
};

} // namespace zav
