#pragma once

#include "datamodel/FillData.h"
#include "foundation/ui/BaseDialog.h"

#include <cstdint>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace zav {

class TRadioGroup;
class TZav2Dat;

// "Fill Variable With Data": which variable, which rows, and identical,
// incrementing, random, von Mises random or date values from a start
// value and an increment (or bounds, or mean and concentration).
class TFillDialog : public TBaseRBDialog {
    Q_OBJECT
public:
    explicit TFillDialog(const TZav2Dat &data, QWidget *parent = nullptr);

    // The variable to fill (1-based); the editor presets the active column.
    int32_t VarIndex = 1;
    // The editor's preset rows (0: none); they win over the rows kept from
    // an earlier use, so that a fill of a selected block covers that block.
    int32_t PresetStartRow = 0;
    int32_t PresetNumRows = 0;
    // Filled in when the dialog closes with OK.
    TFillDataParams Params;

    QComboBox *FillVar;
    QSpinBox *StartRow;
    QSpinBox *NumRows;
    QLabel *StartLab;
    QLineEdit *StartVal;
    QLabel *IncrLab;
    QLineEdit *IncrVal;
    QRadioButton *FillIdent;
    QRadioButton *FillIncr;
    QRadioButton *FillRand;
    QRadioButton *FillVMRand;
    QRadioButton *FillDate;
    TRadioGroup *DateFill;

    void accept() override;

protected:
    void FormShow() override;
    void FormClose(int result) override;

private:
    void FillTypeClick();
    void FillVarChange();
    int VarTypeCode() const;
    std::string VarName() const;
    // Fills an empty box with the type's default, or says that it needs a
    // value (what: "minimum", "maximum" or "starting"); false when it stays empty.
    bool FillEmptyBox(QLineEdit *box, const QLabel *label, const std::string &defaultText, const char *what);
    bool StartValueValid();
    bool IncrementValid();
    // Checks a day, month, compass or date entry after putting a number
    // into its name form.
    bool NameEntryValid(QLineEdit *box, const QLabel *label);
    bool Refuse(QLineEdit *box);

    const TZav2Dat &m_data;
    bool m_showing = false;
};

// The marker a spin edit of the fill dialog holds until it is given a value.
inline constexpr int FillRowsNotSet = 32767;

} // namespace zav
