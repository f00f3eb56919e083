/*
 * Asks for one or two sort variables and hands them back as 1-based numbers. The caller sets
 * ActiveVar before showing the dialog; FormShow turns it into the preset, and FormClose stores
 * Key1 and Key2 when the dialog is accepted. The reverse options stay in their check boxes.
 */
#include "editor/SortDialog.h"

#include "datamodel/Zav2Dat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

namespace zav {

namespace {

QComboBox *makeVariableList(const QString &name, const TZav2Dat &data, QWidget *parent)
{
    auto *list = new QComboBox(parent);
    list->setObjectName(name);
    for (int32_t i = 1; i <= data.GetVariableCount(); ++i)
        list->addItem(QString::fromStdString(data.GetVarName(i)));
    return list;
}

QLabel *makeLabel(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

} // namespace

TSortDialog::TSortDialog(const TZav2Dat &data, QWidget *parent) : TBaseRBDialog(QStringLiteral("SortDialog"), parent)
{
    setWindowTitle(tr("Sort Data"));
    SetHelpContext(42000);
    cbSortVar1 = makeVariableList(QStringLiteral("cbSortVar1"), data, ClientArea());
    cbSortVar2 = makeVariableList(QStringLiteral("cbSortVar2"), data, ClientArea());
    // The extra first entry shifts the variables by one, so an index in this list is already the
    // variable number. Variable 3 is index 2 in cbSortVar1 but index 3 here.
    cbSortVar2->insertItem(0, tr("None"));
    Reverse1 = new QCheckBox(tr("&Reverse order"), ClientArea());
    Reverse1->setObjectName(QStringLiteral("Reverse1"));
    Reverse2 = new QCheckBox(tr("Re&verse order"), ClientArea());
    Reverse2->setObjectName(QStringLiteral("Reverse2"));

    auto *layout = new QGridLayout(ClientArea());
    layout->addWidget(makeLabel(tr("&First Sort Variable: "), cbSortVar1, ClientArea()), 0, 0);
    layout->addWidget(cbSortVar1, 0, 1);
    layout->addWidget(Reverse1, 1, 1);
    layout->addWidget(makeLabel(tr("&Second Sort Variable: "), cbSortVar2, ClientArea()), 2, 0);
    layout->addWidget(cbSortVar2, 2, 1);
    layout->addWidget(Reverse2, 3, 1);
}

void TSortDialog::FormShow()
{
    cbSortVar1->setCurrentIndex(ActiveVar - 1);
    cbSortVar2->setCurrentIndex(0);
}

void TSortDialog::FormClose(int result)
{
    // After a cancel both keys keep the values they had before.
    if (result != QDialog::Accepted)
        return;
    // An empty list has index -1, which makes Key1 0.
    Key1 = cbSortVar1->currentIndex() + 1;
    Key2 = cbSortVar2->currentIndex();
}

} // namespace zav
