// The graphics window's undo items: deleting pages and groups, editing a
// graph, and their temporary files.

#include "tests/graphs/GraphicsWinTestSupport.h"

#include "foundation/VersionFileStream.h"
#include "graphs/GraphUndo.h"
#include "graphs/HistDialog.h"
#include "graphs/Scatter2Dialog.h"

#include <QCheckBox>

#include <QRadioButton>
#include <QTabWidget>

#include <filesystem>

using namespace zav;
using namespace zavtest;

namespace {

using Layout = std::vector<std::pair<std::string, std::vector<std::string>>>;

// Each test performs a deletion or an edit on a graphics window and walks its undo stack back and
// forth, checking the layout, the chart or the temporary files on the way. Items reach the stack
// in two ways: through the window's own commands, such as DeletePage and EditGraph, or built by
// hand before a change and given to DoAction after it. The order matters in the second way,
// because the item holds the state found when it was made. Charts are fetched from the window
// again after an undo or redo, as the page may by then hold another chart object.
class GraphUndoTest : public GraphicsFixture {
protected:
    // A test that deletes the window either opens a new one into this pointer or does not use it
    // again.
    TGraphicsWin *win = nullptr;
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        win = open();
    }
};

TEST_F(GraphUndoTest, DeletingTheOnlyPageOfAGroupAndUndoingIt)
{
    // The numbers are pages per group, and page indexes run on through the groups: 0 and 1 are in
    // G0, 2 is p1.0, 3 and 4 are in G2. Page 2 is therefore the only page of G1.
    fill(*win, {2, 1, 2});
    // Makes the present state the saved one, so that the flag can be seen to rise with the
    // deletion and fall again with the undo.
    win->SetModified(false);
    win->DeletePage(2);
    EXPECT_EQ(layout(*win), (Layout{{"G0", {"p0.0", "p0.1"}}, {"G2", {"p2.0", "p2.1"}}}));
    EXPECT_TRUE(win->GetModified());
    auto *item = dynamic_cast<TGRDelPageUndoItem *>(win->UndoStack->CurrentUndoItem());
    ASSERT_NE(item, nullptr);
    // The page took its group along, so the item has to keep the group's caption as well, or undo
    // could not build G1 again around the page.
    EXPECT_TRUE(item->GroupDropped);
    EXPECT_EQ(item->GroupCaption, "G1");
    EXPECT_EQ(win->UndoStack->GetUndoState().Caption, "&Undo deleting page");
    EXPECT_EQ(win->UndoStack->GetUndoState().Hint, "Undo deleting page in graphs window");

    win->Undo();
    EXPECT_EQ(layout(*win), (Layout{{"G0", {"p0.0", "p0.1"}}, {"G1", {"p1.0"}}, {"G2", {"p2.0", "p2.1"}}}));
    // The page that came back is also the active one, at its old index.
    EXPECT_EQ(win->ActivePageIndex(), 2);
    EXPECT_TRUE(win->ChartOfPage(2)->Valid);
    EXPECT_FALSE(win->GetModified()) << "back where it was saved";
    EXPECT_EQ(win->UndoStack->GetRedoState().Caption, "&Redo deleting page");

    win->Redo();
    EXPECT_EQ(layout(*win), (Layout{{"G0", {"p0.0", "p0.1"}}, {"G2", {"p2.0", "p2.1"}}}));
}

TEST_F(GraphUndoTest, DeletingAPageInsideAGroupComesBackInItsPlace)
{
    fill(*win, {3, 1});
    win->SetActivePageIndex(1);
    // Here -1 means the active page. That is index 1, p0.1, the one missing from the next layout.
    win->DeletePage(-1);
    EXPECT_EQ(layout(*win), (Layout{{"G0", {"p0.0", "p0.2"}}, {"G1", {"p1.0"}}}));
    win->Undo();
    EXPECT_EQ(layout(*win), (Layout{{"G0", {"p0.0", "p0.1", "p0.2"}}, {"G1", {"p1.0"}}}));
    EXPECT_EQ(win->ActivePageIndex(), 1);
}

TEST_F(GraphUndoTest, DeletingAGroupOfFourPagesAndUndoingIt)
{
    fill(*win, {1, 4, 1});
    // The active page lies outside the group to be deleted, so DeleteGroup has to go by its
    // argument, a group index, and not by the active page.
    win->SetActivePageIndex(0);
    win->DeleteGroup(1);
    EXPECT_EQ(layout(*win), (Layout{{"G0", {"p0.0"}}, {"G2", {"p2.0"}}}));
    EXPECT_EQ(win->UndoStack->GetUndoState().Caption, "&Undo deleting group");
    auto *item = dynamic_cast<TGRDelGroupUndoItem *>(win->UndoStack->CurrentUndoItem());
    ASSERT_NE(item, nullptr);
    // The four pages share one item, so a single Undo brings them all back.
    EXPECT_EQ(item->PageCount, 4);

    win->Undo();
    EXPECT_EQ(layout(*win), (Layout{{"G0", {"p0.0"}},
                                    {"G1", {"p1.0", "p1.1", "p1.2", "p1.3"}},
                                    {"G2", {"p2.0"}}}))
        << "at their old indexes, in their old order, captioned by their page titles";
    // G0 holds page 0 alone, so the pages of G1 are 1 to 4.
    for (int page = 1; page <= 4; ++page)
        EXPECT_TRUE(win->ChartOfPage(page)->Valid);
    win->Redo();
    EXPECT_EQ(win->GroupCount(), 2);
}

TEST_F(GraphUndoTest, AnEmptyGroupIsRemovedAndComesBackOnce)
{
    // The 0 makes G1 a group without pages, so no page deletion could remove it.
    fill(*win, {1, 0, 1});
    win->DeleteGroup(1);
    EXPECT_EQ(layout(*win), (Layout{{"G0", {"p0.0"}}, {"G2", {"p2.0"}}}));
    win->Undo();
    EXPECT_EQ(layout(*win), (Layout{{"G0", {"p0.0"}}, {"G1", {}}, {"G2", {"p2.0"}}}));
    // A second round trip: an undo that inserted the group twice, or a redo that left it standing,
    // would give a count other than 3.
    win->Redo();
    win->Undo();
    EXPECT_EQ(win->GroupCount(), 3);
}

TEST_F(GraphUndoTest, EditGraphUndoRestoresKindCaptionAndLabelCentring)
{
    fill(*win, {1});
    TPlxBaseChart *chart = win->ActiveChart();
    chart->YLabelsCentred = true;

    // Made before the changes below, while the chart is still a rose with centred labels and the
    // caption p0.0. Made after them, it would have nothing older to restore.
    auto item = std::make_unique<TGREditGraphUndoItem>(0, -1, -1);
    auto &hist = dynamic_cast<TZavHistChart &>(*win->ActiveChart());
    hist.SetHistType(htCirc);
    hist.YLabelsCentred = false;
    win->SetPageCaption(0, "circular");
    // The edit has been made by hand already, and the stack owns the item from here on.
    ASSERT_TRUE(win->UndoStack->DoAction(std::move(item), false));
    EXPECT_EQ(win->UndoStack->GetUndoState().Caption, "&Undo edit graph");

    win->Undo();
    // Fetched again instead of using hist, which may refer to a chart that undo has replaced.
    const auto *before = dynamic_cast<const TZavHistChart *>(win->ActiveChart());
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before->HistType, htRose);
    EXPECT_TRUE(before->YLabelsCentred);
    EXPECT_TRUE(before->Valid);
    EXPECT_EQ(win->GetPageCaption(0), "p0.0");

    win->Redo();
    const auto *after = dynamic_cast<const TZavHistChart *>(win->ActiveChart());
    EXPECT_EQ(after->HistType, htCirc);
    EXPECT_FALSE(after->YLabelsCentred);
    EXPECT_EQ(win->GetPageCaption(0), "circular");
    // The caption has to reach the tree too: top-level item 0 is the group and its child 0 the
    // page.
    EXPECT_EQ(win->InspectorBar1->topLevelItem(0)->child(0)->text(0), QString("circular"));
}

TEST_F(GraphUndoTest, EditGraphAppliesTheDialogAsOneUndoableStep)
{
    fill(*win, {1});
    // Starts as true, so the check for false also proves that the dialog callback ran.
    bool selectPageShown = true;
    // This callback takes the place of the user: it works the dialog's controls, and EditGraph
    // treats the number it returns as the dialog's result.
    win->ExecuteEditDialog = [&](TBaseNewGrDialog &dialog) {
        dialog.show();
        QApplication::processEvents();
        selectPageShown = dialog.AdvOfficePager1->isTabVisible(dialog.AdvOfficePager1->indexOf(dialog.SelectPage));
        auto &hist = dynamic_cast<THistDialog &>(dialog);
        EXPECT_TRUE(hist.Rose->isChecked()) << "the dialog shows the edited chart";
        hist.Circ->setChecked(true);
        dialog.accept();
        return int(QDialog::Accepted);
    };
    win->EditGraph(false);
    EXPECT_FALSE(selectPageShown);
    EXPECT_EQ(dynamic_cast<TZavHistChart &>(*win->ActiveChart()).HistType, htCirc);
    EXPECT_TRUE(win->ActiveChart()->Valid);
    EXPECT_EQ(win->UndoStack->GetUndoState().Caption, "&Undo edit graph");
    win->Undo();
    EXPECT_EQ(dynamic_cast<TZavHistChart &>(*win->ActiveChart()).HistType, htRose);

    // Cancelled: nothing changes, nothing to undo.
    win->ExecuteEditDialog = [](TBaseNewGrDialog &) { return int(QDialog::Rejected); };
    win->Redo();
    // Counted after Redo, with no undone item left. Were one still waiting, an item pushed by the
    // cancelled edit could replace it and leave the count unchanged.
    const int items = win->UndoStack->Count();
    win->EditGraph(true);
    EXPECT_EQ(win->UndoStack->Count(), items);
}

TEST_F(GraphUndoTest, PlainHistogramsOfOlderDesktopsAreEditable)
{
    // The plain histogram class, as older desktops keep their pages.
    auto plain = std::make_unique<TPlxHistChart>();
    plain->SetHistType(htRose);
    const TPlxDynArrayDouble angles{10, 20, 90, 200};
    plain->SetData(&angles, nullptr, -1, 4, nullptr, nullptr, nullptr);
    // The frequencies come from the data, so this has to follow SetData.
    plain->CalcFrequencies();
    win->AddGroup("Old", -1, false);
    addPage(*win, std::move(plain), "old");
    // Both commands lead to the same dialog. Each turn ends with an undo, so the second also
    // starts from a rose.
    for (const bool fontCommand : {false, true}) {
        SCOPED_TRACE(fontCommand ? "Options > Font" : "Edit Graph");
        // Starts as the opposite of the expected answer, so a dialog that did not open fails the
        // check.
        bool onFontsPage = !fontCommand;
        win->ExecuteEditDialog = [&](TBaseNewGrDialog &dialog) {
            dialog.show();
            QApplication::processEvents();
            onFontsPage = dialog.AdvOfficePager1->currentWidget() == dialog.FontsPage;
            dynamic_cast<THistDialog &>(dialog).Circ->setChecked(true);
            dialog.accept();
            return int(QDialog::Accepted);
        };
        if (fontCommand)
            win->ChooseFont();
        else
            win->EditGraph(false);
        EXPECT_EQ(onFontsPage, fontCommand);
        EXPECT_EQ(dynamic_cast<TPlxHistChart &>(*win->ActiveChart()).HistType, htCirc);
        EXPECT_EQ(win->UndoStack->GetUndoState().Caption, "&Undo edit graph");
        win->Undo();
        EXPECT_EQ(dynamic_cast<TPlxHistChart &>(*win->ActiveChart()).HistType, htRose);
    }
}

TEST_F(GraphUndoTest, ReversingTheAxesOfAQQPlotIsUndoneWithItsFlag)
{
    win->AddGroup("Q", -1, false);
    addPage(*win, MakeQQChart("qq"), "qq");
    TPlxBaseChart &chart = *win->ActiveChart();
    chart.XAxisTitle = "Morning";
    chart.YAxisTitle = "Evening";
    // Copies, since the chart they come from may be gone after the edit, and both samples are
    // compared after each later step.
    const TPlxDynArrayDouble x = chart.XData;
    const TPlxDynArrayDouble y = chart.YData;
    bool reverseShown = true;
    win->ExecuteEditDialog = [&](TBaseNewGrDialog &dialog) {
        dialog.show();
        QApplication::processEvents();
        auto &scatter = dynamic_cast<TScatter2Dialog &>(dialog);
        reverseShown = scatter.ReverseXY->isChecked();
        scatter.ReverseXY->setChecked(true);
        dialog.accept();
        return int(QDialog::Accepted);
    };
    win->EditGraph(false);
    EXPECT_FALSE(reverseShown);

    // Every road that computes the points again plots evening against
    // morning, never one sample against itself.
    const auto expectReversed = [&](const char *after) {
        SCOPED_TRACE(after);
        // Looked up on each call, because undo, redo and reloading can each give the page another
        // chart object.
        const TPlxBaseChart *reversed = win->ActiveChart();
        ASSERT_NE(reversed, nullptr);
        EXPECT_TRUE(reversed->ReversedXY);
        EXPECT_EQ(reversed->XAxisTitle, "Evening");
        EXPECT_EQ(reversed->XData, y);
        EXPECT_EQ(reversed->YData, x);
    };
    expectReversed("Edit Graph");

    win->Undo();
    const TPlxBaseChart *before = win->ActiveChart();
    EXPECT_FALSE(before->ReversedXY) << "flag and data stay in step";
    EXPECT_EQ(before->XAxisTitle, "Morning");
    EXPECT_EQ(before->XData, x);
    EXPECT_EQ(before->YData, y);
    win->Redo();
    expectReversed("Redo");

    // A deleted page and a desktop file keep the chart stream: the data as
    // shown, and the flag with them.
    win->DeletePage(0);
    win->Undo();
    expectReversed("Delete Page and Undo");

    TMemoryStream section;
    win->WriteWindowState(&section);
    const auto file = dir.file("section.bin");
    writeFileBytes(file, section.Bytes());
    // The old window goes before the new one reads the section, so what is checked next can only
    // come from the file.
    delete win;
    win = open();
    TVersionFileStream stream(file.string(), fmOpenRead);
    // The file holds the bare window section, so the version has to be set by hand before reading.
    stream.Version = ChartStreamVersion;
    win->ReadWindowState(&stream);
    expectReversed("a desktop round trip");
}

TEST_F(GraphUndoTest, QuantileChartsComputeTheirPointsOnUndo)
{
    win->AddGroup("Q", -1, false);
    addPage(*win, MakeQQChart("qq"), "qq");
    // A copy of the computed points. Only the title changes below, so undo has to arrive at these
    // same values.
    const TPlxDynArrayDouble points = win->ActiveChart()->XData;
    auto item = std::make_unique<TGREditGraphUndoItem>(0, -1, -1);
    win->ActiveChart()->SetTitle("changed");
    ASSERT_TRUE(win->UndoStack->DoAction(std::move(item), false));
    win->Undo();
    EXPECT_EQ(win->ActiveChart()->Title, "qq");
    EXPECT_EQ(win->ActiveChart()->XData, points);
}

TEST_F(GraphUndoTest, TemporaryFilesGoWithTheirItems)
{
    fill(*win, {3, 2});
    // With room for two items, the third deletion below has to push out the oldest.
    win->UndoStack = std::make_unique<TUndoStack>(2);
    win->DeletePage(0);
    // The name is copied now, because the item that knows it will be gone when the file is looked
    // for.
    const std::string first = dynamic_cast<TGRDelPageUndoItem *>(win->UndoStack->CurrentUndoItem())->PageFile.FileName();
    EXPECT_TRUE(std::filesystem::exists(first));
    // Searching back from position 0 can match only at the start, so this asks whether the name
    // begins with ~Plx.
    EXPECT_NE(std::filesystem::path(first).filename().string().rfind("~Plx", 0), std::string::npos);
    win->DeleteGroup(1);
    const std::string group = dynamic_cast<TGRDelGroupUndoItem *>(win->UndoStack->CurrentUndoItem())->GroupFile.FileName();
    EXPECT_TRUE(messages.Requests().empty());

    // Of the five pages, the first deletion left four and the group took two more, so this one
    // leaves a single page. It is also the third item, which drops the first.
    win->DeletePage(0);
    EXPECT_FALSE(std::filesystem::exists(first)) << "the dropped item took its file along";
    EXPECT_TRUE(std::filesystem::exists(group));
    ASSERT_EQ(messages.Requests().size(), 1u);
    EXPECT_EQ(messages.Requests()[0].text, "Undo Stack is full; only the last 2 actions can be undone");
    EXPECT_EQ(win->PageCount(), 1) << "the deletion is done all the same";

    delete win;
    EXPECT_FALSE(std::filesystem::exists(group)) << "closing the window frees the items and their files";
}

} // namespace
