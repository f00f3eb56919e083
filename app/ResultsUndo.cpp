#include "app/ResultsUndo.h"

#include "app/ResultsWin.h"
#include "foundation/Stream.h"
#include "foundation/VersionFileStream.h"

namespace zav {

namespace {

// The stream version of the undo snapshots of results and graphics pages.
constexpr uint16_t SnapshotVersion = 6;

} // namespace

TSSDelPageUndoItem::TSSDelPageUndoItem(int32_t pageIndex, TResultsWin *window)
    : TSSBaseUndoItem(pageIndex, 0, 0, window), Window(window),
      Kind(window->ActiveSheetInfo() ? window->ActiveSheetInfo()->Kind : TResultKind::Unknown)
{
    TVersionFileStream stream(PageFile.FileName(), fmCreate);
    stream.Version = SnapshotVersion;
    Window->WritePage(stream, pageIndex);
    stream.Flush();
}

void TSSDelPageUndoItem::Execute()
{
    Window->FreePage(SheetIndex);
}

void TSSDelPageUndoItem::Undo()
{
    // Putting the page back is no new result: whether the window holds
    // unsaved results stays as it was, and the undo stack counts the step.
    const bool contentChanged = Window->ContentChanged;
    const int index = Window->AddPage(Kind, SheetIndex, "");
    TVersionFileStream stream(PageFile.FileName(), fmOpenRead);
    stream.Version = SnapshotVersion;
    Window->ReadPage(stream, index);
    Window->ContentChanged = contentChanged;
    TSSBaseUndoItem::Undo();
}

void TSSDelPageUndoItem::Redo()
{
    TSSBaseUndoItem::Redo();
    Execute();
}

} // namespace zav
