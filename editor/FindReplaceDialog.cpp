/*
 * Builds one form that serves as either the find or the replace window, and turns clicks into
 * signals instead of searching itself. A listener reacts to FindRequested or ReplaceRequested and
 * then reads the text and options through the getters, which look at the widgets directly, so
 * there is no separate copy to keep in step. Typing in the find box runs UpdateButtons, which
 * keeps the action buttons disabled while there is nothing to look for. Shown and Closed frame
 * each appearance on screen.
 */
#include "editor/FindReplaceDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zav {

namespace {

// The button gets no parent here; it becomes a child of the dialog once the column is added to the
// dialog's own layout.
QPushButton *AddButton(QVBoxLayout *layout, const char *name, const QString &caption)
{
    auto *button = new QPushButton(caption);
    button->setObjectName(QLatin1String(name));
    layout->addWidget(button);
    return button;
}

} // namespace

// Both modes create the full set of widgets, so UpdateButtons and ReplaceText can use the replace
// widgets without a null check in find mode, where they are merely hidden.
TFindReplaceDialog::TFindReplaceDialog(bool replacing, QWidget *parent) : QDialog(parent), m_replacing(replacing)
{
    setObjectName(replacing ? QStringLiteral("ReplaceDialog1") : QStringLiteral("FindDialog1"));
    setWindowTitle(replacing ? tr("Replace") : tr("Find"));
    setModal(false);

    FindLabel = new QLabel(tr("Fi&nd what:"));
    FindEdit = new QLineEdit;
    FindEdit->setObjectName(QStringLiteral("FindEdit"));
    FindLabel->setBuddy(FindEdit);
    ReplaceLabel = new QLabel(tr("Re&place with:"));
    ReplaceEdit = new QLineEdit;
    ReplaceEdit->setObjectName(QStringLiteral("ReplaceEdit"));
    ReplaceLabel->setBuddy(ReplaceEdit);
    MatchCaseBox = new QCheckBox(tr("Match &case"));
    MatchCaseBox->setObjectName(QStringLiteral("MatchCase"));
    WholeWordBox = new QCheckBox(tr("&Whole word"));
    WholeWordBox->setObjectName(QStringLiteral("WholeWord"));
    auto *direction = new QGroupBox(tr("Direction"));
    UpBtn = new QRadioButton(tr("&Up"));
    UpBtn->setObjectName(QStringLiteral("UpBtn"));
    DownBtn = new QRadioButton(tr("&Down"));
    DownBtn->setObjectName(QStringLiteral("DownBtn"));
    // Searching forwards is the default: Up() gives false until the user picks the other button.
    DownBtn->setChecked(true);
    auto *directionLayout = new QHBoxLayout(direction);
    directionLayout->addWidget(UpBtn);
    directionLayout->addWidget(DownBtn);

    auto *fields = new QGridLayout;
    fields->addWidget(FindLabel, 0, 0);
    fields->addWidget(FindEdit, 0, 1, 1, 2);
    fields->addWidget(ReplaceLabel, 1, 0);
    fields->addWidget(ReplaceEdit, 1, 1, 1, 2);
    fields->addWidget(WholeWordBox, 2, 0, 1, 2);
    fields->addWidget(MatchCaseBox, 3, 0, 1, 2);
    // The direction box covers rows 2 and 3 of the last column, beside the two check boxes.
    fields->addWidget(direction, 2, 2, 2, 1);
    fields->setRowStretch(4, 1);

    auto *buttons = new QVBoxLayout;
    FindNextBtn = AddButton(buttons, "FindNextBtn", tr("&Find Next"));
    FindNextBtn->setDefault(true);
    ReplaceBtn = AddButton(buttons, "ReplaceBtn", tr("&Replace"));
    ReplaceAllBtn = AddButton(buttons, "ReplaceAllBtn", tr("Replace &All"));
    CancelBtn = AddButton(buttons, "CancelBtn", tr("Cancel"));
    buttons->addStretch();

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);

    // This must follow the layout setup: showing a widget that has no parent yet would open it as
    // a window of its own.
    ReplaceLabel->setVisible(replacing);
    ReplaceEdit->setVisible(replacing);
    ReplaceBtn->setVisible(replacing);
    ReplaceAllBtn->setVisible(replacing);

    connect(FindEdit, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
    connect(FindNextBtn, &QPushButton::clicked, this, [this] { emit FindRequested(); });
    connect(ReplaceBtn, &QPushButton::clicked, this, [this] { emit ReplaceRequested(false); });
    connect(ReplaceAllBtn, &QPushButton::clicked, this, [this] { emit ReplaceRequested(true); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // textChanged has not fired for the initially empty box, so the disabled state is set by hand.
    UpdateButtons();
}

void TFindReplaceDialog::UpdateButtons()
{
    // Only a truly empty box counts as nothing; a single space can be searched for.
    const bool any = !FindEdit->text().isEmpty();
    FindNextBtn->setEnabled(any);
    ReplaceBtn->setEnabled(any);
    ReplaceAllBtn->setEnabled(any);
}

std::string TFindReplaceDialog::FindText() const
{
    return FindEdit->text().toStdString();
}

std::string TFindReplaceDialog::ReplaceText() const
{
    return ReplaceEdit->text().toStdString();
}

bool TFindReplaceDialog::MatchCase() const
{
    return MatchCaseBox->isChecked();
}

bool TFindReplaceDialog::WholeWord() const
{
    return WholeWordBox->isChecked();
}

bool TFindReplaceDialog::Up() const
{
    return UpBtn->isChecked();
}

void TFindReplaceDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Emitted before the selection is made, so text that a directly connected slot puts into the
    // find box is selected too and the next keystroke replaces it.
    emit Shown();
    FindEdit->setFocus();
    FindEdit->selectAll();
}

// Cancel and Escape come through here by way of reject. Closed goes out first, while the widgets
// still hold their entries and the dialog is not yet hidden.
void TFindReplaceDialog::done(int result)
{
    emit Closed();
    QDialog::done(result);
}

} // namespace zav
