#pragma once

#include "datamodel/ZavConsts.h"
#include "editor/SpreadFormUndo.h"
#include "foundation/PlxDLib.h"

namespace zav {

class TResultsWin;

// Deleting a results page. The page lives on in a temporary file (the
// page form of the desktop section) so that undo can put it back.
class TSSDelPageUndoItem : public TSSBaseUndoItem {
public:
    TSSDelPageUndoItem(int32_t pageIndex, TResultsWin *window);

    std::string GetUndoHint() const override { return "Undo deleting page in results window"; }
    std::string GetRedoHint() const override { return "Redo deleting page in results window"; }
    std::string GetUndoCaption() const override { return "&Undo deleting page"; }
    std::string GetRedoCaption() const override { return "&Redo deleting page"; }

    void Execute() override;
    void Undo() override;
    void Redo() override;

    TResultsWin *Window;
    TResultKind Kind;
    TTempFile PageFile;
};

} // namespace zav
