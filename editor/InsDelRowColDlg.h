#pragma once

#include "foundation/ui/BaseDialog.h"

class QLabel;
class QSpinBox;

namespace zav {

class TRadioGroup;

// "Insert Rows/Columns" (or, in delete mode, "Delete Rows/Columns"): how
// many rows or columns, at the cursor or at the end.
class TInsDelRowColDlg : public TBaseRBDialog {
    Q_OBJECT
public:
    explicit TInsDelRowColDlg(bool deleteMode, QWidget *parent = nullptr);

    bool ColumnsChosen() const;
    bool AtEndChosen() const;
    int Number() const;

    QLabel *SpinLabel;
    QSpinBox *NumAdd;
    TRadioGroup *InsertType;
    TRadioGroup *InsertWhere;
};

} // namespace zav
