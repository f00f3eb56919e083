/*
 * Keeps copies of pages, groups and chart states in temporary files so that changes to the
 * graphics window can be undone and redone. A constructor takes its copy while the window still
 * holds the data, so an item must be made before the change it covers. Execute then carries out a
 * deletion, or stores the outcome of an edit already applied. Undo reads the copy back and puts it
 * in place through the window's own methods. Items remember positions, not pointers, so they fit
 * the window again once later changes have been undone.
 */
#include "graphs/GraphUndo.h"

#include "PlxChart/ChartStream.h"
#include "PlxChart/PlxUniformChart.h"
#include "base/Exceptions.h"
#include "foundation/VersionFileStream.h"
#include "graphs/GraphicsWin.h"

namespace zav {

namespace {

// The chart layout of the temporary files: the one this program writes.
constexpr uint16_t SnapshotVersion = ChartStreamVersion;

TGraphicsWin &Window()
{
    // Throwing here lets the callers use the result untested; TGRBaseUndoItem::Chart looks at the
    // pointer itself, as it answers null instead.
    if (!GraphicsWin)
        throw Exception("The graphics window is closed");
    return *GraphicsWin;
}

// A temporary file of the items, created for writing or opened for reading.
class TSnapshotStream : public TVersionFileStream {
public:
    TSnapshotStream(const std::string &fileName, unsigned mode) : TVersionFileStream(fileName, mode)
    {
        Version = SnapshotVersion;
    }
};

} // namespace

TPlxBaseChart *TGRBaseUndoItem::Chart() const
{
    return GraphicsWin ? GraphicsWin->ChartOfPage(PageIndex) : nullptr;
}

// ---- deleting a page ----

TGRDelPageUndoItem::TGRDelPageUndoItem(int32_t pageIndex, int32_t itemIndex, int32_t groupIndex)
    : TGRBaseUndoItem(pageIndex), PageCaption(Window().GetPageCaption(pageIndex)), GroupIndex(groupIndex),
      ItemIndex(itemIndex)
{
    // A group with this page alone goes with it, so its caption is taken now, while the bar still
    // has it. With GroupIndex 2 and one page in the group, GroupDropped becomes true and Undo
    // first adds a group at 2.
    if (GroupIndex != -1 && Window().GroupPageCount(GroupIndex) == 1) {
        GroupCaption = Window().GroupCaption(GroupIndex);
        GroupDropped = true;
    }
    TSnapshotStream stream(PageFile.FileName(), fmCreate);
    Window().WritePage(stream, PageIndex);
    stream.Flush();
}

void TGRDelPageUndoItem::Execute()
{
    Window().RemovePage(PageIndex, true);
}

void TGRDelPageUndoItem::Undo()
{
    TSnapshotStream stream(PageFile.FileName(), fmOpenRead);
    // Reading comes before any change to the window, so a read that throws leaves groups and pages
    // as they were.
    std::unique_ptr<TPlxBaseChart> chart = Window().ReadChart(stream);
    if (GroupDropped)
        Window().AddGroup(GroupCaption, GroupIndex, false);
    const std::string groupName = GroupIndex >= 0 ? Window().GroupCaption(GroupIndex) : std::string();
    // The group must be back by now: AddPage looks it up by index and would otherwise take the
    // group that moved into its place.
    const int index = Window().AddPage(std::move(chart), PageCaption, groupName, ItemIndex, GroupIndex, PageIndex);
    Window().ChartOfPage(index)->SetValid(true);
}

// ---- deleting a group ----

TGRDelGroupUndoItem::TGRDelGroupUndoItem(int32_t pageIndex, int32_t /*itemIndex*/, int32_t groupIndex)
    : TGRBaseUndoItem(pageIndex), GroupCaption(Window().GroupCaption(groupIndex)), GroupIndex(groupIndex)
{
    TSnapshotStream stream(GroupFile.FileName(), fmCreate);
    const int first = Window().FirstPageOfGroup(GroupIndex);
    // An empty group gives -1 for its first page, so nothing is written, PageCount stays 0 and
    // Undo restores just the group.
    for (int item = 0; first >= 0 && item < Window().GroupPageCount(GroupIndex); ++item) {
        stream.WriteInt32(first + item);
        Window().WritePage(stream, first + item);
        ++PageCount;
    }
    stream.Flush();
}

void TGRDelGroupUndoItem::Execute()
{
    // The pages from the last, so that the indexes of the others hold;
    // then the group, which an empty group needs as well.
    const int first = Window().FirstPageOfGroup(GroupIndex);
    for (int item = Window().GroupPageCount(GroupIndex) - 1; first >= 0 && item >= 0; --item)
        Window().RemovePage(first + item, false);
    // RemovePage was told to keep the emptied group, since otherwise GroupIndex would by now name
    // the group after it.
    Window().RemoveEmptyGroup(GroupIndex);
}

void TGRDelGroupUndoItem::Undo()
{
    TSnapshotStream stream(GroupFile.FileName(), fmOpenRead);
    Window().AddGroup(GroupCaption, GroupIndex, false);
    for (int32_t item = 0; item < PageCount; ++item) {
        const int32_t pageIndex = stream.ReadInt32();
        std::unique_ptr<TPlxBaseChart> chart = Window().ReadChart(stream);
        // The records hold a page index and a chart but no caption, so the chart's title serves as
        // one.
        const std::string caption = chart->PageTitle;
        const int index = Window().AddPage(std::move(chart), caption, GroupCaption, item, GroupIndex, pageIndex);
        Window().ChartOfPage(index)->SetValid(true);
    }
}

// ---- new graph options ----

namespace {

void WriteChartState(const std::string &fileName, const TPlxBaseChart &chart)
{
    TSnapshotStream stream(fileName, fmCreate);
    chart.SaveToStream(stream, true);
    stream.Flush();
}

} // namespace

TGREditGraphUndoItem::TGREditGraphUndoItem(int32_t pageIndex, int32_t /*itemIndex*/, int32_t /*groupIndex*/)
    : TGRBaseUndoItem(pageIndex), CaptionBefore(Window().GetPageCaption(pageIndex))
{
    TPlxBaseChart *chart = Chart();
    if (!chart)
        throw Exception("The graph to edit is gone");
    WriteChartState(BeforeFile.FileName(), *chart);
}

void TGREditGraphUndoItem::Execute()
{
    TPlxBaseChart *chart = Chart();
    if (!chart)
        throw Exception("The graph to edit is gone");
    // Redo does not come back here, unlike in the deletions: after an undo this would overwrite
    // the later state with the earlier one.
    CaptionAfter = Window().GetPageCaption(PageIndex);
    WriteChartState(AfterFile.FileName(), *chart);
}

void TGREditGraphUndoItem::Undo()
{
    Restore(BeforeFile.FileName(), CaptionBefore);
}

void TGREditGraphUndoItem::Redo()
{
    Restore(AfterFile.FileName(), CaptionAfter);
}

void TGREditGraphUndoItem::Restore(const std::string &fileName, const std::string &caption)
{
    TPlxBaseChart *current = Chart();
    if (!current)
        throw Exception("The graph to edit is gone");
    // The state is read into a chart of its own, so that a file that
    // cannot be read leaves the page as it was.
    std::unique_ptr<TPlxBaseChart> chart = CreateChartByClassName(current->ClassName());
    TSnapshotStream stream(fileName, fmOpenRead);
    chart->LoadFromStream(stream, true);
    TGraphicsWin &window = Window();
    if (auto *uniform = dynamic_cast<TPlxUniformChart *>(chart.get())) {
        uniform->SetVonMisesSides(window.VonMisesSides());
        uniform->CalcQuantiles();
    }
    window.SetActivePageIndex(PageIndex);
    window.ReplaceChart(PageIndex, std::move(chart));
    // The caption follows the replacement because SetPageCaption also writes the title of the
    // chart then on the page, which must be the new one.
    window.SetPageCaption(PageIndex, caption);
    window.ChartOfPage(PageIndex)->SetValid(true);
}

} // namespace zav
