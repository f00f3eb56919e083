/*
 * Lays out a count box and two radio groups for inserting or deleting rows or columns. The
 * constructor's delete flag changes only captions and the help context. The accessors read the
 * widgets live, so a caller can query them after the dialog closes, as long as the object exists.
 */
#include "editor/InsDelRowColDlg.h"

#include "datamodel/ui/RadioGroup.h"

#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

namespace zav {

TInsDelRowColDlg::TInsDelRowColDlg(bool deleteMode, QWidget *parent)
    : TBaseRBDialog(QStringLiteral("InsDelRowColDlg"), parent)
{
    setWindowTitle(deleteMode ? tr("Delete Rows/Columns") : tr("Insert Rows/Columns"));
    SetHelpContext(deleteMode ? 206 : 207);

    SpinLabel = new QLabel(deleteMode ? tr("Number to Delete:") : tr("&Number to Add:"), ClientArea());
    SpinLabel->setObjectName(QStringLiteral("SpinLabel"));
    NumAdd = new QSpinBox(ClientArea());
    NumAdd->setObjectName(QStringLiteral("NumAdd"));
    // Starts at 1, so Number() cannot return zero or a negative count.
    NumAdd->setRange(1, 2000000000);
    NumAdd->setValue(1);
    SpinLabel->setBuddy(NumAdd);
    // The item order fixes what ItemIndex means: 0 rows, 1 columns, as ColumnsChosen() tests.
    InsertType = NamedRadioGroup(QStringLiteral("InsertType"), deleteMode ? tr("Delete") : tr("Insert"),
                                 {tr("&Rows"), tr("&Columns")}, 1, ClientArea());
    InsertType->SetItemIndex(0);
    InsertWhere = NamedRadioGroup(QStringLiteral("InsertWhere"), tr("Where"), {tr("At Cur&sor"), tr("At &End")}, 1,
                                  ClientArea());
    InsertWhere->SetItemIndex(0);

    auto *layout = new QGridLayout(ClientArea());
    layout->addWidget(SpinLabel, 0, 0);
    layout->addWidget(NumAdd, 0, 1);
    layout->addWidget(InsertType, 1, 0);
    layout->addWidget(InsertWhere, 1, 1);
    StoreOption(NumAdd, QStringLiteral("Value"), "value");
}

bool TInsDelRowColDlg::ColumnsChosen() const
{
    return InsertType->ItemIndex() == 1;
}

bool TInsDelRowColDlg::AtEndChosen() const
{
    // Position 1 is "At End"; position 0, preselected above, is the cursor.
    return InsertWhere->ItemIndex() == 1;
}

int TInsDelRowColDlg::Number() const
{
    return NumAdd->value();
}

} // namespace zav
