/*
 * Builds two dialogs around the same kind of radio group: one that only sets the update frequency,
 * and one that also asks whether to look now. Both leave the choice in CheckFreq, where the caller
 * can preset it and read it back, since nothing here stores it. The question ends with mrYes or
 * mrNo as its result.
 */
#include "app/UpdateFrequencyDialogs.h"

#include "foundation/MessageSink.h"
#include "foundation/UpdateInfo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zav {

namespace {

// The items follow the order of UpdateFrequencyNames, so an item's index is also the index into
// that list. The second name, index 1, is chosen until the caller sets another.
TRadioGroup *frequencyGroup(const QString &title)
{
    QStringList names;
    for (const char *name : UpdateFrequencyNames)
        names << QString::fromLatin1(name);
    auto *group = NamedRadioGroup(QStringLiteral("CheckFreq"), title, names, 2);
    group->SetItemIndex(1);
    return group;
}

// An empty product leaves the bare caption; "Zavina" with "Check for updates" gives "Zavina -
// Check for updates".
QString captionWithProduct(const std::string &product, const char *caption)
{
    return product.empty() ? QString::fromLatin1(caption)
                           : QString::fromStdString(product) + QStringLiteral(" - ") + QString::fromLatin1(caption);
}

} // namespace

TCheckUpdateOptsDialog::TCheckUpdateOptsDialog(QWidget *parent)
    : TBaseBBDialog(QStringLiteral("CheckUpdateOptsDialog"), parent)
{
    setWindowTitle(QStringLiteral("Update check frequency"));
    CheckFreq = frequencyGroup(QStringLiteral("Do a regular check for updates:"));
    auto *layout = new QVBoxLayout(ClientArea());
    layout->addWidget(CheckFreq);
}

void TCheckUpdateOptsDialog::SetProductName(const std::string &name)
{
    setWindowTitle(captionWithProduct(name, "Update check frequency"));
}

TAskCheckUpdateDialog::TAskCheckUpdateDialog(QWidget *parent)
    : TBaseDialog(QStringLiteral("AskCheckUpdateDialog"), parent)
{
    setWindowTitle(QStringLiteral("Check for updates"));
    auto *question = new QLabel(QStringLiteral("Would you like to check on the Internet for updates to this program?"));
    question->setWordWrap(true);
    CheckFreq = frequencyGroup(QStringLiteral("Check for updates:"));
    auto *yes = new QPushButton(QStringLiteral("&Yes"));
    yes->setObjectName(QStringLiteral("YesBtn"));
    yes->setDefault(true);
    auto *no = new QPushButton(QStringLiteral("&No"));
    no->setObjectName(QStringLiteral("NoBtn"));
    // Each button ends the dialog with its own answer as the result.
    connect(yes, &QPushButton::clicked, this, [this] { done(mrYes); });
    connect(no, &QPushButton::clicked, this, [this] { done(mrNo); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(yes);
    buttons->addWidget(no);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(question);
    layout->addWidget(CheckFreq);
    layout->addLayout(buttons);
}

void TAskCheckUpdateDialog::SetProductName(const std::string &name)
{
    setWindowTitle(captionWithProduct(name, "Check for updates"));
}

} // namespace zav
