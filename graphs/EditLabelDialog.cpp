/*
 * Builds a small modal dialog with one text field and runs it either through the user or through a
 * replaceable runner that supplies the result.
 */
#include "graphs/EditLabelDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <utility>

namespace zav {

namespace {

// A function-local static is created at first use, so a runner can be installed before any dialog
// exists.
TEditLabelDialog::TRunner &Runner()
{
    static TEditLabelDialog::TRunner runner;
    return runner;
}

} // namespace

TEditLabelDialog::TEditLabelDialog(QWidget *parent) : TBaseBBDialog(QStringLiteral("EditLabelDialog"), parent)
{
    setWindowTitle(tr("Zavina Graphs"));
    Label1 = new QLabel(tr("Edit label: "), ClientArea());
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(ClientArea());
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setProperty("HelpContext", 320000);
    Edit1->setMinimumWidth(260);
    Label1->setBuddy(Edit1);
    auto *layout = new QHBoxLayout(ClientArea());
    layout->addWidget(Label1);
    layout->addWidget(Edit1, 1);
    HelpBtn()->hide();
}

// Passing the returned runner back in restores the earlier state.
TEditLabelDialog::TRunner TEditLabelDialog::SetRunner(TRunner runner)
{
    return std::exchange(Runner(), std::move(runner));
}

bool TEditLabelDialog::Execute()
{
    const int result = Runner() ? Runner()(*this) : exec();
    return result == QDialog::Accepted;
}

void TEditLabelDialog::FormShow()
{
    // With the text selected, typing replaces the present label at once.
    Edit1->setFocus();
    Edit1->selectAll();
}

} // namespace zav
