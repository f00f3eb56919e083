#pragma once

#include "datamodel/ZavVariable.h"
#include "foundation/ui/BaseDialog.h"

#include <cstdint>
#include <optional>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace zav {

class TRadioGroup;
class TZav2Dat;

// The user's filter: on or off, and when on the variable (1-based), the
// relation and the value as typed.
struct TDataFilterChoice {
    bool Active = false;
    int32_t Variable = 0;
    TZavFilterRelation Relation = frEqual;
    std::string ValueText;
};

// "Set Data Filtering": no filter, or keep the cases whose value in one
// variable stands in a relation to a value. OK is refused until the value
// suits the variable.
class TDataFilterDialog : public TBaseBBDialog {
    Q_OBJECT
public:
    // The variables of the data set in the list, the first chosen.
    explicit TDataFilterDialog(const TZav2Dat &data, QWidget *parent = nullptr);

    // Shows the data set's filter: the variable, relation and value when on.
    void Preset(const TZav2Dat &data);
    TDataFilterChoice Choice() const;

    QRadioButton *NoFilter;
    QRadioButton *FilterData;
    QLabel *FilterVarLab;
    QComboBox *FilterVar;
    TRadioGroup *CompType;
    QLabel *ValueLab;
    QLineEdit *Value;

    void done(int result) override;

protected:
    void FormShow() override;

private:
    void NoFilterClick();
    // Contains and doesn't contain only for text variables; a choice of
    // one of them otherwise falls back to Equal.
    void UpdateCompType();
    bool ValueSuitsVariable();
    const TZavVariable *ChosenVariable() const;

    void ApplyPreset();

    const TZav2Dat &m_data;
    std::optional<TDataFilterChoice> m_preset;
};

// Shows the filter dialog on the data set's filter; the choice on OK.
std::optional<TDataFilterChoice> AskDataFilter(const TZav2Dat &data, QWidget *parent = nullptr);

} // namespace zav
