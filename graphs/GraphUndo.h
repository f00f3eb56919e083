#pragma once

#include "foundation/PlxDLib.h"
#include "foundation/UndoStack.h"

#include <cstdint>
#include <string>

namespace zav {

class TPlxBaseChart;

// The undoable commands of the graphics window (the window in GraphicsWin).
// A page or a chart state needed later lives in a temporary file, written
// in the chart layout this program writes, which goes with the item.
class TGRBaseUndoItem : public TUndoItem {
public:
    explicit TGRBaseUndoItem(int32_t pageIndex) : PageIndex(pageIndex) {}
    // The chart of the item's page, or null.
    TPlxBaseChart *Chart() const;

    int32_t PageIndex;
};

// Deleting a page; the group goes too when the page was its only one.
class TGRDelPageUndoItem : public TGRBaseUndoItem {
public:
    // groupIndex and itemIndex are -1 when no group holds the page.
    TGRDelPageUndoItem(int32_t pageIndex, int32_t itemIndex, int32_t groupIndex);

    std::string GetUndoHint() const override { return "Undo deleting page in graphs window"; }
    std::string GetRedoHint() const override { return "Redo deleting page in graphs window"; }
    std::string GetUndoCaption() const override { return "&Undo deleting page"; }
    std::string GetRedoCaption() const override { return "&Redo deleting page"; }

    void Execute() override;
    void Undo() override;
    void Redo() override { Execute(); }

    TTempFile PageFile;
    std::string PageCaption;
    int32_t GroupIndex;
    int32_t ItemIndex;
    std::string GroupCaption;
    bool GroupDropped = false;
};

// Deleting a group with all its pages.
class TGRDelGroupUndoItem : public TGRBaseUndoItem {
public:
    TGRDelGroupUndoItem(int32_t pageIndex, int32_t itemIndex, int32_t groupIndex);

    std::string GetUndoHint() const override { return "Undo deleting group in graphs window"; }
    std::string GetRedoHint() const override { return "Redo deleting group in graphs window"; }
    std::string GetUndoCaption() const override { return "&Undo deleting group"; }
    std::string GetRedoCaption() const override { return "&Redo deleting group"; }

    void Execute() override;
    void Undo() override;
    void Redo() override { Execute(); }

    TTempFile GroupFile;
    std::string GroupCaption;
    int32_t GroupIndex;
    // The pages written to the file, which the group held.
    int32_t PageCount = 0;
};

// New options of a graph (Edit Graph): the chart before and after.
class TGREditGraphUndoItem : public TGRBaseUndoItem {
public:
    // Stores the page's present state; made before the new options apply.
    TGREditGraphUndoItem(int32_t pageIndex, int32_t itemIndex, int32_t groupIndex);

    std::string GetUndoHint() const override { return "Undo changing graph settings"; }
    std::string GetRedoHint() const override { return "Redo changing graph settings"; }
    std::string GetUndoCaption() const override { return "&Undo edit graph"; }
    std::string GetRedoCaption() const override { return "&Redo edit graph"; }

    // Stores the state after; done once the new options are applied.
    void Execute() override;
    void Undo() override;
    void Redo() override;

    TTempFile BeforeFile;
    TTempFile AfterFile;
    std::string CaptionBefore;
    std::string CaptionAfter;

private:
    void Restore(const std::string &fileName, const std::string &caption);
};

} // namespace zav
