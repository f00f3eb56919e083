#pragma once

#include "foundation/ui/BaseDialog.h"
#include "foundation/ui/PlxFileDialogs.h"

#include <string>

class QRadioButton;

namespace zav {

// Asks which kind of circular variable a version-1 export holds when the
// data set has several: each button is enabled only for a kind present,
// and the first enabled one is checked.
class TZav1ExpVarTypeDlg : public TBaseRBDialog {
    Q_OBJECT
public:
    TZav1ExpVarTypeDlg(bool time, bool axial, bool others, QWidget *parent = nullptr);

    // The checked kind (TZav2Dat::TVersion1Kind).
    int ChosenKind() const;

    QRadioButton *ExpTime = nullptr;
    QRadioButton *ExpAxial = nullptr;
    QRadioButton *ExpOthers = nullptr;
};

// The data set's save dialog and version-1 kind choice, shown over the
// main window. preview fills the data-file information panel; the recent
// folders are kept under the settings store's key.
void InstallDataFileDialogs(QWidget *mainWindow, TPlxFileInfoEvent preview);

// Prepares the save dialog of a data file: title "Save data as", the
// extension ".zav" and its filter, the current name without its folder.
void SetUpDataSaveDialog(TSavePlxFileDialog &dialog, const std::string &initialName, TPlxFileInfoEvent preview);

} // namespace zav
