#pragma once

#include "foundation/ui/BaseDialog.h"

#include <string>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;

namespace zav {

// "Confirm Grouped Data": whether a variable's data were recorded in
// classes, and the class width.
class TDataGroupedDlg : public TBaseBBDialog {
    Q_OBJECT
public:
    explicit TDataGroupedDlg(QWidget *parent = nullptr);

    // The variable concerned; set before showing.
    std::string VarName;

    QLabel *Label1;
    QDoubleSpinBox *GrpWidth;
    QCheckBox *Grouped;

protected:
    void FormShow() override;
};

// Makes the dialog the question the preparation for analysis asks.
void InstallGroupedDataDialog();

} // namespace zav
