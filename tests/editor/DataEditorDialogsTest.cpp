// The dialogs of the data editor's commands: what they preset, what they
// refuse and the questions they ask.
#include "tests/editor/DataEditorFixture.h"

#include "editor/ChangeLayoutDlg.h"
#include "editor/ChangeVarTypeDlg.h"
#include "editor/ConvertXYDialog.h"
#include "editor/FillDialog.h"
#include "editor/InsDelRowColDlg.h"
#include "datamodel/ui/RadioGroup.h"
#include "editor/SortDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include <filesystem>

using namespace zav;
using namespace zavtest;

namespace {

// Runs check on the modal dialog that the command opens, then cancels it.
void OnNextDialog(const std::function<void(QDialog &)> &check)
{
    // Has to be called before the command, which blocks while its dialog is open. The timer then
    // fires in the dialog's event loop. check is captured by copy because the caller's function
    // object may be gone by that time.
    QTimer::singleShot(0, [check] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // Leaves only this callback, not the test that queued it.
        ASSERT_NE(dialog, nullptr);
        check(*dialog);
        // Ends the dialog's event loop. Without it the command would never return to the test.
        dialog->reject();
    });
}

} // namespace

// Keeps one fill dialog at a time. A second call to Show destroys the dialog of the first, so a
// reference got earlier must not be used after it. The dialog goes before the members of the base
// fixture, and so before the data set it refers to.
class FillDialogTest : public DataEditorTest {
protected:
    // A fill dialog shown on variable index of the data set.
    TFillDialog &Show(int index, QRadioButton *TFillDialog::*kind = &TFillDialog::FillIdent)
    {
        // The caller must have set data first, as it is dereferenced here.
        dialog = std::make_unique<TFillDialog>(*data);
        // Counted from 1 and given before show, so that it is in place when the dialog appears.
        // The kind is clicked last, since a click works only on a button that is enabled for this
        // variable.
        dialog->VarIndex = index;
        dialog->show();
        (dialog.get()->*kind)->click();
        return *dialog;
    }
    bool Accepted() const { return dialog->result() == QDialog::Accepted; }

    std::unique_ptr<TFillDialog> dialog;
};

// The settings hold 50 and 7, values the block cannot produce, so the result shows which source
// wins. Sheet rows 3 to 12 are 10 rows, and row 3 is case 1 because two heading rows stand above
// the cases. The three cases present do not limit the number.
TEST_F(FillDialogTest, ABlockPresetsTheRowsOverThoseKeptFromBefore)
{
    AppSettings->WriteInteger("FillDialog", "StartRow_Value", 50);
    AppSettings->WriteInteger("FillDialog", "NumRows_Value", 7);
    TDataEditor &ed = Open(MakeEditorData({{vtAngles, "Dir", {"1", "2", "3"}}}));
    ed.Sheet->SetSelectBlock(1, 3, 1, 12);
    // Copied out inside the callback, because the dialog is cancelled before FillData returns. If
    // the callback does not run, the zeros make the checks fail.
    int startRow = 0, numRows = 0;
    OnNextDialog([&](QDialog &shown) {
        auto &fill = static_cast<TFillDialog &>(shown);
        startRow = fill.StartRow->value();
        numRows = fill.NumRows->value();
    });
    ed.FillData();
    EXPECT_EQ(startRow, 1);
    EXPECT_EQ(numRows, 10);
}

// An identical fill needs no step, so the second box is disabled and the first is called a value
// and not a start value.
TEST_F(FillDialogTest, WithNothingKeptTheRowsStartAtOneForAHundred)
{
    data = MakeEditorData({{vtAngles, "Dir", {"1"}}});
    TFillDialog &fill = Show(1);
    EXPECT_EQ(fill.StartRow->value(), 1);
    EXPECT_EQ(fill.NumRows->value(), 100);
    EXPECT_FALSE(fill.IncrVal->isEnabled());
    EXPECT_EQ(fill.StartLab->text(), "Val&ue:");
}

// Accepting first puts defaults into some empty boxes and then checks them. A box that has no
// default is asked for by the name it bears for the chosen kind, such as 'Value' for an identical
// fill and 'Start Value' for an incrementing one.
TEST_F(FillDialogTest, EmptyBoxesAreFilledOrAskedFor)
{
    data = MakeEditorData({{vtLabel, "Note", {}}, {vtLinear, "Len", {}}, {vtWeekOfYear, "Wk", {}},
                           {vtAngles, "Dir", {}}});
    struct Case {
        const char *name;
        int index;
        // A pointer to member, because the table is made before there is a dialog whose button it
        // could point to.
        QRadioButton *TFillDialog::*kind;
        const char *start;
        const char *step;
        const char *message;   // none: accepted
        // The texts of the two boxes after accept. They are compared on refusal too, as a default
        // may already have been entered by then.
        const char *startAfter;
        const char *stepAfter;
    };
    // In 'linear, random' the empty minimum becomes 1, but the maximum has no default and is asked
    // for. Random angles have both, 1 and 360, and pass with nothing typed. An empty concentration
    // becomes 2, whereas 12000 is over the limit of 11000 and stays in the box for the user to
    // correct.
    const Case cases[] = {
        {"label, identical", 1, &TFillDialog::FillIdent, "", "", "You must enter a starting value in the 'Value' box",
         "", ""},
        {"label, incrementing", 1, &TFillDialog::FillIncr, "", "1",
         "You must enter a starting value in the 'Start Value' box", "", "1"},
        {"linear, random", 2, &TFillDialog::FillRand, "", "",
         "You must enter a maximum value in the 'Max. Value' box", "1", ""},
        {"week 54", 3, &TFillDialog::FillIdent, "54", "",
         "Invalid data\r\n\r\nThe value in the 'Value' box (currently '54') must be a valid number between 1 and 53 "
         "(variable 'Wk').",
         "54", ""},
        {"concentration 12000", 4, &TFillDialog::FillVMRand, "10", "12000",
         "Invalid data\r\n\r\nThe value in the 'Concentration' box (currently '12000') must be a valid number "
         "between 0 and 11000 (variable 'Dir').",
         "10", "12000"},
        {"empty concentration", 4, &TFillDialog::FillVMRand, "10", "", nullptr, "10", "2"},
        {"random angles", 4, &TFillDialog::FillRand, "", "", nullptr, "1", "360"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the messages of the previous row, so that the count of one below belongs to this
        // row.
        sink.Clear();
        TFillDialog &fill = Show(c.index, c.kind);
        fill.StartVal->setText(QString::fromUtf8(c.start));
        fill.IncrVal->setText(QString::fromUtf8(c.step));
        fill.accept();
        if (c.message) {
            EXPECT_FALSE(Accepted());
            ASSERT_EQ(Messages().size(), 1u);
            EXPECT_EQ(Messages()[0], c.message);
        } else {
            EXPECT_TRUE(Accepted());
            EXPECT_TRUE(Messages().empty());
        }
        EXPECT_EQ(fill.StartVal->text().toStdString(), c.startAfter);
        EXPECT_EQ(fill.IncrVal->text().toStdString(), c.stepAfter);
    }
}

// Accepting turns the boxes into the parameters of the fill and stores the two row numbers for the
// next time.
TEST_F(FillDialogTest, OkGivesTheFillAndKeepsTheRows)
{
    data = MakeEditorData({{vtAngles, "Dir", {}}, {vtDate, "When", {}}});
    TFillDialog &fill = Show(2, &TFillDialog::FillDate);
    EXPECT_TRUE(fill.DateFill->isEnabled());
    // Entry 3 of the date steps is the one by month.
    fill.DateFill->SetItemIndex(3);
    fill.StartRow->setValue(4);
    fill.NumRows->setValue(6);
    fill.StartVal->setText("01/02/2020");
    fill.accept();
    ASSERT_TRUE(Accepted());
    EXPECT_EQ(fill.Params.FillKind, fkByMonth);
    EXPECT_EQ(fill.Params.Column, 2);
    EXPECT_EQ(fill.Params.FirstRow, 4);
    // The last row is included: 6 rows from row 4 end at 4 + 6 - 1 = 9.
    EXPECT_EQ(fill.Params.LastRow, 9);
    // No step was typed in this test, yet the fill gets a step of 1.
    EXPECT_EQ(fill.Params.StepValue, "1");
    EXPECT_EQ(AppSettings->ReadInteger("FillDialog", "StartRow_Value", 0), 4);
    EXPECT_EQ(AppSettings->ReadInteger("FillDialog", "NumRows_Value", 0), 6);
}

// Begins on an angle with a random kind chosen and then moves to the subgroup variable. That kind
// is disabled there, so the choice has to go over to the identical fill.
TEST_F(FillDialogTest, TextVariablesOfferOnlyIdenticalAndIncrementing)
{
    data = MakeEditorData({{vtAngles, "Dir", {}}, {vtSubgroup, "Site", {}}});
    TFillDialog &fill = Show(1, &TFillDialog::FillVMRand);
    EXPECT_TRUE(fill.FillVMRand->isEnabled());
    EXPECT_FALSE(fill.FillDate->isEnabled());
    fill.FillVar->setCurrentIndex(1);
    // Qt sends activated only when a user picks an entry, not on setCurrentIndex, so the test
    // sends it by hand to make the dialog react.
    emit fill.FillVar->activated(1);
    EXPECT_FALSE(fill.FillVMRand->isEnabled());
    EXPECT_FALSE(fill.FillRand->isEnabled());
    EXPECT_TRUE(fill.FillIdent->isChecked());
}

// Inserting three rows below the last one gives 23 cases: the 5 entered, the 15 empty rows that
// the grid showed under them, and the 3 new ones.
TEST_F(DataEditorTest, InsertingRowsAtTheEndTurnsTheEmptyRowsIntoCases)
{
    TDataEditor &ed = Open(MakeEditorData({{vtAngles, "Dir", {"1", "2", "3", "4", "5"}}}));
    ed.InsertRows(ed.RowCount() + 1, ed.RowCount() + 3);
    EXPECT_EQ(data->GetCaseCount(), 23);
    // RowCount is read again after the insertion. The range starts at the last row but one and
    // runs past the end, where there is nothing to delete, so only two cases go and 21 remain.
    ed.DeleteRows(ed.RowCount() - 1, ed.RowCount() + 5);
    EXPECT_EQ(data->GetCaseCount(), 21);
}

// The constructor's flag selects the mode: false inserts, true deletes. Entry 1 means columns in
// the first group and the end in the second.
TEST_F(DataEditorTest, TheInsertDialogNamesItsMode)
{
    TInsDelRowColDlg insert(false), remove(true);
    EXPECT_EQ(insert.windowTitle(), "Insert Rows/Columns");
    EXPECT_EQ(remove.windowTitle(), "Delete Rows/Columns");
    EXPECT_EQ(remove.SpinLabel->text(), "Number to Delete:");
    EXPECT_EQ(remove.HelpContext(), 206);
    remove.InsertType->SetItemIndex(1);
    remove.InsertWhere->SetItemIndex(1);
    EXPECT_TRUE(remove.ColumnsChosen());
    EXPECT_TRUE(remove.AtEndChosen());
}

// Choosing one variable for two roles is allowed, but only after a question. No keeps the dialog
// from being accepted, and the same choice passes once the answer is Yes.
TEST_F(DataEditorTest, TheSameVariableTwiceIsAskedAbout)
{
    data = MakeEditorData({{vtLinear, "X0", {}}, {vtLinear, "Y0", {}}, {vtLabel, "Note", {}},
                           {vtLinear, "X1", {}}, {vtLinear, "Y1", {}}});
    TConvertXYDialog xy(*data);
    xy.show();
    // Five variables less the label, which cannot serve as a coordinate.
    EXPECT_EQ(xy.BeginX->count(), 4);
    // Gives the number in the data set and not the place in the box. With the label left out, Y1
    // is the fourth entry but variable 5.
    EXPECT_EQ(TConvertXYDialog::ChosenVariable(xy.EndY), 5);
    xy.EndY->setCurrentIndex(1);
    // The answer must be waiting before accept, because the question is asked inside that call.
    sink.Answer(mrNo);
    xy.accept();
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], "The variable Y0 has been selected for both Start Y and End Y. Is this OK?");
    EXPECT_NE(xy.result(), QDialog::Accepted);
    sink.Answer(mrYes);
    xy.accept();
    EXPECT_EQ(xy.result(), QDialog::Accepted);
}

// Two facts about the data decide the preset: whether the types differ and whether there is a
// subgroup variable. One type without subgroups presets joining, subgroups preset separating, and
// mixed types without subgroups preset neither. The advice is bold wherever types are mixed, even
// if separating is still possible.
TEST_F(DataEditorTest, TheLayoutDialogAdvisesByTheData)
{
    struct Case {
        const char *name;
        std::vector<EditorColumn> columns;
        bool consol, unconsol;
        const char *advice;
        bool bold;
    };
    const std::vector<Case> cases = {
        {"one type", {{vtAngles, "A", {"1"}}, {vtAngles, "B", {"2"}}}, true, false,
         "To consolidate the data into subgrouping format ensure the Consolidate option is selected below and press OK",
         false},
        {"mixed types", {{vtAngles, "A", {"1"}}, {vtLinear, "B", {"2"}}}, false, false,
         "Problem consolidating data\n\nTo consolidate the data into subgrouping format all variables must be of the "
         "same type. This file has different types of data. Please convert all circular variables to the same type "
         "and remove all non-circular ones",
         true},
        {"subgroups", {{vtAngles, "A", {"1"}}, {vtSubgroup, "G", {"x"}}}, false, true,
         "To separate out the subgroups into separate columns ensure the Separate option is selected below and press "
         "OK",
         false},
        {"subgroups and mixed types", {{vtAngles, "A", {"1"}}, {vtLinear, "B", {"2"}}, {vtSubgroup, "G", {"x"}}},
         false, true,
         "This file has several different types of data, along with a subgrouping variable. Zavina can separate all "
         "of these out into separate columns, based on the subgroupings, but will not be able to reconsolidate the "
         "different data types. If this is OK then ensure the Separate option is selected below and press OK.",
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The dialog of the previous pass has ended with the loop body, so the set it was built on
        // can be replaced.
        data = MakeEditorData(c.columns);
        TChangeLayoutDlg layout(*data);
        layout.show();
        EXPECT_EQ(layout.Consol->isChecked(), c.consol);
        EXPECT_EQ(layout.Unconsol->isChecked(), c.unconsol);
        EXPECT_EQ(layout.Label2->text().toStdString(), c.advice);
        EXPECT_EQ(layout.Label2->font().bold(), c.bold);
    }
}

// Starts on the linear variable, where grouping is closed, and moves to the angle, where it opens.
// The width stays closed until the grouping box is ticked.
TEST_F(DataEditorTest, TheTypeDialogOffersGroupingForTheFirstFiveTypes)
{
    data = MakeEditorData({{vtAngles, "Dir", {"10", "20"}}, {vtLinear, "Len", {"1"}}});
    TChangeVarType change(*data);
    change.VarIndex = 2;
    change.show();
    // The type constants count from 1 and the buttons from 0, hence the minus one here and at the
    // click on vtTime.
    EXPECT_EQ(change.BasicVarType->ItemIndex(), vtLinear - 1);
    EXPECT_FALSE(change.DataGrouped->isEnabled());
    EXPECT_FALSE(change.GrpWidth->isEnabled());
    change.ChVar->setCurrentIndex(0);
    // Stands for the user's pick, since setCurrentIndex alone does not send activated.
    emit change.ChVar->activated(0);
    EXPECT_TRUE(change.DataGrouped->isEnabled());
    change.DataGrouped->click();
    EXPECT_TRUE(change.GrpWidth->isEnabled());
    EXPECT_DOUBLE_EQ(change.GrpWidth->value(), 20);
    change.BasicVarType->Button(vtTime - 1)->click();
    bool changed = false;
    EXPECT_EQ(change.GetNewType(changed), vtTime);
    EXPECT_TRUE(changed);
}

// First looks at the presets of a dialog shown directly, then sorts through the one that the
// editor opens itself. ActiveVar 2 is entry 1 of the first key, and the second key starts as
// 'None'.
TEST_F(DataEditorTest, SortingFromTheDialogSortsEveryColumn)
{
    TDataEditor &ed = Open(MakeEditorData({{vtAngles, "Dir", {"30", "10", "20"}}, {vtLinear, "Len", {"3", "1", "2"}}}));
    TSortDialog sort(*data);
    sort.ActiveVar = 2;
    sort.show();
    EXPECT_EQ(sort.cbSortVar1->currentIndex(), 1);
    EXPECT_EQ(sort.cbSortVar2->currentText(), "None");
    // Queued before SortData, which blocks while its dialog is open. This one is accepted and not
    // cancelled, so that the sort takes place.
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<TSortDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->Reverse1->setChecked(true);
        dialog->accept();
    });
    ed.SortData();
    // Dir and Len rank the cases alike, so in reverse order case 1 holds 30 and 3 whichever of
    // them is the key.
    EXPECT_DOUBLE_EQ(data->GetVariable(1)->GetAsFloat(1), 30);
    EXPECT_DOUBLE_EQ(data->GetVariable(2)->GetAsFloat(1), 3);
    EXPECT_EQ(ed.UndoStack->GetUndoState().Caption, "&Undo sort data");
}

TEST_F(DataEditorTest, DialogScreenshots)
{
    data = MakeEditorData({{vtAngles, "Bearing", {"10"}}, {vtLinear, "X0", {"1"}}, {vtLinear, "Y0", {"2"}},
                           {vtLinear, "X1", {"3"}}, {vtSubgroup, "Site", {"A"}}});
    // Relative to the working directory. Saving an image does not create missing folders, and this
    // call does no harm if the folder is already there.
    std::filesystem::create_directories("test-artifacts");
    const auto save = [](QDialog &dialog, const char *name) {
        dialog.show();
        // Lets the dialog lay itself out and paint before it is grabbed.
        QApplication::processEvents();
        EXPECT_TRUE(dialog.grab().toImage().save(QStringLiteral("test-artifacts/%1.png").arg(QLatin1String(name))));
        // Closes the dialog again, so that the pictures are taken one at a time.
        dialog.reject();
    };
    TFillDialog fill(*data);
    save(fill, "fill-dialog");
    TSortDialog sort(*data);
    save(sort, "sort-dialog");
    TChangeVarType change(*data);
    save(change, "change-var-type-dialog");
    TChangeLayoutDlg layout(*data);
    save(layout, "change-layout-dialog");
    TConvertXYDialog xy(*data);
    save(xy, "convert-xy-dialog");
    TInsDelRowColDlg insert(false);
    save(insert, "insert-rows-cols-dialog");
}
