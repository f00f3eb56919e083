// The dialogs that describe the data set: what they preset, what they
// refuse, the wizard's page flow and the grid's name lists.
#include "tests/editor/DataEditorFixture.h"

#include "datamodel/ZavGroup.h"
#include "datamodel/DataPreparation.h"
#include "editor/DataFilterDialog.h"
#include "editor/DataGroupedDlg.h"
#include "editor/DataTitleDlg.h"
#include "editor/DefineVectPairDialog.h"
#include "editor/NewFileDlg.h"
#include "editor/NewFileWizDlg.h"
#include "datamodel/ui/RadioGroup.h"
#include "editor/SetGroupDlg.h"
#include "tests/support/WidgetSupport.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include <filesystem>

using namespace zav;
using namespace zavtest;

namespace {

// Shows the widget and runs the pending events first, so that layout and painting are done before
// the picture is taken. The widget is still shown on return, so a caller may go on working with
// it.
void SaveShot(QWidget &widget, const char *name)
{
    widget.show();
    QApplication::processEvents();
    SaveWidgetShot(widget, QLatin1String(name));
}

} // namespace

// Adds nothing to the shared fixture. It gives these tests a suite name of their own and serves as
// the base of the wizard's fixture further down.
class DataDefinitionTest : public DataEditorTest {};

TEST_F(DataDefinitionTest, CaptionsAndHelp)
{
    // The data set has to exist before the dialogs, because four of them are built from a
    // reference to it.
    data = MakeEditorData({{vtAngles, "Dir", {"10"}}, {vtLinear, "Len", {"1"}}});
    TDataTitleDlg title("T");
    TDataFilterDialog filter(*data);
    TSetGroup group(*data);
    TDefineVectPairDialog pairs(*data);
    TDataGroupedDlg grouped;
    TNewFileDlg newFile;
    TNewFileWizDlg wizard;
    const std::pair<QWidget *, const char *> captions[] = {
        {&title, "DataTitleDlg"},
        {&filter, "Set Data Filtering"},
        {&group, "Select Subgrouping Variable"},
        {&pairs, "Define Pair of Variables as Vector (Circular & Linear)"},
        {&grouped, "Confirm Grouped Data"},
        {&newFile, "New data file"},
        {&wizard, "New File Wizard"},
    };
    for (const auto &[widget, caption] : captions)
        EXPECT_EQ(widget->windowTitle(), caption);
    EXPECT_EQ(title.HelpContext(), 702);
    EXPECT_EQ(filter.HelpContext(), 347000);
    EXPECT_EQ(group.HelpContext(), 41000);
    EXPECT_EQ(pairs.HelpContext(), 299000);
    EXPECT_EQ(grouped.HelpContext(), 46000);
    EXPECT_EQ(newFile.HelpContext(), 804);
}

// Runs one table of inputs through a fresh dialog per row. The same text can pass or fail by
// variable: '-5' is accepted for the linear variable and refused for the angle, which takes 0 to
// 360.
TEST_F(DataDefinitionTest, FilterValuesMustSuitTheVariable)
{
    data = MakeEditorData({{vtLinear, "Len", {"1"}}, {vtAngles, "Dir", {"10"}}, {vtLabel, "Note", {"a"}}});
    struct Case {
        // Position in the variable box, counted from 0. The dialog's answer counts variables from
        // 1, so 1 here comes back as 2.
        int variable;
        const char *value;
        const char *message; // none: accepted
    };
    const Case cases[] = {
        {0, "-5", nullptr},
        {1, "-5",
         "Invalid data\r\n\r\nThe value in the 'Value' box (currently '-5') must be a valid number between 0 and "
         "360 (variable 'Dir')."},
        {1, "270", nullptr},
        {2, "", "Please enter some text in the 'Value' box"},
        {2, "abc", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        // The sink lives through the whole test, so without this a refusal from an earlier row
        // would still be among the messages of the next one.
        sink.Clear();
        TDataFilterDialog dialog(*data);
        dialog.show();
        dialog.FilterData->setChecked(true);
        dialog.FilterVar->setCurrentIndex(c.variable);
        dialog.Value->setText(QString::fromLatin1(c.value));
        dialog.OKBtn()->click();
        // A refusal is told by exactly one message and a dialog that stays open. An accepted value
        // gives no message and closes the dialog with its choice filled in.
        if (c.message) {
            EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
            EXPECT_TRUE(dialog.isVisible());
        } else {
            EXPECT_TRUE(Messages().empty());
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_EQ(dialog.Choice().Variable, c.variable + 1);
        }
    }
}

// Starts on a text variable, where relation 6 can be chosen, and then moves to an angle, where 6
// and 7 are disabled. The selection may not stay on a disabled button, so it drops to relation 0.
TEST_F(DataDefinitionTest, ContainsFallsBackToEqualForNumbers)
{
    data = MakeEditorData({{vtLabel, "Note", {"a"}}, {vtAngles, "Dir", {"10"}}});
    TDataFilterDialog dialog(*data);
    dialog.show();
    dialog.FilterData->setChecked(true);
    EXPECT_TRUE(dialog.CompType->Button(6)->isEnabled());
    // This click has to come before the change of variable, since Qt ignores click() on a disabled
    // button.
    dialog.CompType->Button(6)->click();
    dialog.FilterVar->setCurrentIndex(1);
    EXPECT_EQ(dialog.CompType->ItemIndex(), 0);
    EXPECT_FALSE(dialog.CompType->Button(6)->isEnabled());
    EXPECT_FALSE(dialog.CompType->Button(7)->isEnabled());
}

TEST_F(DataDefinitionTest, FilterShowsTheDataSetsFilterOverTheStoredRelation)
{
    // Stored before the dialog is built, and different from the relation of the data set, so that
    // the index 2 expected below can only come from the data set's own filter.
    AppSettings->WriteInteger("DataFilterDialog", "CompType_ItemIndex", 5);
    data = MakeEditorData({{vtAngles, "Dir", {"10"}}, {vtLinear, "Len", {"3"}}});
    data->SetFilterActive(true);
    data->SetFilterVar(2);
    // The data set holds whether filtering is on and for which variable, while the relation and
    // the value belong to the variable itself. All four are set before Preset reads them.
    data->GetVariable(2)->FilterRelation = frGreater;
    data->GetVariable(2)->SetFilterValue(TVariant(2.5));
    TDataFilterDialog dialog(*data);
    dialog.Preset(*data);
    dialog.show();
    EXPECT_TRUE(dialog.FilterData->isChecked());
    // Variable 2 of the data set is entry 1 of the box, which counts from 0.
    EXPECT_EQ(dialog.FilterVar->currentIndex(), 1);
    EXPECT_EQ(dialog.CompType->ItemIndex(), 2);
    EXPECT_TRUE(dialog.Value->isEnabled());
    SaveShot(dialog, "filter-dialog");
}

TEST_F(DataDefinitionTest, SubgroupingPresetsAndSummaryChoice)
{
    data = MakeEditorData({{vtAngles, "Dir", {"10"}}, {vtAngles, "Dir2", {"20"}}, {vtAngles, "", {"30"}}});
    // With its name emptied, the third variable is listed by its type and number, as 'Angles3'.
    data->GetVariable(3)->Name.clear();
    {
        // The block ends this dialog before data is given another set below, so that no dialog is
        // left holding a reference to the first one.
        TSetGroup dialog(*data);
        dialog.show();
        EXPECT_TRUE(dialog.NoGrouping->isChecked());
        // With nothing but angles in the set there is no better candidate, so the box stays on its
        // first entry.
        EXPECT_EQ(dialog.GroupVar->currentIndex(), 0);
        EXPECT_EQ(dialog.GroupVar->itemText(2), "Angles3");
        EXPECT_FALSE(dialog.GroupVar->isEnabled());
    }
    data = MakeEditorData({{vtAngles, "Dir", {"10"}}, {vtDate, "When", {"01/02/2020"}}, {vtLabel, "Site", {"a"}}});
    TSetGroup dialog(*data);
    dialog.show();
    EXPECT_EQ(dialog.GroupVar->currentIndex(), 1) << "the first variable that is not circular";
    dialog.Grouping->setChecked(true);
    EXPECT_TRUE(dialog.SummType->isEnabled());
    EXPECT_EQ(dialog.SummType->ItemIndex(), 2);
    // Entry 2 is the label variable. The summary choice was open for the date variable but closes
    // for text, while the grouping itself remains valid and is reported as variable 3, counted
    // from 1.
    dialog.GroupVar->setCurrentIndex(2);
    EXPECT_FALSE(dialog.SummType->isEnabled());
    const TGroupingChoice choice = dialog.Choice();
    EXPECT_TRUE(choice.Grouping);
    EXPECT_EQ(choice.Variable, 3);
    SaveShot(dialog, "subgrouping-dialog");
}

// Follows one pair in and out of the list. An angle leaves its box once it is paired, while the
// linear variable stays on offer for further pairs.
TEST_F(DataDefinitionTest, VectorPairsAddAndRemove)
{
    data = MakeEditorData({{vtAngles, "Dir", {"10"}}, {vtAngles, "Wind", {"20"}}, {vtLinear, "Len", {"1"}}});
    TDefineVectPairDialog dialog(*data);
    dialog.show();
    ASSERT_EQ(dialog.Angle->count(), 2);
    EXPECT_TRUE(dialog.AddBtn->isEnabled());
    EXPECT_FALSE(dialog.RemoveBtn->isEnabled());
    dialog.AddBtn->click();
    EXPECT_EQ(dialog.ListBox1->item(0)->text(), "Dir & Len");
    EXPECT_EQ(dialog.Angle->count(), 1);
    EXPECT_EQ(dialog.Angle->itemText(0), "Wind");
    EXPECT_EQ(dialog.Length->count(), 1) << "a linear variable may partner several";
    // The pair holds variable numbers in the data set, counted from 1, and not positions in the
    // boxes: Len is the only entry of its box but variable 3 of the set.
    EXPECT_EQ(dialog.PairIndices(), (std::vector<std::pair<int32_t, int32_t>>{{1, 3}}));
    // Remove is disabled until a row of the list is selected.
    dialog.ListBox1->setCurrentRow(0);
    EXPECT_TRUE(dialog.RemoveBtn->isEnabled());
    dialog.RemoveBtn->click();
    EXPECT_EQ(dialog.ListBox1->count(), 0);
    // The freed angle goes to the end of the box, so the order is now Wind, Dir and no longer that
    // of the data set.
    EXPECT_EQ(dialog.Angle->itemText(1), "Dir");
    SaveShot(dialog, "vector-pair-dialog");
}

TEST_F(DataDefinitionTest, GroupedDataDialogNamesTheVariable)
{
    InstallGroupedDataDialog();
    QString shown;
    // Queued before the dialog is opened, because the call to ask below blocks until the dialog
    // closes. The timer fires inside the dialog's own event loop, while the locals captured by
    // reference are still alive.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<TDataGroupedDlg *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        shown = dialog->Label1->text();
        SaveShot(*dialog, "grouped-data-dialog");
        dialog->GrpWidth->setValue(45);
        dialog->OKBtn()->click();
    });
    // Passing null gives back the callable that was installed, and the test then calls it
    // directly, without reading any data.
    TGroupedDataDialog ask = SetGroupedDataDialog(nullptr);
    // Both start with values other than those expected, so the checks at the end hold only if the
    // callable writes the dialog's answers back through its references.
    double width = 5;
    bool grouped = false;
    EXPECT_TRUE(ask("Dir", width, grouped));
    EXPECT_TRUE(shown.startsWith(QStringLiteral("The data in variable \"Dir\" appear to be grouped (i.e. only")));
    EXPECT_DOUBLE_EQ(width, 45);
    EXPECT_TRUE(grouped);
}

// Covers a refused count, an accepted one and the way over to the wizard. An accepted count is
// kept in the settings, which is why the second dialog opens with 12 and not with 10.
TEST_F(DataDefinitionTest, NewFileCountsAndSwitches)
{
    TNewFileDlg dialog;
    dialog.show();
    EXPECT_EQ(dialog.NewVars->value(), 10);
    SaveShot(dialog, "new-file-dialog");
    dialog.NewVars->setValue(200000);
    dialog.OKBtn()->click();
    // Stops the test here if there is no message, as the next line reads the first element.
    ASSERT_EQ(Messages().size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests the beginning
    // of the message and leaves the rest open.
    EXPECT_EQ(Messages()[0].rfind("The data set would become too large", 0), 0u);
    EXPECT_TRUE(dialog.isVisible());
    dialog.NewVars->setValue(12);
    dialog.OKBtn()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(AppSettings->ReadInteger("NewFileDlg", "NewVars_Value", 0), 12);

    TNewFileDlg again;
    again.show();
    EXPECT_EQ(again.NewVars->value(), 12);
    // Leaves with a result code of its own instead of Accepted, by which a caller can tell the
    // switch from a finished dialog.
    again.WizModeBtn->click();
    EXPECT_EQ(again.result(), TNewFileDlg::SwitchToWizard);
}

// The wizard is a member, so each test gets a new one. It is built with the fixture, before the
// test body runs, so settings written in a body come too late for its constructor. The helpers
// check with EXPECT, so a wrong page is reported but the walk goes on.
class NewFileWizardTest : public DataDefinitionTest {
protected:
    // The wizard's Next, checking the page it reaches.
    void Next(TNewFileWizDlg::TPage expected)
    {
        wizard.next();
        EXPECT_EQ(wizard.currentId(), expected);
    }
    void Back(TNewFileWizDlg::TPage expected)
    {
        wizard.back();
        EXPECT_EQ(wizard.currentId(), expected);
    }
    TNewFileWizDlg wizard;
};

// Walks the longest of the paths here, back to the start and forward again. The second walk sets
// nothing, so it reaches the same pages only if going back has kept the earlier choices.
TEST_F(NewFileWizardTest, DatesPathAndBackAlongTheHistory)
{
    wizard.show();
    EXPECT_EQ(wizard.currentId(), TNewFileWizDlg::StartPage);
    EXPECT_EQ(wizard.button(QWizard::NextButton)->text(), "&Next >");
    EXPECT_EQ(wizard.button(QWizard::BackButton)->text(), "< &Back");
    wizard.PrimaryDataType->SetItemIndex(4);
    Next(TNewFileWizDlg::DatePage);
    // Entry 2 of the date types is what makes the final data type vtMonthOfYear.
    wizard.DateType->SetItemIndex(2);
    Next(TNewFileWizDlg::SubgroupsPage);
    Next(TNewFileWizDlg::CircVectPage);
    Next(TNewFileWizDlg::NameCircPage);
    // Two columns and two lines of text, one label for each column.
    wizard.NumCols->setValue(2);
    wizard.ColLabels->setPlainText(QStringLiteral("north\nsouth"));
    Next(TNewFileWizDlg::FinishPage);
    EXPECT_TRUE(wizard.button(QWizard::FinishButton)->isVisible());
    EXPECT_FALSE(wizard.button(QWizard::NextButton)->isVisible());
    Back(TNewFileWizDlg::NameCircPage);
    Back(TNewFileWizDlg::CircVectPage);
    Back(TNewFileWizDlg::SubgroupsPage);
    Back(TNewFileWizDlg::DatePage);
    Back(TNewFileWizDlg::StartPage);
    for (TNewFileWizDlg::TPage page : {TNewFileWizDlg::DatePage, TNewFileWizDlg::SubgroupsPage,
                                       TNewFileWizDlg::CircVectPage, TNewFileWizDlg::NameCircPage,
                                       TNewFileWizDlg::FinishPage})
        Next(page);
    wizard.Title->setText(QStringLiteral("Visits"));
    wizard.button(QWizard::FinishButton)->click();
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    const TNewFileWizardChoice choice = wizard.Choice();
    EXPECT_EQ(choice.DataType, vtMonthOfYear);
    EXPECT_EQ(choice.DataOrg, 0);
    EXPECT_EQ(choice.ColLabels, (std::vector<std::string>{"north", "south"}));
    EXPECT_EQ(choice.Title, "Visits");
    EXPECT_EQ(AppSettings->ReadInteger("NewFileWizDlg", "NumCols_Value", 0), 2);
}

// Entry 2 of the data types goes past the date page. Ticking the subgroups adds the page for their
// names, and the data organisation chosen on CircVectPage decides what follows: 1 leads to
// NameCircVectPage, 2 straight to FinishComplexPage.
TEST_F(NewFileWizardTest, VectorAndComplexPaths)
{
    wizard.show();
    wizard.PrimaryDataType->SetItemIndex(2);
    Next(TNewFileWizDlg::SubgroupsPage);
    wizard.AddSubgroups->setChecked(true);
    Next(TNewFileWizDlg::NameGroupsPage);
    Next(TNewFileWizDlg::CircVectPage);
    wizard.DataOrg->SetItemIndex(1);
    Next(TNewFileWizDlg::NameCircVectPage);
    wizard.NumLinVar->setValue(3);
    wizard.NumDataColsLin->setValue(2);
    Next(TNewFileWizDlg::FinishPage);
    EXPECT_EQ(wizard.Choice().DataType, vtCompass);
    EXPECT_EQ(wizard.Choice().VariableCount(), 6);
    Back(TNewFileWizDlg::NameCircVectPage);
    Back(TNewFileWizDlg::CircVectPage);
    // The branch can be changed only after stepping back to the page that holds the choice, as the
    // next page is worked out from there.
    wizard.DataOrg->SetItemIndex(2);
    Next(TNewFileWizDlg::FinishComplexPage);
    wizard.NumVars->setValue(200000);
    wizard.button(QWizard::FinishButton)->click();
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].rfind("The data set would become too large", 0), 0u);
    EXPECT_TRUE(wizard.isVisible());
    // The count that was just refused is still in the box, and it does not hold up the switch to
    // expert mode.
    wizard.button(QWizard::CustomButton1)->click();
    EXPECT_EQ(wizard.result(), TNewFileWizDlg::SwitchToExpert);
}

TEST_F(NewFileWizardTest, StartPageScreenshot)
{
    EXPECT_EQ(wizard.button(QWizard::CustomButton1)->text(), "Switch to expert mode");
    SaveShot(wizard, "new-file-wizard-start");
    // Ticked before its page has been reached, so that the page for the group names is part of the
    // path. The steps are made on the wizard itself, without the helper's check of the page.
    wizard.AddSubgroups->setChecked(true);
    wizard.next();
    wizard.next();
    SaveShot(wizard, "new-file-wizard-groups");
}

// In these lists a tab stands before each name, so they begin with an empty entry. The lengths
// compared follow from that: 17 characters are two tabs, 'January' with 7 and 'February' with 8.
// The compass points come in alphabetical order, E before ENE, ESE and N.
TEST_F(DataDefinitionTest, GridNameListsFollowTheLocale)
{
    BuildGridNameLists();
    EXPECT_EQ(DayNameList, "\tMonday\tTuesday\tWednesday\tThursday\tFriday\tSaturday\tSunday");
    EXPECT_EQ(ShortDayNameList.substr(0, 5), "\tMon\t");
    EXPECT_EQ(MonthNameList.substr(0, 17), "\tJanuary\tFebruary");
    EXPECT_EQ(CompassTabList.rfind("\tE\tENE\tESE\tN", 0), 0u);
}
