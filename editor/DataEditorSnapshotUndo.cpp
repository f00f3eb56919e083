/*
 * Undo and redo for commands that can touch the whole data set, done by writing it to temporary
 * files and reading it back. Constructing an item writes the before file, so the item must exist
 * before the data changes. Execute counts the change, the first Undo writes the after file, and
 * Redo reads that file. Both directions end in Load, which replaces the data, reapplies the
 * settings and refills the grid.
 */
#include "editor/DataEditorSnapshotUndo.h"

#include "datamodel/DataSnapshot.h"
#include "datamodel/Zav2Dat.h"
#include "datamodel/Zav2DatEditing.h"
#include "editor/DataEditor.h"
#include "foundation/VersionFileStream.h"
#include "platform/grid/ui/PlxSpreadDLL.h"

namespace zav {

namespace {

void WriteSnapshot(const TZav2Dat &data, const std::string &fileName)
{
    TVersionFileStream stream(fileName, fmCreate);
    stream.Version = 0;
    SaveToStream(data, stream);
    stream.Flush();
}

} // namespace

TSSBaseDataManip::TSSBaseDataManip(int32_t sheetIndex, int32_t col, int32_t row, TDataEditor *editor)
    : TSSDataUndoItem(sheetIndex, col, row, editor),
      m_settingsBefore(std::make_unique<TDataSetSettings>(Data()))
{
    WriteSnapshot(Data(), m_before.FileName());
}

TSSBaseDataManip::~TSSBaseDataManip() = default;

void TSSBaseDataManip::Load(const std::string &fileName, const TDataSetSettings &settings)
{
    TZav2Dat &data = Data();
    TVersionFileStream stream(fileName, fmOpenRead);
    stream.Version = 0;
    LoadFromStream(data, stream);
    settings.PutInto(data);
    Editor().LoadGrid();
    RefreshStatusWindow();
}

void TSSBaseDataManip::RestoreBefore()
{
    Load(m_before.FileName(), *m_settingsBefore);
}

void TSSBaseDataManip::Undo()
{
    TSSBaseUndoItem::Undo();
    // Written once, while the data still holds the result; later undos reuse the file. m_after is
    // set last, so if writing throws, the next Undo tries again instead of relying on a half-made
    // snapshot.
    if (!m_after) {
        auto after = std::make_unique<TTempFile>();
        WriteSnapshot(Data(), after->FileName());
        m_settingsAfter = std::make_unique<TDataSetSettings>(Data());
        m_after = std::move(after);
    }
    RestoreBefore();
    MarkUndone();
}

void TSSBaseDataManip::Redo()
{
    TSSBaseUndoItem::Redo();
    // Relies on an earlier Undo, which is where m_after and m_settingsAfter are made.
    Load(m_after->FileName(), *m_settingsAfter);
    MarkRedone();
}

TSSSortDataUndoItem::TSSSortDataUndoItem(int32_t sheetIndex, bool ascending2, bool ascending1, int32_t key2,
                                         int32_t key1, int32_t col, int32_t row, TDataEditor *editor)
    : TSSBaseDataManip(sheetIndex, col, row, editor), Ascending1(ascending1), Ascending2(ascending2), Key1(key1),
      Key2(key2)
{
}

void TSSSortDataUndoItem::Execute()
{
    const TPlxSpreadDLL &sheet = *Editor().Sheet;
    // Row -1 with a real column means whole columns are selected. A block of cells, or a selection
    // with both at -1, takes the other branch, with -1 for both column bounds.
    const bool wholeColumns =
        sheet.IsBlockSelected() && sheet.GetSelBlockRow() == -1 && sheet.GetSelBlockCol() != -1;
    if (wholeColumns)
        SortCases(Data(), Key1, Key2, sheet.GetSelBlockCol2(), sheet.GetSelBlockCol(), Ascending2, Ascending1);
    else
        SortCases(Data(), Key1, Key2, -1, -1, Ascending2, Ascending1);
    MarkDone();
    Editor().LoadGrid();
    RefreshStatusWindow();
}

void TSSReplaceAllUndoItem::Execute()
{
    MarkDone();
    Editor().LoadGrid();
}

void TSSChangeLayoutUndoItem::Execute()
{
    MarkDone();
    Editor().LoadGrid();
}

} // namespace zav
