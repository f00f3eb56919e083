/*
 * Lets the user check data-set variables, choose a subgrouping variable and start the data filter,
 * and writes the checks to the variables when OK is accepted. Showing the dialog fills the
 * variable list, then the grouping choice, and then applies the second to the first, because the
 * grouping variable's row must be disabled. m_savedChecks remembers the checks of rows, so that a
 * row gets its own back when it stops being the grouping variable. m_updatingChecks mutes the item
 * handler while code changes rows, and m_loading mutes the grouping handlers until the dialog has
 * first been filled.
 */
#include "datamodel/ui/BaseNewSelDialog.h"

#include "base/StrFormat.h"
#include "datamodel/DateVariable.h"
#include "datamodel/Zav2Dat.h"
#include "datamodel/ZavFloat.h"
#include "datamodel/ui/RadioGroup.h"
#include "foundation/MessageSink.h"
#include "foundation/NumberToWords.h"
#include "foundation/ScopedFlag.h"
#include "foundation/ui/AppNotifier.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QVariant>

#include <algorithm>

namespace zav {

namespace {

constexpr const char *HelpContextProperty = "HelpContext";

// An unnamed variable is shown as its type name followed by its 1-based index, so the third
// variable gets its type name and 3.
QString VarDisplayName(const TZavVariable &variable, int32_t index)
{
    if (!variable.Name.empty())
        return QString::fromStdString(variable.Name);
    return QString::fromStdString(variable.GetTypeName()) + QString::number(index);
}

QWidget *MakePage(const QString &name, QTabWidget *pager, const QString &caption)
{
    auto *page = new QWidget(pager);
    page->setObjectName(name);
    pager->addTab(page, caption);
    return page;
}

bool IsListed(const TZavVariable &variable, bool includeLinear)
{
    return IsCircularType(variable.VarType) || (includeLinear && variable.VarType == vtLinear);
}

const TZavVariable *GroupingSource(const TZav2Dat &data)
{
    return data.Grouping ? data.Grouping->GetSourceVar() : nullptr;
}

std::string TooFewSelectedMessage(int minSelected)
{
    if (minSelected == 1)
        return "At least one variable must be selected.";
    const QString words = QString::fromStdString(NumberToWords(minSelected)).trimmed().toLower();
    return Format("At least %s variables must be selected.", words.toStdString());
}

} // namespace

// Both are QPointers, so they turn null by themselves when the dialog or the action is deleted.
QPointer<TBaseNewSelDialog> TBaseNewSelDialog::s_handle;
QPointer<QAction> TBaseNewSelDialog::s_filterAction;

int32_t TSelChoices::CheckedCount() const
{
    int32_t count = 0;
    for (const TSelRow &row : Rows)
        count += row.Checked ? 1 : 0;
    return count;
}

TBaseNewSelDialog::TBaseNewSelDialog(const QString &formName, const QString &caption, QWidget *parent)
    : TBaseBBDialog(formName, parent)
{
    setWindowTitle(caption);
    AdvOfficePager1 = new QTabWidget(ClientArea());
    AdvOfficePager1->setObjectName(QStringLiteral("AdvOfficePager1"));
    AdvOfficePager1->setTabPosition(QTabWidget::West);
    MainPage = MakePage(QStringLiteral("MainPage"), AdvOfficePager1, tr("Main"));
    OptPage = MakePage(QStringLiteral("OptPage"), AdvOfficePager1, tr("Options"));
    SelectPage = MakePage(QStringLiteral("SelectPage"), AdvOfficePager1, tr("Select"));
    SetPageHelpContext(SelectPage, 261000);
    auto *layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(AdvOfficePager1);
    BuildSelectPage();
    // Connected after the pages are added: the first page became current while it was being added,
    // so setCurrentIndex(0) changes nothing and PageChanged(0) has to be called by hand to set the
    // first help context.
    connect(AdvOfficePager1, &QTabWidget::currentChanged, this, &TBaseNewSelDialog::PageChanged);
    AdvOfficePager1->setCurrentIndex(0);
    PageChanged(0);
}

TBaseNewSelDialog::~TBaseNewSelDialog()
{
    // Covers a dialog destroyed without FormClose. The comparison keeps a dialog that is no longer
    // the registered one from clearing another's handle.
    if (s_handle == this)
        s_handle = nullptr;
}

TBaseNewSelDialog *TBaseNewSelDialog::SelDialogHandle()
{
    return s_handle;
}

void TBaseNewSelDialog::SetFilterAction(QAction *action)
{
    s_filterAction = action;
}

QAction *TBaseNewSelDialog::FilterAction()
{
    return s_filterAction;
}

void TBaseNewSelDialog::BuildSelectPage()
{
    auto *variableBox = new QGroupBox(tr("Variable"), SelectPage);
    variableBox->setObjectName(QStringLiteral("VariableGroup"));
    VarSelect = new QListWidget(variableBox);
    VarSelect->setObjectName(QStringLiteral("VarSelect"));
    VarSelect->setSelectionMode(QAbstractItemView::ExtendedSelection);
    VarSelect->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *selectAll = new QAction(tr("Select All"), VarSelect);
    selectAll->setObjectName(QStringLiteral("SelectAll1"));
    auto *deselectAll = new QAction(tr("Deselect All"), VarSelect);
    deselectAll->setObjectName(QStringLiteral("DeselectAll1"));
    VarSelect->addAction(selectAll);
    VarSelect->addAction(deselectAll);
    connect(selectAll, &QAction::triggered, this, [this] { SelectAll(true); });
    connect(deselectAll, &QAction::triggered, this, [this] { SelectAll(false); });
    connect(VarSelect, &QListWidget::itemChanged, this, &TBaseNewSelDialog::VarSelectItemChanged);
    (new QVBoxLayout(variableBox))->addWidget(VarSelect);

    auto *groupBox = new QGroupBox(tr("Subgrouping"), SelectPage);
    groupBox->setObjectName(QStringLiteral("SubgroupingGroup"));
    NoGrouping = new QRadioButton(tr("N&one"), groupBox);
    NoGrouping->setObjectName(QStringLiteral("NoGrouping"));
    NoGrouping->setChecked(true);
    Grouping = new QRadioButton(tr("&Use variable:"), groupBox);
    Grouping->setObjectName(QStringLiteral("Grouping"));
    GroupVar = new QComboBox(groupBox);
    GroupVar->setObjectName(QStringLiteral("GroupVar"));
    GroupVar->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    SummType = NamedRadioGroup(QStringLiteral("SummType"), tr("Summarize Dates As"),
                               {tr("&No Summary"), tr("&Day of the Week"), tr("&Month of the Year"),
                                tr("&Week of Year (numeric)"), tr("Day of &Year (numeric)")},
                               1, groupBox);
    SummType->SetItemIndex(0);
    auto *groupLayout = new QGridLayout(groupBox);
    groupLayout->addWidget(NoGrouping, 0, 0, 1, 2);
    groupLayout->addWidget(Grouping, 1, 0);
    groupLayout->addWidget(GroupVar, 1, 1);
    groupLayout->addWidget(SummType, 2, 0, 1, 2);
    // Switching between the two buttons toggles both, one off and one on; acting only on the
    // checked one runs GroupOptClick once per change.
    for (QRadioButton *button : {NoGrouping, Grouping})
        connect(button, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked && !m_loading)
                GroupOptClick();
        });
    connect(GroupVar, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading)
            GroupOptClick();
    });

    FilterButton = new QPushButton(tr("Filtering"), SelectPage);
    FilterButton->setObjectName(QStringLiteral("FilterButton"));
    connect(FilterButton, &QPushButton::clicked, this, [] {
        if (s_filterAction)
            s_filterAction->trigger();
    });

    auto *rightColumn = new QVBoxLayout;
    rightColumn->addWidget(groupBox);
    rightColumn->addWidget(FilterButton);
    rightColumn->addStretch();
    auto *layout = new QHBoxLayout(SelectPage);
    layout->addWidget(variableBox, 1);
    layout->addLayout(rightColumn);
}

// The number is kept on the page itself and applied when the page comes to the front. A page
// already in front gets it at once, as no currentChanged will follow.
void TBaseNewSelDialog::SetPageHelpContext(QWidget *page, int context)
{
    page->setProperty(HelpContextProperty, context);
    if (AdvOfficePager1->currentWidget() == page)
        SetHelpContext(context);
}

void TBaseNewSelDialog::PageChanged(int index)
{
    if (QWidget *page = AdvOfficePager1->widget(index))
        SetHelpContext(page->property(HelpContextProperty).toInt());
}

// The index comes from the item's data because list rows skip the variables that IsListed refuses:
// with variables 1 and 3 listed, row 1 gives 3. A row outside the list gives 0.
int32_t TBaseNewSelDialog::RowVarIndex(int row) const
{
    const QListWidgetItem *item = VarSelect->item(row);
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

TZavFloat *TBaseNewSelDialog::GetListVariable(int row) const
{
    if (!CurrentData)
        return nullptr;
    return dynamic_cast<TZavFloat *>(CurrentData->GetVariable(RowVarIndex(row)));
}

TZavVariable *TBaseNewSelDialog::GetGroupVariable() const
{
    if (!CurrentData || GroupVar->currentIndex() < 0)
        return nullptr;
    return CurrentData->GetVariable(GroupVar->currentData().toInt());
}

TSelChoices TBaseNewSelDialog::SelChoices() const
{
    TSelChoices choices;
    for (int row = 0; row < VarSelect->count(); ++row)
        choices.Rows.push_back({RowVarIndex(row), VarSelect->item(row)->checkState() == Qt::Checked});
    choices.Grouping = Grouping->isChecked();
    // GroupVar stays 0 when grouping is off, even though the combo box may still show a variable,
    // and also when the combo box is empty.
    if (choices.Grouping && GroupVar->currentIndex() >= 0)
        choices.GroupVar = GroupVar->currentData().toInt();
    // The order of the buttons has to match the values of TZavDateSummary, as the index is cast
    // straight to it. A negative index, for no button chosen, becomes 0. The value is read even
    // while SummType is disabled.
    choices.Summary = static_cast<TZavDateSummary>(std::max(SummType->ItemIndex(), 0));
    return choices;
}

void TBaseNewSelDialog::FillVarList()
{
    {
        // Setting up items emits itemChanged; without the flag the handler would call SaveChecks
        // while m_savedChecks still has the size of the old list.
        const TScopedFlag updating(m_updatingChecks);
        VarSelect->clear();
        if (CurrentData) {
            const TZavVariable *source = GroupingSource(*CurrentData);
            for (int32_t v = 1; v <= CurrentData->GetVariableCount(); ++v) {
                const TZavVariable &variable = *CurrentData->GetVariable(v);
                if (!IsListed(variable, m_includeLinear))
                    continue;
                auto *item = new QListWidgetItem(VarDisplayName(variable, v), VarSelect);
                item->setData(Qt::UserRole, v);
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
                item->setCheckState(variable.Selected && &variable != source ? Qt::Checked : Qt::Unchecked);
            }
        }
    }
    // The vector must have one element per row before SaveChecks, which writes by row number
    // without checking the size.
    m_savedChecks.assign(static_cast<size_t>(VarSelect->count()), false);
    SaveChecks();
    if (!m_loading)
        FitToNames();
}

// Names of up to 60 characters would otherwise show as their first few
// letters: the list and the subgrouping's choice take the width of their
// names as their least, up to half and a third of the screen, and the
// dialog grows to hold them.
void TBaseNewSelDialog::FitToNames()
{
    const int names = VarSelect->count() > 0 ? VarSelect->sizeHintForColumn(0) : 0;
    const int list = names + 2 * VarSelect->frameWidth() + VarSelect->verticalScrollBar()->sizeHint().width();
    const QScreen *display = screen();
    // Without a screen the width is taken as twice the list's need, so that half of it leaves the
    // list uncapped. On a screen 1200 wide, a list needing 700 gets 600 and a combo box needing
    // 500 gets 400.
    const int screenWidth = display ? display->availableGeometry().width() : 2 * list;
    VarSelect->setMinimumWidth(std::min(list, screenWidth / 2));
    GroupVar->setMinimumWidth(std::min(GroupVar->sizeHint().width(), screenWidth / 3));
}

// CurrentData must be set; FormShow tests it before the call. Unlike the variable list, this one
// offers variables of every type.
void TBaseNewSelDialog::FillGroupVarList()
{
    // Once m_loading is off, clear and addItem would otherwise run GroupOptClick on a half-filled
    // combo box when the dialog is shown again.
    const QSignalBlocker blocker(GroupVar);
    GroupVar->clear();
    int chosen = -1;
    const TZavVariable *source = GroupingSource(*CurrentData);
    for (int32_t v = 1; v <= CurrentData->GetVariableCount(); ++v) {
        const TZavVariable &variable = *CurrentData->GetVariable(v);
        GroupVar->addItem(VarDisplayName(variable, v), v);
        // Prefers the source of the present grouping, or without a grouping the first variable
        // that is not circular: circular, linear, linear gives entry 1. If nothing matches, entry
        // 0 is taken, and an empty list gets -1.
        const bool wanted = source ? &variable == source : !IsCircularType(variable.VarType);
        if (wanted && chosen < 0)
            chosen = GroupVar->count() - 1;
    }
    GroupVar->setCurrentIndex(GroupVar->count() > 0 ? std::max(chosen, 0) : -1);
    (source ? Grouping : NoGrouping)->setChecked(true);
}

void TBaseNewSelDialog::GroupOptClick()
{
    const bool grouping = Grouping->isChecked();
    GroupVar->setEnabled(grouping);
    SummType->setEnabled(grouping && dynamic_cast<const TZavDate *>(GetGroupVariable()) != nullptr);
    Grouping->setEnabled(GroupVar->count() > 0);
    UpdateGroupVarCheck();
}

// Keeps the grouping variable from being checked as well. m_savedChecks is only read here, so the
// check that a row loses is still known when another variable takes over the grouping.
void TBaseNewSelDialog::UpdateGroupVarCheck()
{
    // An empty combo box has no current data, which converts to 0 and so matches no row.
    const int32_t groupIndex = Grouping->isChecked() ? GroupVar->currentData().toInt() : 0;
    const int rows = VarSelect->count();
    const TScopedFlag updating(m_updatingChecks);
    for (int row = 0; row < rows; ++row) {
        QListWidgetItem *item = VarSelect->item(row);
        if (groupIndex != 0 && RowVarIndex(row) == groupIndex) {
            // In radio mode the check moves to the next row, wrapping at the end, so that the list
            // is not left without one: with 3 rows, row 2 passes it to (2 + 1) % 3 = 0. A single
            // row has nowhere to pass it. The saved checks are not restored in this mode, as they
            // could undo the move.
            if (m_radioMode && item->checkState() == Qt::Checked && rows > 1)
                VarSelect->item((row + 1) % rows)->setCheckState(Qt::Checked);
            item->setCheckState(Qt::Unchecked);
            item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
        } else {
            item->setFlags(item->flags() | Qt::ItemIsEnabled);
            if (!m_radioMode)
                item->setCheckState(m_savedChecks[static_cast<size_t>(row)] ? Qt::Checked : Qt::Unchecked);
        }
    }
}

void TBaseNewSelDialog::SaveChecks()
{
    for (int row = 0; row < VarSelect->count(); ++row) {
        const QListWidgetItem *item = VarSelect->item(row);
        // A disabled row is unchecked only because it is the grouping variable, so its remembered
        // check is left alone.
        if (item->flags() & Qt::ItemIsEnabled)
            m_savedChecks[static_cast<size_t>(row)] = item->checkState() == Qt::Checked;
    }
}

void TBaseNewSelDialog::SelectAll(bool checked)
{
    {
        const TScopedFlag updating(m_updatingChecks);
        for (int row = 0; row < VarSelect->count(); ++row) {
            QListWidgetItem *item = VarSelect->item(row);
            if (item->flags() & Qt::ItemIsEnabled)
                item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
        }
    }
    SaveChecks();
}

void TBaseNewSelDialog::VarSelectItemChanged(QListWidgetItem *item)
{
    if (m_updatingChecks)
        return;
    // Checking one row unchecks the others; the flag keeps those changes from coming back into
    // this handler.
    if (m_radioMode && item->checkState() == Qt::Checked) {
        const TScopedFlag updating(m_updatingChecks);
        for (int row = 0; row < VarSelect->count(); ++row)
            if (VarSelect->item(row) != item)
                VarSelect->item(row)->setCheckState(Qt::Unchecked);
    }
    SaveChecks();
}

// Sets only the caption, on showing and on each filterChanged; the click itself triggers the
// filter action.
void TBaseNewSelDialog::FilterButtonClick()
{
    const bool active = CurrentData && CurrentData->FilterActive;
    FilterButton->setText(active ? tr("Filtering - Active") : tr("Filtering"));
}

void TBaseNewSelDialog::FormShow()
{
    TBaseBBDialog::FormShow();
    if (CurrentData) {
        FillVarList();
        FillGroupVarList();
        FitToNames();
        // Needs both lists filled: it disables the list row of the variable that FillGroupVarList
        // has chosen.
        GroupOptClick();
        if (CurrentData->Grouping)
            SummType->SetItemIndex(CurrentData->Grouping->Summary);
    }
    FilterButtonClick();
    s_handle = this;
    connect(&TAppNotifier::Instance(), &TAppNotifier::filterChanged, this,
            &TBaseNewSelDialog::FilterButtonClick, Qt::UniqueConnection);
    // Cleared last, so that the changes made above while filling do not run the grouping handlers.
    m_loading = false;
}

void TBaseNewSelDialog::FormClose(int result)
{
    TBaseBBDialog::FormClose(result);
    disconnect(&TAppNotifier::Instance(), &TAppNotifier::filterChanged, this,
               &TBaseNewSelDialog::FilterButtonClick);
    if (s_handle == this)
        s_handle = nullptr;
}

// The variables' selection changes only with an OK that is taken: a
// refused one leaves it for Cancel to keep.
bool TBaseNewSelDialog::CheckSelection()
{
    const auto checked = [this](int row) { return VarSelect->item(row)->checkState() == Qt::Checked; };
    SelectedCount = 0;
    for (int row = 0; row < VarSelect->count(); ++row)
        SelectedCount += checked(row) ? 1 : 0;
    // The Select page is brought forward so that the user sees the list the message is about.
    // Returning before the loop below leaves each variable's Selected as it was.
    if (SelectedCount < MinSelected) {
        AdvOfficePager1->setCurrentWidget(SelectPage);
        ShowInfoMsg(TooFewSelectedMessage(MinSelected));
        return false;
    }
    for (int row = 0; row < VarSelect->count(); ++row)
        if (TZavVariable *variable = CurrentData->GetVariable(RowVarIndex(row)))
            variable->SetSelected(checked(row));
    return true;
}

// Returning without the base call keeps the dialog open after a refused OK. Cancel, and an OK
// without a data set, skip the check.
void TBaseNewSelDialog::done(int result)
{
    if (result == QDialog::Accepted && CurrentData && !CheckSelection())
        return;
    TBaseBBDialog::done(result);
}

} // namespace zav
