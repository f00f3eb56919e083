/*
 * Sets up the choice of a histogram variable and a second, numeric variable whose values divide
 * the bars into segments. Construction adds its controls to pages the base class has already
 * built; each showing then checks a variable in either list, reads back the stored manual bounds
 * and enables what fits the current choice. The check-handling methods keep one check per list and
 * try to keep the two checks on different variables. m_syncing is raised while code changes the
 * lists, so that their change signals are not taken for the user's clicks. FillHistOptions and
 * GetSecondVar hand out the result.
 */
#include "graphs/Hist2Dialog.h"

#include "PlxChart/PlxHistChart.h"
#include "datamodel/ui/RadioGroup.h"
#include "datamodel/Zav2Dat.h"
#include "datamodel/ZavFloat.h"
#include "foundation/PlxIniFile.h"
#include "foundation/ScopedFlag.h"
#include "graphs/GraphControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>

namespace zav {

namespace {

const char *const BoundsValue = "SegBoundListbox_Items";

QString ListName(const TZavVariable &variable, int32_t index)
{
    if (!variable.Name.empty())
        return QString::fromStdString(variable.Name);
    return QString::fromStdString(variable.GetTypeName()) + QString::number(index);
}

// The numbers a second variable can be segmented by.
bool IsSecondVarCandidate(const TZavVariable &variable)
{
    // Dates are ruled out by a test of their own, and a variable with nothing but missing values
    // has no range to divide.
    return IsNumberType(variable.VarType) && variable.VarType != vtDate && !variable.IsAllMissing();
}

// Compares pointers only, so a remembered variable that is no longer in CurrentData just gives 0.
// Data-set indices start at 1, which leaves 0 free to mean none.
int32_t DataIndexOf(const TZavVariable *variable)
{
    if (!CurrentData || !variable)
        return 0;
    for (int32_t v = 1; v <= CurrentData->GetVariableCount(); ++v)
        if (CurrentData->GetVariable(v) == variable)
            return v;
    return 0;
}

bool RowEnabled(const QListWidget &list, int row)
{
    return (list.item(row)->flags() & Qt::ItemIsEnabled) != 0;
}

int CheckedRow(const QListWidget &list)
{
    // While a click is being handled two rows can be checked at once; the topmost one is returned
    // then.
    for (int row = 0; row < list.count(); ++row)
        if (list.item(row)->checkState() == Qt::Checked)
            return row;
    return -1;
}

// A bound as the list shows it and the settings keep it: the shortest C
// form that reads back as the same number.
std::string BoundText(double bound)
{
    // Enough for every double: a longest case such as -2.2250738585072014e-308 has 24 characters.
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, bound);
    return error == std::errc() ? std::string(buffer, end) : std::string();
}

// The bounds of a stored text; entries that are no number are left out,
// so damaged settings never keep the dialog from opening.
std::vector<double> ParseBounds(const std::string &text)
{
    std::vector<double> bounds;
    size_t start = 0;
    while (start < text.size()) {
        // For the last entry find gives npos, which min turns into the end of the text. In "1,2.5"
        // the entries run from 0 to 1 and from 2 to 5, then start becomes 6 and the loop ends.
        const size_t end = std::min(text.find(',', start), text.size());
        double value = 0;
        const auto [ptr, error] = std::from_chars(text.data() + start, text.data() + end, value);
        // The number must fill the whole entry, so "12abc" is dropped instead of being read as 12.
        // from_chars also accepts "inf" and "nan", which isfinite keeps out; a NaN would upset the
        // sort below.
        if (error == std::errc() && ptr == text.data() + end && std::isfinite(value))
            bounds.push_back(value);
        start = end + 1;
    }
    // AddBoundClick searches m_bounds as a sorted list and RemoveBoundClick takes a list row as
    // its index, so order and uniqueness are restored here whatever the text held.
    std::sort(bounds.begin(), bounds.end());
    bounds.erase(std::unique(bounds.begin(), bounds.end()), bounds.end());
    return bounds;
}

} // namespace

int32_t ListRowVar(const QListWidget &list, int row)
{
    // A row outside the list, -1 included, has a null item; CheckedListVar depends on this when
    // nothing is checked.
    const QListWidgetItem *item = list.item(row);
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

int ListVarRow(const QListWidget &list, int32_t varIndex)
{
    // An index of 0 is refused, since a row without stored data also reads as 0 and would match
    // it.
    for (int row = 0; row < list.count(); ++row)
        if (varIndex != 0 && ListRowVar(list, row) == varIndex)
            return row;
    return -1;
}

int32_t CheckedListVar(const QListWidget &list)
{
    return ListRowVar(list, CheckedRow(list));
}

THist2Dialog::THist2Dialog(QWidget *parent)
    : THist2Dialog(QStringLiteral("Hist2Dialog"), tr("Two-Variable Histograms"), parent)
{
}

THist2Dialog::THist2Dialog(const QString &formName, const QString &caption, QWidget *parent)
    : THistDialog(formName, caption, parent)
{
    // The base class's type buttons are hidden and not removed, because its methods still read
    // them; Type2Group takes their place in the grid.
    TypeGroup->hide();
    NoStats->setText(tr("N&one"));
    SubgroupMeans->setText(tr("Se&gment means"));
    BuildTypeGroup();
    BuildSegmentsGroup();
    BuildSecondVarList();
    SetRadioMode(true);
    SetPageHelpContext(MainPage, 59000);
    SetPageHelpContext(OptPage, 59001);
    SetPageHelpContext(SelectPage, 59002);

    for (QAbstractButton *button : std::initializer_list<QAbstractButton *>{
             ExcludeZeros, StepCirc2, StackCirc2, StackRose2, StackLinear2, LogSegments, AutoSeg, ManualSeg,
             UniqueSegments})
        StoreOption(button, QStringLiteral("Checked"), "checked");
    StoreOption(NumSegs, QStringLiteral("Value"), "value");

    connect(VarSelect, &QListWidget::itemChanged, this, &THist2Dialog::VarSelectItemChanged);
    connect(Grouping, &QRadioButton::toggled, this, &THist2Dialog::GroupingChanged);
    connect(GroupVar, &QComboBox::currentIndexChanged, this, &THist2Dialog::GroupingChanged);
}

void THist2Dialog::BuildTypeGroup()
{
    Type2Group = new QGroupBox(tr("Type"), MainPage);
    Type2Group->setObjectName(QStringLiteral("Type2Group"));
    auto *layout = new QGridLayout(Type2Group);
    StackRose2 = MakeRadio(QStringLiteral("StackRose2"), tr("S&tacked Rose"), Type2Group);
    StackCirc2 = MakeRadio(QStringLiteral("StackCirc2"), tr("Stac&ked Circular"), Type2Group);
    StepCirc2 = MakeRadio(QStringLiteral("StepCirc2"), tr("Ste&pped Circular"), Type2Group);
    StackLinear2 = MakeRadio(QStringLiteral("StackLinear2"), tr("Stacked Li&near"), Type2Group);
    // Checked before the buttons are connected, so TypeClick does not run while the dialog is
    // still being built.
    StackRose2->setChecked(true);
    layout->addWidget(StackRose2, 0, 0);
    layout->addWidget(StackCirc2, 1, 0);
    layout->addWidget(StepCirc2, 0, 1);
    layout->addWidget(StackLinear2, 1, 1);
    static_cast<QGridLayout *>(MainPage->layout())->addWidget(Type2Group, 0, 0, 1, 2);
    for (QRadioButton *button : {StackRose2, StackCirc2, StepCirc2, StackLinear2})
        connect(button, &QRadioButton::toggled, this, [this](bool checked) {
            // A change of choice toggles two buttons, the one let go and the one taken; reacting
            // to the second alone gives one TypeClick per change.
            if (checked)
                TypeClick();
        });
}

void THist2Dialog::BuildSegmentsGroup()
{
    SegmentsGroup = new QGroupBox(tr("Segments"), MainPage);
    SegmentsGroup->setObjectName(QStringLiteral("SegmentsGroup"));
    auto *grid = new QGridLayout(SegmentsGroup);
    NumSegs = MakeNamed<QSpinBox>(QStringLiteral("NumSegs"), SegmentsGroup);
    NumSegs->setRange(2, 1000);
    NumSegs->setValue(5);
    AutoSeg = MakeRadio(QStringLiteral("AutoSeg"), tr("&Automatic"), SegmentsGroup);
    ManualSeg = MakeRadio(QStringLiteral("ManualSeg"), tr("Ma&nual"), SegmentsGroup);
    UniqueSegments = MakeRadio(QStringLiteral("UniqueSegments"), tr("Segment for each &unique value"), SegmentsGroup);
    AutoSeg->setChecked(true);
    LogSegments = MakeCheck(QStringLiteral("LogSegments"), tr("&Log scale"), false, SegmentsGroup);
    NewBound = MakeNamed<QDoubleSpinBox>(QStringLiteral("NewBound"), SegmentsGroup);
    // Values are rounded to four decimals, so the same typed bound gives the same double and the
    // exact comparison in AddBoundClick finds it.
    NewBound->setDecimals(4);
    NewBound->setRange(-1e12, 1e12);
    NewBound->setValue(0);
    AddBound = MakeNamed<QPushButton>(QStringLiteral("AddBound"), SegmentsGroup);
    AddBound->setText(tr("&Add"));
    RemoveBound = MakeNamed<QPushButton>(QStringLiteral("RemoveBound"), SegmentsGroup);
    RemoveBound->setText(tr("Remo&ve"));
    SegBoundListbox = MakeNamed<QListWidget>(QStringLiteral("SegBoundListbox"), SegmentsGroup);
    SegBoundListbox->setMaximumHeight(90);

    grid->addWidget(MakeLabel(tr("N&umber of Segments:"), NumSegs), 0, 0);
    grid->addWidget(NumSegs, 0, 1);
    grid->addWidget(AutoSeg, 1, 0);
    grid->addWidget(LogSegments, 1, 1);
    grid->addWidget(ManualSeg, 2, 0);
    grid->addWidget(UniqueSegments, 3, 0, 1, 2);
    grid->addWidget(MakeLabel(tr("&Boundary:"), NewBound), 0, 2);
    grid->addWidget(NewBound, 0, 3);
    grid->addWidget(AddBound, 1, 2);
    grid->addWidget(RemoveBound, 1, 3);
    grid->addWidget(SegBoundListbox, 2, 2, 2, 2);

    ExcludeZeros = MakeCheck(QStringLiteral("ExcludeZeros"), tr("E&xclude 0.0 values"), false, MainPage);
    auto *layout = static_cast<QGridLayout *>(MainPage->layout());
    layout->addWidget(SegmentsGroup, 2, 0, 1, 2);
    layout->addWidget(ExcludeZeros, 3, 0, 1, 2);
    // The base class gave row 3 the spare height; that row now holds ExcludeZeros, so the empty
    // row 4 takes it over.
    layout->setRowStretch(3, 0);
    layout->setRowStretch(4, 1);

    for (QAbstractButton *button :
         std::initializer_list<QAbstractButton *>{AutoSeg, ManualSeg, UniqueSegments, LogSegments})
        connect(button, &QAbstractButton::toggled, this, &THist2Dialog::SegmentClick);
    connect(AddBound, &QPushButton::clicked, this, &THist2Dialog::AddBoundClick);
    connect(RemoveBound, &QPushButton::clicked, this, &THist2Dialog::RemoveBoundClick);
    connect(SegBoundListbox, &QListWidget::currentRowChanged, this, &THist2Dialog::SegmentClick);
}

void THist2Dialog::BuildSecondVarList()
{
    auto *column = new QWidget(SelectPage);
    column->setObjectName(QStringLiteral("Var2Panel"));
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    Var2 = MakeNamed<QListWidget>(QStringLiteral("Var2"), column);
    Var2Label = MakeLabel(tr("&Second Variable"), Var2);
    layout->addWidget(Var2Label);
    layout->addWidget(Var2);
    static_cast<QBoxLayout *>(SelectPage->layout())->insertWidget(1, column, 1);
    connect(Var2, &QListWidget::itemChanged, this, &THist2Dialog::Var2ItemChanged);
}

// The order matters: the base class loads the options first, the first variable must be checked
// before FillVar2 pairs the second one with it, and SegmentClick reads the current row that
// ShowBounds resets.
void THist2Dialog::FormShow()
{
    THistDialog::FormShow();
    ChooseFirstVariable();
    FillVar2();
    for (QRadioButton *button : {StackRose2, StackCirc2, StepCirc2})
        button->setEnabled(true);
    RemoveBound->setEnabled(false);
    LoadBounds();
    ShowBounds();
    SegmentClick();
    UpdateControls();
    UpdateTitleChecks();
}

// The segment settings are not taken from an edited chart; SegmentClick disables their whole group
// in that case.
void THist2Dialog::LoadHistOptions(const THistOptions &options)
{
    THistDialog::LoadHistOptions(options);
    ExcludeZeros->setChecked(options.ExcludeZeros);
    ChooseRadio({{StackRose2, options.StackRose2},
                 {StackCirc2, options.StackCirc2},
                 {StepCirc2, options.StepCirc2},
                 {StackLinear2, options.StackLinear2}});
}

// One variable is histogrammed: the one the data set remembers from the
// last run, else the first one listed.
void THist2Dialog::ChooseFirstVariable()
{
    int row = CurrentData ? ListVarRow(*VarSelect, DataIndexOf(CurrentData->Hist2FirstVar)) : -1;
    if (row < 0 || !RowEnabled(*VarSelect, row)) {
        row = -1;
        // The condition on row ends the loop at the first enabled row. When none is enabled, row
        // stays -1 and the checks are left as they are.
        for (int r = 0; r < VarSelect->count() && row < 0; ++r)
            if (RowEnabled(*VarSelect, r))
                row = r;
    }
    if (row >= 0)
        CheckOnly(VarSelect, row);
}

void THist2Dialog::FillVar2()
{
    {
        const TScopedFlag syncing(m_syncing);
        Var2->clear();
        // A lone entry in VarSelect is bound to be the first variable, so it is not offered as the
        // second.
        const int32_t onlyFirst = VarSelect->count() == 1 ? ListRowVar(*VarSelect, 0) : 0;
        for (int32_t v = 1; CurrentData && v <= CurrentData->GetVariableCount(); ++v) {
            const TZavVariable &variable = *CurrentData->GetVariable(v);
            if (!IsSecondVarCandidate(variable) || v == onlyFirst)
                continue;
            auto *item = new QListWidgetItem(ListName(variable, v), Var2);
            item->setData(Qt::UserRole, v);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    }
    if (Var2->count() == 0)
        return;
    int row = 0;
    if (Var2->count() > 1) {
        row = CurrentData ? ListVarRow(*Var2, DataIndexOf(CurrentData->Hist2SecondVar)) : -1;
        // If the first candidate can also be chosen as the first variable, start with the next
        // one. With Var2 listing variables 2 and 3 and VarSelect listing 2, row 1 is taken, which
        // is variable 3.
        if (row < 0)
            row = ListVarRow(*VarSelect, ListRowVar(*Var2, 0)) >= 0 ? 1 : 0;
    }
    CheckOnly(Var2, row);
    m_var2Choice = ListRowVar(*Var2, row);
    // Needs m_var2Choice from the line above: it disables the row of the subgroup variable and
    // moves the check if it stood there.
    GroupingChanged();
    // Forgetting the first choice makes the next call treat the checked variable as new; otherwise
    // it would return early and neither pair a vector nor part two equal choices.
    m_firstChoice = 0;
    if (const int first = CheckedRow(*VarSelect); first >= 0)
        VarSelectItemChanged(VarSelect->item(first));
}

void THist2Dialog::CheckOnly(QListWidget *list, int row)
{
    const TScopedFlag syncing(m_syncing);
    for (int r = 0; r < list->count(); ++r)
        if (r != row)
            list->item(r)->setCheckState(Qt::Unchecked);
    // Row -1 has no item, so calling with it clears every check.
    if (QListWidgetItem *item = list->item(row))
        item->setCheckState(Qt::Checked);
}

void THist2Dialog::MoveCheckOn(QListWidget *list, int32_t avoid)
{
    const int count = list->count();
    const int from = CheckedRow(*list);
    // One round at most: the checked row itself is where it ends.
    for (int step = 1; step < count + (from < 0 ? 1 : 0); ++step) {
        // With 4 rows and row 2 checked, the steps visit 3, 0 and 1. With none checked from is -1,
        // and one step more visits 0, 1, 2 and 3.
        const int row = (from + step + count) % count;
        if (RowEnabled(*list, row) && ListRowVar(*list, row) != avoid) {
            CheckOnly(list, row);
            return;
        }
    }
}

void THist2Dialog::Var2ItemChanged(QListWidgetItem *item)
{
    if (m_syncing || IsLoading())
        return;
    const int row = Var2->row(item);
    if (item->checkState() != Qt::Checked) {
        // A one-choice list: the check cannot be taken away, only moved.
        if (CheckedRow(*Var2) < 0)
            CheckOnly(Var2, row);
        return;
    }
    CheckOnly(Var2, row);
    m_var2Choice = ListRowVar(*Var2, row);
    // The latest click wins, so the first variable gives way. The move runs under m_syncing, which
    // keeps a newly checked angle from pulling Var2 to its own partner.
    if (CheckedListVar(*VarSelect) == m_var2Choice)
        MoveCheckOn(VarSelect, m_var2Choice);
}

void THist2Dialog::VarSelectItemChanged(QListWidgetItem *item)
{
    if (IsLoading() || !item || item->checkState() != Qt::Checked)
        return;
    // The list also reports rows being enabled or disabled: only a new
    // choice counts.
    const int32_t first = ListRowVar(*VarSelect, VarSelect->row(item));
    if (first == m_firstChoice)
        return;
    // Recorded before the m_syncing test, so a check moved by code counts as seen too.
    m_firstChoice = first;
    if (m_syncing || Var2->count() == 0)
        return;
    // A vector's length goes with its angle.
    if (const auto *angle = dynamic_cast<const TZavFloat *>(CurrentData->GetVariable(first))) {
        // Without a paired variable the index is 0 and the row -1, so the second choice stays as
        // it is.
        const int32_t partner = DataIndexOf(angle->GetPairedVar());
        const int row = ListVarRow(*Var2, partner);
        if (row >= 0 && RowEnabled(*Var2, row)) {
            CheckOnly(Var2, row);
            m_var2Choice = partner;
        }
    }
    if (CheckedListVar(*Var2) == first)
        MoveCheckOn(Var2, first);
}

void THist2Dialog::GroupingChanged()
{
    if (IsLoading() || Var2->count() == 0)
        return;
    const int32_t groupVar = Grouping->isChecked() ? GroupVar->currentData().toInt() : 0;
    const int32_t first = CheckedListVar(*VarSelect);
    {
        const TScopedFlag syncing(m_syncing);
        for (int row = 0; row < Var2->count(); ++row) {
            QListWidgetItem *item = Var2->item(row);
            const bool grouping = groupVar != 0 && ListRowVar(*Var2, row) == groupVar;
            // Changing flags also emits itemChanged, hence the scoped flag around the loop.
            item->setFlags(grouping ? item->flags() & ~Qt::ItemIsEnabled : item->flags() | Qt::ItemIsEnabled);
        }
    }
    const int checked = CheckedRow(*Var2);
    if (checked >= 0 && !RowEnabled(*Var2, checked)) {
        MoveCheckOn(Var2, first);
        // The check could not move, so the second variable is left unchosen instead of doubling as
        // the subgroup variable.
        if (CheckedRow(*Var2) == checked)
            CheckOnly(Var2, -1);
    }
    // The user's own choice comes back once its row is usable again.
    const int chosen = ListVarRow(*Var2, m_var2Choice);
    // MoveCheckOn does not touch m_var2Choice, so the choice outlives a detour: if variable 4
    // becomes the subgroup variable the check moves away, and it returns to 4 when subgrouping is
    // switched off, unless 4 is now the first variable.
    if (chosen >= 0 && RowEnabled(*Var2, chosen) && m_var2Choice != first)
        CheckOnly(Var2, chosen);
}

void THist2Dialog::SegmentClick()
{
    if (EditChart) {
        SegmentsGroup->setEnabled(false);
        return;
    }
    SegmentsGroup->setEnabled(true);
    const bool automatic = AutoSeg->isChecked();
    SetEnabledAll({NumSegs, LabelOf(NumSegs)}, automatic && !LogSegments->isChecked());
    LogSegments->setEnabled(automatic);
    const bool manual = ManualSeg->isChecked();
    SetEnabledAll({NewBound, LabelOf(NewBound), AddBound, SegBoundListbox}, manual);
    RemoveBound->setEnabled(manual && SegBoundListbox->currentRow() >= 0);
}

void THist2Dialog::AddBoundClick()
{
    const double bound = NewBound->value();
    if (std::find(m_bounds.begin(), m_bounds.end(), bound) == m_bounds.end()) {
        // upper_bound keeps the list ascending: adding 3 to 1 and 5 inserts it before 5. A bound
        // already present is not added again.
        m_bounds.insert(std::upper_bound(m_bounds.begin(), m_bounds.end(), bound), bound);
        ShowBounds();
    }
    SegmentClick();
}

void THist2Dialog::RemoveBoundClick()
{
    const int row = SegBoundListbox->currentRow();
    if (row < 0 || row >= static_cast<int>(m_bounds.size()))
        return;
    m_bounds.erase(m_bounds.begin() + row);
    ShowBounds();
    SegmentClick();
}

void THist2Dialog::ShowBounds()
{
    SegBoundListbox->clear();
    for (double bound : m_bounds)
        SegBoundListbox->addItem(QString::fromStdString(BoundText(bound)));
    // With no current row RemoveBound stays off until the user picks a bound again.
    SegBoundListbox->setCurrentRow(-1);
}

void THist2Dialog::LoadBounds()
{
    m_bounds = ParseBounds(AppSettings->ReadString(StorageSection().toStdString(), BoundsValue, ""));
}

void THist2Dialog::StoreBounds() const
{
    std::string text;
    // The comma goes before each bound but the first: 1 and 2.5 give "1,2.5", the form ParseBounds
    // reads.
    for (double bound : m_bounds)
        text += (text.empty() ? "" : ",") + BoundText(bound);
    AppSettings->WriteString(StorageSection().toStdString(), BoundsValue, text);
}

void THist2Dialog::FormClose(int result)
{
    THistDialog::FormClose(result);
    // A cancelled dialog leaves the stored bounds and the remembered variables untouched.
    if (result != QDialog::Accepted)
        return;
    StoreBounds();
    // Editing a chart chooses no variables: the remembered pair stays.
    if (CurrentData && !EditChart) {
        CurrentData->SetHist2SecondVar(CurrentData->GetVariable(CheckedListVar(*Var2)));
        CurrentData->SetHist2FirstVar(CurrentData->GetVariable(CheckedListVar(*VarSelect)));
    }
}

void THist2Dialog::UpdateControls()
{
    if (Showing())
        return;
    // The base class decides by its own hidden type buttons, so the states that depend on the type
    // are set again below from the visible ones.
    THistDialog::UpdateControls();
    const bool linear = StackLinear2->isChecked();
    RoseType->setEnabled(StackRose2->isChecked());
    LinType->setEnabled(linear);
    SetEnabledAll({XLabRot, LabelOf(XLabRot), YLabRot, LabelOf(YLabRot)}, linear);
    SetEnabledAll({NPlacement, LabelOf(NPlacement), Rotation, LabelOf(Rotation), CenterBars}, !linear);
    RVect->setEnabled(!linear);
    // A disabled button stays checked and FillHistOptions would still report it, so the choice
    // falls back to Mean.
    if (linear && RVect->isChecked())
        Mean->setChecked(true);
    // Segments exist without subgroups, so the base class's condition on Grouping is lifted.
    SubgroupMeans->setEnabled(true);
    SetEnabledAll({CircleDiam, LabelOf(CircleDiam)}, StackCirc2->isChecked() || StepCirc2->isChecked());
}

void THist2Dialog::UpdateTitleChecks()
{
    const bool linear = StackLinear2->isChecked();
    SetTitleCheck(ShowXTitle, XAxisTitle, linear);
    SetTitleCheck(ShowYTitle, YAxisTitle, linear);
    SetTitleCheck(ShowLegendTitle, LegendTitle, true);
}

void THist2Dialog::FillHistOptions(THistOptions &options) const
{
    THistDialog::FillHistOptions(options);
    options.StackRose2 = StackRose2->isChecked();
    options.StackCirc2 = StackCirc2->isChecked();
    options.StepCirc2 = StepCirc2->isChecked();
    options.StackLinear2 = StackLinear2->isChecked();
    options.ExcludeZeros = ExcludeZeros->isChecked();
    options.NumSegs = NumSegs->value();
    options.AutoSeg = AutoSeg->isChecked();
    options.ManualSeg = ManualSeg->isChecked();
    options.UniqueSegments = UniqueSegments->isChecked();
    options.LogSegments = LogSegments->isChecked();
    options.Bounds = m_bounds;
}

TZavFloat *THist2Dialog::GetSecondVar() const
{
    if (!CurrentData)
        return nullptr;
    // The cast gives null for a variable that is not a TZavFloat, so callers must expect null even
    // with data loaded.
    return dynamic_cast<TZavFloat *>(CurrentData->GetVariable(CheckedListVar(*Var2)));
}

} // namespace zav
