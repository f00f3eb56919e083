/*
 * Builds the dialog for distribution plot options on top of the base graph dialog and moves the
 * choices between its controls and a TDistOptions record. The constructor creates the controls and
 * hands them to StoreOption; FormShow then settles their state in three steps: the base class,
 * defaults for empty selections, and the options of a chart being edited. LoadDistOptions and
 * DistOptions are counterparts, so an option added to one needs its line in the other. EditChart
 * decides whether single-plot subgrouping can still be changed.
 */
#include "graphs/DistGrDialog.h"

#include "PlxChart/PlxUniformChart.h"
#include "datamodel/ui/RadioGroup.h"
#include "graphs/ChartOptionsOf.h"
#include "graphs/GraphControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

namespace zav {

namespace {

// Label angles run from -90 to 90 degrees; a value outside that range is clamped by the spin box.
QSpinBox *MakeAngle(const QString &name, QWidget *parent)
{
    auto *spin = MakeNamed<QSpinBox>(name, parent);
    spin->setRange(-90, 90);
    return spin;
}

} // namespace

TDistGrDialog::TDistGrDialog(QWidget *parent)
    : TBaseNewGrDialog(QStringLiteral("DistGrDialog"), tr("Distribution Plots"), parent)
{
    QWidget *page = MainPage;
    SubgrSinglePlot = MakeCheck(QStringLiteral("SubgrSinglePlot"), tr("&Subgroups on single plot"), false, page);
    DistType = NamedRadioGroup(QStringLiteral("DistType"), tr("Distribution type"), {tr("&Uniform"), tr("&Von Mises")},
                               1, page);
    DistType->SetItemIndex(0);
    NumGridLines = MakeList(QStringLiteral("NumGridLines"), GridLineItems(), 0, page);
    ExtAxesBox = NamedRadioGroup(QStringLiteral("ExtAxesBox"), tr("Extent of Uniform Axes"),
                                 {tr("&Basic (0-1)"), tr("&Extended (-0.2 - 1.2)")}, 1, page);
    ExtAxesBox->SetItemIndex(0);
    auto *layout = new QGridLayout(page);
    layout->addWidget(DistType, 0, 0);
    layout->addWidget(ExtAxesBox, 0, 1);
    layout->addWidget(MakeLabel(tr("Number of gri&d lines:"), NumGridLines), 1, 0);
    layout->addWidget(NumGridLines, 1, 1);
    layout->addWidget(SubgrSinglePlot, 2, 0, 1, 2);
    // The empty row below the controls takes the spare height, which keeps them together at the
    // top.
    layout->setRowStretch(3, 1);
    SetPageHelpContext(MainPage, 606);

    // Builds the group of one axis and returns it. The two control pointers are passed by
    // reference, so the call also sets the dialog's members. The suffix makes the object names:
    // "X" gives "DeciPlacesX" and "XLabRot".
    auto axisGroup = [this](const QString &title, const QString &suffix, const QString &decimalsCaption,
                            const QString &angleCaption, QComboBox *&decimals, QSpinBox *&angle) {
        auto *group = new QGroupBox(title, AxesPage);
        auto *grid = new QGridLayout(group);
        decimals = MakeList(QStringLiteral("DeciPlaces") + suffix, DecimalItems(), 0, group);
        angle = MakeAngle(suffix + QStringLiteral("LabRot"), group);
        grid->addWidget(MakeLabel(decimalsCaption, decimals), 0, 0);
        grid->addWidget(decimals, 0, 1);
        grid->addWidget(MakeLabel(angleCaption, angle), 1, 0);
        grid->addWidget(angle, 1, 1);
        return group;
    };
    auto *axes = new QHBoxLayout(AxesPage);
    axes->addWidget(axisGroup(tr("X Axis"), QStringLiteral("X"), tr("De&cimal places"), tr("&Labels angle:"),
                              DeciPlacesX, XLabRot),
                    0, Qt::AlignTop);
    axes->addWidget(axisGroup(tr("Y Axis"), QStringLiteral("Y"), tr("Dec&imal places"), tr("L&abels angle:"),
                              DeciPlacesY, YLabRot),
                    0, Qt::AlignTop);
    SetPageHelpContext(AxesPage, 6061);
    // The page stays in the pager with its tab hidden, so the base class can still reach the
    // controls on it.
    AdvOfficePager1->setTabVisible(AdvOfficePager1->indexOf(OptPage), false);
    MonoPlot->hide();

    // These calls need the controls to exist, including the four that axisGroup creates above. The
    // last argument is the name of the Qt property that holds the value.
    StoreOption(DistType, QStringLiteral("ItemIndex"), "ItemIndex");
    StoreOption(ExtAxesBox, QStringLiteral("ItemIndex"), "ItemIndex");
    for (QComboBox *combo : {NumGridLines, DeciPlacesX, DeciPlacesY})
        StoreOption(combo, QStringLiteral("ItemIndex"), "currentIndex");
    for (QSpinBox *spin : {SymbSize, YLabRot, XLabRot})
        StoreOption(spin, QStringLiteral("Value"), "value");
    StoreOption(SubgrSinglePlot, QStringLiteral("Checked"), "checked");
    connect(DistType, &TRadioGroup::ItemIndexChanged, this, &TDistGrDialog::DistTypeClick);
    // Single-plot subgrouping makes sense only with a grouping, so the check box follows the
    // Grouping button. While a chart is edited it stays as FormShow left it.
    connect(Grouping, &QRadioButton::toggled, this, [this](bool checked) {
        if (!EditChart)
            SubgrSinglePlot->setEnabled(checked);
    });
}

// The order matters: a chart's own options are loaded last and so replace whatever the base class
// and the defaults put into the controls.
void TDistGrDialog::FormShow()
{
    TBaseNewGrDialog::FormShow();
    // An index of -1 means that nothing is selected. The first entry is taken then, so that
    // DistOptions does not hand out -1.
    for (QComboBox *combo : {NumGridLines, DeciPlacesX, DeciPlacesY})
        if (combo->currentIndex() < 0)
            combo->setCurrentIndex(0);
    if (DistType->ItemIndex() < 0)
        DistType->SetItemIndex(0);
    if (ExtAxesBox->ItemIndex() < 0)
        ExtAxesBox->SetItemIndex(0);
    if (auto *chart = dynamic_cast<TPlxUniformChart *>(EditChart)) {
        LoadDistOptions(DistOptionsOf(*chart));
        // The subgroups of an existing chart are already laid out, so the box shows the chart's
        // state but cannot be changed.
        SubgrSinglePlot->setEnabled(false);
    } else {
        SubgrSinglePlot->setEnabled(Grouping->isChecked());
    }
    // Called directly, so that ExtAxesBox is right even when the distribution type did not change
    // above.
    DistTypeClick();
}

// Fills the controls from the record. The list and radio fields are entry positions, not the
// numbers shown to the user; the two rotations are degrees.
void TDistGrDialog::LoadDistOptions(const TDistOptions &o)
{
    SubgrSinglePlot->setChecked(o.SubgrSinglePlot);
    DistType->SetItemIndex(o.DistType);
    NumGridLines->setCurrentIndex(o.NumGridLines);
    ExtAxesBox->SetItemIndex(o.ExtAxesBox);
    DeciPlacesX->setCurrentIndex(o.DeciPlacesX);
    DeciPlacesY->setCurrentIndex(o.DeciPlacesY);
    XLabRot->setValue(o.XLabRot);
    YLabRot->setValue(o.YLabRot);
}

// The axis extent applies to uniform plots, entry 0; for von Mises the group is greyed but keeps
// its selection.
void TDistGrDialog::DistTypeClick()
{
    ExtAxesBox->setEnabled(DistType->ItemIndex() == 0);
}

// Reads the controls whether enabled or not, so ExtAxesBox carries its last selection for a von
// Mises plot too.
TDistOptions TDistGrDialog::DistOptions() const
{
    TDistOptions options;
    // Assigns just the base part of the record. The dialog class is set afterwards, so that this
    // assignment cannot overwrite it.
    static_cast<TGraphOptions &>(options) = CommonOptions();
    options.DialogClass = TGraphDialogClass::DistGr;
    options.SubgrSinglePlot = SubgrSinglePlot->isChecked();
    options.DistType = DistType->ItemIndex();
    options.NumGridLines = NumGridLines->currentIndex();
    options.ExtAxesBox = ExtAxesBox->ItemIndex();
    options.DeciPlacesX = DeciPlacesX->currentIndex();
    options.DeciPlacesY = DeciPlacesY->currentIndex();
    options.XLabRot = XLabRot->value();
    options.YLabRot = YLabRot->value();
    return options;
}

} // namespace zav
