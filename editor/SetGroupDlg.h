#pragma once

#include "datamodel/ZavGroup.h"
#include "foundation/ui/BaseDialog.h"

#include <cstdint>
#include <optional>

class QComboBox;
class QGroupBox;
class QRadioButton;

namespace zav {

class TRadioGroup;
class TZav2Dat;
class TZavVariable;

// The user's subgrouping: none, or a variable (1-based) with the summary
// of a date variable.
struct TGroupingChoice {
    bool Grouping = false;
    int32_t Variable = 0;
    TZavDateSummary Summary = dsNone;
};

// "Select Subgrouping Variable".
class TSetGroup : public TBaseRBDialog {
    Q_OBJECT
public:
    explicit TSetGroup(const TZav2Dat &data, QWidget *parent = nullptr);

    QGroupBox *GroupBox;
    QRadioButton *NoGrouping;
    QRadioButton *Grouping;
    QComboBox *GroupVar;
    TRadioGroup *SummType;

    // The variable of the entry chosen in GroupVar; none without entries.
    TZavVariable *GetGroupVariable() const;
    TGroupingChoice Choice() const;

protected:
    void FormShow() override;

private:
    void GroupOptClick();

    const TZav2Dat &m_data;
    bool m_loading = false;
};

// A variable's entry in the lists: its name, or for a variable without a
// name its type name followed by its number ("Angles3").
std::string VariableListName(const TZav2Dat &data, int32_t index);

// Shows the subgrouping dialog on the data set; the choice on OK.
std::optional<TGroupingChoice> AskGrouping(const TZav2Dat &data, QWidget *parent = nullptr);

} // namespace zav
