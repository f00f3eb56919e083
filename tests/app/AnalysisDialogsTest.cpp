// The analysis option dialogs: the variable list and the subgrouping of
// the selection base, the stored options, the rules between the boxes, the
// selection check at OK and the filter caption.

#include "AnalysisFixture.h"

#include "app/AnalysisDialogs.h"
#include "datamodel/ZavCircular.h"
#include "datamodel/ui/RadioGroup.h"
#include "foundation/ui/AppNotifier.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

#include <filesystem>

using namespace zav;
using namespace zavtest;

namespace {

// Drives the analysis option dialogs widget by widget over one small data set and checks three
// results: the rows in the variable list, the choices the dialog returns, and the values kept in
// the settings file. Grouped data, subgrouping and variable names are set on CurrentData before a
// dialog is constructed. A dialog then usually ends through accept or reject, and a second one
// built on the same settings shows what was remembered. Variables are numbered from 1, while list
// rows and combo box entries count from 0.
struct Row {
    std::string text;
    bool checked;
    bool enabled;
    bool operator==(const Row &) const = default;
};

// Lets a failed row comparison print readable rows, such as "Wind [x]" or "Angles3 [ ] disabled".
// It must stay in the namespace of Row, where the test library finds it by argument lookup.
std::ostream &operator<<(std::ostream &out, const Row &row)
{
    return out << row.text << (row.checked ? " [x]" : " [ ]") << (row.enabled ? "" : " disabled");
}

// Reads the widget itself, not the dialog's choices, so a row that is unchecked but still usable
// can be told from one that is disabled.
std::vector<Row> Rows(const TBaseNewSelDialog &dialog)
{
    std::vector<Row> rows;
    for (int i = 0; i < dialog.VarSelect->count(); ++i) {
        const QListWidgetItem *item = dialog.VarSelect->item(i);
        rows.push_back({item->text().toStdString(), item->checkState() == Qt::Checked,
                        (item->flags() & Qt::ItemIsEnabled) != 0});
    }
    return rows;
}

class Dialogs : public AnalysisTest {
protected:
    // Three circular variables (the third unnamed), a linear one, a
    // subgrouping and a date.
    Dialogs()
    {
        // Use keeps ownership in the base fixture and makes the set current, so the reference
        // stays good for the whole test.
        TZav2Dat &data = Use(MakeData({{vtAngles, "Wind", {"10", "20", "30"}},
                                       {vtAxial, "Fault", {"40", "50", "60"}},
                                       {vtAngles, "", {"70", "80", "90"}},
                                       {vtLinear, "Speed", {"1", "2", "3"}},
                                       {vtSubgroup, "Site", {"a", "b", "a"}},
                                       {vtDate, "Day", {"01/02/2021", "01/03/2021", "01/04/2021"}}}));
        // A variable without a name is listed by its type and number, which is why the expected
        // rows below say "Angles3".
        data.SetVarName(3, "");
    }

    // A width of 10 makes variable 1 grouped data, 0 makes it ungrouped. The cast relies on
    // variable 1 being circular, and the tests call this before they construct the dialog.
    void SetGrouped(bool grouped)
    {
        static_cast<TZavCircular *>(CurrentData->GetVariable(1))->GroupWidth = grouped ? 10 : 0;
    }

    std::string Stored(const std::string &section, const std::string &name)
    {
        return AppSettings->ReadString(section, name, "<none>");
    }
};

} // namespace

TEST_F(Dialogs, ListShowsCircularVariablesAndTheDefaultSubgrouping)
{
    TStatDialog dialog;
    dialog.show();
    // Speed, Site and Day are missing here because the list takes circular variables only, though
    // all six appear in the subgrouping box below.
    EXPECT_EQ(Rows(dialog), (std::vector<Row>{{"Wind", true, true}, {"Fault", true, true}, {"Angles3", true, true}}));
    EXPECT_TRUE(dialog.NoGrouping->isChecked());
    EXPECT_FALSE(dialog.GroupVar->isEnabled());
    EXPECT_FALSE(dialog.SummType->isEnabled());
    // Every variable may group; the first that is not circular is offered.
    EXPECT_EQ(dialog.GroupVar->count(), 6);
    // Entries 0 to 2 are the circular Wind, Fault and Angles3, so the choice falls on entry 3.
    EXPECT_EQ(dialog.GroupVar->currentText(), "Speed");
    EXPECT_EQ(dialog.AdvOfficePager1->currentWidget(), dialog.MainPage);
    EXPECT_FALSE(dialog.AdvOfficePager1->isTabVisible(dialog.AdvOfficePager1->indexOf(dialog.OptPage)));
    EXPECT_EQ(dialog.HelpContext(), 601);
    // The help context follows the page in front: 601 on the main page, 261000 on the selection
    // page.
    dialog.AdvOfficePager1->setCurrentWidget(dialog.SelectPage);
    EXPECT_EQ(dialog.HelpContext(), 261000);
    EXPECT_EQ(dialog.FilterButton->text(), "Filtering");
    EXPECT_EQ(TBaseNewSelDialog::SelDialogHandle(), &dialog);
    dialog.reject();
    // The handle has to be cleared on closing, while the dialog object still exists, or it would
    // later point at a destroyed dialog.
    EXPECT_EQ(TBaseNewSelDialog::SelDialogHandle(), nullptr);
}

// Three dialogs in turn: one cancelled after changes, one accepted, and one opened to read back
// what the second stored.
TEST_F(Dialogs, OkStoresTheOptionsAndCancelStoresNothing)
{
    SetGrouped(true);
    {
        TStatDialog dialog;
        dialog.show();
        dialog.StdErr->setChecked(true);
        dialog.ExpMean->setValue(12.5);
        dialog.reject();
    }
    // Asks whether the key exists, since a read with a default could not show that Cancel wrote
    // nothing. The window placement is held back in the same way.
    EXPECT_FALSE(AppSettings->ValueExists("StatDialog", "StdErr_Checked"));
    EXPECT_FALSE(AppSettings->ValueExists("StatDialog", "Placement"));
    {
        TStatDialog dialog;
        dialog.show();
        EXPECT_FALSE(dialog.StdErr->isChecked());
        // ExpMean depends on the V test and WatsonDist on Kuipers, so both start disabled and open
        // only when their test is checked.
        EXPECT_FALSE(dialog.ExpMean->isEnabled());
        EXPECT_FALSE(dialog.WatsonDist->isEnabled());
        dialog.StdErr->setChecked(true);
        dialog.VTest->setChecked(true);
        EXPECT_TRUE(dialog.ExpMean->isEnabled());
        dialog.Kuipers->setChecked(true);
        EXPECT_TRUE(dialog.WatsonDist->isEnabled());
        dialog.WatsonDist->setCurrentIndex(1);
        dialog.ExpMean->setValue(12.5);
        dialog.accept();
        EXPECT_FALSE(dialog.isVisible());

        // The choices are read after accept has hidden the dialog, which works because the dialog
        // object is still in scope.
        const TStatChoices choices = dialog.Choices();
        EXPECT_TRUE(choices.Page.StdErr && choices.Page.VTest && choices.Options.VTest && choices.Options.Kuipers);
        EXPECT_FALSE(choices.Options.MedianAng);
        // The same value takes two forms: text with two decimals for the page, and the plain
        // number 12.5 for the calculation.
        EXPECT_EQ(choices.Page.ExpMean, "12.50");
        EXPECT_EQ(choices.ExpMean, 12.5);
        EXPECT_EQ(choices.TestDist, tdVonMises);
        EXPECT_EQ(choices.Sel.Rows.size(), 3u);
        // The third list row has index 2 but refers to variable 3, as VarIndex counts from 1.
        EXPECT_EQ(choices.Sel.Rows[2].VarIndex, 3);
    }
    EXPECT_EQ(Stored("StatDialog", "MeanAng_Checked"), "1");
    EXPECT_EQ(Stored("StatDialog", "StdErr_Checked"), "1");
    EXPECT_EQ(Stored("StatDialog", "MedianAng_Checked"), "0");
    EXPECT_EQ(Stored("StatDialog", "WatsonDist_ItemIndex"), "1");
    EXPECT_EQ(Stored("StatDialog", "ExpMean_FloatValue"), "12.5");

    TStatDialog again;
    again.show();
    EXPECT_TRUE(again.StdErr->isChecked());
    EXPECT_EQ(again.ExpMean->value(), 12.5);
    EXPECT_EQ(again.WatsonDist->currentIndex(), 1);
}

// The box is opened with grouped, ungrouped and again grouped data. The middle dialog must not
// wipe out the choice made in the first.
TEST_F(Dialogs, ChiSquaredNeedsGroupedDataAndKeepsTheUsersChoice)
{
    SetGrouped(true);
    {
        TStatDialog dialog;
        dialog.show();
        EXPECT_TRUE(dialog.ChiSq->isEnabled());
        dialog.ChiSq->setChecked(true);
        dialog.accept();
    }
    SetGrouped(false);
    {
        TStatDialog dialog;
        dialog.show();
        EXPECT_FALSE(dialog.ChiSq->isChecked());
        EXPECT_FALSE(dialog.ChiSq->isEnabled());
        // OK is pressed while the box is unchecked only because it is disabled. The choices report
        // no chi-squared test, yet the stored value has to stay "1".
        dialog.accept();
        EXPECT_FALSE(dialog.Choices().Options.ChiSq);
    }
    EXPECT_EQ(Stored("StatDialog", "ChiSq_Checked"), "1");
    SetGrouped(true);
    TStatDialog dialog;
    dialog.show();
    EXPECT_TRUE(dialog.ChiSq->isChecked());
    EXPECT_TRUE(dialog.ChiSq->isEnabled());
}

TEST_F(Dialogs, TheGroupingVariableLeavesTheListUntilAnotherIsChosen)
{
    TStatDialog dialog;
    dialog.show();
    // Fault is unchecked first to show that moving the grouping restores the earlier state of a
    // row and does not simply check all rows.
    dialog.VarSelect->item(1)->setCheckState(Qt::Unchecked); // Fault
    dialog.Grouping->setChecked(true);
    EXPECT_TRUE(dialog.GroupVar->isEnabled());
    dialog.GroupVar->setCurrentIndex(0); // Wind
    EXPECT_EQ(Rows(dialog), (std::vector<Row>{{"Wind", false, false}, {"Fault", false, true}, {"Angles3", true, true}}));
    // Summarising applies to dates, so an angle variable as the grouping leaves the box disabled.
    EXPECT_FALSE(dialog.SummType->isEnabled());
    dialog.GroupVar->setCurrentIndex(5); // Day: a date may be summarised
    EXPECT_EQ(Rows(dialog), (std::vector<Row>{{"Wind", true, true}, {"Fault", false, true}, {"Angles3", true, true}}));
    EXPECT_TRUE(dialog.SummType->isEnabled());
    // Item 2 of the summary box comes back as dsMonth.
    dialog.SummType->SetItemIndex(2);
    dialog.accept();

    const TSelChoices choices = dialog.SelChoices();
    EXPECT_TRUE(choices.Grouping);
    // Entry 5 of the box is variable 6, because the choices count variables from 1.
    EXPECT_EQ(choices.GroupVar, 6);
    EXPECT_EQ(choices.Summary, dsMonth);
    // Wind and Angles3 count; Fault was unchecked by hand.
    EXPECT_EQ(choices.CheckedCount(), 2);
    // The checks become the variables' selected flags, which the next dialog shows.
    EXPECT_FALSE(CurrentData->GetVariable(2)->Selected);
}

TEST_F(Dialogs, ACurrentSubgroupingIsShownAndItsSourceUnchecked)
{
    // Set before the dialog is built, so the constructor or first showing has to pick up the
    // grouping without any click.
    CurrentData->SetGrouping(CurrentData->GetVariable(3), dsNone);
    TStatDialog dialog;
    dialog.show();
    EXPECT_TRUE(dialog.Grouping->isChecked());
    EXPECT_EQ(dialog.GroupVar->currentText(), "Angles3");
    EXPECT_EQ(Rows(dialog), (std::vector<Row>{{"Wind", true, true}, {"Fault", true, true}, {"Angles3", false, false}}));
    dialog.NoGrouping->setChecked(true);
    // The source row was unchecked when listed, so that is what it returns to.
    EXPECT_EQ(Rows(dialog).back(), (Row{"Angles3", false, true}));
}

TEST_F(Dialogs, RadioModePassesTheCheckOnWhenItsRowBecomesTheGrouping)
{
    TStatDialog dialog;
    // In radio mode at most one row stays checked, so checking row 0 after row 2 clears row 2.
    dialog.SetRadioMode(true);
    dialog.show();
    dialog.SelectAll(false);
    dialog.VarSelect->item(2)->setCheckState(Qt::Checked);
    dialog.VarSelect->item(0)->setCheckState(Qt::Checked);
    EXPECT_EQ(dialog.SelChoices().CheckedCount(), 1);
    dialog.Grouping->setChecked(true);
    dialog.GroupVar->setCurrentIndex(0);
    // Wind can no longer hold the check once it is the grouping variable, so the check passes to
    // Fault, and one variable is still selected.
    EXPECT_EQ(Rows(dialog), (std::vector<Row>{{"Wind", false, false}, {"Fault", true, true}, {"Angles3", false, true}}));
}

TEST_F(Dialogs, TooFewCheckedVariablesKeepTheDialogOpen)
{
    struct Case {
        int minSelected;
        int checked;
        std::string message;
    };
    // Each round checks one row fewer than MinSelected asks for: none of one, then one of two.
    for (const Case &c : {Case{1, 0, "At least one variable must be selected."},
                          Case{2, 1, "At least two variables must be selected."}}) {
        SCOPED_TRACE(c.minSelected);
        sink.Clear();
        // Every round gets its own settings file. The first round ends with an accepted OK that
        // stores its options, and these would break the second round's check that a refused OK
        // stores nothing.
        CreateAppSettings(dir.file("settings" + std::to_string(c.minSelected) + ".ini"));
        TStatDialog dialog;
        dialog.MinSelected = c.minSelected;
        dialog.show();
        dialog.SelectAll(false);
        for (int row = 0; row < c.checked; ++row)
            dialog.VarSelect->item(row)->setCheckState(Qt::Checked);
        dialog.accept();
        EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
        EXPECT_TRUE(dialog.isVisible());
        // A refused OK brings the selection page to the front, where the user can mend the choice.
        EXPECT_EQ(dialog.AdvOfficePager1->currentWidget(), dialog.SelectPage);
        EXPECT_FALSE(AppSettings->ValueExists("StatDialog", "MeanAng_Checked"));
        // The refused OK left the selection for Cancel to keep.
        for (int v = 1; v <= 3; ++v)
            EXPECT_TRUE(CurrentData->GetVariable(v)->Selected) << v;
        // Row 2 is still unchecked in both rounds, as at most row 0 was checked before. One more
        // check gives exactly the minimum, 1 or 2.
        dialog.VarSelect->item(2)->setCheckState(Qt::Checked);
        dialog.accept();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.SelectedCount, c.checked + 1);
        // The accepted OK has written the checks into the Selected flags, so they are set again
        // for the next round, which expects all three to be true.
        for (int v = 1; v <= 3; ++v)
            CurrentData->GetVariable(v)->SetSelected(true);
    }
}

TEST_F(Dialogs, WatsonU2RunsPairwiseAndTheOtherTestsGetTheirChoiceBack)
{
    TPairTestDialog dialog;
    dialog.show();
    EXPECT_TRUE(dialog.FTest->isChecked());
    EXPECT_FALSE(dialog.CWidth->isEnabled());
    EXPECT_EQ(dialog.CWidth->value(), 10);
    EXPECT_EQ(dialog.HelpContext(), 57000);
    // Uses click, as a user would, so that the dialog takes this as the choice to remember.
    dialog.TestType->Button(ttMultisample)->click();
    dialog.WatsonU2->setChecked(true);
    // Watson's U² forces pairwise and locks the group. The multisample choice is only set aside,
    // and it returns with the F-test.
    EXPECT_EQ(dialog.TestType->ItemIndex(), ttPairwise);
    EXPECT_FALSE(dialog.TestType->isEnabled());
    dialog.FTest->setChecked(true);
    EXPECT_EQ(dialog.TestType->ItemIndex(), ttMultisample);
    EXPECT_TRUE(dialog.TestType->isEnabled());
    // A choice made after leaving Watson's U² is what the next test keeps.
    dialog.TestType->Button(ttPairwise)->click();
    dialog.ChiSq->setChecked(true);
    EXPECT_EQ(dialog.TestType->ItemIndex(), ttPairwise);
    EXPECT_TRUE(dialog.CWidth->isEnabled());
    EXPECT_TRUE(dialog.DropZero->isEnabled());
    dialog.CWidth->setValue(22.5);
    dialog.accept();

    const TPairTestChoices choices = dialog.Choices();
    EXPECT_EQ(choices.Kind, ptkChiSquare);
    EXPECT_EQ(choices.TestType, ttPairwise);
    EXPECT_EQ(choices.ClassWidth, 22.5);
    EXPECT_EQ(Stored("PairTestDialog", "ChiSq_Checked"), "1");
    EXPECT_EQ(Stored("PairTestDialog", "FTest_Checked"), "0");
    // The pairwise type is stored by its index, 0, while each test's radio button has a key of its
    // own.
    EXPECT_EQ(Stored("PairTestDialog", "TestType_ItemIndex"), "0");
    EXPECT_EQ(Stored("PairTestDialog", "CWidth_FloatValue"), "22.5");
}

TEST_F(Dialogs, PairTestClassWidthComesFromGroupedData)
{
    // Only Fault is grouped here, so its width of 15 replaces the 10 that the box shows for
    // ungrouped data.
    static_cast<TZavCircular *>(CurrentData->GetVariable(2))->GroupWidth = 15;
    TPairTestDialog dialog;
    dialog.show();
    EXPECT_EQ(dialog.CWidth->value(), 15);
}

TEST_F(Dialogs, CircularLinearCorrelationListsTheLinearVariables)
{
    TCorrDialog dialog;
    dialog.show();
    EXPECT_EQ(Rows(dialog).size(), 3u);
    EXPECT_TRUE(dialog.CalcProb->isEnabled());
    // Switching the kind rebuilds the list at once: Speed joins the circular variables, already
    // checked, and the probability option is disabled.
    dialog.CircLinCorrel->setChecked(true);
    EXPECT_EQ(Rows(dialog), (std::vector<Row>{{"Wind", true, true},
                                              {"Fault", true, true},
                                              {"Angles3", true, true},
                                              {"Speed", true, true}}));
    EXPECT_FALSE(dialog.CalcProb->isEnabled());
    dialog.accept();
    EXPECT_EQ(dialog.Choices().Kind, ptkCircLinCorrelation);
    EXPECT_EQ(Stored("CorrDialog", "CircLinCorrel_Checked"), "1");

    // The stored kind has to be applied before the list is first shown, so four rows appear
    // without a click.
    TCorrDialog again;
    again.show();
    EXPECT_EQ(Rows(again).size(), 4u);
}

TEST_F(Dialogs, FilterCaptionFollowsFilterChanges)
{
    TStatDialog dialog;
    dialog.show();
    CurrentData->FilterActive = 1;
    TAppNotifier::PostFilterChanged();
    // The notice is posted, not sent, so the caption keeps its old text until the event loop runs.
    EXPECT_EQ(dialog.FilterButton->text(), "Filtering");
    QApplication::processEvents();
    EXPECT_EQ(dialog.FilterButton->text(), "Filtering - Active");
    CurrentData->FilterActive = 0;
    TAppNotifier::PostFilterChanged();
    QApplication::processEvents();
    EXPECT_EQ(dialog.FilterButton->text(), "Filtering");

    // The button runs the main window's filter command.
    QAction filter;
    int runs = 0;
    QObject::connect(&filter, &QAction::triggered, [&] { ++runs; });
    TBaseNewSelDialog::SetFilterAction(&filter);
    QTest::mouseClick(dialog.FilterButton, Qt::LeftButton);
    // The action is local to this test, so the dialog class must let go of it before it is
    // destroyed.
    TBaseNewSelDialog::SetFilterAction(nullptr);
    EXPECT_EQ(runs, 1);
}

// Long names show whole, in the list and in the subgrouping's choice
// beside it, also where the dialog was left narrow the last time (the
// offscreen screen is 800 pixels wide).
TEST_F(Dialogs, LongNamesShowWholeInTheListAndTheSubgrouping)
{
    CurrentData->SetVarName(1, "Trough cross-bedding, cliff, set 01");
    CurrentData->SetVarName(4, "Current speed at the cliff foot, m/s");
    TPairTestDialog dialog;
    // A narrow size before showing stands for a dialog left narrow earlier; the dialog has to
    // widen itself.
    dialog.resize(300, 300);
    dialog.show();
    dialog.AdvOfficePager1->setCurrentWidget(dialog.SelectPage);
    // The page is laid out only once events have run, and the widths measured below would be stale
    // without this.
    QApplication::processEvents();
    const QListWidget &list = *dialog.VarSelect;
    // The visible part of the list must be at least as wide as its widest entry, so no horizontal
    // scroll bar is needed.
    EXPECT_GE(list.viewport()->width(), list.sizeHintForColumn(0));
    EXPECT_FALSE(list.horizontalScrollBar()->isVisible());
    EXPECT_GE(dialog.GroupVar->width(), dialog.GroupVar->sizeHint().width());
    dialog.reject();
}

TEST_F(Dialogs, ScreenshotOfTheStatisticsDialog)
{
    // Grouping by Site makes the selection page show an active subgrouping in the picture.
    CurrentData->SetGrouping(CurrentData->GetVariable(5), dsNone);
    TStatDialog dialog;
    dialog.show();
    QApplication::processEvents();
    const QImage main = dialog.grab().toImage();
    dialog.AdvOfficePager1->setCurrentWidget(dialog.SelectPage);
    QApplication::processEvents();
    const QImage select = dialog.grab().toImage();

    // Both pages stand side by side with a 10 pixel gap. The height is that of the taller page,
    // and the white fill covers what the other leaves free.
    QImage both(main.width() + select.width() + 10, std::max(main.height(), select.height()), QImage::Format_RGB32);
    both.fill(Qt::white);
    QPainter painter(&both);
    painter.drawImage(0, 0, main);
    painter.drawImage(main.width() + 10, 0, select);
    // Painting has to end before the image is saved.
    painter.end();
    // Saving an image does not create missing folders, so the folder is made first.
    std::filesystem::create_directories("test-artifacts");
    ASSERT_TRUE(both.save("test-artifacts/stats-dialog.png"));
    dialog.reject();
}
