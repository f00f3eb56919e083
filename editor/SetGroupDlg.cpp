/*
 * Lets the user choose the variable that splits a data set into subgroups and, for a date
 * variable, how its dates are summarized. AskGrouping runs the dialog modally: FormShow fills the
 * list from the data set and presets the current grouping, GroupOptClick keeps the enabled states
 * in step, and Choice reads the widgets after OK. The data set is held by reference and only read
 * here, so it must outlive the dialog, and applying the choice is left to the caller.
 */
#include "editor/SetGroupDlg.h"

#include "datamodel/Zav2Dat.h"
#include "datamodel/ui/RadioGroup.h"
#include "foundation/ScopedFlag.h"

#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zav {

std::string VariableListName(const TZav2Dat &data, int32_t index)
{
    const TZavVariable *variable = data.GetVariable(index);
    if (!variable)
        return {};
    return variable->Name.empty() ? variable->GetTypeName() + std::to_string(index) : variable->Name;
}

TSetGroup::TSetGroup(const TZav2Dat &data, QWidget *parent)
    : TBaseRBDialog(QStringLiteral("SetGroup"), parent), m_data(data)
{
    setWindowTitle(tr("Select Subgrouping Variable"));
    SetHelpContext(41000);
    GroupBox = new QGroupBox(tr("Group By"), ClientArea());
    GroupBox->setObjectName(QStringLiteral("GroupBox"));
    NoGrouping = new QRadioButton(tr("N&one"), GroupBox);
    NoGrouping->setObjectName(QStringLiteral("NoGrouping"));
    NoGrouping->setProperty("HelpContext", 119000);
    NoGrouping->setChecked(true);
    Grouping = new QRadioButton(tr("&Variable"), GroupBox);
    Grouping->setObjectName(QStringLiteral("Grouping"));
    Grouping->setProperty("HelpContext", 120000);
    GroupVar = new QComboBox(GroupBox);
    GroupVar->setObjectName(QStringLiteral("GroupVar"));
    GroupVar->setProperty("HelpContext", 121000);
    auto *groupLayout = new QVBoxLayout(GroupBox);
    groupLayout->addWidget(NoGrouping);
    groupLayout->addWidget(Grouping);
    groupLayout->addWidget(GroupVar);
    SummType = NamedRadioGroup(QStringLiteral("SummType"), tr("Summarize Dates As"),
                               {tr("&No Summary"), tr("&Day of the Week"), tr("&Month of the Year"),
                                tr("&Week of Year (numeric)"), tr("Day of &Year (numeric)")},
                               1, ClientArea());
    SummType->setProperty("HelpContext", 122000);
    SummType->SetItemIndex(2);
    auto *layout = new QVBoxLayout(ClientArea());
    layout->addWidget(GroupBox);
    layout->addWidget(SummType);

    // Two radio buttons in one group box exclude each other, so the toggle of NoGrouping reports a
    // click on either. The connections come last because GroupOptClick touches SummType, which
    // must exist by then.
    connect(NoGrouping, &QRadioButton::toggled, this, [this] { GroupOptClick(); });
    connect(GroupVar, &QComboBox::currentIndexChanged, this, [this] { GroupOptClick(); });
}

void TSetGroup::FormShow()
{
    // Filling and presetting the widgets fires their signals; the flag makes GroupOptClick ignore
    // them until the state is complete.
    TScopedFlag loading(m_loading);
    GroupVar->clear();
    // Each entry carries its 1-based variable number as item data, which GetGroupVariable and
    // Choice read back.
    for (int32_t i = 1; i <= m_data.GetVariableCount(); ++i)
        GroupVar->addItem(QString::fromStdString(VariableListName(m_data, i)), i);
    GroupVar->setCurrentIndex(GroupVar->count() > 0 ? 0 : -1);
    const TZavVariable *source = m_data.Grouping ? m_data.Grouping->GetSourceVar() : nullptr;
    if (source) {
        Grouping->setChecked(true);
        // A number that is not in the list gives -1, which clears the selection, and
        // GetGroupVariable then returns null.
        GroupVar->setCurrentIndex(GroupVar->findData(source->GetIndex()));
        SummType->SetItemIndex(m_data.Grouping->Summary);
    } else {
        NoGrouping->setChecked(true);
        // Without a grouping, the first variable that is not circular is proposed. Variable i sits
        // at entry i - 1, so variable 3 is entry 2; if all are circular, entry 0 stays.
        for (int32_t i = 1; i <= m_data.GetVariableCount(); ++i)
            if (!IsCircularType(m_data.GetVariable(i)->VarType)) {
                GroupVar->setCurrentIndex(i - 1);
                break;
            }
    }
    // The flag must drop before the call below, or GroupOptClick would return at once and leave
    // the enabled states stale.
    loading.Restore();
    GroupOptClick();
}

void TSetGroup::GroupOptClick()
{
    if (m_loading)
        return;
    const TZavVariable *chosen = GetGroupVariable();
    GroupVar->setEnabled(Grouping->isChecked());
    SummType->setEnabled(Grouping->isChecked() && chosen && chosen->VarType == vtDate);
    Grouping->setEnabled(GroupVar->count() > 0);
}

TZavVariable *TSetGroup::GetGroupVariable() const
{
    const QVariant index = GroupVar->currentData();
    return index.isValid() ? m_data.GetVariable(index.toInt()) : nullptr;
}

TGroupingChoice TSetGroup::Choice() const
{
    TGroupingChoice choice;
    const TZavVariable *variable = GetGroupVariable();
    choice.Grouping = Grouping->isChecked() && variable;
    choice.Variable = variable ? GroupVar->currentData().toInt() : 0;
    // A radio group with nothing chosen, index -1, counts as entry 0.
    choice.Summary = static_cast<TZavDateSummary>(std::max(SummType->ItemIndex(), 0));
    return choice;
}

std::optional<TGroupingChoice> AskGrouping(const TZav2Dat &data, QWidget *parent)
{
    TSetGroup dialog(data, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Choice();
}

} // namespace zav
