/*
 * Lets the user join circular and linear variables into vector pairs and returns the result as
 * variable indices. The constructor sorts the numeric variables of the data set into existing
 * pairs and free circular or linear candidates. Adding and removing then move circular variables
 * between the combo box and the pair list. Nothing is written to the data set here. The dialog
 * keeps pointers to its variables, so these must stay alive while it is open.
 */
#include "editor/DefineVectPairDialog.h"

#include "datamodel/Zav2Dat.h"
#include "datamodel/ZavFloat.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace zav {

namespace {

QString NameOf(const TZavVariable *variable)
{
    return QString::fromStdString(variable->Name);
}

// The void pointer must be cast back to the very type AddEntry stored, TZavVariable, and not to a
// derived class.
TZavVariable *EntryVariable(const QComboBox *list, int index)
{
    return static_cast<TZavVariable *>(list->itemData(index).value<void *>());
}

void AddEntry(QComboBox *list, TZavVariable *variable)
{
    list->addItem(NameOf(variable), QVariant::fromValue(static_cast<void *>(variable)));
}

QLabel *MakeLabel(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

} // namespace

TDefineVectPairDialog::TDefineVectPairDialog(const TZav2Dat &data, QWidget *parent)
    : TBaseBBDialog(QStringLiteral("DefineVectPairDialog"), parent)
{
    setWindowTitle(tr("Define Pair of Variables as Vector (Circular & Linear)"));
    SetHelpContext(299000);
    Angle = new QComboBox(ClientArea());
    Angle->setObjectName(QStringLiteral("Angle"));
    Angle->setProperty("HelpContext", 293000);
    Length = new QComboBox(ClientArea());
    Length->setObjectName(QStringLiteral("Length"));
    Length->setProperty("HelpContext", 294000);
    ListBox1 = new QListWidget(ClientArea());
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setProperty("HelpContext", 295000);
    AddBtn = new QPushButton(tr("&Add >"), ClientArea());
    AddBtn->setObjectName(QStringLiteral("AddBtn"));
    AddBtn->setProperty("HelpContext", 296000);
    RemoveBtn = new QPushButton(tr("< &Remove"), ClientArea());
    RemoveBtn->setObjectName(QStringLiteral("RemoveBtn"));
    RemoveBtn->setProperty("HelpContext", 297000);

    auto *buttons = new QVBoxLayout;
    buttons->addStretch();
    buttons->addWidget(AddBtn);
    buttons->addWidget(RemoveBtn);
    buttons->addStretch();
    auto *layout = new QGridLayout(ClientArea());
    layout->addWidget(MakeLabel(tr("&Circular Variable:"), Angle, ClientArea()), 0, 0);
    layout->addWidget(Angle, 1, 0);
    layout->addWidget(MakeLabel(tr("&Linear Variable:"), Length, ClientArea()), 2, 0);
    layout->addWidget(Length, 3, 0);
    layout->addLayout(buttons, 0, 1, 5, 1);
    layout->addWidget(MakeLabel(tr("&Vector pairs (circular && linear)"), ListBox1, ClientArea()), 0, 2);
    layout->addWidget(ListBox1, 1, 2, 4, 1);
    layout->setRowStretch(4, 1);

    for (int32_t i = 1; i <= data.GetVariableCount(); ++i) {
        // Variables that are not TZavFloat can be neither half of a pair and are left out.
        auto *number = dynamic_cast<TZavFloat *>(data.GetVariable(i));
        if (!number)
            continue;
        // The partner test comes first, so a variable that already has one is listed as a pair and
        // not offered again.
        if (TZavFloat *partner = number->GetPairedVar())
            AddPair({number, partner});
        else if (IsCircularType(number->VarType))
            AddEntry(Angle, number);
        else if (number->VarType == vtLinear)
            AddEntry(Length, number);
    }
    connect(AddBtn, &QPushButton::clicked, this, [this] { AddBtnClick(); });
    connect(RemoveBtn, &QPushButton::clicked, this, [this] { RemoveBtnClick(); });
    connect(ListBox1, &QListWidget::currentRowChanged, this, [this] { UpdateBtns(); });
    // The button states are set once by hand, because filling the combo boxes triggers no update.
    UpdateBtns();
}

// Appends to m_pairs and the visible list together. Row n of the list must stay entry n of
// m_pairs, since RemoveBtnClick uses the row as index.
void TDefineVectPairDialog::AddPair(const TVectPairVars &pair)
{
    m_pairs.push_back(pair);
    ListBox1->addItem(NameOf(pair.CircularVar) + QStringLiteral(" & ") + NameOf(pair.LinearVar));
}

void TDefineVectPairDialog::UpdateBtns()
{
    RemoveBtn->setEnabled(ListBox1->currentRow() >= 0);
    AddBtn->setEnabled(Angle->count() > 0 && Length->count() > 0);
}

void TDefineVectPairDialog::AddBtnClick()
{
    if (Angle->currentIndex() < 0 || Length->currentIndex() < 0)
        return;
    // The pair is stored before the entry is removed, because removal shifts the current index to
    // another variable.
    AddPair({EntryVariable(Angle, Angle->currentIndex()), EntryVariable(Length, Length->currentIndex())});
    // Taking the circular variable out of the box keeps it from being paired twice. The linear one
    // stays, as it may serve further pairs.
    Angle->removeItem(Angle->currentIndex());
    Angle->setCurrentIndex(Angle->count() > 0 ? 0 : -1);
    Length->setCurrentIndex(0);
    UpdateBtns();
}

void TDefineVectPairDialog::RemoveBtnClick()
{
    const int row = ListBox1->currentRow();
    if (row < 0)
        return;
    // Only the circular variable returns, at the end of its box; the linear one was never taken
    // out by AddBtnClick.
    AddEntry(Angle, m_pairs[static_cast<size_t>(row)].CircularVar);
    m_pairs.erase(m_pairs.begin() + row);
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete ListBox1->takeItem(row);
    // Clearing the selection disables Remove until the user picks another pair, so a second click
    // cannot remove the neighbour.
    ListBox1->setCurrentRow(-1);
    UpdateBtns();
}

std::vector<std::pair<int32_t, int32_t>> TDefineVectPairDialog::PairIndices() const
{
    std::vector<std::pair<int32_t, int32_t>> indices;
    for (const TVectPairVars &pair : m_pairs)
        indices.emplace_back(pair.CircularVar->GetIndex(), pair.LinearVar->GetIndex());
    return indices;
}

std::optional<std::vector<std::pair<int32_t, int32_t>>> AskVectorPairs(const TZav2Dat &data, QWidget *parent)
{
    TDefineVectPairDialog dialog(data, parent);
    // Cancel gives an empty optional, while OK with no pairs gives an empty vector.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.PairIndices();
}

} // namespace zav
