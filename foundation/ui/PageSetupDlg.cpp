/*
 * Edits four page margins that are kept in inches and shown in the chosen unit. Showing the dialog
 * takes a copy of the margins and page size, reads the stored unit and fills the edits; each edit
 * then writes its value back through MargChange, divided by factor(). Closing with anything but OK
 * puts the copies back. Margins and page size have to be set before the dialog is shown, because
 * that is when the edits take them over. m_updating marks changes made by the code, so that the
 * handlers take only the user's.
 */
#include "foundation/ui/PageSetupDlg.h"

#include "foundation/PlxIniFile.h"
#include "foundation/ScopedFlag.h"
#include "foundation/ui/HelpContext.h"
#include "foundation/SettingsFallback.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace zav {

namespace {

constexpr int DialogHelp = 1010;

QDoubleSpinBox *marginEdit(const QString &name)
{
    auto *edit = new QDoubleSpinBox;
    edit->setObjectName(name);
    edit->setDecimals(2);
    edit->setSingleStep(0.1); // Page Up and Page Down step ten of these: 1
    edit->setAlignment(Qt::AlignRight);
    edit->setRange(0, 100);
    return edit;
}

} // namespace

TPageSetupDlg::TPageSetupDlg(QWidget *parent) : TBaseDialog(QStringLiteral("PageSetupDlg"), parent)
{
    setWindowTitle(tr("Page setup"));
    SetHelpContext(DialogHelp);

    LeftMarg = marginEdit(QStringLiteral("LeftMarg"));
    RightMarg = marginEdit(QStringLiteral("RightMarg"));
    TopMarg = marginEdit(QStringLiteral("TopMarg"));
    BottMarg = marginEdit(QStringLiteral("BottMarg"));
    auto *margins = new QGroupBox(tr("Margins"));
    auto *grid = new QGridLayout(margins);
    const struct {
        const char *caption;
        QDoubleSpinBox *edit;
    } rows[] = {{"&Left", LeftMarg}, {"&Right", RightMarg}, {"&Top", TopMarg}, {"&Bottom", BottMarg}};
    int row = 0;
    for (const auto &entry : rows) {
        auto *label = new QLabel(tr(entry.caption));
        label->setBuddy(entry.edit);
        grid->addWidget(label, row, 0);
        grid->addWidget(entry.edit, row++, 1);
    }

    Inches = new QRadioButton(tr("&Inches"));
    Inches->setObjectName(QStringLiteral("Inches"));
    Inches->setChecked(true);
    Centimeters = new QRadioButton(tr("&Centimeters"));
    Centimeters->setObjectName(QStringLiteral("Centimeters"));
    PrintBorderChoice = new QCheckBox(tr("&Print border"));
    PrintBorderChoice->setObjectName(QStringLiteral("PrintBorderChoice"));

    auto *ok = new QPushButton(tr("OK"));
    ok->setObjectName(QStringLiteral("OKBtn"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(tr("Cancel"));
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    auto *help = new QPushButton(tr("&Help"));
    help->setObjectName(QStringLiteral("HelpBtn"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { ShowHelpContext(HelpContext()); });

    auto *side = new QVBoxLayout;
    side->addWidget(Inches);
    side->addWidget(Centimeters);
    side->addSpacing(8);
    side->addWidget(PrintBorderChoice);
    side->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *button : {ok, cancel, help})
        buttons->addWidget(button);
    auto *top = new QHBoxLayout;
    top->addWidget(margins);
    top->addLayout(side);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);

    // The two radio buttons exclude each other, so the toggling of this one reports a change in
    // either direction.
    connect(Inches, &QRadioButton::toggled, this, [this] { InchesClick(); });
    // Each edit is tied to the address of its own member of m_margins. The lambdas copy both
    // pointers, since this array is gone when the constructor returns.
    const std::pair<QDoubleSpinBox *, double *> edits[] = {{LeftMarg, &m_margins.Left},
                                                            {RightMarg, &m_margins.Right},
                                                            {TopMarg, &m_margins.Top},
                                                            {BottMarg, &m_margins.Bottom}};
    for (const auto &[edit, margin] : edits)
        connect(edit, &QDoubleSpinBox::valueChanged, this, [this, edit = edit, margin = margin] {
            MargChange(edit, *margin);
        });
}

void TPageSetupDlg::SetPageSize(double width, double height)
{
    m_pageWidth = width;
    m_pageHeight = height;
}

// The maxima must be set before the values: with a page 8.5 inches wide the maximum is 3.86 in
// inches and 9.81 in centimetres, so a margin of 2 inches, shown as 5.08, would be cut off by the
// old maximum. Two opposite margins at their limit still leave a strip: on 11 inches each may be
// 5, leaving 1.
void TPageSetupDlg::UpdateMarginEdits()
{
    // Going back to inches, the lower maximum first clamps a shown 5.08 to 3.86, which signals a
    // change; without the flag MargChange would store that as the margin.
    const TScopedFlag updating(m_updating);
    LeftMarg->setMaximum(m_pageWidth * factor() / 2.2);
    RightMarg->setMaximum(m_pageWidth * factor() / 2.2);
    TopMarg->setMaximum(m_pageHeight * factor() / 2.2);
    BottMarg->setMaximum(m_pageHeight * factor() / 2.2);
    LeftMarg->setValue(m_margins.Left * factor());
    RightMarg->setValue(m_margins.Right * factor());
    TopMarg->setValue(m_margins.Top * factor());
    BottMarg->setValue(m_margins.Bottom * factor());
}

void TPageSetupDlg::InchesClick()
{
    if (m_updating || !isVisible())
        return;
    // factor() depends on this, so it has to change before the edits are refilled.
    m_centimetres = Centimeters->isChecked();
    UpdateMarginEdits();
}

// margin is the member of m_margins behind edit. With centimetres chosen, 5.08 entered is stored
// as 2 inches. A margin of 1.234 inches shows as 1.23, and as long as the text stays so the stored
// 1.234 is kept.
void TPageSetupDlg::MargChange(QDoubleSpinBox *edit, double &margin)
{
    if (m_updating)
        return;
    // Only a value the user changed counts; the shown rounding of the
    // margin in the other unit must not alter it.
    if (edit->textFromValue(margin * factor()) != edit->cleanText())
        margin = edit->value() / factor();
}

void TPageSetupDlg::FormShow()
{
    TBaseDialog::FormShow();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    m_savedMargins = m_margins;
    m_savedPageWidth = m_pageWidth;
    m_savedPageHeight = m_pageHeight;
    m_centimetres = ReadBoolOrDefault("WindowsInfo", "UseCent", false);
    {
        // Checking a button fires toggled; the flag keeps InchesClick from acting on it, as the
        // unit has just been read and the edits are filled below.
        const TScopedFlag updating(m_updating);
        (m_centimetres ? Centimeters : Inches)->setChecked(true);
    }
    UpdateMarginEdits();
}

void TPageSetupDlg::FormClose(int result)
{
    TBaseDialog::FormClose(result);
    if (result == QDialog::Accepted) {
        // The unit is written only on OK; after a cancel the next FormShow reads the earlier
        // setting again.
        if (AppSettings)
            AppSettings->WriteBool("WindowsInfo", "UseCent", m_centimetres);
        return;
    }
    m_margins = m_savedMargins;
    m_pageWidth = m_savedPageWidth;
    m_pageHeight = m_savedPageHeight;
}

} // namespace zav
