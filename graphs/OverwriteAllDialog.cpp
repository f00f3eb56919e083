/*
 * Asks whether an existing file may be replaced when several are being written. The constructor
 * builds the question and a row of five buttons; a click ends the dialog through done() with that
 * button's TOverwriteAnswer, so the caller reads the answer from the dialog's result.
 */
#include "graphs/OverwriteAllDialog.h"

#include "base/StrFormat.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zav {

TOverwriteAllDialog::TOverwriteAllDialog(const std::string &fileName, QWidget *parent)
    : TBaseDialog(QStringLiteral("OverwriteAllDialog"), parent)
{
    setWindowTitle(tr("Confirm File Replace"));
    Label1 = new QLabel(QString::fromStdString(
        Format("The folder already contains a file named %s. Do you want to replace it?", fileName)));
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    auto *buttons = new QHBoxLayout;
    const auto add = [&](const char *name, const QString &caption, TOverwriteAnswer result) {
        auto *button = new QPushButton(caption);
        button->setObjectName(QLatin1String(name));
        // The result is captured by value, since add has returned long before a click. No then
        // ends the dialog with 7, distinct from the 0 of Esc.
        connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
        buttons->addWidget(button);
        return button;
    };
    YesBtn = add("YesBtn", tr("&Yes"), oaYes);
    YesAllBtn = add("YesAllBtn", tr("Yes to &All"), oaYesToAll);
    NoBtn = add("NoBtn", tr("&No"), oaNo);
    NoAllBtn = add("NoAllBtn", tr("N&o to All"), oaNoToAll);
    CancelBtn = add("CancelBtn", tr("&Cancel"), oaCancel);
    YesBtn->setDefault(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(buttons);
}

} // namespace zav
