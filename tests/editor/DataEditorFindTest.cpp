// Find and replace in the data editor: the walk over the cells, the
// messages of a search that ends, replacements that suit the variable or
// not, and replace-all as one undo item.
#include "tests/editor/DataEditorFixture.h"

#include "editor/DataEditorFind.h"
#include "editor/FindReplaceDialog.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

#include <filesystem>
#include <functional>

using namespace zav;
using namespace zavtest;

// Checks find and replace at three levels: the text matching by itself, the walk of TDataSearch
// over a data set without a window, and the dialogs working on a shown editor. Cells are named by
// column and row; rows 1 and 2 are headings, so case n stands in row n + 2. The window tests open
// an editor, set the active cell, fill a dialog through OpenDialog, and call the handlers of its
// buttons directly. They then read the hit, the recorded messages, the status text, the undo state
// and the stored values.
TEST(DataSearchText, MatchesAndReplacements)
{
    struct Case {
        const char *cell;
        const char *find;
        bool matchCase, wholeWord;
        bool matches;
        const char *replaced; // with "#"
    };
    // Replacement takes each match in the cell, not just the first: "aA" with "a" gives "##" when
    // case is ignored and "#A" when it counts. A 10 inside 100 is no whole word, so the text comes
    // back unchanged. The last row needs case folding beyond ASCII, and the cut must fall after
    // the whole "ö", which is longer than one byte in UTF-8.
    const Case cases[] = {
        {"100", "10", false, false, true, "#0"},
        {"100", "10", false, true, false, "100"},
        {"10", "10", false, true, true, "#"},
        {"aA", "a", false, false, true, "##"},
        {"aA", "a", true, false, true, "#A"},
        {"Abc", "abc", true, true, false, "Abc"},
        {"Abc", "abc", false, true, true, "#"},
        {"Größe", "GRÖ", false, false, true, "#ße"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.cell) + " / " + c.find);
        const TSearchOptions options{c.find, c.matchCase, c.wholeWord, false};
        EXPECT_EQ(CellTextMatches(c.cell, options), c.matches);
        EXPECT_EQ(ReplaceMatches(c.cell, "#", options), c.replaced);
    }
}

TEST(DataSearchWalk, EveryWalkEndsWithinTheData)
{
    TZav2Dat data;
    for (const char *name : {"A", "B", "C"}) {
        TZavVariable *variable = data.AddVariable(vtLabel, name);
        // No cell contains the "x" the walks look for, so each search below has to stop by its own
        // count of cells and not by a hit.
        for (int32_t i = 1; i <= 7; ++i)
            variable->SetAsString(i, "v");
    }
    // The area reaches down to row 22, as an editor grid does, while the data end at row 9. The
    // walk has to cut the area to the cases that exist.
    const TSearchArea grid{1, 3, 3, 22};
    const TSearchOptions down{"x", false, false, false};
    const TSearchOptions up{"x", false, false, true};
    // A column's cases end at case 7 (row 9): the walk goes on at the next
    // column's first case, and wraps round at the ends.
    const TDataSearch walk(data, grid, down);
    EXPECT_EQ(walk.Next({1, 9}), (TSearchCell{2, 3}));
    EXPECT_EQ(walk.Next({3, 9}), (TSearchCell{1, 3}));
    EXPECT_EQ(TDataSearch(data, grid, up).Next({2, 3}), (TSearchCell{1, 9}));
    // Three columns of seven cases make 21 cells; the blank rows 10 to 22 of the area do not
    // count.
    EXPECT_EQ(walk.CellCount(), 21);
    // Starts below the data, outside a block and upwards: each comes back
    // empty-handed after one cycle, and off-walk starts join the walk.
    bool searchedAll = false;
    EXPECT_EQ(walk.Search({1, 500}, true, {1, 3}, false, searchedAll), NotFoundCell);
    // Going down, a start below the last case of column 1 joins at the top of column 2. Upwards,
    // as with {2, 50} further on, it joins at the last case of the same column, row 9.
    EXPECT_EQ(walk.OnWalk({1, 500}), (TSearchCell{2, 3}));
    const TDataSearch block(data, {2, 4, 3, 6}, down);
    // A start left of the block joins at the block's first cell; one to the right of it has passed
    // the last column and wraps round to that same cell.
    EXPECT_EQ(block.OnWalk({1, 3}), (TSearchCell{2, 4}));
    EXPECT_EQ(block.OnWalk({5, 3}), (TSearchCell{2, 4}));
    EXPECT_EQ(block.Search({5, 3}, false, {5, 3}, false, searchedAll), NotFoundCell);
    const TDataSearch upward(data, grid, up);
    EXPECT_EQ(upward.OnWalk({2, 50}), (TSearchCell{2, 9}));
    // The fourth argument decides how a fruitless cycle is reported: with false the searches above
    // give NotFoundCell, with true this one gives SearchedAllCell.
    EXPECT_EQ(upward.Search({1, 3}, false, {1, 3}, true, searchedAll), SearchedAllCell);
    EXPECT_TRUE(searchedAll);
    // An empty data set has nothing to walk.
    TZav2Dat empty;
    empty.AddVariable(vtLabel, "E");
    // The variable exists but has no case, so the cell count is zero and the search must return
    // without taking a step.
    EXPECT_EQ(TDataSearch(empty, grid, down).Search({1, 3}, true, {1, 3}, false, searchedAll), NotFoundCell);
}

TEST(FindDialogPlace, StoredPositionsOffTheScreenGiveTheDefault)
{
    // Each coordinate is judged by itself. In "5000,100" only x lies off the 800 wide screen, so x
    // becomes 400 and y stays 100; in "120,-4" only y is replaced, by 375.
    const QSize screen(800, 600);
    EXPECT_EQ(FindDialogPosition("5000,100", screen), QPoint(400, 100));
    EXPECT_EQ(FindDialogPosition("120,-4", screen), QPoint(120, 375));
    EXPECT_EQ(FindDialogPosition("120,80", screen), QPoint(120, 80));
    // Text that is not exactly two whole numbers parted by a comma gives the default for both
    // coordinates, even where its first number could be read.
    for (const char *bad : {"", "abc", "1,2,3", "12;40", "1.5,2"})
        EXPECT_EQ(FindDialogPosition(bad, screen), QPoint(400, 375)) << bad;
}

class DataEditorFindTest : public DataEditorTest {
protected:
    // Shows the dialog through the editor's own command and then overwrites both texts, so nothing
    // left in the fields from an earlier use matters. Boxes and direction buttons are not touched
    // here; a test that needs them sets them after this call.
    TFindReplaceDialog &OpenDialog(bool replacing, const std::string &text, const std::string &replacement = {})
    {
        TDataEditorFind &find = Find();
        if (replacing)
            find.ShowReplaceDialog();
        else
            find.ShowFindDialog();
        TFindReplaceDialog &dialog = replacing ? *find.ReplaceDialog1 : *find.FindDialog1;
        dialog.FindEdit->setText(QString::fromStdString(text));
        dialog.ReplaceEdit->setText(QString::fromStdString(replacement));
        return dialog;
    }
    // Looks the finder up from the fixture's current editor at each call, so it follows along when
    // a test opens a second editor. Open must have run first.
    TDataEditorFind &Find() { return TDataEditorFind::Of(*editor); }
    TSearchCell Hit() { return {Find().HitCol, Find().HitRow}; }
    // The background the grid paints near the right edge of a cell, clear
    // of its text and of the active cell's frame.
    QColor PaintedBack(int col, int row)
    {
        // Handles waiting events first, so that the picture shows the grid after the last search
        // or closing of the dialog.
        QApplication::processEvents();
        const QRect cell = editor->Sheet->GetCellRect(col, row);
        return editor->Sheet->grab().toImage().pixelColor(cell.right() - 5, cell.top() + 4);
    }
};

TEST_F(DataEditorFindTest, WholeWordTenSkipsAHundred)
{
    TDataEditor &ed = Open(MakeEditorData({{vtLabel, "Code", {"100", "10"}}}));
    // The search takes in the active cell itself. Row 3 holds "100", which the whole-word search
    // must pass over to reach "10" in row 4; without that option the same start gives row 3.
    ed.Sheet->SetActiveCell(1, 3);
    TFindReplaceDialog &dialog = OpenDialog(false, "10");
    dialog.WholeWordBox->setChecked(true);
    Find().FindDialog1Find(dialog);
    EXPECT_EQ(Hit(), (TSearchCell{1, 4}));
    dialog.reject();
    dialog.WholeWordBox->setChecked(false);
    ed.Sheet->SetActiveCell(1, 3);
    OpenDialog(false, "10");
    // Taken before the search, while the cell is still unmarked, to have a colour to compare with
    // once the dialog is closed.
    const QColor normal = PaintedBack(1, 3);
    Find().FindDialog1Find(dialog);
    EXPECT_EQ(Hit(), (TSearchCell{1, 3}));
    EXPECT_EQ(normal, ed.DataCellBack);
    EXPECT_EQ(PaintedBack(1, 3), ed.DataCellFore) << "a hit is painted with swapped colours";
    EXPECT_NE(ed.DataCellFore, ed.DataCellBack);
    EXPECT_EQ(ed.Sheet->GetActiveCol(), 1);
    EXPECT_EQ(ed.Sheet->GetActiveRow(), 3) << "the hit is the active cell";
    // Closing the dialog takes the mark off the hit cell, and the position of the dialog is in the
    // settings afterwards.
    dialog.reject();
    EXPECT_EQ(PaintedBack(1, 3), normal);
    // The position is stored as "x,y"; a comma at index 3 means that x was written with three
    // characters.
    EXPECT_EQ(AppSettings->ReadString("WindowsInfo", "FindDialogPos", "").find(','), 3u);
}

TEST_F(DataEditorFindTest, SearchesEndWithTheirMessages)
{
    TDataEditor &ed = Open(MakeEditorData({{vtLabel, "A", {"p", "hit", "q"}}, {vtLabel, "B", {"r", "s", "t"}}}));
    ed.Sheet->SetActiveCell(1, 3);
    TFindReplaceDialog &dialog = OpenDialog(false, "hit");
    Find().FindDialog1Find(dialog);
    EXPECT_EQ(Hit(), (TSearchCell{1, 4}));
    // The only hit is in row 4. Going on from there the walk passes column B, wraps round to
    // column A and ends with the message instead of reporting the same cell again.
    Find().FindDialog1Find(dialog);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Entire file has been searched"});
    // The next search starts again from the active cell.
    Find().FindDialog1Find(dialog);
    EXPECT_EQ(Hit(), (TSearchCell{1, 4}));
    dialog.reject();

    sink.Clear();
    ed.Sheet->SetSelectBlock(1, 3, 2, 5);
    // The active cell is set after the block, and the block has to outlast that for the search to
    // be limited to it.
    ed.Sheet->SetActiveCell(1, 3);
    OpenDialog(false, "hit");
    // Uses the reference from the first OpenDialog, so the test relies on the same dialog object
    // being shown again after reject.
    Find().FindDialog1Find(dialog);
    Find().FindDialog1Find(dialog);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Entire selected area has been searched"});
    dialog.reject();

    sink.Clear();
    OpenDialog(false, "zz");
    Find().FindDialog1Find(dialog);
    // A text that was not found at all gets its own message; the "has been searched" messages are
    // for a search that had a hit before.
    EXPECT_EQ(Messages(), std::vector<std::string>{"\"zz\" not found"});
    EXPECT_EQ(Hit(), NotFoundCell);
}

TEST_F(DataEditorFindTest, UpwardsFromBelowTheData)
{
    TDataEditor &ed = Open(MakeEditorData({{vtLabel, "A", {"hit", "b", "hit"}}}));
    // Row 15 is ten rows below the last case. The upward walk joins at row 5, which is itself a
    // hit, and the next search passes "b" in row 4 to reach row 3.
    ed.Sheet->SetActiveCell(1, 15);
    TFindReplaceDialog &dialog = OpenDialog(false, "hit");
    dialog.UpBtn->setChecked(true);
    Find().FindDialog1Find(dialog);
    EXPECT_EQ(Hit(), (TSearchCell{1, 5}));
    Find().FindDialog1Find(dialog);
    EXPECT_EQ(Hit(), (TSearchCell{1, 3}));
}

TEST_F(DataEditorFindTest, ReplaceAllOfAnInvalidTextChangesNothing)
{
    TDataEditor &ed = Open(MakeEditorData({{vtAngles, "Dir", {"1", "11", "21"}}}));
    // The checks at the end mean something only if filling the data set did not already mark it as
    // modified.
    ASSERT_FALSE(data->IsModified());
    const std::string before = SnapshotBytes(*data);
    ed.Sheet->SetActiveCell(1, 3);
    TFindReplaceDialog &dialog = OpenDialog(true, "1", "a");
    // Each cell contains a 1, and the results "a", "aa" and "2a" are no angles. All three are
    // refused, so the count is 0, and a run without a replacement must not leave an undo item.
    Find().ReplaceDialog1Replace(dialog, true);
    EXPECT_EQ(status.text, "Replace text invalid for this variable");
    EXPECT_EQ(Messages(), std::vector<std::string>{"Entire file has been searched; 0 replacements made."});
    EXPECT_FALSE(ed.UndoStack->GetUndoState().Enabled);
    EXPECT_FALSE(data->IsModified());
    EXPECT_EQ(SnapshotBytes(*data), before);
}

TEST_F(DataEditorFindTest, ReplaceAllIsOneUndoItem)
{
    TDataEditor &ed = Open(MakeEditorData({{vtLabel, "Note", {"ab", "cAb", "x", "ab"}}, {vtLabel, "N2", {"Ab", "", "", ""}}}));
    const std::string before = SnapshotBytes(*data);
    ed.Sheet->SetActiveCell(1, 3);
    TFindReplaceDialog &dialog = OpenDialog(true, "ab", "Q");
    // With case counting, "ab" is found in cases 1 and 4 of the first column, while "cAb" and "Ab"
    // stay; hence 2 replacements.
    dialog.MatchCaseBox->setChecked(true);
    Find().ReplaceDialog1Replace(dialog, true);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Entire file has been searched; 2 replacements made."});
    EXPECT_EQ(data->GetVariable(1)->GetAsString(1), "Q");
    EXPECT_EQ(data->GetVariable(1)->GetAsString(2), "cAb");
    EXPECT_EQ(data->GetVariable(1)->GetAsString(4), "Q");
    EXPECT_EQ(data->GetVariable(2)->GetAsString(1), "Ab");
    EXPECT_EQ(ed.Sheet->GetData(1, 3), "Q") << "the grid shows the data set again";
    EXPECT_EQ(ed.UndoStack->GetUndoState().Caption, "&Undo replace all");
    EXPECT_TRUE(data->IsModified());
    // One undo has to bring back both cells and the unmodified state. Comparing the snapshots also
    // catches a change in a cell that is not checked by name.
    ed.Undo();
    EXPECT_EQ(SnapshotBytes(*data), before);
    EXPECT_FALSE(data->IsModified());
}

TEST_F(DataEditorFindTest, ReplacedDayNamesAreWrittenAsTheLocaleWritesThem)
{
    TDataEditor &ed = Open(MakeEditorData({{vtDayOfWeek, "Day", {"Monday", "Friday"}}}));
    ed.Sheet->SetActiveCell(1, 3);
    TFindReplaceDialog &dialog = OpenDialog(true, "Monday", "tuesday");
    // A single replacement is read as a typed entry would be, so the lower-case name is stored as
    // the day and comes back in the locale's spelling. It is also named in the undo list like an
    // ordinary edit.
    Find().ReplaceDialog1Replace(dialog, false);
    EXPECT_EQ(data->GetVariable(1)->GetAsString(1), "Tuesday");
    EXPECT_EQ(ed.UndoStack->GetUndoState().Caption, "&Undo editing");
    dialog.reject();

    ed.Sheet->SetActiveCell(1, 3);
    OpenDialog(true, "Fri", "Xyz");
    // Replacing "Fri" inside "Friday" gives "Xyzday", which is no day. Pressing the button a
    // second time must not force it in either.
    Find().ReplaceDialog1Replace(dialog, false);
    Find().ReplaceDialog1Replace(dialog, false);
    EXPECT_EQ(data->GetVariable(1)->GetAsString(2), "Friday");
    EXPECT_EQ(status.text, "Replace text invalid for this variable");
}

TEST_F(DataEditorFindTest, ReplaceDialogScreenshot)
{
    Open(MakeEditorData({{vtAngles, "Dir", {"10"}}}));
    TFindReplaceDialog &dialog = OpenDialog(true, "10", "20");
    QApplication::processEvents();
    EXPECT_EQ(dialog.windowTitle(), "Replace");
    EXPECT_TRUE(dialog.DownBtn->isChecked());
    // Saving an image does not create its folder; the call does no harm if the folder is there
    // already.
    std::filesystem::create_directories("test-artifacts");
    EXPECT_TRUE(dialog.grab().toImage().save(QStringLiteral("test-artifacts/replace-dialog.png")));
    dialog.reject();
    TFindReplaceDialog &find = OpenDialog(false, "10");
    QApplication::processEvents();
    EXPECT_TRUE(find.grab().toImage().save(QStringLiteral("test-artifacts/find-dialog.png")));
}

// A hit remembered by the dialog is not trusted once the data changed
// under it: the search starts again, and nothing is written outside the data.
TEST_F(DataEditorFindTest, ReplaceAfterTheDataChangedUnderTheHit)
{
    // The change runs between the find that sets the hit and the replace that would use it.
    struct Case {
        const char *name;
        std::vector<EditorColumn> columns;
        std::function<void(TDataEditor &)> change;
        // The labels of every column afterwards, per case.
        std::vector<std::vector<std::string>> after;
    };
    // In the first two cases the hit cell is gone and no "x" is left, so nothing may be written.
    // In the third the hit in row 3 becomes "c"; the new search passes it and "b", and the same
    // press replaces the "x" in row 5.
    const std::vector<Case> cases = {
        {"hit column deleted",
         {{vtLabel, "A", {"a", "b"}}, {vtLabel, "B", {"x", "y"}}},
         [](TDataEditor &ed) { ed.DeleteCols(2, 2); },
         {{"a", "b"}}},
        {"hit case deleted",
         {{vtLabel, "A", {"a", "b", "x"}}},
         [](TDataEditor &ed) { ed.DeleteRows(4, 5); },
         {{"a"}}},
        {"hit cell edited",
         {{vtLabel, "A", {"x", "b", "x"}}},
         [](TDataEditor &ed) {
             // Setting the text changes the grid alone. The change handler is called by hand so
             // that the editor stores "c" in the data set, as it does after typing.
             ed.Sheet->SetData(1, 3, "c");
             int col = 1, row = 3;
             ed.Sheet->OnChange(*ed.Sheet, col, row);
         },
         {{"c", "b", "Q"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TDataEditor &ed = Open(MakeEditorData(c.columns));
        ed.Sheet->SetActiveCell(1, 3);
        TFindReplaceDialog &dialog = OpenDialog(true, "x", "Q");
        Find().FindDialog1Find(dialog);
        // Without a hit to remember, the change that follows would test nothing.
        ASSERT_GE(Find().HitCol, 1);
        c.change(ed);
        // Puts the start of the new search at a known cell, wherever the change left the active
        // one.
        ed.Sheet->SetActiveCell(1, 3);
        Find().ReplaceDialog1Replace(dialog, false);
        // Stops here on a wrong count, because the loop below uses the expected columns to index
        // the variables.
        ASSERT_EQ(data->GetVariableCount(), static_cast<int32_t>(c.after.size()));
        for (size_t v = 0; v < c.after.size(); ++v) {
            const TZavVariable &variable = *data->GetVariable(static_cast<int32_t>(v + 1));
            std::vector<std::string> cells;
            for (int32_t i = 1; i <= variable.Count; ++i)
                cells.push_back(variable.GetAsString(i));
            EXPECT_EQ(cells, c.after[v]);
        }
        dialog.reject();
        // The editor works on the data set the fixture owns, and the next Open replaces that data
        // set. The old editor has to go first; the fixture's QPointer becomes null by itself.
        delete &ed;
    }
}

// A find text inside the value replaces part of the whole stored value,
// not of the rounded text the cell shows: the parts not replaced keep
// their decimals and seconds. One that covers all the cell shows replaces
// the whole value, hidden digits and seconds too, and one that takes in a
// number's last shown digit replaces the digits hidden behind it.
TEST_F(DataEditorFindTest, ReplaceKeepsWhatTheCellDoesNotShow)
{
    struct Case {
        const char *name;
        int type;
        const char *stored;
        const char *find, *replacement;
        bool all;
        double expected; // GetAsFloat afterwards (a time as its angle)
    };
    // A time is compared as an angle, 15 degrees to the hour: 11:15:30 is 165 + 3.875 = 168.875.
    // The angle 10.12345 shows as 10.123; replacing each 1 by 2 gives 20.223, and the hidden 45
    // stays behind it. Replacing the shown end "23" by "9" gives 10.19 without the 45. 10.12367
    // shows as 10.124, so "24" is found there and 10.15 results. 9.99996 shows as 10.000, but
    // "10." exists only through rounding, so the value stays.
    const Case cases[] = {
        {"time, single", vtTime, "10:15:30", "10", "11", false, 168.875},
        {"angle, all", vtAngles, "10.12345", "1", "2", true, 20.22345},
        {"angle, single", vtAngles, "10.12345", "10", "30", false, 30.12345},
        {"linear, all", vtLinear, "5.0001234", "5", "7", true, 7.0001234},
        {"angle shown whole, single", vtAngles, "10.12345", "10.123", "10.5", false, 10.5},
        {"linear shown whole, all", vtLinear, "10.12345", "10.123", "10.5", true, 10.5},
        {"time shown whole, single", vtTime, "10:15:30", "10:15", "11:00", false, 165},
        {"angle, the end of what is shown, single", vtAngles, "10.12345", "0.123", "0.5", false, 10.5},
        {"linear, the last digits shown, all", vtLinear, "10.12345", "23", "9", true, 10.19},
        {"linear, a rounded last digit, all", vtLinear, "10.12367", "24", "5", true, 10.15},
        {"percentage, the last digits shown, single", vtCircPercent, "12.5006", "01", "04", false, 12.504},
        {"time, the minutes shown last keep the seconds", vtTime, "10:15:30", "15", "20", false, 155.125},
        {"only in the rounding", vtLinear, "9.99996", "10.", "20.", true, 9.99996},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TDataEditor &ed = Open(MakeEditorData({{c.type, "V", {c.stored}}}));
        ed.Sheet->SetActiveCell(1, 3);
        TFindReplaceDialog &dialog = OpenDialog(true, c.find, c.replacement);
        Find().ReplaceDialog1Replace(dialog, c.all);
        // Compared exactly and not within a tolerance, so a replacement must give the very number
        // that reading the new text would give.
        EXPECT_EQ(data->GetVariable(1)->GetAsFloat(1), c.expected);
        dialog.reject();
        // Closes this editor before the next pass puts another data set in place of the one it
        // shows.
        delete &ed;
    }
}
