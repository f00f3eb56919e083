/*
 * Supplies the dialogs that TZav2Dat needs for saving: one asks for the file name, the other which
 * kind of circular variable goes into a version 1 file. InstallDataFileDialogs stores both as
 * callbacks in TZav2Dat, so the data set can ask the user without knowing the dialogs. It has to
 * run before the callbacks are used.
 */
#include "datamodel/ui/DataFileDialogs.h"

#include "datamodel/Zav2Dat.h"
#include "foundation/PlxIniFile.h"

#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zav {

TZav1ExpVarTypeDlg::TZav1ExpVarTypeDlg(bool time, bool axial, bool others, QWidget *parent)
    : TBaseRBDialog(QStringLiteral("TZav1ExpVarTypeDlg"), parent)
{
    setWindowTitle(tr("Choose variable type"));
    HelpBtn()->hide();

    auto *layout = new QVBoxLayout(ClientArea());
    auto *text = new QLabel(tr("Zavina ver. 1 files can only have a single data type, but this file has multiple "
                               "types.\r\n\r\nPlease choose which type of variable to export.")
                                .replace(QLatin1String("\r\n"), QLatin1String("\n")));
    text->setObjectName(QStringLiteral("Label1"));
    text->setWordWrap(true);
    layout->addWidget(text);

    auto *group = new QGroupBox(tr("Circular variable type"));
    group->setObjectName(QStringLiteral("GroupBox1"));
    auto *buttons = new QVBoxLayout(group);
    const auto addButton = [&](const char *name, const QString &caption, bool present) {
        auto *button = new QRadioButton(caption);
        button->setObjectName(QLatin1String(name));
        button->setEnabled(present);
        buttons->addWidget(button);
        return button;
    };
    ExpTime = addButton("ExpTime", tr("Time"), time);
    ExpAxial = addButton("ExpAxial", tr("Axial"), axial);
    ExpOthers = addButton("ExpOthers", tr("All other circular data"), others);
    layout->addWidget(group);

    // Preselects the first kind that the file has: without time but with axial and others,
    // ExpAxial is checked. If no kind is present, no button is checked and ChosenKind gives -1.
    for (QRadioButton *button : {ExpTime, ExpAxial, ExpOthers})
        if (button->isEnabled()) {
            button->setChecked(true);
            break;
        }
}

int TZav1ExpVarTypeDlg::ChosenKind() const
{
    if (ExpTime->isChecked())
        return TZav2Dat::v1Time;
    if (ExpAxial->isChecked())
        return TZav2Dat::v1Axial;
    // The result -1 means no choice, the same value the installed callback gives for Cancel.
    return ExpOthers->isChecked() ? TZav2Dat::v1Others : -1;
}

void SetUpDataSaveDialog(TSavePlxFileDialog &dialog, const std::string &initialName, TPlxFileInfoEvent preview)
{
    dialog.setWindowTitle(QObject::tr("Save data as"));
    dialog.SetFilter("Data files (*.zav)|*.zav");
    dialog.setDefaultSuffix(QStringLiteral("zav"));
    dialog.SetFileName(initialName);
    dialog.OnFileInfo = std::move(preview);
    dialog.RegistryRoot = AppSettingsKey;
}

void InstallDataFileDialogs(QWidget *mainWindow, TPlxFileInfoEvent preview)
{
    // The callbacks are kept in TZav2Dat and may outlive the window. The QPointer then turns null,
    // and the dialogs open without a parent instead of using a deleted one.
    const QPointer<QWidget> owner(mainWindow);
    TZav2Dat::SaveDialog = [owner, preview](const std::string &initialName, std::string &chosenName) {
        TSavePlxFileDialog dialog(owner);
        SetUpDataSaveDialog(dialog, initialName, preview);
        // On Cancel chosenName is left as the caller passed it.
        if (!dialog.Execute())
            return false;
        chosenName = dialog.FileName();
        return true;
    };
    TZav2Dat::ChooseVersion1Kind = [owner](bool time, bool axial, bool others) {
        TZav1ExpVarTypeDlg dialog(time, axial, others, owner);
        return dialog.exec() == QDialog::Accepted ? dialog.ChosenKind() : -1;
    };
}

} // namespace zav
