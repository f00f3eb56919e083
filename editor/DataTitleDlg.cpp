/*
 * Lets the user edit a data set's title in a small modal dialog. AskDataTitle fills the box from
 * the data set and returns the text on OK, leaving the data set itself unchanged.
 */
#include "editor/DataTitleDlg.h"

#include "datamodel/Zav2Dat.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace zav {

TDataTitleDlg::TDataTitleDlg(const std::string &title, QWidget *parent)
    : TBaseBBDialog(QStringLiteral("DataTitleDlg"), parent)
{
    setWindowTitle(QStringLiteral("DataTitleDlg"));
    SetHelpContext(702);
    DataLabel = new QLabel(tr("&Data file title:"), ClientArea());
    DataLabel->setObjectName(QStringLiteral("DataLabel"));
    DataTItle = new QLineEdit(QString::fromStdString(title), ClientArea());
    DataTItle->setObjectName(QStringLiteral("DataTItle"));
    DataTItle->setProperty("HelpContext", 2036);
    DataTItle->setMinimumWidth(320);
    DataLabel->setBuddy(DataTItle);
    auto *layout = new QHBoxLayout(ClientArea());
    layout->addWidget(DataLabel);
    layout->addWidget(DataTItle, 1);
}

std::string TDataTitleDlg::Title() const
{
    return DataTItle->text().toStdString();
}

void TDataTitleDlg::FormShow()
{
    // Leaves the cursor behind the last character with nothing selected, so typing extends the
    // title instead of overwriting it.
    DataTItle->setFocus();
    DataTItle->deselect();
    DataTItle->setCursorPosition(DataTItle->text().size());
}

std::optional<std::string> AskDataTitle(const TZav2Dat &data, QWidget *parent)
{
    TDataTitleDlg dialog(data.Title, parent);
    // An empty optional means Cancel, which keeps it distinct from an empty title confirmed with
    // OK.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Title();
}

} // namespace zav
