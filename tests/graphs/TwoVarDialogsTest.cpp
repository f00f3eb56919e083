// The two-variable histogram, circular-linear and two-sample dialogs: the
// second-variable list, the segments, the enabling rules, loading from a
// chart and what OK remembers.

#include "tests/app/AnalysisFixture.h"

#include "PlxChart/PlxUniformChart.h"
#include "PlxChart/ZavHistChart.h"
#include "PlxChart/ZavScatterChart.h"
#include "datamodel/ZavFloat.h"
#include "datamodel/ui/RadioGroup.h"
#include "foundation/PlxIniFile.h"
#include "graphs/ApplyHistOptions.h"
#include "graphs/ApplyScatterOptions.h"
#include "graphs/Hist2Dialog.h"
#include "graphs/Scatter2Dialog.h"
#include "graphs/TwoVarVectDialog.h"
#include "tests/support/WidgetSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>


using namespace zav;
using namespace zavtest;

namespace {

// Gives the first checked item, or an empty string when none is checked. A second checked item
// would go unnoticed.
QString CheckedText(const QListWidget &list)
{
    for (int i = 0; i < list.count(); ++i)
        if (list.item(i)->checkState() == Qt::Checked)
            return list.item(i)->text();
    return {};
}

// Checks an item as a click would, so the dialog's own handlers run and may move other checks. The
// name must occur exactly once; when it doesn't, ASSERT_EQ leaves only this helper, and the
// calling test goes on with a recorded failure.
void Check(QListWidget &list, const QString &text)
{
    const QList<QListWidgetItem *> items = list.findItems(text, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << text.toStdString();
    items.front()->setCheckState(Qt::Checked);
}

// The variable is picked before grouping is switched on, so the dialog already has the name when
// its grouping rules run. A name that isn't listed gives index -1, which leaves the box without a
// selection.
void GroupBy(TBaseNewSelDialog &dialog, const QString &name)
{
    dialog.GroupVar->setCurrentIndex(dialog.GroupVar->findText(name));
    dialog.Grouping->setChecked(true);
}

// Wind and Gust are angles, Depth and Speed linear (Speed is Wind's vector
// length), Site a subgroup, When a date, Empty linear without a value.
class TwoVarDialogs : public AnalysisTest {
protected:
    // Variables are numbered from 1 in the order given here: Wind 1, Gust 2, Depth 3, Speed 4. The
    // tests below use these numbers, so a new variable belongs at the end.
    TwoVarDialogs()
    {
        TZav2Dat &data = Use(MakeData({{vtAngles, "Wind", {"10", "20", "30"}},
                                       {vtAngles, "Gust", {"40", "50", "60"}},
                                       {vtLinear, "Depth", {"1", "2", "3"}},
                                       {vtLinear, "Speed", {"4", "5", "6"}},
                                       {vtSubgroup, "Site", {"A", "B", "A"}},
                                       {vtDate, "When", {"01/02/2020", "02/02/2020", "03/02/2020"}},
                                       {vtLinear, "Empty", {"", "", ""}}}));
        // Pairs Wind with Speed. The cast to a reference throws std::bad_cast if variable 1 is of
        // another type, rather than going on with a null pointer.
        dynamic_cast<TZavFloat &>(*data.GetVariable(1)).SetPairedVar(data.GetVariable(4));
    }
};

TEST_F(TwoVarDialogs, SecondListNeverNamesTheFirstVariable)
{
    THist2Dialog dialog;
    dialog.show();
    // Site and When are missing for their type. Empty is linear but has no values, so it is not
    // offered either.
    EXPECT_EQ(Texts(*dialog.Var2), QStringList({"Wind", "Gust", "Depth", "Speed"}));
    // Wind comes first; its vector length is the second variable.
    EXPECT_EQ(CheckedText(*dialog.VarSelect), QStringLiteral("Wind"));
    EXPECT_EQ(CheckedText(*dialog.Var2), QStringLiteral("Speed"));

    // Gust is second when it is also chosen as first, so the second check has to give way: it
    // moves on to the next entry, Depth.
    Check(*dialog.Var2, QStringLiteral("Gust"));
    Check(*dialog.VarSelect, QStringLiteral("Gust"));
    EXPECT_EQ(CheckedText(*dialog.VarSelect), QStringLiteral("Gust"));
    EXPECT_EQ(CheckedText(*dialog.Var2), QStringLiteral("Depth"));

    // The same clash from the other side. The list just clicked keeps its choice and the first
    // variable gives way, moving on from Gust, the last angle, round to Wind.
    Check(*dialog.Var2, QStringLiteral("Gust"));
    EXPECT_EQ(CheckedText(*dialog.Var2), QStringLiteral("Gust"));
    EXPECT_EQ(CheckedText(*dialog.VarSelect), QStringLiteral("Wind"));

    // The check cannot be taken away from the one-choice list.
    dialog.Var2->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(CheckedText(*dialog.Var2), QStringLiteral("Gust"));
    dialog.AdvOfficePager1->setCurrentWidget(dialog.SelectPage);
    SaveWidgetShot(dialog, QStringLiteral("hist2-dialog-SelectPage"));
    dialog.done(QDialog::Rejected);
}

// The one case where both lists may name the same variable. Gust is taken by the grouping, so when
// Wind is chosen as second, the search for another first variable comes round to Wind again and
// must end there instead of looping.
TEST_F(TwoVarDialogs, MovingOnStopsAfterOneRound)
{
    THist2Dialog dialog;
    dialog.show();
    GroupBy(dialog, QStringLiteral("Gust"));
    EXPECT_EQ(CheckedText(*dialog.VarSelect), QStringLiteral("Wind"));
    // Row 1 is Gust: the grouping variable stays in the list but cannot be chosen.
    EXPECT_FALSE(dialog.Var2->item(1)->flags() & Qt::ItemIsEnabled);
    // Wind as second variable leaves the first list no other choice.
    Check(*dialog.Var2, QStringLiteral("Wind"));
    EXPECT_EQ(CheckedText(*dialog.VarSelect), QStringLiteral("Wind"));
    EXPECT_EQ(CheckedText(*dialog.Var2), QStringLiteral("Wind"));
    dialog.done(QDialog::Rejected);
}

TEST_F(TwoVarDialogs, GroupingVariableLeavesTheSecondListAndComesBack)
{
    THist2Dialog dialog;
    dialog.show();
    Check(*dialog.Var2, QStringLiteral("Depth"));
    GroupBy(dialog, QStringLiteral("Depth"));
    // Row 2 is Depth. Disabling it would leave a check on a variable that cannot be used, so the
    // check moves on to Speed.
    EXPECT_FALSE(dialog.Var2->item(2)->flags() & Qt::ItemIsEnabled);
    EXPECT_EQ(CheckedText(*dialog.Var2), QStringLiteral("Speed"));
    dialog.NoGrouping->setChecked(true);
    EXPECT_TRUE(dialog.Var2->item(2)->flags() & Qt::ItemIsEnabled);
    // Ending the grouping does more than enable the row: the earlier choice, Depth, takes the
    // check back from Speed.
    EXPECT_EQ(CheckedText(*dialog.Var2), QStringLiteral("Depth"));
    dialog.done(QDialog::Rejected);
}

// GetSecondVar must look the variable up in whatever CurrentData is at the time of the call. A
// pointer kept from the moment of OK would still lead into the unfiltered data after a filtered
// copy has become current.
TEST_F(TwoVarDialogs, SecondVariableIsResolvedWhenAsked)
{
    THist2Dialog dialog;
    dialog.show();
    Check(*dialog.Var2, QStringLiteral("Depth"));
    dialog.done(QDialog::Accepted);
    EXPECT_EQ(dialog.GetSecondVar(), CurrentData->GetVariable(3));
    // A filtered run makes the filtered copy current: its Depth is paired.
    TZav2Dat filtered;
    filtered.Assign(*CurrentData);
    TZav2Dat *original = CurrentData;
    CurrentData = &filtered;
    EXPECT_EQ(dialog.GetSecondVar(), filtered.GetVariable(3));
    // Put back before the remembered pair is checked, and before filtered goes out of scope at the
    // end of the test, which would leave CurrentData pointing at a destroyed object.
    CurrentData = original;
    EXPECT_EQ(CurrentData->Hist2FirstVar, CurrentData->GetVariable(1));
    EXPECT_EQ(CurrentData->Hist2SecondVar, CurrentData->GetVariable(3));

    // The next dialog starts from the remembered pair.
    Check(*dialog.VarSelect, QStringLiteral("Gust"));
    // Only the first variable is changed here. The second is still Depth, as OK left it, and the
    // new dialog must show both.
    CurrentData->SetHist2FirstVar(CurrentData->GetVariable(2));
    THist2Dialog again;
    again.show();
    EXPECT_EQ(CheckedText(*again.VarSelect), QStringLiteral("Gust"));
    EXPECT_EQ(CheckedText(*again.Var2), QStringLiteral("Depth"));
    again.done(QDialog::Rejected);
}

TEST_F(TwoVarDialogs, ManualBoundsAreSortedAndKept)
{
    {
        THist2Dialog dialog;
        dialog.show();
        EXPECT_FALSE(dialog.AddBound->isEnabled());
        dialog.ManualSeg->setChecked(true);
        EXPECT_TRUE(dialog.AddBound->isEnabled());
        // With no bound in the list there is no row to remove; the button comes on once a row is
        // selected.
        EXPECT_FALSE(dialog.RemoveBound->isEnabled());
        EXPECT_FALSE(dialog.NumSegs->isEnabled());
        // Entered out of order and with 5 twice. Each bound goes to its sorted place and the
        // repeated 5 is dropped, so five clicks leave four rows.
        for (double bound : {20.0, 5.0, 12.5, 7.0, 5.0}) {
            dialog.NewBound->setValue(bound);
            dialog.AddBound->click();
        }
        EXPECT_EQ(Texts(*dialog.SegBoundListbox), QStringList({"5", "7", "12.5", "20"}));
        // Row 1 of 5, 7, 12.5, 20 is the 7.
        dialog.SegBoundListbox->setCurrentRow(1);
        EXPECT_TRUE(dialog.RemoveBound->isEnabled());
        dialog.RemoveBound->click();
        EXPECT_EQ(Texts(*dialog.SegBoundListbox), QStringList({"5", "12.5", "20"}));
        EXPECT_EQ(dialog.HistOptions().Bounds, std::vector<double>({5, 12.5, 20}));
        dialog.AdvOfficePager1->setCurrentWidget(dialog.MainPage);
        SaveWidgetShot(dialog, QStringLiteral("hist2-dialog-MainPage"));
        dialog.done(QDialog::Accepted);
    }
    // The bounds are stored as one comma-separated string with a decimal point, the form that the
    // damaged text below imitates.
    EXPECT_EQ(AppSettings->ReadString("Hist2Dialog", "SegBoundListbox_Items", ""), "5,12.5,20");
    THist2Dialog again;
    again.show();
    EXPECT_TRUE(again.ManualSeg->isChecked());
    EXPECT_EQ(Texts(*again.SegBoundListbox), QStringList({"5", "12.5", "20"}));
    again.done(QDialog::Rejected);

    // Written straight to the settings so that the next dialog reads it. Of the five pieces, "x",
    // the empty one and "7e" are not complete numbers and are skipped; 3 and -1.5 remain and are
    // sorted on loading.
    AppSettings->WriteString("Hist2Dialog", "SegBoundListbox_Items", "x,3,,7e,-1.5");
    THist2Dialog damaged;
    damaged.show();
    EXPECT_EQ(Texts(*damaged.SegBoundListbox), QStringList({"-1.5", "3"}));
    damaged.done(QDialog::Rejected);
}

TEST_F(TwoVarDialogs, TwoVariableHistogramRules)
{
    THist2Dialog dialog;
    dialog.show();
    EXPECT_FALSE(dialog.TypeGroup->isVisible());
    EXPECT_EQ(dialog.SubgroupMeans->text(), QStringLiteral("Se&gment means"));
    // A number of segments has no use when the bounds follow a log scale or each value is its own
    // segment, and the log choice has none in the second case.
    dialog.LogSegments->setChecked(true);
    EXPECT_FALSE(dialog.NumSegs->isEnabled());
    dialog.UniqueSegments->setChecked(true);
    EXPECT_FALSE(dialog.LogSegments->isEnabled());

    // One row for each graph button: whether the controls named by the columns are enabled once it
    // is checked, and the kind of histogram that HistOptions must then lead to.
    struct Case {
        QRadioButton *button;
        bool roseType, linType, rVect, circleDiam, xTitle;
        THistType kind;
    };
    // Set before the loop because the first row, the linear one, disables it and has to choose the
    // mean instead. The later rows enable RVect again but don't bring the check back, so the test
    // after the loop still finds Mean.
    dialog.RVect->setChecked(true);
    for (const Case &c : {Case{dialog.StackLinear2, false, true, false, false, true, htStackLin},
                          Case{dialog.StackRose2, true, false, true, false, false, htStackRose},
                          Case{dialog.StackCirc2, false, false, true, true, false, htStackCirc},
                          Case{dialog.StepCirc2, false, false, true, true, false, htStepCirc}}) {
        SCOPED_TRACE(c.button->objectName().toStdString());
        c.button->setChecked(true);
        EXPECT_EQ(dialog.RoseType->isEnabled(), c.roseType);
        EXPECT_EQ(dialog.LinType->isEnabled(), c.linType);
        // Shares the linType column: turned X labels exist only on the linear histogram.
        EXPECT_EQ(dialog.XLabRot->isEnabled(), c.linType);
        EXPECT_EQ(dialog.RVect->isEnabled(), c.rVect);
        EXPECT_EQ(dialog.CircleDiam->isEnabled(), c.circleDiam);
        EXPECT_EQ(dialog.ShowXTitle->isEnabled(), c.xTitle);
        EXPECT_TRUE(dialog.ShowLegendTitle->isEnabled());
        EXPECT_TRUE(dialog.SubgroupMeans->isEnabled());
        EXPECT_EQ(HistKindOf(dialog.HistOptions()), c.kind);
    }
    // Linear chose the mean in place of the r vector.
    EXPECT_TRUE(dialog.Mean->isChecked());
    EXPECT_EQ(dialog.HistOptions().DialogClass, TGraphDialogClass::Hist2);
    dialog.done(QDialog::Rejected);
}

// SetEditChart comes before show, and the dialog then opens with the chart's own kind and zero
// handling. The segments are already fixed in a finished chart, so their group stays disabled,
// even after ManualSeg is checked, which would enable controls in a new graph.
TEST_F(TwoVarDialogs, EditingATwoVariableHistogram)
{
    TZavHistChart chart;
    chart.SetHistType(htStepCirc);
    chart.SetExcludeZeros(true);
    THist2Dialog dialog;
    dialog.SetEditChart(&chart);
    dialog.show();
    EXPECT_TRUE(dialog.StepCirc2->isChecked());
    EXPECT_TRUE(dialog.ExcludeZeros->isChecked());
    EXPECT_FALSE(dialog.SegmentsGroup->isEnabled());
    dialog.ManualSeg->setChecked(true);
    EXPECT_FALSE(dialog.SegmentsGroup->isEnabled());
    EXPECT_EQ(HistKindOf(dialog.HistOptions()), htStepCirc);
    dialog.done(QDialog::Rejected);
}

// Sends options to a chart through ApplyHistOptions and reads them back through the dialog. An
// option lost on either way shows up as a difference.
TEST_F(TwoVarDialogs, EditedTwoVariableChartKeepsItsOptions)
{
    THistOptions chosen;
    chosen.DialogClass = TGraphDialogClass::Hist2;
    // StackRose2 goes off as StackLinear2 goes on, because they stand for radio buttons of which
    // one is checked; with both set the kind would not be clear.
    chosen.StackRose2 = false;
    chosen.StackLinear2 = true;
    chosen.LinType = lhoDouble;
    chosen.ExcludeZeros = true;
    chosen.SubgroupMeans = true;
    chosen.NumBars = 24;
    chosen.XLabRot = -30;
    chosen.Mean = false;
    chosen.NoStats = true;
    chosen.LegendTitle = "Depth bands";
    TZavHistChart chart;
    chart.TwoVariable = true;
    ApplyHistOptions(chart, chosen);

    THist2Dialog dialog;
    dialog.SetEditChart(&chart);
    dialog.show();
    const THistOptions o = dialog.HistOptions();
    EXPECT_TRUE(o.StackLinear2);
    EXPECT_EQ(o.LinType, lhoDouble);
    EXPECT_TRUE(o.ExcludeZeros);
    EXPECT_TRUE(o.SubgroupMeans);
    EXPECT_EQ(o.NumBars, 24);
    EXPECT_EQ(o.XLabRot, -30);
    EXPECT_TRUE(o.NoStats);
    EXPECT_EQ(o.LegendTitle, "Depth bands");
    EXPECT_EQ(HistKindOf(o), htStackLin);
    dialog.done(QDialog::Rejected);
}

TEST_F(TwoVarDialogs, CircularLinearPlotRules)
{
    TTwoVarVectDialog dialog;
    dialog.show();
    // The list type is spelled out because the widgets are of different classes. isHidden is asked
    // instead of isVisible, since a widget on a pager page that is not in front is invisible
    // without having been hidden.
    for (QWidget *hidden : std::initializer_list<QWidget *>{dialog.SegmentsGroup, dialog.ExcludeZeros,
                                                             dialog.PrintFreqTab, dialog.LinType, dialog.MonoPlot,
                                                             dialog.Type2Group})
        EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
    EXPECT_EQ(dialog.RoseType->title(), QStringLiteral("Value shown as"));
    EXPECT_FALSE(dialog.SubgrSinglePlot->isEnabled());

    // As in the histogram test, one row for each button with the expected states. The scatter row
    // has rotation and subgroup symbols, the wedge and bar rows a number of bars, and the arrow
    // row only its arrowhead.
    struct Case {
        QRadioButton *button;
        bool roseType, circleDiam, rotate, arrowhead, numBars, represent;
        THistType kind;
    };
    for (const Case &c : {Case{dialog.ScatterBtn, false, false, true, false, false, true, htCircLinScatter},
                          Case{dialog.WedgeBtn, true, false, false, false, true, false, htCircLinWedge},
                          Case{dialog.BarBtn, false, true, false, false, true, false, htCircLinBar},
                          Case{dialog.ArrowBtn, false, false, false, true, false, false, htCircLinArrow}}) {
        SCOPED_TRACE(c.button->objectName().toStdString());
        c.button->setChecked(true);
        EXPECT_EQ(dialog.RoseType->isEnabled(), c.roseType);
        EXPECT_EQ(dialog.CircleDiam->isEnabled(), c.circleDiam);
        EXPECT_EQ(dialog.RotateSymb->isEnabled(), c.rotate);
        EXPECT_EQ(dialog.VarArrowhead->isEnabled(), c.arrowhead);
        EXPECT_EQ(dialog.NumBars->isEnabled(), c.numBars);
        EXPECT_EQ(dialog.RepreSubgroups->isEnabled(), c.represent);
        // The same for all four kinds, so these two have no column in the table.
        EXPECT_FALSE(dialog.CenterBars->isEnabled());
        EXPECT_TRUE(dialog.SymbSize->isEnabled());
        EXPECT_EQ(HistKindOf(dialog.HistOptions()), c.kind);
    }
    GroupBy(dialog, QStringLiteral("Site"));
    // A single plot for the subgroups makes sense only with a grouping, so the box was disabled
    // until Site was chosen.
    EXPECT_TRUE(dialog.SubgrSinglePlot->isEnabled());
    dialog.WedgeBtn->setChecked(true);
    for (QWidget *page : {dialog.MainPage, dialog.AxesPage}) {
        dialog.AdvOfficePager1->setCurrentWidget(page);
        SaveWidgetShot(dialog, QStringLiteral("twovarvect-dialog-") + page->objectName());
    }
    dialog.done(QDialog::Rejected);
}

// Grouping by Site enables SubgrSinglePlot for a new graph but not here: an edited chart is one
// existing plot and cannot be split or joined.
TEST_F(TwoVarDialogs, EditingACircularLinearChart)
{
    TZavHistChart chart;
    chart.SetHistType(htCircLinWedge);
    TTwoVarVectDialog dialog;
    dialog.SetEditChart(&chart);
    dialog.show();
    EXPECT_TRUE(dialog.WedgeBtn->isChecked());
    EXPECT_FALSE(dialog.SubgrSinglePlot->isEnabled());
    GroupBy(dialog, QStringLiteral("Site"));
    EXPECT_FALSE(dialog.SubgrSinglePlot->isEnabled());
    const THistOptions options = dialog.HistOptions();
    EXPECT_EQ(options.DialogClass, TGraphDialogClass::TwoVarVect);
    EXPECT_EQ(HistKindOf(options), htCircLinWedge);
    dialog.done(QDialog::Rejected);
}

TEST_F(TwoVarDialogs, ScatterplotNeedsTwoVariablesQQOfSubgroupsOne)
{
    TScatter2Dialog dialog;
    dialog.show();
    // The scatterplot lists the linear variables too.
    EXPECT_EQ(Texts(*dialog.VarSelect), QStringList({"Wind", "Gust", "Depth", "Speed", "Empty"}));
    // Clears the list first so that exactly one variable is checked for the refused OK.
    dialog.SelectAll(false);
    Check(*dialog.VarSelect, QStringLiteral("Wind"));
    // OK with one variable is refused: done reports the message and returns with the dialog still
    // open, which is why the same dialog can be used for the next step.
    dialog.done(QDialog::Accepted);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(Messages().back(), "At least two variables must be selected.");

    // A Q-Q plot takes angles only, so Depth, Speed and Empty leave the list. The check on Wind
    // survives the refill, and with Site as grouping one variable is enough, since its subgroups
    // are the samples.
    dialog.GraphType->SetItemIndex(1);
    EXPECT_EQ(Texts(*dialog.VarSelect), QStringList({"Wind", "Gust"}));
    EXPECT_EQ(CheckedText(*dialog.VarSelect), QStringLiteral("Wind"));
    GroupBy(dialog, QStringLiteral("Site"));
    dialog.done(QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(TwoVarDialogs, TwoSamplePlotRules)
{
    TScatter2Dialog dialog;
    dialog.show();
    EXPECT_FALSE(dialog.MinX->isEnabled());
    dialog.ManScaleX->setChecked(true);
    EXPECT_TRUE(dialog.MinX->isEnabled());
    // Log and manual scaling exclude each other on an axis: the log choice unchecks ManScaleX and
    // disables it together with its limits and the grid lines.
    dialog.LogScaleX->setChecked(true);
    EXPECT_FALSE(dialog.ManScaleX->isChecked());
    EXPECT_FALSE(dialog.ManScaleX->isEnabled());
    EXPECT_FALSE(dialog.NumGridLinesX->isEnabled());
    EXPECT_FALSE(dialog.MinX->isEnabled());
    EXPECT_TRUE(dialog.Scale360->isEnabled());
    // Index 4 is set on X alone, so that the Q-Q part below can show Y taking it over. ManScaleY
    // is checked for a like reason: the switch must have something to clear.
    dialog.NumGridLinesX->setCurrentIndex(4);
    dialog.ManScaleY->setChecked(true);

    // The Q-Q plot has fixed scales, so the log and manual boxes are cleared as well as disabled.
    // Its grid is set through X, while the Y box is disabled and follows it.
    dialog.GraphType->SetItemIndex(1);
    for (QCheckBox *box : {dialog.LogScaleX, dialog.LogScaleY, dialog.ManScaleX, dialog.ManScaleY}) {
        EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
        EXPECT_FALSE(box->isEnabled()) << box->objectName().toStdString();
    }
    EXPECT_FALSE(dialog.Scale360->isEnabled());
    EXPECT_TRUE(dialog.NumGridLinesX->isEnabled());
    EXPECT_FALSE(dialog.NumGridLinesY->isEnabled());
    EXPECT_EQ(dialog.NumGridLinesY->currentIndex(), 4);
    EXPECT_FALSE(dialog.SubgrSinglePlot->isEnabled());
    GroupBy(dialog, QStringLiteral("Site"));
    EXPECT_TRUE(dialog.SubgrSinglePlot->isEnabled());
    // Back to the scatterplot so that the pictures show its controls.
    dialog.GraphType->SetItemIndex(0);
    for (QWidget *page : {dialog.MainPage, dialog.AxesPage}) {
        dialog.AdvOfficePager1->setCurrentWidget(page);
        SaveWidgetShot(dialog, QStringLiteral("scatter2-dialog-") + page->objectName());
    }
    dialog.done(QDialog::Rejected);
}

// The first dialog is gone before the second is made, so the values can only come from what OK
// stored.
TEST_F(TwoVarDialogs, TwoSampleChoicesComeBackAfterOk)
{
    {
        TScatter2Dialog dialog;
        dialog.show();
        dialog.ReverseXY->setChecked(true);
        dialog.Scale360->setChecked(false);
        dialog.DeciPlacesY->setCurrentIndex(3);
        dialog.ManScaleY->setChecked(true);
        dialog.MinY->setValue(-2.25);
        dialog.MaxY->setValue(8.5);
        dialog.YLabRot->setValue(-45);
        dialog.done(QDialog::Accepted);
        // A refused OK would leave the dialog open, and the comparisons below would then fail for
        // the wrong reason; the test stops here instead.
        ASSERT_FALSE(dialog.isVisible());
    }
    TScatter2Dialog again;
    again.show();
    const TScatterOptions o = again.ScatterOptions();
    EXPECT_EQ(o.DialogClass, TGraphDialogClass::Scatter2);
    EXPECT_TRUE(o.ReverseXY);
    EXPECT_FALSE(o.Scale360);
    EXPECT_EQ(o.DeciPlacesY, 3);
    EXPECT_TRUE(o.ManScaleY);
    EXPECT_DOUBLE_EQ(o.MinY, -2.25);
    EXPECT_DOUBLE_EQ(o.MaxY, 8.5);
    EXPECT_EQ(o.YLabRot, -45);
    again.done(QDialog::Rejected);
}

TEST_F(TwoVarDialogs, EditedScatterplotKeepsItsOptions)
{
    TZavScatterChart chart;
    chart.SetXType(vtAngles);
    chart.SetYType(vtLinear);
    TScatterOptions chosen;
    // Manual scaling is tried on X and the log scale on Y, because on one axis the log choice
    // would switch the manual one off.
    chosen.ManScaleX = true;
    chosen.MinX = 15.5;
    chosen.MaxX = 300;
    chosen.NumGridLinesY = 6;
    chosen.LogScaleY = true;
    chosen.DeciPlacesX = 2;
    chosen.XLabRot = 30;
    chosen.Scale360 = false;
    chosen.ReverseXY = true;
    chosen.MainTitle = "Wind against depth";
    ApplyScatterOptions(chart, chosen);
    chart.ReversedXY = chosen.ReverseXY;

    TScatter2Dialog dialog;
    dialog.SetEditChart(&chart);
    dialog.show();
    // The kind of an edited chart is fixed by its class: a TZavScatterChart shows index 0, and the
    // TPlxUniformChart further down shows index 1.
    EXPECT_FALSE(dialog.GraphType->isEnabled());
    EXPECT_FALSE(dialog.SubgrSinglePlot->isEnabled());
    const TScatterOptions o = dialog.ScatterOptions();
    EXPECT_EQ(o.GraphType, 0);
    EXPECT_TRUE(o.ManScaleX);
    EXPECT_DOUBLE_EQ(o.MinX, 15.5);
    EXPECT_DOUBLE_EQ(o.MaxX, 300);
    EXPECT_EQ(o.NumGridLinesY, 6);
    EXPECT_TRUE(o.LogScaleY);
    EXPECT_EQ(o.DeciPlacesX, 2);
    EXPECT_EQ(o.XLabRot, 30);
    EXPECT_FALSE(o.Scale360);
    EXPECT_TRUE(o.ReverseXY);
    EXPECT_EQ(o.MainTitle, "Wind against depth");
    dialog.done(QDialog::Rejected);

    // The graphics window hides the variables of an edited chart and
    // asks for none.
    TPlxUniformChart qq;
    TScatter2Dialog qqDialog;
    qqDialog.SetEditChart(&qq);
    // With a minimum of 0, OK is accepted although SelectAll(false) leaves no variable checked.
    // Under the dialog's own minimum the same click could be refused, as in the scatterplot test
    // above.
    qqDialog.MinSelected = 0;
    qqDialog.show();
    EXPECT_EQ(qqDialog.GraphType->ItemIndex(), 1);
    qqDialog.SelectAll(false);
    qqDialog.done(QDialog::Accepted);
    EXPECT_FALSE(qqDialog.isVisible());
}

} // namespace
