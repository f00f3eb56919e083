/*
 * Adapts the histogram dialog to raw data plots: it hides the controls that do not apply and adds
 * the arrangement buttons and the subgroup box to the inherited main page. Changes to these go
 * through UpdateControls, which enables the dependent controls and swaps the entries of
 * CircleDiam. The overrides call the base method first and then add their own part, so the
 * inherited state is settled before it is adjusted.
 */
#include "graphs/RawDialog.h"

#include "PlxChart/PlxHistChart.h"
#include "datamodel/ui/RadioGroup.h"
#include "graphs/GraphControls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

namespace zav {

namespace {

// Fourteen entries from the full size downwards: index 0 is "Full size", index 1 is 13/14 and
// index 13 is 1/14, so index i stands for (14 - i)/14.
QStringList MarginEntries()
{
    QStringList entries{QStringLiteral("Full size")};
    for (int i = 13; i >= 1; --i)
        entries << QStringLiteral("%1/14").arg(i);
    return entries;
}

// The label is found by name among the parent's children, so a widget called MaxY needs one called
// MaxYLabel; without it only the widget is hidden. The widget must have a parent.
void HideWithLabel(QWidget *widget)
{
    widget->hide();
    if (auto *label = widget->parentWidget()->findChild<QLabel *>(widget->objectName() + QStringLiteral("Label")))
        label->hide();
}

} // namespace

TRawDialog::TRawDialog(QWidget *parent) : THistDialog(QStringLiteral("RawDialog"), tr("Raw data plots"), parent)
{
    TypeGroup->hide();
    RoseType->hide();
    LinType->hide();
    for (QWidget *widget : std::initializer_list<QWidget *>{MaxY, NumGridLinesY, CircDeciPlaces, NumBars, YLabRot,
                                                             LabelYGrid, WidthLabel, ManScale, PercentScale,
                                                             LogScale})
        HideWithLabel(widget);
    ArrangedLabel = new QLabel(tr("Data points arranged:"), MainPage);
    ArrangedLabel->setObjectName(QStringLiteral("ArrangedLabel"));
    RawMarginIn = new QRadioButton(tr("from margin &inwards"), MainPage);
    RawMarginIn->setObjectName(QStringLiteral("RawMarginIn"));
    RawMarginOut = new QRadioButton(tr("from margin &outwards"), MainPage);
    RawMarginOut->setObjectName(QStringLiteral("RawMarginOut"));
    RawCenterOut = new QRadioButton(tr("from &center outwards"), MainPage);
    RawCenterOut->setObjectName(QStringLiteral("RawCenterOut"));
    auto *arrangement = new QButtonGroup(this);
    for (QRadioButton *button : {RawMarginIn, RawMarginOut, RawCenterOut})
        arrangement->addButton(button);
    RawMarginIn->setChecked(true);
    Stacked = MakeCheck(QStringLiteral("Stacked"), tr("&Subgroups on single plot"), false, MainPage);
    // The cast relies on the base having given MainPage a QGridLayout. The new rows are 4 to 8,
    // and the stretch goes to row 9 below them so that they stay together at the top.
    auto *layout = static_cast<QGridLayout *>(MainPage->layout());
    layout->addWidget(ArrangedLabel, 4, 0);
    layout->addWidget(RawMarginIn, 5, 0);
    layout->addWidget(RawMarginOut, 6, 0);
    layout->addWidget(RawCenterOut, 7, 0);
    layout->addWidget(Stacked, 8, 0);
    layout->setRowStretch(3, 0);
    layout->setRowStretch(9, 1);
    SetPageHelpContext(MainPage, 288000);

    CircleDiam->setCurrentIndex(7);
    RotateSymb->show();
    RotateSymb->setChecked(true);
    // Copied before the signals are connected, while the list still has its inherited entries;
    // UpdateControls needs them to undo the switch to MarginEntries.
    for (int i = 0; i < CircleDiam->count(); ++i)
        m_circleEntries << CircleDiam->itemText(i);

    for (QAbstractButton *button : std::initializer_list<QAbstractButton *>{RawCenterOut, RawMarginIn, RawMarginOut,
                                                                             Stacked})
        StoreOption(button, QStringLiteral("Checked"), "checked");
    // Choosing another arrangement toggles two radio buttons, so UpdateControls runs twice; it
    // works from the current checks and gives the same result each time.
    for (QAbstractButton *button : std::initializer_list<QAbstractButton *>{RawCenterOut, RawMarginIn, RawMarginOut,
                                                                             Stacked})
        connect(button, &QAbstractButton::toggled, this, &TRawDialog::UpdateControls);
    connect(Grouping, &QRadioButton::toggled, this, [this](bool checked) {
        if (!EditChart)
            Stacked->setEnabled(checked);
    });
}

// UpdateControls does nothing while the base fills the controls, so it is called again here once
// they have their values.
void TRawDialog::FormShow()
{
    THistDialog::FormShow();
    if (!EditChart)
        Stacked->setEnabled(Grouping->isChecked());
    UpdateControls();
}

void TRawDialog::LoadHistOptions(const THistOptions &options)
{
    THistDialog::LoadHistOptions(options);
    ChooseRadio({{RawMarginIn, options.RawMarginIn},
                 {RawMarginOut, options.RawMarginOut},
                 {RawCenterOut, options.RawCenterOut}});
    Stacked->setChecked(options.Stacked);
}

void TRawDialog::LoadHistChart(const TPlxHistChart &chart)
{
    THistDialog::LoadHistChart(chart);
    // The subgroup arrangement of an edited chart cannot be changed, so the box only shows it; the
    // Grouping handler and FormShow leave it alone for the same reason.
    Stacked->setEnabled(false);
}

bool TRawDialog::StackedTypeChosen() const
{
    return Stacked->isChecked();
}

void TRawDialog::UpdateControls()
{
    if (Showing())
        return;
    THistDialog::UpdateControls();
    // These come after the base's update so that they stay enabled whatever it decided for its own
    // plot types.
    for (QWidget *widget : std::initializer_list<QWidget *>{VarArrowhead, SymbSize, SymbSizeLabel, OutlineSymbols})
        widget->setEnabled(true);
    // Only plots that run outwards take a circle size; with RawMarginIn the list is disabled.
    const bool circle = RawCenterOut->isChecked() || RawMarginOut->isChecked();
    CircleDiam->setEnabled(circle);
    if (QLabel *label = AxesPage->findChild<QLabel *>(QStringLiteral("CircleDiamLabel")))
        label->setEnabled(circle);
    SubgroupMeans->setEnabled(Stacked->isChecked());
    SetCircleEntries(RawMarginOut->isChecked() ? MarginEntries() : m_circleEntries);
}

void TRawDialog::SetCircleEntries(const QStringList &entries)
{
    // clear() drops the selection, so the position is saved first. The position is kept, not the
    // text: index 7 becomes 7/14 in the margin list. An index beyond the new list would leave
    // nothing selected.
    const int index = CircleDiam->currentIndex();
    CircleDiam->clear();
    CircleDiam->addItems(entries);
    CircleDiam->setCurrentIndex(index);
}

THistOptions TRawDialog::RawOptions() const
{
    return HistOptions();
}

void TRawDialog::FillHistOptions(THistOptions &options) const
{
    THistDialog::FillHistOptions(options);
    options.Stacked = Stacked->isChecked();
    options.RawMarginIn = RawMarginIn->isChecked();
    options.RawMarginOut = RawMarginOut->isChecked();
    options.RawCenterOut = RawCenterOut->isChecked();
}

} // namespace zav
