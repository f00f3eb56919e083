/*
 * Builds the pages of a histogram dialog, keeps their controls consistent with each other and
 * turns their state into a THistOptions. The constructor creates the controls and registers them
 * for storage; FormShow fills them from the chart being edited or from the current data set, with
 * m_showing raised so that the main handlers stay quiet, and then runs those handlers itself.
 * After that a click reaches a handler that enables, disables or clears the controls depending on
 * it. The update and fill methods are virtual, so THist2Dialog can adjust the outcome while the
 * handlers here stay shared.
 */
#include "graphs/HistDialog.h"

#include "PlxChart/ZavHistChart.h"
#include "datamodel/ui/RadioGroup.h"
#include "datamodel/CircConvert.h"
#include "datamodel/Zav2Dat.h"
#include "datamodel/ZavCircular.h"
#include "datamodel/ZavVarType.h"
#include "foundation/PlxDLib.h"
#include "foundation/PlxIniFile.h"
#include "foundation/ScopedFlag.h"
#include "graphs/ChartOptionsOf.h"
#include "graphs/GraphControls.h"
#include "graphs/StyleCombos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace zav {

namespace {

// The list position, not the text, is what the options carry: 0 is None and a position n above it
// stands for 1/(n + 2), so the default position 3 is 1/5.
QStringList CircleItems()
{
    QStringList items{QStringLiteral("None")};
    for (int i = 3; i <= 15; ++i)
        items << QStringLiteral("1/%1").arg(i);
    return items;
}

// Days of the week, months, weeks and days of the year: classes with
// names, whose bars always stand in their divisions.
bool IsNamedClassType(int type)
{
    // Depends on the order of the type constants: a type inserted between the two would count as
    // named as well.
    return type >= vtDayOfWeek && type <= vtDayOfYear;
}

// The type of the variables when every circular one shares it, else 0.
int SharedCircularType()
{
    // A result of 0 reaches the default case in NumBarsChange, which shows the bar width in
    // degrees.
    return CurrentData && CurrentData->CircularTypesAgree() ? FirstCircularType() : 0;
}

} // namespace

THistDialog::THistDialog(QWidget *parent) : THistDialog(QStringLiteral("HistDialog"), tr("Histograms"), parent) {}

THistDialog::THistDialog(const QString &formName, const QString &caption, QWidget *parent)
    : TBaseNewGrDialog(formName, caption, parent)
{
    // The base constructor has made the pages these calls fill, and StoreHistOptions comes last
    // because it needs the finished controls.
    BuildMainPage();
    BuildOptionsPage();
    BuildAxesPage();
    // No method of this class enables these three again.
    RepreSubgroups->setEnabled(false);
    SymbolType->setEnabled(false);
    SymbolSeries->setEnabled(false);
    OutlineSymbols->setText(tr("O&utline around symbols/arrows"));
    StoreHistOptions();
}

void THistDialog::BuildMainPage()
{
    QWidget *page = MainPage;
    TypeGroup = new QGroupBox(tr("Type"), page);
    TypeGroup->setObjectName(QStringLiteral("TypeGroup"));
    auto *typeLayout = new QGridLayout(TypeGroup);
    Circ = MakeRadio(QStringLiteral("Circ"), tr("&Circular"), TypeGroup);
    Rose = MakeRadio(QStringLiteral("Rose"), tr("R&ose"), TypeGroup);
    Linear = MakeRadio(QStringLiteral("Linear"), tr("L&inear"), TypeGroup);
    Arrow = MakeRadio(QStringLiteral("Arrow"), tr("&Arrow"), TypeGroup);
    StackCirc = MakeRadio(QStringLiteral("StackCirc"), tr("Stac&ked Circular"), TypeGroup);
    StackRose = MakeRadio(QStringLiteral("StackRose"), tr("S&tacked Rose"), TypeGroup);
    StepCirc = MakeRadio(QStringLiteral("StepCirc"), tr("Ste&pped Circular"), TypeGroup);
    StackLinear = MakeRadio(QStringLiteral("StackLinear"), tr("Stacked Li&near"), TypeGroup);
    // Checked before the connections below, so that the default does not run TypeClick in a
    // half-built dialog.
    Rose->setChecked(true);
    int row = 0;
    for (QRadioButton *button : {Circ, Rose, Linear, Arrow})
        typeLayout->addWidget(button, row++, 0);
    row = 0;
    for (QRadioButton *button : {StackCirc, StackRose, StepCirc, StackLinear})
        typeLayout->addWidget(button, row++, 1);
    RoseType = NamedRadioGroup(QStringLiteral("RoseType"), tr("Frequency shown as"),
                               {tr("&Radius of wedge"), tr("Ar&ea of wedge")}, 1, page);
    RoseType->SetItemIndex(0);
    LinType = NamedRadioGroup(QStringLiteral("LinType"), tr("Linear Width"),
                              {tr("N&ormal width"), tr("&Half width"), tr("&Double width")}, 1, page);
    LinType->SetItemIndex(0);
    auto *layout = new QGridLayout(page);
    layout->addWidget(TypeGroup, 0, 0, 1, 2);
    layout->addWidget(RoseType, 1, 0);
    layout->addWidget(LinType, 1, 1);
    // Row 2 stays free; THist2Dialog puts its segments there and moves the stretch one row down.
    layout->setRowStretch(3, 1);
    SetPageHelpContext(MainPage, 604);
    for (QRadioButton *button : {Circ, Rose, Linear, Arrow, StackCirc, StackRose, StepCirc, StackLinear})
        connect(button, &QRadioButton::toggled, this, [this](bool checked) {
            // Choosing another type toggles the old button off and the new one on; the second
            // signal alone counts, so TypeClick runs once.
            if (checked)
                TypeClick();
        });
    connect(Grouping, &QRadioButton::toggled, this, &THistDialog::GroupingClick);
}

void THistDialog::BuildOptionsPage()
{
    QWidget *page = OptPage;
    auto *statsGroup = new QGroupBox(tr("Statistics"), page);
    auto *statsLayout = new QGridLayout(statsGroup);
    Mean = MakeRadio(QStringLiteral("Mean"), tr("&Mean"), statsGroup);
    NoStats = MakeRadio(QStringLiteral("NoStats"), tr("&None"), statsGroup);
    RVect = MakeRadio(QStringLiteral("RVect"), tr("&r vector"), statsGroup);
    Mean->setChecked(true);
    ConfInt = MakeCheck(QStringLiteral("ConfInt"), tr("&Confidence intervals"), true, statsGroup);
    // The panel gives the two levels a parent of their own. Radio buttons with the same parent
    // exclude each other, so directly in statsGroup a click on 95% would clear Mean.
    auto *confPanel = new QWidget(statsGroup);
    auto *confLayout = new QHBoxLayout(confPanel);
    confLayout->setContentsMargins(20, 0, 0, 0);
    Conf95 = MakeRadio(QStringLiteral("Conf95"), tr("9&5%"), confPanel);
    Conf99 = MakeRadio(QStringLiteral("Conf99"), tr("9&9%"), confPanel);
    Conf95->setChecked(true);
    confLayout->addWidget(Conf95);
    confLayout->addWidget(Conf99);
    confLayout->addStretch();
    statsLayout->addWidget(Mean, 0, 0);
    statsLayout->addWidget(ConfInt, 1, 0);
    statsLayout->addWidget(confPanel, 2, 0);
    statsLayout->addWidget(NoStats, 3, 0);
    statsLayout->addWidget(RVect, 4, 0);

    SubgroupMeans = MakeCheck(QStringLiteral("SubgroupMeans"), tr("Sub&group means"), false, page);
    PlotCritical = MakeCheck(QStringLiteral("PlotCritical"), tr("Rayleigh &critical value"), false, page);
    PValue = MakeNamed<QDoubleSpinBox>(QStringLiteral("PValue"), page);
    PValue->setRange(0, 1);
    PValue->setSingleStep(0.05);
    PValue->setDecimals(2);
    PValue->setValue(0.05);
    PLabel = new QLabel(tr("p = "), page);
    PLabel->setObjectName(QStringLiteral("PLabel"));
    PLabel->setBuddy(PValue);
    WeightedMean = MakeCheck(QStringLiteral("WeightedMean"), tr("&Weighted r/Mean (vectors only)"), false, page);
    PrintFreqTab = MakeCheck(QStringLiteral("PrintFreqTab"), tr("&Print frequency table"), false, page);

    auto *layout = new QGridLayout(page);
    layout->addWidget(statsGroup, 0, 0, 5, 1);
    layout->addWidget(SubgroupMeans, 0, 1, 1, 2);
    layout->addWidget(PlotCritical, 1, 1, 1, 2);
    layout->addWidget(PLabel, 2, 1, Qt::AlignRight);
    layout->addWidget(PValue, 2, 2);
    layout->addWidget(WeightedMean, 3, 1, 1, 2);
    layout->addWidget(PrintFreqTab, 4, 1, 1, 2);
    layout->setRowStretch(5, 1);
    SetPageHelpContext(OptPage, 266001);

    // These decide together which statistics can be combined, so a change of one runs the whole of
    // StatsClick.
    for (QAbstractButton *button : std::initializer_list<QAbstractButton *>{ConfInt, Mean, NoStats, RVect,
                                                                             SubgroupMeans, WeightedMean})
        connect(button, &QAbstractButton::toggled, this, &THistDialog::StatsClick);
    // Not held back by m_showing, so FormShow sets the same state once more at its end, when the
    // enabled state of PlotCritical is settled.
    connect(PlotCritical, &QCheckBox::toggled, this, [this](bool checked) { SetEnabledAll({PLabel, PValue}, checked); });
}

void THistDialog::BuildAxesPage()
{
    QWidget *page = AxesPage;
    auto *xGroup = new QGroupBox(tr("Angular/X Axis"), page);
    auto *xLayout = new QGridLayout(xGroup);
    QStringList placements;
    // The entries follow the shared name table, so a list position is also the index into it.
    for (const char *name : NPlacementNames)
        placements << QString::fromUtf8(name);
    QStringList divisions;
    for (const char *name : MinorDivisionNames)
        divisions << QString::fromUtf8(name);
    NPlacement = MakeList(QStringLiteral("NPlacement"), placements, 0, xGroup);
    Rotation = MakeList(QStringLiteral("Rotation"), {tr("Clockwise"), tr("Counter-clockwise")}, 0, xGroup);
    MinorDiv = MakeList(QStringLiteral("MinorDiv"), divisions, 0, xGroup);
    AngDeciPlaces = MakeList(QStringLiteral("AngDeciPlaces"), DecimalItems(), 0, xGroup);
    XLabRot = MakeIntSpin(QStringLiteral("XLabRot"), -90, 90, 0, xGroup);
    int row = 0;
    // Each pair makes one row of label and field; row goes on counting into the check boxes below.
    for (auto [field, caption] : {std::pair<QWidget *, QString>{NPlacement, tr("Placement of &0° / N:")},
                                  {Rotation, tr("&Rotation:")},
                                  {MinorDiv, tr("&Minor divisions:")},
                                  {AngDeciPlaces, tr("&Decimal places")},
                                  {XLabRot, tr("&Linear labels angle:")}}) {
        xLayout->addWidget(MakeLabel(caption, field), row, 0);
        xLayout->addWidget(field, row++, 1);
    }
    CenterBars = MakeCheck(QStringLiteral("CenterBars"), tr("Center circular &bars on 0"), false, xGroup);
    CompassAlways = MakeCheck(QStringLiteral("CompassAlways"), tr("Label angles as &compass"), false, xGroup);
    LabelMinDiv = MakeCheck(QStringLiteral("LabelMinDiv"), tr("L&abel minor divisions"), false, xGroup);
    for (QCheckBox *box : {CenterBars, CompassAlways, LabelMinDiv})
        xLayout->addWidget(box, row++, 0, 1, 2);

    auto *yGroup = new QGroupBox(tr("Circular/Y Axis"), page);
    auto *yLayout = new QGridLayout(yGroup);
    MaxY = MakeNamed<QDoubleSpinBox>(QStringLiteral("MaxY"), yGroup);
    MaxY->setDecimals(2);
    // The lower limit of 1 also applies to values set from code, such as the conversion in
    // PercentScaleClick.
    MaxY->setRange(1, 2000000000);
    MaxY->setValue(100);
    NumGridLinesY = MakeList(QStringLiteral("NumGridLinesY"), GridLineItems(), 0, yGroup);
    CircleDiam = MakeList(QStringLiteral("CircleDiam"), CircleItems(), 3, yGroup);
    CircDeciPlaces = MakeList(QStringLiteral("CircDeciPlaces"), DecimalItems(), 0, yGroup);
    // The minimum of one bar keeps the division in NumBarsChange away from zero.
    NumBars = MakeIntSpin(QStringLiteral("NumBars"), 1, 360, 18, yGroup);
    YLabRot = MakeIntSpin(QStringLiteral("YLabRot"), -90, 90, 0, yGroup);
    LabelYGrid = MakeList(QStringLiteral("LabelYGrid"),
                          {tr("All four X axes"), tr("Top"), tr("Left"), tr("Right"), tr("Bottom"), tr("Vertical"),
                           tr("Horizontal"), tr("None")},
                          0, yGroup);
    // Matches the default of 18 bars, 360 / 18 = 20, until NumBarsChange writes the actual width.
    WidthLabel = new QLabel(QStringLiteral("(20°)"), yGroup);
    WidthLabel->setObjectName(QStringLiteral("WidthLabel"));
    row = 0;
    for (auto [field, caption] : {std::pair<QWidget *, QString>{MaxY, tr("Ma&ximum:")},
                                  {NumGridLinesY, tr("&Number of grid lines:")},
                                  {CircleDiam, tr("B&asal circle diameter:")},
                                  {CircDeciPlaces, tr("D&ecimal places")},
                                  {NumBars, tr("Number of bar&s")},
                                  {YLabRot, tr("L&inear labels angle:")},
                                  {LabelYGrid, tr("La&bel grid lines:")}}) {
        yLayout->addWidget(MakeLabel(caption, field), row, 0);
        yLayout->addWidget(field, row, 1);
        // The width text belongs to the number of bars and shares its row, which is why the check
        // boxes further down span three columns.
        if (field == NumBars)
            yLayout->addWidget(WidthLabel, row, 2);
        ++row;
    }
    ManScale = MakeCheck(QStringLiteral("ManScale"), tr("Manually &scale"), false, yGroup);
    PercentScale = MakeCheck(QStringLiteral("PercentScale"), tr("Percenta&ge scale"), false, yGroup);
    LogScale = MakeCheck(QStringLiteral("LogScale"), tr("&Log scale"), false, yGroup);
    for (QCheckBox *box : {ManScale, PercentScale, LogScale})
        yLayout->addWidget(box, row++, 0, 1, 3);

    auto *layout = new QHBoxLayout(page);
    layout->addWidget(xGroup, 0, Qt::AlignTop);
    layout->addWidget(yGroup, 0, Qt::AlignTop);
    SetPageHelpContext(AxesPage, 266002);

    ArrowSize = MakeIntSpin(QStringLiteral("ArrowSize"), 1, 10, 4, SymbolsPage);
    VarArrowhead = MakeCheck(QStringLiteral("VarArrowhead"), tr("&Variable arrowhead size"), true, SymbolsPage);
    RotateSymb = MakeCheck(QStringLiteral("RotateSymb"), tr("Rotate symbols around origin"), false, SymbolsPage);
    // Hidden but still stored and copied to the options, so a value loaded from a chart passes
    // through unchanged.
    RotateSymb->hide();
    // The page and its layout come from the base class. The layout must be a grid, as the cast is
    // not checked, and rows 4 to 6 are taken here.
    auto *symbols = static_cast<QGridLayout *>(SymbolsPage->layout());
    symbols->addWidget(MakeLabel(tr("Arrowhead size:"), ArrowSize), 4, 0);
    symbols->addWidget(ArrowSize, 4, 1);
    symbols->addWidget(VarArrowhead, 5, 0, 1, 2);
    symbols->addWidget(RotateSymb, 6, 0, 1, 2);

    connect(ManScale, &QCheckBox::toggled, this, &THistDialog::ScaleClick);
    connect(LogScale, &QCheckBox::toggled, this, &THistDialog::ScaleClick);
    // Unlike toggled, clicked is not emitted by setChecked. PercentScaleClick converts MaxY, and
    // doing so whenever LoadHistOptions or ScaleClick sets the box would alter a maximum the user
    // had not touched.
    connect(PercentScale, &QCheckBox::clicked, this, &THistDialog::PercentScaleClick);
    connect(NumBars, &QSpinBox::valueChanged, this, &THistDialog::NumBarsChange);
    // This runs on a change of the list alone, so FormShow repeats the test for the entry it
    // starts with.
    connect(MinorDiv, &QComboBox::currentIndexChanged, this,
            [this](int index) { LabelMinDiv->setEnabled(index > 0); });
}

// Each control is registered with the property that holds its value. Lists go by position, so
// changing the order of their entries would change the meaning of a kept number.
void THistDialog::StoreHistOptions()
{
    for (QAbstractButton *button : std::initializer_list<QAbstractButton *>{
             Circ, Rose, Linear, Arrow, StackCirc, StackRose, StepCirc, StackLinear, Mean, RVect, NoStats, ConfInt,
             Conf95, Conf99, VarArrowhead, ManScale, SubgroupMeans, CenterBars, PercentScale, LogScale, CompassAlways,
             LabelMinDiv, RotateSymb, PrintFreqTab, PlotCritical, WeightedMean})
        StoreOption(button, QStringLiteral("Checked"), "checked");
    StoreOption(RoseType, QStringLiteral("ItemIndex"), "ItemIndex");
    StoreOption(LinType, QStringLiteral("ItemIndex"), "ItemIndex");
    for (QComboBox *combo : {NPlacement, Rotation, MinorDiv, CircDeciPlaces, AngDeciPlaces, CircleDiam,
                             NumGridLinesY, LabelYGrid})
        StoreOption(combo, QStringLiteral("ItemIndex"), "currentIndex");
    for (QSpinBox *spin : {NumBars, XLabRot, YLabRot, ArrowSize})
        StoreOption(spin, QStringLiteral("Value"), "value");
    StoreOption(MaxY, QStringLiteral("Value"), "value");
    StoreOption(PValue, QStringLiteral("Value"), "value");
}

void THistDialog::FormShow()
{
    // Loading sets controls one at a time, and a handler that ran in between would act on a
    // mixture of old and new values.
    TScopedFlag showing(m_showing);
    TBaseNewGrDialog::FormShow();
    // A list may have no entry chosen at this point, which shows as -1; it then falls back to the
    // position it was built with.
    for (auto [combo, index] : {std::pair<QComboBox *, int>{NPlacement, 0}, {Rotation, 0}, {MinorDiv, 0},
                                {CircDeciPlaces, 0}, {AngDeciPlaces, 0}, {CircleDiam, 3}, {NumGridLinesY, 0},
                                {LabelYGrid, 0}})
        if (combo->currentIndex() < 0)
            combo->setCurrentIndex(index);
    if (auto *chart = dynamic_cast<TPlxHistChart *>(EditChart)) {
        LoadHistChart(*chart);
    } else {
        const int shared = SharedCircularType();
        // For these types the number of bars is not the user's to set, and its controls are
        // disabled below.
        m_fixedWidth = shared >= 6 && shared <= 10;
        m_namedClasses = IsNamedClassType(shared);
        // Data that is already grouped proposes bars as wide as its groups. The first grouped
        // variable settles it: if no number of bars is found for its width, NumBars keeps its
        // value and later variables are not tried.
        if (!m_fixedWidth && CurrentData)
            for (int32_t v = 1; v <= CurrentData->GetVariableCount(); ++v)
                if (auto *circular = dynamic_cast<TZavCircular *>(CurrentData->GetVariable(v));
                    circular && IsGroupableType(circular->VarType) && circular->IsGrouped()) {
                    if (const std::optional<int> bars = BarsForWidth(circular->GetGroupWidth()))
                        NumBars->setValue(*bars);
                    break;
                }
    }
    SetEnabledAll({NumBars, LabelOf(NumBars), WidthLabel}, !m_fixedWidth);
    // The check is cleared as well as disabled, because the options are read from disabled boxes
    // too.
    if (!CurrentData || !CurrentData->HasVectorPairs()) {
        WeightedMean->setChecked(false);
        WeightedMean->setEnabled(false);
    }
    // Must come before the calls below, since the first three return at once while m_showing is
    // set. GroupingClick also brings in UpdateControls and UpdateTitleChecks.
    showing.Restore();
    GroupingClick();
    StatsClick();
    ScaleClick();
    NumBarsChange();
    SetEnabledAll({PLabel, PValue}, PlotCritical->isChecked() && PlotCritical->isEnabled());
    LabelMinDiv->setEnabled(MinorDiv->currentIndex() > 0);
}

// Expects m_showing to be set, as FormShow does. Otherwise the toggles would run StatsClick and
// ScaleClick between the assignments, and these could clear boxes just loaded.
void THistDialog::LoadHistOptions(const THistOptions &o)
{
    ChooseRadio({{Circ, o.Circ}, {Rose, o.Rose}, {Linear, o.Linear}, {Arrow, o.Arrow}, {StackCirc, o.StackCirc},
            {StackRose, o.StackRose}, {StepCirc, o.StepCirc}, {StackLinear, o.StackLinear}});
    RoseType->SetItemIndex(o.RoseType);
    LinType->SetItemIndex(o.LinType);
    ChooseRadio({{Mean, o.Mean}, {NoStats, o.NoStats}, {RVect, o.RVect}});
    ConfInt->setChecked(o.ConfInt);
    ChooseRadio({{Conf95, o.Conf95}, {Conf99, o.Conf99}});
    WeightedMean->setChecked(o.WeightedMean);
    SubgroupMeans->setChecked(o.SubgroupMeans);
    PlotCritical->setChecked(o.PlotCritical);
    PValue->setValue(o.PValue);
    PrintFreqTab->setChecked(o.PrintFreqTab);
    // Clamping keeps a position outside the list from leaving it without a choice.
    NPlacement->setCurrentIndex(std::clamp(o.NPlacement, 0, NPlacement->count() - 1));
    Rotation->setCurrentIndex(std::clamp(o.Rotation, 0, 1));
    MinorDiv->setCurrentIndex(std::clamp(o.MinorDiv, 0, MinorDiv->count() - 1));
    AngDeciPlaces->setCurrentIndex(o.AngDeciPlaces);
    XLabRot->setValue(o.XLabRot);
    CenterBars->setChecked(o.CenterBars);
    CompassAlways->setChecked(o.CompassAlways);
    LabelMinDiv->setChecked(o.LabelMinDiv);
    MaxY->setValue(o.MaxY);
    NumGridLinesY->setCurrentIndex(o.NumGridLinesY);
    CircleDiam->setCurrentIndex(o.CircleDiam);
    CircDeciPlaces->setCurrentIndex(o.CircDeciPlaces);
    NumBars->setValue(o.NumBars);
    YLabRot->setValue(o.YLabRot);
    ManScale->setChecked(o.ManScale);
    PercentScale->setChecked(o.PercentScale);
    LogScale->setChecked(o.LogScale);
    LabelYGrid->setCurrentIndex(std::clamp(o.LabelYGrid, 0, LabelYGrid->count() - 1));
    ArrowSize->setValue(o.ArrowSize);
    VarArrowhead->setChecked(o.VarArrowhead);
    RotateSymb->setChecked(o.RotateSymb);
}

void THistDialog::LoadHistChart(const TPlxHistChart &chart)
{
    // HistDialogClass and LoadHistOptions are virtual, so THist2Dialog has the chart read for its
    // own class and loads its extra fields.
    LoadHistOptions(HistOptionsOf(chart, HistDialogClass()));
    // Without an interval the choice between them is the one last made.
    if (!ConfInt->isChecked()) {
        const bool ci95 = AppSettings->ReadBool("HistGraph", "CI95", Conf95->isChecked());
        const bool ci99 = AppSettings->ReadBool("HistGraph", "CI99", Conf99->isChecked());
        // Both flags on or both off decide nothing, and the buttons keep their state.
        if (ci95 != ci99)
            (ci95 ? Conf95 : Conf99)->setChecked(true);
    }
    m_fixedWidth = chart.FixedClassWidth;
    // The label type is read from a TZavHistChart; with another kind of chart the classes count as
    // unnamed.
    const auto *labelled = dynamic_cast<const TZavHistChart *>(&chart);
    m_namedClasses = labelled && IsNamedClassType(labelled->LabelType);
    // While a chart is edited, UpdateControls, UpdateTitleChecks and GroupingClick ask this flag
    // and not the Grouping button.
    m_editStacked = IsHistKind(chart.HistType, hksStacked);
    PrintFreqTab->setEnabled(false);
}

bool THistDialog::StackedTypeChosen() const
{
    return StackCirc->isChecked() || StackRose->isChecked() || StepCirc->isChecked() || StackLinear->isChecked();
}

bool THistDialog::LinearTypeChosen() const
{
    return Linear->isChecked() || StackLinear->isChecked();
}

// Both calls are virtual, and the type buttons of THist2Dialog lead here too.
void THistDialog::TypeClick()
{
    if (m_showing)
        return;
    UpdateControls();
    UpdateTitleChecks();
}

void THistDialog::UpdateControls()
{
    if (m_showing)
        return;
    RoseType->setEnabled(Rose->isChecked() || StackRose->isChecked());
    const bool linear = LinearTypeChosen();
    LinType->setEnabled(linear);
    RVect->setEnabled(!linear);
    // A disabled button keeps its check, so RVect would still reach the options; Mean takes over.
    // The toggle also runs StatsClick, which brings the confidence intervals back.
    if (linear && RVect->isChecked())
        Mean->setChecked(true);
    // Subgroup means need both subgroups and a stacked type. The check itself is kept while the
    // box is disabled.
    SubgroupMeans->setEnabled((EditChart ? m_editStacked : Grouping->isChecked()) && StackedTypeChosen());
    // For a new chart FormShow has set this already, and it does not depend on the type.
    if (EditChart)
        SetEnabledAll({NumBars, LabelOf(NumBars), WidthLabel}, !m_fixedWidth);
    SetEnabledAll({XLabRot, LabelOf(XLabRot), YLabRot, LabelOf(YLabRot)}, linear);
    SetEnabledAll({NPlacement, LabelOf(NPlacement), Rotation, LabelOf(Rotation)}, !linear);
    // Named classes (days, months, weeks, days of the year) stand in their
    // divisions already.
    CenterBars->setEnabled(!linear && !m_namedClasses);
    SetEnabledAll({CircleDiam, LabelOf(CircleDiam)},
                  Circ->isChecked() || StackCirc->isChecked() || StepCirc->isChecked());
    MonoPlot->setEnabled(!Arrow->isChecked());
    SetEnabledAll({VarArrowhead, SymbSize, SymbSizeLabel, OutlineSymbols}, Arrow->isChecked());
}

void THistDialog::UpdateTitleChecks()
{
    const bool linear = LinearTypeChosen();
    // The legend title takes both subgroups and a type that stacks them.
    const bool legend = (EditChart ? m_editStacked : Grouping->isChecked()) && StackedTypeChosen();
    SetTitleCheck(ShowXTitle, XAxisTitle, linear);
    SetTitleCheck(ShowYTitle, YAxisTitle, linear);
    SetTitleCheck(ShowLegendTitle, LegendTitle, legend);
}

void THistDialog::SetTitleCheck(QCheckBox *box, QLineEdit *edit, bool enabled)
{
    // Read before the change, because the stored check is fetched only on the step from disabled
    // to enabled. Going from Linear to Stacked Linear keeps the box as the user left it, while
    // coming from Rose restores it.
    const bool wasEnabled = box->isEnabled();
    box->setEnabled(enabled);
    if (enabled && !wasEnabled)
        box->setChecked(StoredTitleCheck(box));
    else if (!enabled)
        box->setChecked(false);
    edit->setEnabled(enabled && box->isChecked());
}

void THistDialog::StatsClick()
{
    if (m_showing)
        return;
    const bool mean = Mean->isChecked();
    ConfInt->setEnabled(mean);
    SetEnabledAll({Conf95, Conf99}, ConfInt->isChecked() && mean);
    // The critical value is offered for a plain r vector, neither with subgroup means nor
    // weighted.
    const bool critical = RVect->isChecked() && !SubgroupMeans->isChecked() && !WeightedMean->isChecked();
    if (!critical)
        PlotCritical->setChecked(false);
    PlotCritical->setEnabled(critical);
    SetEnabledAll({PLabel, PValue}, PlotCritical->isChecked());
    // Comes last because the lines above may have enabled ConfInt. Clearing a set check emits
    // toggled and enters StatsClick once more; that inner call finds the box already clear, so it
    // goes no deeper.
    if (WeightedMean->isChecked()) {
        ConfInt->setChecked(false);
        SetEnabledAll({ConfInt, Conf95, Conf99}, false);
    }
}

void THistDialog::ScaleClick()
{
    if (m_showing)
        return;
    const bool log = LogScale->isChecked();
    // A log scale rules out a manual maximum. ManScale is cleared before its state is read for
    // MaxY; the nested ScaleClick this triggers finds it clear and ends without another round.
    if (log)
        ManScale->setChecked(false);
    ManScale->setEnabled(!log);
    SetEnabledAll({MaxY, LabelOf(MaxY)}, ManScale->isChecked());
    SetEnabledAll({NumGridLinesY, LabelOf(NumGridLinesY), PercentScale}, !log);
    // Clearing the box from code does not run PercentScaleClick, so MaxY keeps its number.
    if (log)
        PercentScale->setChecked(false);
}

void THistDialog::PercentScaleClick()
{
    auto *chart = dynamic_cast<TPlxHistChart *>(EditChart);
    if (!chart) {
        // Without an edited chart there is no total to convert by: switching to percent proposes
        // 100, and switching back leaves the number alone.
        if (PercentScale->isChecked())
            MaxY->setValue(100);
        return;
    }
    // Without a total there is nothing to take a percentage of: the
    // value stays a count.
    const double total = chart->YDataMax;
    if (total <= 0)
        return;
    // With a total of 200 a maximum of 50 becomes 50 / 200 * 100 = 25 percent, and back again 25 *
    // 200 / 100 = 50. MaxY rounds to two decimals, so a round trip can differ slightly.
    MaxY->setValue(PercentScale->isChecked() ? MaxY->value() / total * 100 : MaxY->value() * total / 100);
}

void THistDialog::GroupingClick()
{
    if (m_showing)
        return;
    // An edited chart keeps the subgroups it was drawn with, whatever the
    // data set's subgrouping is now.
    const bool grouping = EditChart ? m_editStacked : Grouping->isChecked();
    SetEnabledAll({StackCirc, StackRose, StepCirc, StackLinear}, grouping);
    // A stacked type must not stay chosen while its button is disabled; Rose, the default,
    // replaces it.
    if (!grouping && StackedTypeChosen())
        Rose->setChecked(true);
    // Needed even when the type stays the same, because SubgroupMeans and the legend title follow
    // the grouping as well.
    UpdateControls();
    UpdateTitleChecks();
}

void THistDialog::NumBarsChange()
{
    // 18 bars give 20 degrees; the cases below show the same width in a form that suits the shared
    // variable type.
    const double width = 360.0 / NumBars->value();
    QString text = QStringLiteral("(Width: %1°)").arg(QString::fromStdString(FloatToPlainStr(2, width)));
    switch (SharedCircularType()) {
    case 3:
        // The bar as a part of the whole circle: 20 / 360 is about 0.056.
        text = QStringLiteral("(Width: %1)").arg(QString::fromStdString(FloatToPlainStr(3, width / 360)));
        break;
    case 4:
        // The same part in percent, about 5.56 for 18 bars.
        text = QStringLiteral("(Width: %1%)").arg(QString::fromStdString(FloatToPlainStr(2, width / 360 * 100)));
        break;
    case 5:
        text = QStringLiteral("(Width: %1)").arg(QString::fromStdString(AngleToTimeStr(width, true)));
        break;
    default:
        break;
    }
    WidthLabel->setText(text);
}

void THistDialog::FillHistOptions(THistOptions &options) const
{
    // Replaces just the TGraphOptions part of the object. The histogram fields follow one by one
    // and mirror LoadHistOptions, so a new field belongs in both.
    static_cast<TGraphOptions &>(options) = CommonOptions();
    options.DialogClass = HistDialogClass();
    // isChecked also reports disabled controls, so the handlers clear a choice that must not
    // apply, such as PlotCritical, instead of only disabling it.
    options.Circ = Circ->isChecked();
    options.Rose = Rose->isChecked();
    options.Linear = Linear->isChecked();
    options.Arrow = Arrow->isChecked();
    options.StackCirc = StackCirc->isChecked();
    options.StackRose = StackRose->isChecked();
    options.StepCirc = StepCirc->isChecked();
    options.StackLinear = StackLinear->isChecked();
    options.RoseType = RoseType->ItemIndex();
    options.LinType = LinType->ItemIndex();
    options.Mean = Mean->isChecked();
    options.NoStats = NoStats->isChecked();
    options.RVect = RVect->isChecked();
    options.ConfInt = ConfInt->isChecked();
    options.Conf95 = Conf95->isChecked();
    options.Conf99 = Conf99->isChecked();
    options.SubgroupMeans = SubgroupMeans->isChecked();
    options.PlotCritical = PlotCritical->isChecked();
    options.PValue = PValue->value();
    options.WeightedMean = WeightedMean->isChecked();
    options.PrintFreqTab = PrintFreqTab->isChecked();
    options.NPlacement = NPlacement->currentIndex();
    options.Rotation = Rotation->currentIndex();
    options.MinorDiv = MinorDiv->currentIndex();
    options.AngDeciPlaces = AngDeciPlaces->currentIndex();
    options.XLabRot = XLabRot->value();
    options.CenterBars = CenterBars->isChecked();
    options.CompassAlways = CompassAlways->isChecked();
    options.LabelMinDiv = LabelMinDiv->isChecked();
    options.MaxY = MaxY->value();
    options.NumGridLinesY = NumGridLinesY->currentIndex();
    options.CircleDiam = CircleDiam->currentIndex();
    options.CircDeciPlaces = CircDeciPlaces->currentIndex();
    options.NumBars = NumBars->value();
    options.YLabRot = YLabRot->value();
    options.ManScale = ManScale->isChecked();
    options.PercentScale = PercentScale->isChecked();
    options.LogScale = LogScale->isChecked();
    options.LabelYGrid = LabelYGrid->currentIndex();
    options.ArrowSize = ArrowSize->value();
    options.VarArrowhead = VarArrowhead->isChecked();
    options.RotateSymb = RotateSymb->isChecked();
}

THistOptions THistDialog::HistOptions() const
{
    THistOptions options;
    // The call is virtual, so THist2Dialog adds its own fields to the same object.
    FillHistOptions(options);
    return options;
}

} // namespace zav
