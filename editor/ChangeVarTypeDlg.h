#pragma once

#include "foundation/ui/BaseDialog.h"

#include <cstdint>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;

namespace zav {

class TRadioGroup;
class TZav2Dat;

// "Change Variable Type": the variable, its new type, whether its data are
// grouped and in which width, and whether a new variable is made.
class TChangeVarType : public TBaseRBDialog {
    Q_OBJECT
public:
    explicit TChangeVarType(const TZav2Dat &data, QWidget *parent = nullptr);

    // The variable to change (1-based); the editor presets the active column.
    int32_t VarIndex = 1;
    // Position in the type list shown when the dialog opened.
    int32_t OldTypeIndex = 0;

    // The chosen type code; changed tells whether it differs from the
    // type shown when the dialog opened.
    int GetNewType(bool &changed) const;

    QComboBox *ChVar;
    TRadioGroup *BasicVarType;
    QCheckBox *DataGrouped;
    QLabel *GroupsLabel;
    QDoubleSpinBox *GrpWidth;
    QCheckBox *CreateNew;

protected:
    void FormShow() override;

private:
    void ChVarChange();
    void SetDataGrouped();
    void BasicVarTypeClick();
    void DataGroupedClick();
    void ShowVariableType();

    const TZav2Dat &m_data;
};

} // namespace zav
