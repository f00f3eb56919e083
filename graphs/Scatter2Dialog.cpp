/*
 * Collects the options of scatterplots and Q-Q plots of two variables. The constructor builds the
 * pages, registers the controls with StoreOption and only then connects the handlers. FormShow
 * fills the controls with m_showing set, which keeps the handlers quiet, and then runs
 * GraphTypeClick once to settle the result. GraphTypeClick fits the variable list and the axis
 * controls to the plot type and ends in ScaleClick, which handles the manual bounds.
 * LoadScatterOptions and ScatterOptions carry the values in and out and must cover the same
 * fields.
 */
#include "graphs/Scatter2Dialog.h"

#include "PlxChart/PlxUniformChart.h"
#include "PlxChart/ZavScatterChart.h"
#include "datamodel/ui/RadioGroup.h"
#include "foundation/ScopedFlag.h"
#include "graphs/ChartOptionsOf.h"
#include "graphs/GraphControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

#include <map>

namespace zav {

namespace {

QDoubleSpinBox *MakeBound(const QString &name, double value, QWidget *parent)
{
    auto *spin = MakeNamed<QDoubleSpinBox>(name, parent);
    spin->setDecimals(2);
    // The range is set before the value because a spin box clamps what it is given: the default
    // upper limit of 99.99 would turn the initial maximum of 100 into 99.99.
    spin->setRange(-1e9, 1e9);
    spin->setValue(value);
    return spin;
}

// The controls of one axis, in the order of the group.
struct TAxisControls {
    // References to the dialog's own pointer members: BuildAxis assigns the new controls through
    // them, so the struct can be a temporary. The order matters, as it is filled by position and
    // swapping Min with Max would still compile.
    QComboBox *&Decimals;
    QComboBox *&GridLines;
    QSpinBox *&Angle;
    QDoubleSpinBox *&Min;
    QDoubleSpinBox *&Max;
    QCheckBox *&Log;
    QCheckBox *&Manual;
};

struct TAxisCaptions {
    // Also filled by position. Suffix is not shown to the user; it completes the object names.
    QString Title, Suffix, Decimals, GridLines, Angle, Min, Max, Log, Manual;
};

// Builds the group of one axis and sets the dialog's members to its controls. With the suffix X
// the names come out as DeciPlacesX, MinX and LogScaleX, but XLabRot and XAxisGroup take it in
// front.
QGroupBox *BuildAxis(QWidget *page, const TAxisCaptions &c, TAxisControls controls)
{
    auto *group = new QGroupBox(c.Title, page);
    group->setObjectName(c.Suffix + QStringLiteral("AxisGroup"));
    auto *grid = new QGridLayout(group);
    controls.Decimals = MakeList(QStringLiteral("DeciPlaces") + c.Suffix, DecimalItems(), 0, group);
    controls.GridLines = MakeList(QStringLiteral("NumGridLines") + c.Suffix, GridLineItems(), 0, group);
    controls.Angle = MakeNamed<QSpinBox>(c.Suffix + QStringLiteral("LabRot"), group);
    controls.Angle->setRange(-90, 90);
    controls.Min = MakeBound(QStringLiteral("Min") + c.Suffix, 0, group);
    controls.Max = MakeBound(QStringLiteral("Max") + c.Suffix, 100, group);
    int row = 0;
    // The controls must exist by now, since the list copies their pointers. The label and field
    // share a row, and row moves on after the field: five pairs fill rows 0 to 4, leaving 5 and 6
    // for the check boxes.
    for (auto [field, caption] : {std::pair<QWidget *, QString>{controls.Decimals, c.Decimals},
                                  {controls.GridLines, c.GridLines},
                                  {controls.Angle, c.Angle},
                                  {controls.Min, c.Min},
                                  {controls.Max, c.Max}}) {
        grid->addWidget(MakeLabel(caption, field), row, 0);
        grid->addWidget(field, row++, 1);
    }
    controls.Log = MakeCheck(QStringLiteral("LogScale") + c.Suffix, c.Log, false, group);
    controls.Manual = MakeCheck(QStringLiteral("ManScale") + c.Suffix, c.Manual, false, group);
    grid->addWidget(controls.Log, row++, 0, 1, 2);
    grid->addWidget(controls.Manual, row, 0, 1, 2);
    return group;
}

} // namespace

TScatter2Dialog::TScatter2Dialog(QWidget *parent)
    : TBaseNewGrDialog(QStringLiteral("Scatter2Dialog"), tr("Two Sample Plots"), parent)
{
    BuildMainPage();
    BuildAxesPage();
    // The inherited options page has nothing for these plots; its tab is hidden, not removed, so
    // its controls still exist.
    AdvOfficePager1->setTabVisible(AdvOfficePager1->indexOf(OptPage), false);
    MonoPlot->hide();

    StoreOption(GraphType, QStringLiteral("ItemIndex"), "ItemIndex");
    for (QCheckBox *box : {ReverseXY, Scale360, LogScaleX, LogScaleY, ManScaleX, ManScaleY, SubgrSinglePlot})
        StoreOption(box, QStringLiteral("Checked"), "checked");
    for (QComboBox *combo : {DeciPlacesX, DeciPlacesY, NumGridLinesX, NumGridLinesY})
        StoreOption(combo, QStringLiteral("ItemIndex"), "currentIndex");
    for (QSpinBox *spin : {XLabRot, YLabRot})
        StoreOption(spin, QStringLiteral("Value"), "value");
    for (QDoubleSpinBox *spin : {MinX, MaxX, MinY, MaxY})
        StoreOption(spin, QStringLiteral("Value"), "value");

    // The log boxes go to GraphTypeClick, since they also decide about the grid lines and the
    // manual box; the manual boxes affect only the bounds and go straight to ScaleClick.
    connect(GraphType, &TRadioGroup::ItemIndexChanged, this, &TScatter2Dialog::GraphTypeClick);
    connect(LogScaleX, &QCheckBox::toggled, this, &TScatter2Dialog::GraphTypeClick);
    connect(LogScaleY, &QCheckBox::toggled, this, &TScatter2Dialog::GraphTypeClick);
    connect(ManScaleX, &QCheckBox::toggled, this, &TScatter2Dialog::ScaleClick);
    connect(ManScaleY, &QCheckBox::toggled, this, &TScatter2Dialog::ScaleClick);
    // Subgroups can share a plot only when there is grouping, and an edited chart keeps its
    // arrangement.
    connect(Grouping, &QRadioButton::toggled, this,
            [this](bool checked) { SubgrSinglePlot->setEnabled(!EditChart && checked); });
}

void TScatter2Dialog::BuildMainPage()
{
    QWidget *page = MainPage;
    GraphType = NamedRadioGroup(QStringLiteral("GraphType"), tr("Graph type"), {tr("Sca&tterplot"), tr("&Q-Q Plot")},
                                1, page);
    GraphType->SetItemIndex(0);
    SubgrSinglePlot = MakeCheck(QStringLiteral("SubgrSinglePlot"), tr("&Subgroups on single plot"), false, page);
    ReverseXY = MakeCheck(QStringLiteral("ReverseXY"), tr("Reverse X-&Y axes"), false, page);
    Scale360 = MakeCheck(QStringLiteral("Scale360"), tr("Scale circular data &0-360"), true, page);
    // The graph type spans the three rows of check boxes beside it; the empty row 3 and column 2
    // take the spare space.
    auto *layout = new QGridLayout(page);
    layout->addWidget(GraphType, 0, 0, 3, 1, Qt::AlignTop);
    layout->addWidget(SubgrSinglePlot, 0, 1);
    layout->addWidget(ReverseXY, 1, 1);
    layout->addWidget(Scale360, 2, 1);
    layout->setRowStretch(3, 1);
    layout->setColumnStretch(2, 1);
    SetPageHelpContext(MainPage, 60000);
}

// Both groups are on one page, so their fourteen access keys must all differ: D, G, A, M, X, L and
// S for the X axis, E, R, B, I, U, O and C for the Y axis.
void TScatter2Dialog::BuildAxesPage()
{
    auto *layout = new QHBoxLayout(AxesPage);
    layout->addWidget(BuildAxis(AxesPage,
                                {tr("X Axis"), QStringLiteral("X"), tr("&Decimal places"),
                                 tr("Number of &grid lines:"), tr("L&abels angle:"), tr("&Minimum:"),
                                 tr("Ma&ximum:"), tr("&Log scale for linear variables"), tr("Manually &scale")},
                                {DeciPlacesX, NumGridLinesX, XLabRot, MinX, MaxX, LogScaleX, ManScaleX}),
                      0, Qt::AlignTop);
    layout->addWidget(BuildAxis(AxesPage,
                                {tr("Y Axis"), QStringLiteral("Y"), tr("D&ecimal places"),
                                 tr("Number of g&rid lines:"), tr("La&bels angle:"), tr("M&inimum:"),
                                 tr("Maxim&um:"), tr("L&og scale for linear variables"), tr("Manually s&cale")},
                                {DeciPlacesY, NumGridLinesY, YLabRot, MinY, MaxY, LogScaleY, ManScaleY}),
                      0, Qt::AlignTop);
    SetPageHelpContext(AxesPage, 60001);
}

void TScatter2Dialog::FormShow()
{
    // While this flag is set, GraphTypeClick and ScaleClick return at once, so half-filled
    // controls cannot change each other.
    TScopedFlag showing(m_showing);
    TBaseNewGrDialog::FormShow();
    // An edited chart keeps its variables: the caller decides the minimum.
    if (!EditChart)
        MinSelected = 2;
    // A list with no selection has index -1, which is no valid choice; it falls back to the first
    // entry.
    for (QComboBox *combo : {DeciPlacesX, DeciPlacesY, NumGridLinesX, NumGridLinesY})
        if (combo->currentIndex() < 0)
            combo->setCurrentIndex(0);
    if (GraphType->ItemIndex() < 0)
        GraphType->SetItemIndex(0);
    if (EditChart) {
        LoadScatterOptions(ScatterOptionsOf(*EditChart));
        // The type of an existing chart is fixed; only its options can be edited.
        GraphType->setEnabled(false);
    }
    SubgrSinglePlot->setEnabled(!EditChart && Grouping->isChecked());
    // The flag has to be restored before the call below, which would otherwise do nothing.
    showing.Restore();
    GraphTypeClick();
}

// From FormShow the handlers are held back, so the values go in as stored whatever their order.
// The following GraphTypeClick then applies the rules between them: a chart with both LogScaleX
// and ManScaleX, for instance, loses the manual check.
void TScatter2Dialog::LoadScatterOptions(const TScatterOptions &o)
{
    GraphType->SetItemIndex(o.GraphType);
    SubgrSinglePlot->setChecked(o.SubgrSinglePlot);
    Scale360->setChecked(o.Scale360);
    DeciPlacesX->setCurrentIndex(o.DeciPlacesX);
    DeciPlacesY->setCurrentIndex(o.DeciPlacesY);
    LogScaleX->setChecked(o.LogScaleX);
    LogScaleY->setChecked(o.LogScaleY);
    ReverseXY->setChecked(o.ReverseXY);
    NumGridLinesX->setCurrentIndex(o.NumGridLinesX);
    NumGridLinesY->setCurrentIndex(o.NumGridLinesY);
    ManScaleX->setChecked(o.ManScaleX);
    ManScaleY->setChecked(o.ManScaleY);
    MinX->setValue(o.MinX);
    MaxX->setValue(o.MaxX);
    MinY->setValue(o.MinY);
    MaxY->setValue(o.MaxY);
    XLabRot->setValue(o.XLabRot);
    YLabRot->setValue(o.YLabRot);
}

// Refills the variable list with or without the linear variables and carries the checks over.
// Nothing happens when the list is already of the wanted kind, so repeated calls from
// GraphTypeClick cost nothing.
void TScatter2Dialog::ListVariables(bool includeLinear)
{
    if (IncludeLinear() == includeLinear)
        return;
    // The rows listed before keep the user's checks; new rows come with
    // their variables' remembered ones.
    std::map<int32_t, Qt::CheckState> before;
    // Checks are keyed by the number stored under Qt::UserRole, because row positions shift when
    // linear variables come or go.
    for (int row = 0; row < VarSelect->count(); ++row)
        before[VarSelect->item(row)->data(Qt::UserRole).toInt()] = VarSelect->item(row)->checkState();
    // The flag must change before FillVarList, and the group variable is checked last, when the
    // restored checks are in place.
    SetIncludeLinear(includeLinear);
    FillVarList();
    for (int row = 0; row < VarSelect->count(); ++row)
        if (const auto kept = before.find(VarSelect->item(row)->data(Qt::UserRole).toInt()); kept != before.end())
            VarSelect->item(row)->setCheckState(kept->second);
    UpdateGroupVarCheck();
}

// Index 0 is the scatterplot and 1 the Q-Q plot. A Q-Q plot lists no linear variables, takes its Y
// grid lines from X and has neither log nor manual scales.
void TScatter2Dialog::GraphTypeClick()
{
    if (m_showing || IsLoading())
        return;
    const bool scatterplot = GraphType->ItemIndex() == 0;
    ListVariables(scatterplot);
    Scale360->setEnabled(scatterplot);
    if (!scatterplot) {
        NumGridLinesY->setCurrentIndex(NumGridLinesX->currentIndex());
        // Clearing a checked log box re-enters this method through its toggled signal. The nested
        // pass finds that box already clear, and setChecked signals only a change, so the
        // recursion ends.
        for (QCheckBox *box : {LogScaleX, LogScaleY, ManScaleX, ManScaleY})
            box->setChecked(false);
    }
    // Grid lines are chosen only on a scale that is not logarithmic. In a Q-Q plot the X list
    // stays enabled, while the Y list is disabled because it copies X.
    SetEnabledAll({NumGridLinesX, LabelOf(NumGridLinesX)}, !LogScaleX->isChecked());
    SetEnabledAll({NumGridLinesY, LabelOf(NumGridLinesY), ManScaleY}, scatterplot && !LogScaleY->isChecked());
    ManScaleX->setEnabled(scatterplot && !LogScaleX->isChecked());
    SetEnabledAll({LogScaleX, LogScaleY}, scatterplot);
    // Needed even if no manual box was toggled: checking LogScaleX in a scatterplot must also
    // clear ManScaleX and disable MinX and MaxX.
    ScaleClick();
}

// Log and manual scaling exclude each other on an axis, and log wins. The bounds are enabled last,
// from the manual checks that remain.
void TScatter2Dialog::ScaleClick()
{
    if (m_showing || IsLoading())
        return;
    if (LogScaleX->isChecked())
        ManScaleX->setChecked(false);
    if (LogScaleY->isChecked())
        ManScaleY->setChecked(false);
    SetEnabledAll({MinX, LabelOf(MinX), MaxX, LabelOf(MaxX)}, ManScaleX->isChecked());
    SetEnabledAll({MinY, LabelOf(MinY), MaxY, LabelOf(MaxY)}, ManScaleY->isChecked());
}

void TScatter2Dialog::done(int result)
{
    // A Q-Q plot of subgroups compares the groups of one variable.
    if (!EditChart)
        MinSelected = Grouping->isChecked() && GraphType->ItemIndex() == 1 ? 1 : 2;
    TBaseNewGrDialog::done(result);
}

TScatterOptions TScatter2Dialog::ScatterOptions() const
{
    TScatterOptions options;
    // Assigns only the TGraphOptions part of the struct. It comes first so that it cannot
    // overwrite the dialog class and the fields set below.
    static_cast<TGraphOptions &>(options) = CommonOptions();
    options.DialogClass = TGraphDialogClass::Scatter2;
    options.GraphType = GraphType->ItemIndex();
    options.SubgrSinglePlot = SubgrSinglePlot->isChecked();
    options.ReverseXY = ReverseXY->isChecked();
    options.Scale360 = Scale360->isChecked();
    // Lists are passed on as positions, not as the numbers they show, and LoadScatterOptions puts
    // them back as positions; reordering the entries would change what stored options mean.
    options.DeciPlacesX = DeciPlacesX->currentIndex();
    options.DeciPlacesY = DeciPlacesY->currentIndex();
    options.NumGridLinesX = NumGridLinesX->currentIndex();
    options.NumGridLinesY = NumGridLinesY->currentIndex();
    options.XLabRot = XLabRot->value();
    options.YLabRot = YLabRot->value();
    options.MinX = MinX->value();
    options.MaxX = MaxX->value();
    options.MinY = MinY->value();
    options.MaxY = MaxY->value();
    options.LogScaleX = LogScaleX->isChecked();
    options.LogScaleY = LogScaleY->isChecked();
    options.ManScaleX = ManScaleX->isChecked();
    options.ManScaleY = ManScaleY->isChecked();
    return options;
}

} // namespace zav
