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
    const int index = Window->AddPage(Kind, SheetIndex, "");
    TVersionFileStream stream(PageFile.FileName(), fmOpenRead);
    stream.Version = SnapshotVersion;
    Window->ReadPage(stream, index);
    TSSBaseUndoItem::Undo();
}

void TSSDelPageUndoItem::Redo()
{
    TSSBaseUndoItem::Redo();
    Execute();
}

} // namespace zav
