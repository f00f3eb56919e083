#pragma once

#include "editor/DataEditorUndo.h"
#include "foundation/PlxDLib.h"

#include <memory>
#include <string>

namespace zav {

// Base of the commands that change the whole data set: the data set is
// kept before the change in a temporary file, and after it in a second
// one written at the first undo. The data set's settings go with each
// snapshot; the files go with the item.
class TSSBaseDataManip : public TSSDataUndoItem {
public:
    TSSBaseDataManip(int32_t sheetIndex, int32_t col, int32_t row, TDataEditor *editor);
    ~TSSBaseDataManip() override;

    void Undo() override;
    void Redo() override;
    // Puts the data set back as it was before the change (a command whose
    // change failed).
    void RestoreBefore();

    const std::string &BeforeFile() const { return m_before.FileName(); }
    std::string AfterFile() const { return m_after ? m_after->FileName() : std::string(); }

private:
    void Load(const std::string &fileName, const TDataSetSettings &settings);

    TTempFile m_before;
    std::unique_ptr<TTempFile> m_after;
    std::unique_ptr<TDataSetSettings> m_settingsBefore, m_settingsAfter;
};

// The cases reordered by one or two keys, of the whole columns selected
// or of every column.
class TSSSortDataUndoItem : public TSSBaseDataManip {
public:
    TSSSortDataUndoItem(int32_t sheetIndex, bool ascending2, bool ascending1, int32_t key2, int32_t key1,
                        int32_t col, int32_t row, TDataEditor *editor);

    std::string GetUndoHint() const override { return "Undo sorting data matrix"; }
    std::string GetRedoHint() const override { return "Redo sorting data matrix"; }
    std::string GetUndoCaption() const override { return "&Undo sort data"; }
    std::string GetRedoCaption() const override { return "&Redo sort data"; }

    void Execute() override;

    bool Ascending1, Ascending2;
    int32_t Key1, Key2;
};

// The change is made by the command between making and pushing the item;
// Execute only counts it.
class TSSReplaceAllUndoItem : public TSSBaseDataManip {
public:
    using TSSBaseDataManip::TSSBaseDataManip;

    std::string GetUndoHint() const override { return "Undo replace all"; }
    std::string GetRedoHint() const override { return "Redo replace all"; }
    std::string GetUndoCaption() const override { return "&Undo replace all"; }
    std::string GetRedoCaption() const override { return "&Redo replace all"; }

    void Execute() override;
};

class TSSChangeLayoutUndoItem : public TSSBaseDataManip {
public:
    using TSSBaseDataManip::TSSBaseDataManip;

    std::string GetUndoHint() const override { return "Undo changing data layout"; }
    std::string GetRedoHint() const override { return "Redo changing data layout"; }
    std::string GetUndoCaption() const override { return "&Undo change layout"; }
    std::string GetRedoCaption() const override { return "&Redo change layout"; }

    void Execute() override;
};

} // namespace zav
