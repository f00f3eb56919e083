#pragma once

#include "foundation/ui/BaseDialog.h"

class QLabel;
class QPushButton;
class QSpinBox;

namespace zav {

// "New data file": how many variables the new data set starts with, or
// the switch to the wizard (result SwitchToWizard).
class TNewFileDlg : public TBaseRBDialog {
    Q_OBJECT
public:
    static constexpr int SwitchToWizard = 3;

    explicit TNewFileDlg(QWidget *parent = nullptr);

    QLabel *Label1;
    QLabel *SampLabel;
    QSpinBox *NewVars;
    QPushButton *WizModeBtn;

    void done(int result) override;

protected:
    void FormShow() override;
};

} // namespace zav
