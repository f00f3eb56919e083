#pragma once

#include "foundation/ui/BaseDialog.h"

class QLabel;
class QRadioButton;

namespace zav {

class TZav2Dat;

// "Change data layout": consolidates several columns of one type into one
// with a subgroup variable, or separates the subgroups out into columns,
// with advice on which applies to the data.
class TChangeLayoutDlg : public TBaseRBDialog {
    Q_OBJECT
public:
    explicit TChangeLayoutDlg(const TZav2Dat &data, QWidget *parent = nullptr);

    QLabel *Label1;
    QRadioButton *Consol;
    QRadioButton *Unconsol;
    QLabel *Label2;

private:
    void ShowOptions();

    const TZav2Dat &m_data;
};

} // namespace zav
