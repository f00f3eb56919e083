#pragma once

#include "foundation/ui/BaseDialog.h"

#include <cstdint>

class QCheckBox;
class QComboBox;

namespace zav {

class TZav2Dat;

// "Sort Data": a first sort variable, an optional second one ("None"),
// each in reverse order or not.
class TSortDialog : public TBaseRBDialog {
    Q_OBJECT
public:
    explicit TSortDialog(const TZav2Dat &data, QWidget *parent = nullptr);

    // Preset with the active column before the dialog shows.
    int32_t ActiveVar = 1;
    // Set when the dialog closes with OK; Key2 0 means none.
    int32_t Key1 = 0;
    int32_t Key2 = 0;

    QComboBox *cbSortVar1;
    QComboBox *cbSortVar2;
    QCheckBox *Reverse1;
    QCheckBox *Reverse2;

protected:
    void FormShow() override;
    void FormClose(int result) override;
};

} // namespace zav
