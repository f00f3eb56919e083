// Execute, undo and redo of every data-editor item on small data sets:
// undo must give back the snapshot bytes and the settings of before, redo
// those of after, and each step moves the modification count by what the
// item changed.
#include "tests/editor/DataEditorFixture.h"

#include "base/Exceptions.h"
#include "datamodel/DataClipboard.h"
#include "datamodel/DataPreparation.h"
#include "datamodel/DataSetLimits.h"
#include "datamodel/Zav2DatEditing.h"
#include "datamodel/ZavFloat.h"
#include "editor/DataEditorCellUndo.h"
#include "editor/DataEditorRowColUndo.h"
#include "editor/DataEditorSnapshotUndo.h"
#include "editor/DataEditorVarUndo.h"
#include "editor/FreqDataEditUndo.h"
#include "editor/FreqModeEdit.h"

#include <QDialog>
#include <QTimer>

#include <filesystem>
#include <functional>

using namespace zav;
using namespace zavtest;

namespace {

// Steps by 37 and wraps at 360, so the values are whole degrees that stay distinct but do not rise
// throughout: from start 1 they run 1, 38, 75 up to 334, then 371 wraps to 11. Twenty cases pass
// that wrap once, which gives the sort item something to reorder.
std::vector<std::string> Column(int count, int start = 1)
{
    std::vector<std::string> cells;
    for (int i = 0; i < count; ++i)
        cells.push_back(std::to_string((start + i * 37) % 360));
    return cells;
}

// Three variables that lean on each other: Dir is paired with Len, and Site splits the cases
// alternately into A and B. The tests then group by variable 3 and filter by variable 2, so
// deleting or retyping a column also touches a setting that undo has to bring back.
std::unique_ptr<TZav2Dat> TwentyCases()
{
    auto set = MakeEditorData({{vtAngles, "Dir", Column(20)},
                               {vtLinear, "Len", Column(20, 5)},
                               {vtSubgroup, "Site", {"A", "B", "A", "B", "A", "B", "A", "B", "A", "B",
                                                     "A", "B", "A", "B", "A", "B", "A", "B", "A", "B"}}});
    // PairedVar holds the 1-based number of the partner variable, and 0 stands for no partner, as
    // the check after deleting Len shows.
    static_cast<TZavFloat *>(set->GetVariable(1))->PairedVar = 2;
    return set;
}

// What the snapshot bytes leave out: the subgrouping, the filter variable
// and switch; and, to be plain, the pairs and every subgroup label list.
// The subgrouping's labels and cases are built anew by every preparation,
// so they are left out (built) where one may have run since.
std::string Settings(const TZav2Dat &data, bool built = true)
{
    std::string text;
    // Without a subgrouping the text starts at the filter part, so a subgrouping that was lost or
    // wrongly created makes two texts differ even when built is false.
    if (data.Grouping) {
        text += "grouping " + std::to_string(data.Grouping->SourceIndex) + " " +
                std::to_string(data.Grouping->Summary) + ":";
        for (const std::string &label : data.Grouping->Labels)
            text += built ? " " + label : "";
        text += "; cases";
        // With built false this loop ends at once and the label loop above adds nothing; the
        // source variable and the summary setting are still compared.
        for (int32_t i = 1; built && i <= data.Grouping->Count; ++i)
            text += " " + data.Grouping->GetAsString(i);
    }
    text += "; filter " + std::to_string(data.FilterVar) + (data.FilterActive ? " on" : " off") + "; pairs";
    for (int32_t i = 1; i <= data.GetVariableCount(); ++i) {
        const TZavVariable *variable = data.GetVariable(i);
        if (const auto *number = dynamic_cast<const TZavFloat *>(variable))
            text += " " + std::to_string(number->PairedVar);
        // These are the subgroup variable's own labels, not the subgrouping's, and they are
        // written whatever built says. A label that a preparation dropped must therefore be back
        // in the list after undo.
        if (const auto *group = dynamic_cast<const TZavGroup *>(variable)) {
            text += " labels";
            for (const std::string &label : group->Labels)
                text += " " + label;
        }
    }
    return text;
}

void NoCheck(const TZav2Dat &) {}
void NoPrepare(TZav2Dat &) {}

// One row of the table below. The runner sets grouping and filter, calls prepare, takes the
// snapshot of before, and only then calls make. Whatever make changes in the data set itself
// therefore counts as part of the item's work and has to be undone too.
struct ItemCase {
    const char *name;
    std::function<std::unique_ptr<TUndoItem>(TDataEditor &)> make;
    // Checked after Execute and again after Redo (unless a save or an
    // analysis between has prepared the data since).
    std::function<void(const TZav2Dat &)> checkDone;
    // Checked after Undo, besides the bytes.
    std::function<void(const TZav2Dat &)> checkUndone;
    // The changes the item counts: none for one that changed nothing.
    int changes = 1;
    // Run on the data set before the item is made.
    std::function<void(TZav2Dat &)> prepare = NoPrepare;
};


} // namespace

class DataEditorUndoTest : public DataEditorTest {};

// Each item runs three times on a fresh data set: undisturbed, with a save between do and undo,
// and with an analysis there. The comparison of bytes and settings is the main check; the lambdas
// of a case add what the item in particular must have done.
TEST_F(DataEditorUndoTest, EveryItemUndoesAndRedoesExactly)
{
    TMemoryDataClipboard clipboard;
    // The paste items read whatever clipboard is installed, so a clipboard in memory takes its
    // place for the test. The former one is kept to be put back at the end.
    TDataClipboard *previous = SetDataClipboard(&clipboard);
    // Declared outside the table because the frequency item gets a bare pointer to this dialog.
    // The dialog has to live beyond the make lambda, through Undo and Redo.
    std::unique_ptr<TFreqModeEdit> freq;
    // Ten lines of two cells, from 100 and 0 to 109 and 9. Pasted at column 1 they fill Dir and
    // Len, and leave Site missing in the new cases.
    std::string tenLines;
    for (int i = 0; i < 10; ++i)
        tenLines += std::to_string(100 + i) + "\t" + std::to_string(i) + "\r\n";

    // Positions are sheet positions: row 1 holds the type, row 2 the name, and case n sits in row
    // n + 2. Deleting and inserting items take the count first and then the first column or row.
    // So ten rows deleted from row 20 begin at case 18, only cases 18 to 20 exist, and 17 remain.
    const std::vector<ItemCase> cases = {
        {"cell below the data",
         [](TDataEditor &ed) {
             // The cell is typed into the grid first and the item then carries it over to the
             // data. Row 26 is case 24, so the data set must grow by four cases, not by one.
             ed.Sheet->SetData(1, 26, "45");
             return std::make_unique<TSSChangeCellUndoItem>(-1, 1, 26, &ed);
         },
         [](const TZav2Dat &d) { EXPECT_EQ(d.GetCaseCount(), 24); },
         [](const TZav2Dat &d) { EXPECT_EQ(d.GetCaseCount(), 20); }},
        {"type cell",
         [](TDataEditor &ed) {
             ed.Sheet->SetValue(2, 1, "0");   // Angles
             return std::make_unique<TSSChangeCellUndoItem>(-1, 2, 1, &ed);
         },
         [](const TZav2Dat &d) { EXPECT_EQ(d.GetVariable(2)->VarType, vtAngles); },
         [](const TZav2Dat &d) {
             // The type cell held Linear before, and the pair hangs on that type. Undo has to
             // restore both the type and the link from Dir to Len.
             EXPECT_EQ(d.GetVariable(2)->VarType, vtLinear);
             EXPECT_EQ(static_cast<const TZavFloat *>(d.GetVariable(1))->PairedVar, 2);
         }},
        {"name cell",
         [](TDataEditor &ed) {
             ed.Sheet->SetData(1, 2, "Bearing");
             return std::make_unique<TSSChangeCellUndoItem>(-1, 1, 2, &ed);
         },
         [](const TZav2Dat &d) { EXPECT_EQ(d.GetVarName(1), "Bearing"); }, NoCheck},
        {"clear with the type row",
         [](TDataEditor &ed) { return std::make_unique<TSSClearCellsUndoItem>(-1, 2, 5, 1, 1, &ed); },
         [](const TZav2Dat &d) {
             // Five rows from row 1 take in the type, the name and cases 1 to 3. The name and the
             // values go, but the types stay as they were; case 4 lies just past the block and
             // shows that clearing stops in time.
             EXPECT_EQ(d.GetVarName(1), "");
             EXPECT_EQ(d.GetVariable(1)->VarType, vtAngles);
             EXPECT_EQ(d.GetVariable(2)->VarType, vtLinear);
             EXPECT_TRUE(d.GetVariable(2)->IsMissing(3));
             EXPECT_FALSE(d.GetVariable(2)->IsMissing(4));
         },
         NoCheck},
        {"ten lines pasted at case 21 of 20",
         [&](TDataEditor &ed) {
             // Row 23 is case 21, the first row after the data, so the paste only appends: 20 + 10
             // = 30 cases.
             clipboard.SetTextOnly(tenLines);
             return std::make_unique<TSSPasteCellsUndoItem>(-1, 1, 23, &ed);
         },
         [](const TZav2Dat &d) { EXPECT_EQ(d.GetCaseCount(), 30); },
         [](const TZav2Dat &d) { EXPECT_EQ(d.GetCaseCount(), 20); }},
        {"paste beyond the last column",
         [&](TDataEditor &ed) {
             // Two cells to a line starting at column 3: the first goes into Site, the second
             // needs a fourth variable that the paste has to create.
             clipboard.SetTextOnly("1\t2\r\n3\t4\r\n");
             return std::make_unique<TSSPasteCellsUndoItem>(-1, 3, 3, &ed);
         },
         [](const TZav2Dat &d) { EXPECT_EQ(d.GetVariableCount(), 4); },
         [](const TZav2Dat &d) { EXPECT_EQ(d.GetVariableCount(), 3); }},
        {"every column deleted",
         [](TDataEditor &ed) { return std::make_unique<TSSDelColsUndoItem>(-1, 3, 1, &ed); },
         [](const TZav2Dat &d) {
             // A data set is never left without a variable here: deleting all three leaves a
             // single one of type Angles. The ASSERT leaves only this lambda, so the runner still
             // goes on to Undo and Redo.
             ASSERT_EQ(d.GetVariableCount(), 1);
             EXPECT_EQ(d.GetVariable(1)->VarType, vtAngles);
         },
         [](const TZav2Dat &d) { EXPECT_EQ(d.GetVariableCount(), 3); }},
        {"rows deleted past the end",
         [](TDataEditor &ed) { return std::make_unique<TSSDelRowsUndoItem>(-1, 10, 20, &ed); },
         [](const TZav2Dat &d) { EXPECT_EQ(d.GetCaseCount(), 17); }, NoCheck},
        {"columns inserted",
         [](TDataEditor &ed) { return std::make_unique<TSSInsColsUndoItem>(-1, 2, 2, &ed); },
         [](const TZav2Dat &d) { EXPECT_EQ(d.GetVariableCount(), 5); }, NoCheck},
        {"rows inserted",
         [](TDataEditor &ed) { return std::make_unique<TSSInsRowsUndoItem>(-1, 3, 4, &ed); },
         [](const TZav2Dat &d) { EXPECT_EQ(d.GetCaseCount(), 23); }, NoCheck},
        {"type change creating a variable",
         [](TDataEditor &ed) {
             return std::make_unique<TSSChangeVarTypeUndoItem>(-1, 0, true, false, vtLinear, 1, 1, 3, &ed);
         },
         [](const TZav2Dat &d) {
             // The new variable comes in at position 2, after column 1, and pushes Len and Site
             // one place to the right. Stored variable numbers such as the pair, the filter and
             // the grouping source must move along, and move back on undo.
             ASSERT_EQ(d.GetVariableCount(), 4);
             EXPECT_EQ(d.GetVariable(2)->VarType, vtLinear);
             EXPECT_EQ(d.GetVariable(1)->VarType, vtAngles);
         },
         [](const TZav2Dat &d) { EXPECT_EQ(d.GetVariableCount(), 3); }},
        {"fill beyond the data",
         [](TDataEditor &ed) {
             TFillDataParams params;
             params.FillKind = fkIncrementing;
             params.Column = 2;
             // The fill counts in cases, not in sheet rows: cases 15 to 24 get 1, 2, 3 and so on,
             // so case 24 holds 10 and the data set grows by four.
             params.FirstRow = 15;
             params.RowCount = 10;
             params.LastRow = 24;
             params.StartValue = "1";
             params.StepValue = "1";
             return std::make_unique<TSSFillDataUndoItem>(-1, params, 2, 3, &ed);
         },
         [](const TZav2Dat &d) {
             EXPECT_EQ(d.GetCaseCount(), 24);
             EXPECT_DOUBLE_EQ(d.GetVariable(2)->GetAsFloat(24), 10);
         },
         NoCheck},
        {"sort",
         [](TDataEditor &ed) {
             return std::make_unique<TSSSortDataUndoItem>(-1, true, true, 0, 1, 1, 3, &ed);
         },
         [](const TZav2Dat &d) {
             // Only the sorted variable is checked for order, and equal neighbours would pass.
             // That the other variables return to their places is left to the byte comparison
             // after Undo.
             for (int i = 2; i <= 20; ++i)
                 EXPECT_LE(d.GetVariable(1)->GetAsFloat(i - 1), d.GetVariable(1)->GetAsFloat(i));
         },
         NoCheck},
        {"empty paste",
         [&](TDataEditor &ed) {
             // An empty clipboard makes a paste that changes nothing. The item still goes through
             // Execute, Undo and Redo, but the modification count must stay at 0 and the bytes
             // must stay equal.
             clipboard.SetTextOnly("");
             return std::make_unique<TSSPasteCellsUndoItem>(-1, 1, 3, &ed);
         },
         NoCheck, NoCheck, 0},
        {"subgrouping column deleted",
         [](TDataEditor &ed) { return std::make_unique<TSSDelColsUndoItem>(-1, 1, 3, &ed); },
         [](const TZav2Dat &d) { EXPECT_FALSE(d.Grouping); }, NoCheck},
        {"linear partner and filter variable deleted",
         [](TDataEditor &ed) { return std::make_unique<TSSDelColsUndoItem>(-1, 1, 2, &ed); },
         [](const TZav2Dat &d) {
             // Column 2 was both Dir's partner and the filter variable. Both references must drop
             // to 0 instead of pointing at Site, which has moved up to number 2.
             EXPECT_EQ(static_cast<const TZavFloat *>(d.GetVariable(1))->PairedVar, 0);
             EXPECT_EQ(d.FilterVar, 0);
         },
         NoCheck},
        {"new subgroup label typed",
         [](TDataEditor &ed) {
             ed.Sheet->SetData(3, 4, "C");
             return std::make_unique<TSSChangeCellUndoItem>(-1, 3, 4, &ed);
         },
         [](const TZav2Dat &d) { EXPECT_EQ(d.GetVariable(3)->GetAsString(2), "C"); }, NoCheck},
        {"new subgroup label typed over the only case of a label",
         [](TDataEditor &ed) {
             // Row 3 is case 1, the only A left after the preparation below. Once Cee replaces it,
             // no case uses A, so the save in between may drop that label from the list and undo
             // has to bring it back.
             ed.Sheet->SetData(3, 3, "Cee");
             return std::make_unique<TSSChangeCellUndoItem>(-1, 3, 3, &ed);
         },
         [](const TZav2Dat &d) { EXPECT_EQ(d.GetVariable(3)->GetAsString(1), "Cee"); },
         [](const TZav2Dat &d) { EXPECT_EQ(d.GetVariable(3)->GetAsString(1), "A"); }, 1,
         [](TZav2Dat &d) {
             // The even cases are B already, so setting the odd ones from 3 to 19 leaves case 1 as
             // the only A.
             for (int32_t i = 3; i <= 20; i += 2)
                 d.GetVariable(3)->SetAsString(i, "B");
             // The runner grouped the cases before this ran. Grouping again rebuilds the
             // subgrouping from the new labels, so that the settings of before describe the data
             // as they are now.
             d.SetGrouping(d.GetVariable(3), dsNone);
         }},
        {"number typed with more decimals than shown",
         [](TDataEditor &ed) {
             // The comparison is exact on purpose: the item must take over the typed text, not the
             // rounded form the cell displays.
             ed.Sheet->SetData(2, 3, "10.12345");
             return std::make_unique<TSSChangeCellUndoItem>(-1, 2, 3, &ed);
         },
         [](const TZav2Dat &d) { EXPECT_EQ(d.GetVariable(2)->GetAsFloat(1), 10.12345); }, NoCheck},
        {"type change parting the pair",
         [](TDataEditor &ed) {
             return std::make_unique<TSSChangeVarTypeUndoItem>(-1, 0, false, false, vtLabel, 2, 2, 3, &ed);
         },
         [](const TZav2Dat &d) { EXPECT_EQ(d.GetVariable(2)->VarType, vtLabel); }, NoCheck},
        {"paste of a type parting the pair",
         [&](TDataEditor &ed) {
             // A word cannot be an angle, so the empty Dir column becomes a Label variable and can
             // no longer be the partner of Len.
             clipboard.SetTextOnly("abc\r\n");
             return std::make_unique<TSSPasteCellsUndoItem>(-1, 1, 3, &ed);
         },
         [](const TZav2Dat &d) { EXPECT_EQ(d.GetVariable(1)->VarType, vtLabel); }, NoCheck, 1,
         // An empty Angles column takes the type of what is pasted into it.
         [](TZav2Dat &d) { d.GetVariable(1)->SetAllMissing(); }},
        {"frequency edit",
         [&](TDataEditor &ed) {
             freq = std::make_unique<TFreqModeEdit>();
             freq->SetVarType(vtLinear);
             freq->SetData(*ed.GetDataSet()->GetVariable(2));
             // The values of Len are all different, so each row of the table starts with frequency
             // 1. Raising the first to 3 adds two cases, 20 + 2 = 22.
             freq->SS->SetData(2, 1, "3");
             // The grid has to be read into the dialog before the item is made, since there is no
             // OK click here to do it.
             freq->ReadTable();
             return std::make_unique<TSSFreqDataEditUndoItem>(-1, freq.get(), 2, 3, &ed);
         },
         [](const TZav2Dat &d) { EXPECT_EQ(d.GetCaseCount(), 22); }, NoCheck},
        {"replace all",
         [](TDataEditor &ed) {
             // This item and the layout item below must exist before the data set changes, because
             // they keep the state of before when they are made. If the change came first, undo
             // would restore the changed data.
             auto item = std::make_unique<TSSReplaceAllUndoItem>(-1, 1, 3, &ed);
             ed.GetDataSet()->GetVariable(3)->SetAsString(1, "Z");
             return item;
         },
         NoCheck, NoCheck},
        {"layout change",
         [](TDataEditor &ed) {
             auto item = std::make_unique<TSSChangeLayoutUndoItem>(-1, 1, 3, &ed);
             SplitBySubgroup(*ed.GetDataSet());
             return item;
         },
         NoCheck, NoCheck},
    };

    // A save or an analysis between do and undo prepares the data: unused
    // labels and blank rows go behind the undo stack's back. Undo must
    // still give back the data of before, and redo those of the
    // preparation.
    struct Between {
        const char *name;
        std::function<void(TZav2Dat &)> run;   // none: nothing runs between
    };
    const Between betweens[] = {
        {"", nullptr},
        {", saved between",
         [this](TZav2Dat &d) { EXPECT_TRUE(d.WriteDataFile(dir.file("saved.zav").string(), 2)); }},
        // by the subgrouping in place, which the analysis leaves as it is
        {", analysed between",
         [](TZav2Dat &d) { TAnalysisData analysis(d.Grouping ? d.Grouping->SourceIndex : 0, dsNone); }},
    };
    for (const Between &between : betweens)
        for (const ItemCase &c : cases) {
            SCOPED_TRACE(std::string(c.name) + between.name);
            // When something runs between, the built labels and cases of the subgrouping are left
            // out of every settings text, on both sides of each comparison.
            const bool prepared = between.run != nullptr;
            TDataEditor &ed = Open(TwentyCases());
            data->SetGrouping(data->GetVariable(3), dsNone);
            data->SetFilterVar(2);
            data->SetFilterActive(true);
            c.prepare(*data);
            // Taken after the case's own preparation and before the item is made, so Undo is
            // measured against exactly this state.
            const std::string before = SnapshotBytes(*data);
            const std::string settingsBefore = Settings(*data, !prepared);
            ed.DoUndoAction(c.make(ed));
            EXPECT_EQ(data->ModifiedCount, c.changes);
            c.checkDone(*data);
            // Checks both directions: an item that counts a change must alter the bytes, and one
            // that counts none must leave them alone.
            EXPECT_EQ(SnapshotBytes(*data) != before, c.changes != 0);
            if (prepared)
                between.run(*data);
            // Taken after the save or analysis, not straight after Execute, because Redo has to
            // return to the prepared data. For the same reason the case's own check is repeated
            // below only when nothing ran between.
            const std::string after = SnapshotBytes(*data);
            const std::string settingsAfter = Settings(*data, !prepared);

            ed.Undo();
            // Undo takes back exactly what the item had counted, so the data set counts as
            // unmodified again.
            EXPECT_EQ(data->ModifiedCount, 0);
            EXPECT_EQ(SnapshotBytes(*data), before);
            EXPECT_EQ(Settings(*data, !prepared), settingsBefore);
            c.checkUndone(*data);

            ed.Redo();
            EXPECT_EQ(data->ModifiedCount, c.changes);
            EXPECT_EQ(SnapshotBytes(*data), after);
            EXPECT_EQ(Settings(*data, !prepared), settingsAfter);
            if (!prepared)
                c.checkDone(*data);
            // The grid has two head rows and never shows fewer than 20 case rows: 17 cases give 22
            // rows, 30 cases give 32. Checking it last shows that the sheet was resized along with
            // the data.
            EXPECT_EQ(ed.RowCount(), 2 + std::max(data->GetCaseCount(), 20));
            delete &ed;
        }
    // The clipboard in memory is a local variable, so the former one must be back in place before
    // this function returns.
    SetDataClipboard(previous);
}

// However the label list was rebuilt since, undo gives the case its label
// by text and the list its labels of before.
TEST_F(DataEditorUndoTest, UndoOfANewLabelFindsTheOldLabelByItsText)
{
    TDataEditor &ed = Open(MakeEditorData({{vtSubgroup, "Site", {"A", "B", "B"}}}));
    ed.Sheet->SetData(1, 3, "Cee");
    ed.DoUndoAction(std::make_unique<TSSChangeCellUndoItem>(-1, 1, 3, &ed));
    // The reference is used again after Undo, which relies on the cell item restoring the variable
    // in place and not replacing the object.
    auto &site = dynamic_cast<TZavGroup &>(*data->GetVariable(1));
    site.RemoveUnusedLabels();
    ASSERT_EQ(site.Labels, (std::vector<std::string>{"B", "Cee"}));
    ed.Undo();
    EXPECT_EQ(site.GetAsString(1), "A");
    EXPECT_EQ(site.Labels, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(ed.Sheet->GetData(1, 3), "A");
}

// What was undone was done on rows a save has removed since: it can no
// longer be redone, and the undo of what came before still finds its rows.
TEST_F(DataEditorUndoTest, ASaveThatRemovesRowsLeavesNothingToRedo)
{
    TDataEditor &ed = Open(TwentyCases());
    const std::string before = SnapshotBytes(*data);
    ed.DoUndoAction(std::make_unique<TSSInsRowsUndoItem>(-1, 3, 4, &ed));
    ed.Sheet->SetData(1, 10, "45");
    ed.DoUndoAction(std::make_unique<TSSChangeCellUndoItem>(-1, 1, 10, &ed));
    ed.Undo();
    ASSERT_TRUE(ed.UndoStack->CanRedo());
    ASSERT_TRUE(data->WriteDataFile(dir.file("saved.zav").string(), 2));
    EXPECT_EQ(data->GetCaseCount(), 20);
    EXPECT_FALSE(ed.UndoStack->CanRedo());
    // This undoes the insertion whose rows the save has already removed. It must not delete three
    // real cases in their place: the data are back at 20 cases and must match the first snapshot.
    ed.Undo();
    EXPECT_EQ(SnapshotBytes(*data), before);
}

// Checks by value what a type change and its undo could lose silently: the variable keeps its
// number, so the grouping, filter and pair that refer to numbers must still hold.
TEST_F(DataEditorUndoTest, UndoingTheTypeChangeKeepsTheSubgroupingAndTheFilter)
{
    TDataEditor &ed = Open(TwentyCases());
    data->SetGrouping(data->GetVariable(3), dsNone);
    data->SetFilterVar(2);
    ed.Sheet->SetValue(2, 1, "0");
    ed.DoUndoAction(std::make_unique<TSSChangeCellUndoItem>(-1, 2, 1, &ed));
    ed.Undo();
    ASSERT_TRUE(data->Grouping);
    EXPECT_EQ(data->Grouping->SourceIndex, 3);
    EXPECT_EQ(data->FilterVar, 2);
    EXPECT_EQ(static_cast<TZavFloat *>(data->GetVariable(1))->PairedVar, 2);
}

TEST_F(DataEditorUndoTest, SnapshotsRestoreTheSubgroupingAndLeaveNoFileBehind)
{
    TDataEditor &ed = Open(TwentyCases());
    data->SetGrouping(data->GetVariable(3), dsNone);
    auto item = std::make_unique<TSSSortDataUndoItem>(-1, true, false, 0, 2, 1, 3, &ed);
    const std::string beforeFile = item->BeforeFile();
    // The item moves into the undo stack, so a plain pointer is kept to ask it for its second
    // file. The pointer is good only until the stack is cleared; after that the copied paths are
    // used.
    TSSSortDataUndoItem *sort = item.get();
    ed.DoUndoAction(std::move(item));
    ed.Undo();
    ASSERT_TRUE(data->Grouping);
    // Case 2 has label B in the original order. Reading it through the subgrouping shows that the
    // cases were assigned again and not just the source variable remembered.
    EXPECT_EQ(data->Grouping->GetLabel(data->Grouping->GetLabelIndex(2)), "B");
    const std::string afterFile = sort->AfterFile();
    ASSERT_TRUE(std::filesystem::exists(beforeFile));
    ASSERT_TRUE(std::filesystem::exists(afterFile));
    ed.Redo();
    ed.UndoStack->Clear();
    EXPECT_FALSE(std::filesystem::exists(beforeFile));
    EXPECT_FALSE(std::filesystem::exists(afterFile));
}

TEST_F(DataEditorUndoTest, AFailedPasteLeavesTheDataAsTheyWere)
{
    TMemoryDataClipboard clipboard;
    TDataClipboard *previous = SetDataClipboard(&clipboard);
    TDataEditor &ed = Open(TwentyCases());
    const std::string before = SnapshotBytes(*data);
    // Far beyond the limits of the data set: refused before anything changes.
    std::string wide(MaxDataVariables + 5, '\t');
    // A line with MaxDataVariables + 5 tabs has one cell more than tabs, so it asks for more
    // variables than a data set may have even when pasted at column 1.
    clipboard.SetTextOnly(wide + "\r\n");
    ed.Sheet->SetActiveCell(1, 3);
    ed.PasteFromClipboard();
    EXPECT_EQ(SnapshotBytes(*data), before);
    EXPECT_EQ(data->ModifiedCount, 0);
    ASSERT_FALSE(Messages().empty());
    EXPECT_NE(Messages().back().find("too large"), std::string::npos);
    SetDataClipboard(previous);
}

TEST_F(DataEditorUndoTest, AFailedFillLeavesTheDataAsTheyWere)
{
    TDataEditor &ed = Open(TwentyCases());
    const std::string before = SnapshotBytes(*data);
    TFillDataParams params;
    params.FillKind = fkIncrementing;
    params.Column = 1;
    params.FirstRow = 15;
    params.RowCount = 20;
    params.LastRow = 34;
    params.StartValue = "north";
    params.StepValue = "1";
    // Twenty cases from case 15 would extend the data to case 34, but the start value is no
    // number. The conversion has to fail before the data set grows, and the failed item must not
    // stay on the undo stack.
    EXPECT_THROW(ed.DoUndoAction(std::make_unique<TSSFillDataUndoItem>(-1, params, 1, 3, &ed)), EConvertError);
    EXPECT_EQ(SnapshotBytes(*data), before);
    EXPECT_EQ(data->ModifiedCount, 0);
    EXPECT_FALSE(ed.UndoStack->CanUndo());
}

// The commands that change the data set before they push their item
// still count one change.
TEST_F(DataEditorUndoTest, LayoutAndXYCommandsCountOneChange)
{
    struct Case {
        const char *name;
        std::vector<EditorColumn> columns;
        void (TDataEditor::*command)();
        int variablesAfter;
    };
    const std::vector<Case> cases = {
        {"consolidate", {{vtAngles, "A", {"1", "2"}}, {vtAngles, "B", {"3", "4"}}}, &TDataEditor::ChangeLayout, 2},
        {"x/y", {{vtLinear, "X0", {"0"}}, {vtLinear, "Y0", {"0"}}, {vtLinear, "X1", {"1"}}, {vtLinear, "Y1", {"1"}}},
         &TDataEditor::ConvertXY, 6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TDataEditor &ed = Open(MakeEditorData(c.columns));
        const std::string before = SnapshotBytes(*data);
        // The command blocks in its modal dialog, so the click on OK has to be queued beforehand;
        // the timer fires inside the dialog's own event loop.
        QTimer::singleShot(0, [] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                dialog->accept();
        });
        (ed.*c.command)();
        // Consolidating two columns gives two again, while the conversion of the four coordinate
        // columns adds two variables.
        EXPECT_EQ(data->GetVariableCount(), c.variablesAfter);
        EXPECT_EQ(data->ModifiedCount, 1);
        const std::string after = SnapshotBytes(*data);
        ed.Undo();
        EXPECT_EQ(SnapshotBytes(*data), before);
        EXPECT_EQ(data->ModifiedCount, 0);
        ed.Redo();
        EXPECT_EQ(SnapshotBytes(*data), after);
        delete &ed;
    }
}
