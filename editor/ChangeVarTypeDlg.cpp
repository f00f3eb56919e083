/*
 * Lets the user pick a variable, a new basic type and, for circular data, a group width; the
 * caller reads the choice from the controls and GetNewType. VarIndex, which is 1-based, ties the
 * parts together: it is set before the dialog is shown, and each pick in the variable list
 * rewrites it and reloads type and grouping from that variable. The data set is only read here, so
 * applying the change is up to the caller.
 */
#include "editor/ChangeVarTypeDlg.h"

#include "datamodel/Zav2Dat.h"
#include "datamodel/ZavCircular.h"
#include "datamodel/ui/RadioGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>

namespace zav {

namespace {

QStringList typeCaptions()
{
    QStringList captions;
    // The captions follow the type codes without a gap from vtAngles on, so a radio position
    // becomes a type code by adding 1.
    for (int code = vtAngles; code <= vtSubgroup; ++code)
        captions << QString::fromUtf8(VarTypeCaptions[static_cast<size_t>(code)]);
    return captions;
}

} // namespace

TChangeVarType::TChangeVarType(const TZav2Dat &data, QWidget *parent)
    : TBaseRBDialog(QStringLiteral("ChangeVarType"), parent), m_data(data)
{
    setWindowTitle(tr("Change Variable Type"));
    SetHelpContext(704);
    ChVar = new QComboBox(ClientArea());
    ChVar->setObjectName(QStringLiteral("ChVar"));
    auto *varLabel = new QLabel(tr("&Variable: "), ClientArea());
    varLabel->setBuddy(ChVar);
    BasicVarType = NamedRadioGroup(QStringLiteral("BasicVarType"), tr("Basic Type"), typeCaptions(), 2, ClientArea());
    DataGrouped = new QCheckBox(tr("Data are gro&uped"), ClientArea());
    DataGrouped->setObjectName(QStringLiteral("DataGrouped"));
    GrpWidth = new QDoubleSpinBox(ClientArea());
    GrpWidth->setObjectName(QStringLiteral("GrpWidth"));
    GrpWidth->setDecimals(1);
    // The minimum of 10 holds only while grouping is on; DataGroupedClick lowers it to 0 so that
    // the disabled box can show 0.
    GrpWidth->setRange(10, 90);
    GrpWidth->setValue(10);
    GroupsLabel = new QLabel(tr("Grou&p width (degrees)"), ClientArea());
    GroupsLabel->setObjectName(QStringLiteral("GroupsLabel"));
    GroupsLabel->setBuddy(GrpWidth);
    CreateNew = new QCheckBox(tr("C&reate new variable"), ClientArea());
    CreateNew->setObjectName(QStringLiteral("CreateNew"));

    auto *layout = new QGridLayout(ClientArea());
    layout->addWidget(varLabel, 0, 0);
    layout->addWidget(ChVar, 0, 1, 1, 2);
    layout->addWidget(BasicVarType, 1, 0, 1, 3);
    layout->addWidget(DataGrouped, 2, 0);
    layout->addWidget(GroupsLabel, 2, 1);
    layout->addWidget(GrpWidth, 2, 2);
    layout->addWidget(CreateNew, 3, 0);

    connect(ChVar, &QComboBox::activated, this, [this] { ChVarChange(); });
    connect(BasicVarType, &TRadioGroup::Clicked, this, [this] { BasicVarTypeClick(); });
    connect(DataGrouped, &QCheckBox::clicked, this, [this] { DataGroupedClick(); });
}

void TChangeVarType::FormShow()
{
    ShowVariableType();
    // Must follow ShowVariableType: the position selected there is the one GetNewType compares
    // with.
    OldTypeIndex = BasicVarType->ItemIndex();
    for (int32_t i = 1; i <= m_data.GetVariableCount(); ++i)
        ChVar->addItem(QString::fromStdString(m_data.GetVarName(i)));
    ChVar->setCurrentIndex(VarIndex - 1);
    SetDataGrouped();
}

void TChangeVarType::ShowVariableType()
{
    const TZavVariable *variable = m_data.GetVariable(VarIndex);
    // A variable of type code 3 selects item 2; -1 stands for no variable at VarIndex.
    BasicVarType->SetItemIndex(variable ? variable->VarType - 1 : -1);
}

void TChangeVarType::ChVarChange()
{
    VarIndex = ChVar->currentIndex() + 1;
    ShowVariableType();
    SetDataGrouped();
}

void TChangeVarType::SetDataGrouped()
{
    // The cast gives null for a missing variable as well as for a non-circular one, and both end
    // with grouping off and disabled.
    auto *circular = dynamic_cast<TZavCircular *>(m_data.GetVariable(VarIndex));
    if (circular) {
        DataGrouped->setChecked(circular->IsGrouped());
        DataGrouped->setEnabled(IsGroupableType(circular->VarType));
    } else {
        DataGrouped->setChecked(false);
        DataGrouped->setEnabled(false);
    }
    // Called by hand, because setChecked does not emit clicked and the width box would keep the
    // state of the previous variable.
    DataGroupedClick();
}

void TChangeVarType::BasicVarTypeClick()
{
    // Grouping is offered according to the type being chosen, not the type the variable has now.
    DataGrouped->setEnabled(IsGroupableType(BasicVarType->ItemIndex() + 1));
}

void TChangeVarType::DataGroupedClick()
{
    auto *circular = dynamic_cast<TZavCircular *>(m_data.GetVariable(VarIndex));
    const bool enabled = circular && DataGrouped->isChecked() && DataGrouped->isEnabled();
    GrpWidth->setEnabled(enabled);
    GroupsLabel->setEnabled(enabled);
    // The minimum has to change before the value: with 10 still in force, setValue(0) would be
    // raised to 10. A grouped variable then shows its own width, and one about to be grouped
    // starts at 20.
    GrpWidth->setMinimum(enabled ? 10 : 0);
    if (circular && DataGrouped->isChecked())
        GrpWidth->setValue(circular->IsGrouped() ? circular->GroupWidth : 20);
    else
        GrpWidth->setValue(0);
}

int TChangeVarType::GetNewType(bool &changed) const
{
    changed = BasicVarType->ItemIndex() != OldTypeIndex;
    return BasicVarType->ItemIndex() + 1;
}

} // namespace zav
