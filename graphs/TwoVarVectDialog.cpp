/*
 * Adapts the histogram options dialog to circular-linear plots by hiding or relabelling inherited
 * controls and adding its own choice of plot type. The chosen type enters through LoadHistOptions,
 * decides in UpdateControls which controls are enabled, and leaves through FillHistOptions. Each
 * of these overrides runs the base version first and then sets what differs here.
 */
#include "graphs/TwoVarVectDialog.h"

#include "PlxChart/PlxHistChart.h"
#include "datamodel/ui/RadioGroup.h"
#include "graphs/GraphControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>


namespace zav {

TTwoVarVectDialog::TTwoVarVectDialog(QWidget *parent)
    : THist2Dialog(QStringLiteral("TwoVarVectDialog"), tr("Circular-Linear Plot"), parent)
{
    // Hidden rather than deleted, so the base's pointer to it stays valid.
    Type2Group->hide();
    PlotGroup = new QGroupBox(tr("Type"), MainPage);
    PlotGroup->setObjectName(QStringLiteral("PlotGroup"));
    auto *plotLayout = new QGridLayout(PlotGroup);
    ArrowBtn = MakeRadio(QStringLiteral("ArrowBtn"), tr("&Arrows"), PlotGroup);
    BarBtn = MakeRadio(QStringLiteral("BarBtn"), tr("&Bars"), PlotGroup);
    WedgeBtn = MakeRadio(QStringLiteral("WedgeBtn"), tr("&Wedges"), PlotGroup);
    ScatterBtn = MakeRadio(QStringLiteral("ScatterBtn"), tr("&Scatterplot"), PlotGroup);
    // Checked before the signals are connected below, so this first choice does not run TypeClick
    // on a half-built dialog.
    ScatterBtn->setChecked(true);
    plotLayout->addWidget(ArrowBtn, 0, 0);
    plotLayout->addWidget(BarBtn, 1, 0);
    plotLayout->addWidget(WedgeBtn, 0, 1);
    plotLayout->addWidget(ScatterBtn, 1, 1);
    SubgrSinglePlot = MakeCheck(QStringLiteral("SubgrSinglePlot"), tr("Sub&groups on single plot"), false, MainPage);
    // The cast is unchecked: the base must have given MainPage a grid layout.
    auto *layout = static_cast<QGridLayout *>(MainPage->layout());
    layout->addWidget(PlotGroup, 0, 0, 1, 2);
    layout->addWidget(SubgrSinglePlot, 3, 0, 1, 2);

    RoseType->setTitle(tr("Value shown as"));
    SubgroupMeans->setText(tr("Sub&group means"));
    for (QWidget *widget : std::initializer_list<QWidget *>{PrintFreqTab, SegmentsGroup, ExcludeZeros, LinType,
                                                             MonoPlot})
        widget->hide();
    if (QLabel *label = LabelOf(NumBars))
        label->setText(tr("Bar Width"));
    // The linear values may be below 1.
    MaxY->setMinimum(0);
    RotateSymb->show();
    SetPageHelpContext(MainPage, 279000);
    SetPageHelpContext(OptPage, 279001);

    for (QAbstractButton *button :
         std::initializer_list<QAbstractButton *>{ArrowBtn, BarBtn, ScatterBtn, WedgeBtn, SubgrSinglePlot})
        StoreOption(button, QStringLiteral("Checked"), "checked");
    for (QRadioButton *button : {ArrowBtn, BarBtn, WedgeBtn, ScatterBtn})
        connect(button, &QRadioButton::toggled, this, [this](bool checked) {
            // Changing the type toggles two buttons, one off and one on. Acting on the checked one
            // alone runs TypeClick once per change.
            if (checked)
                TypeClick();
        });
    connect(Grouping, &QRadioButton::toggled, this, &TTwoVarVectDialog::SubgroupingClick);
}

void TTwoVarVectDialog::FormShow()
{
    THist2Dialog::FormShow();
    // The toggled signal comes only when Grouping changes, so the check box is brought into line
    // here each time the dialog is shown.
    SubgroupingClick();
}

void TTwoVarVectDialog::SubgroupingClick()
{
    // Open only while EditChart is unset and Grouping is chosen. Disabling leaves the check mark
    // as it was, and FillHistOptions still passes it on.
    SubgrSinglePlot->setEnabled(!EditChart && Grouping->isChecked());
}

void TTwoVarVectDialog::LoadHistOptions(const THistOptions &options)
{
    THist2Dialog::LoadHistOptions(options);
    ChooseRadio({{ArrowBtn, options.ArrowBtn},
                 {BarBtn, options.BarBtn},
                 {WedgeBtn, options.WedgeBtn},
                 {ScatterBtn, options.ScatterBtn}});
}

void TTwoVarVectDialog::UpdateControls()
{
    // Calls made while Showing() holds are dropped, so the enabled states need another call
    // afterwards.
    if (Showing())
        return;
    // Must come first: the lines below override states the base may have set, such as CenterBars,
    // which stays disabled for all four types.
    THist2Dialog::UpdateControls();
    RoseType->setEnabled(WedgeBtn->isChecked());
    CenterBars->setEnabled(false);
    SetEnabledAll({CircleDiam, LabelOf(CircleDiam)}, BarBtn->isChecked());
    RotateSymb->setEnabled(ScatterBtn->isChecked());
    VarArrowhead->setEnabled(ArrowBtn->isChecked());
    SetEnabledAll({SymbSize, SymbSizeLabel, OutlineSymbols}, true);
    // The width applies to wedges and bars alone, and is closed even for them when
    // FixedClassWidth() holds.
    SetEnabledAll({NumBars, LabelOf(NumBars), WidthLabel},
                  (WedgeBtn->isChecked() || BarBtn->isChecked()) && !FixedClassWidth());
    SetEnabledAll({RepreSubgroups, RepreSubgroupsLabel}, ScatterBtn->isChecked());
}

void TTwoVarVectDialog::FillHistOptions(THistOptions &options) const
{
    THist2Dialog::FillHistOptions(options);
    // The four buttons exclude one another, so with one checked exactly one of these flags is
    // true.
    options.ArrowBtn = ArrowBtn->isChecked();
    options.BarBtn = BarBtn->isChecked();
    options.WedgeBtn = WedgeBtn->isChecked();
    options.ScatterBtn = ScatterBtn->isChecked();
    options.SubgrSinglePlot = SubgrSinglePlot->isChecked();
}

} // namespace zav
