/*
 * Lets the user build a data filter from a variable, a relation and a typed value, and checks the
 * value against the variable's type. AskDataFilter drives it: Preset stores and applies the data
 * set's current filter, FormShow applies it again when the dialog appears, done checks the entry,
 * and Choice reads the controls back. List positions count from 0 while variables and relations
 * count from 1, so the code shifts by one in each direction. The dialog holds a reference to the
 * data set, which must outlive it.
 */
#include "editor/DataFilterDialog.h"

#include "base/StrFormat.h"
#include "datamodel/CircText.h"
#include "datamodel/EntryValidation.h"
#include "datamodel/NumberText.h"
#include "datamodel/Zav2Dat.h"
#include "datamodel/ui/RadioGroup.h"
#include "foundation/MessageSink.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace zav {

namespace {

// Positions of the two text-only entries in the CompType list that the constructor builds; they
// must change with the order of that list.
constexpr int ContainsItem = 6;
constexpr int NotContainsItem = 7;

bool IsTextKind(int type)
{
    return type == vtLabel || type == vtSubgroup;
}

std::string Trimmed(const QString &text)
{
    return text.trimmed().toStdString();
}

} // namespace

TDataFilterDialog::TDataFilterDialog(const TZav2Dat &data, QWidget *parent)
    : TBaseBBDialog(QStringLiteral("DataFilterDialog"), parent), m_data(data)
{
    setWindowTitle(tr("Set Data Filtering"));
    SetHelpContext(347000);
    NoFilter = new QRadioButton(tr("&No filtering"), ClientArea());
    NoFilter->setObjectName(QStringLiteral("NoFilter"));
    NoFilter->setProperty("HelpContext", 349000);
    NoFilter->setChecked(true);
    FilterData = new QRadioButton(tr("&Filter data"), ClientArea());
    FilterData->setObjectName(QStringLiteral("FilterData"));
    FilterData->setProperty("HelpContext", 351000);
    FilterVar = new QComboBox(ClientArea());
    FilterVar->setObjectName(QStringLiteral("FilterVar"));
    FilterVar->setProperty("HelpContext", 352000);
    for (int32_t i = 1; i <= data.GetVariableCount(); ++i)
        FilterVar->addItem(QString::fromStdString(data.GetVarName(i)));
    // With no variables the index is -1, and Choice then reports variable 0.
    FilterVar->setCurrentIndex(data.GetVariableCount() > 0 ? 0 : -1);
    FilterVarLab = new QLabel(tr("&Variable: "), ClientArea());
    FilterVarLab->setObjectName(QStringLiteral("FilterVarLab"));
    FilterVarLab->setBuddy(FilterVar);
    CompType = NamedRadioGroup(QStringLiteral("CompType"), tr("Comparison Type"),
                               {tr("E&qual"), tr("&Not equal"), tr("&Greater than"), tr("&Less than"),
                                tr("G&reater than or equal"), tr("L&ess than or equal"), tr("&Contains"),
                                tr("D&oesn't contain")},
                               2, ClientArea());
    CompType->setProperty("HelpContext", 353000);
    CompType->SetItemIndex(0);
    // Stores the chosen relation between uses; ApplyPreset overrides it when the data set has an
    // active filter.
    StoreOption(CompType, QStringLiteral("ItemIndex"), "ItemIndex");
    Value = new QLineEdit(ClientArea());
    Value->setObjectName(QStringLiteral("Value"));
    Value->setProperty("HelpContext", 354000);
    ValueLab = new QLabel(tr("Val&ue: "), ClientArea());
    ValueLab->setObjectName(QStringLiteral("ValueLab"));
    ValueLab->setBuddy(Value);

    auto *layout = new QGridLayout(ClientArea());
    layout->addWidget(NoFilter, 0, 0, 1, 2);
    layout->addWidget(FilterData, 1, 0, 1, 2);
    layout->addWidget(FilterVarLab, 2, 0);
    layout->addWidget(FilterVar, 2, 1);
    layout->addWidget(CompType, 3, 0, 1, 2);
    layout->addWidget(ValueLab, 4, 0);
    layout->addWidget(Value, 4, 1);
    layout->setColumnStretch(1, 1);

    // Connected only after the first setChecked and setCurrentIndex, so building the dialog runs
    // neither handler. Watching NoFilter alone is enough: the two radio buttons share a parent and
    // exclude each other, so choosing FilterData toggles NoFilter too.
    connect(NoFilter, &QRadioButton::toggled, this, [this] { NoFilterClick(); });
    connect(FilterVar, &QComboBox::currentIndexChanged, this, [this] { UpdateCompType(); });
}

void TDataFilterDialog::Preset(const TZav2Dat &data)
{
    // An inactive filter leaves preset at its defaults, with Active false, which ApplyPreset shows
    // as no filtering.
    const TZavVariable *variable = data.FilterActive ? data.GetVariable(data.FilterVar) : nullptr;
    TDataFilterChoice preset;
    if (variable) {
        // frNone is shown as equal, because the relation list has no entry for it.
        preset = {true, data.FilterVar,
                  variable->FilterRelation == frNone ? frEqual : variable->FilterRelation,
                  variable->GetFilterText()};
    }
    m_preset = preset;
    ApplyPreset();
}

// The data set's own filter wins over the relation kept from an earlier
// use, which comes in when the dialog shows.
void TDataFilterDialog::ApplyPreset()
{
    if (!m_preset)
        return;
    // Returns without touching the variable, relation or value, so a relation kept from an earlier
    // use stays selected.
    if (!m_preset->Active) {
        NoFilter->setChecked(true);
        return;
    }
    FilterData->setChecked(true);
    // The variable comes before the relation, so that UpdateCompType can enable the text relations
    // before one of them is selected. A stored relation of 7 becomes item 6, Contains.
    FilterVar->setCurrentIndex(m_preset->Variable - 1);
    CompType->SetItemIndex(m_preset->Relation - 1);
    Value->setText(QString::fromStdString(m_preset->ValueText));
}

const TZavVariable *TDataFilterDialog::ChosenVariable() const
{
    return m_data.GetVariable(FilterVar->currentIndex() + 1);
}

void TDataFilterDialog::FormShow()
{
    ApplyPreset();
    // Called directly because ApplyPreset need not toggle NoFilter: when it was already checked no
    // signal comes, and the controls would keep their old enabled state.
    NoFilterClick();
}

void TDataFilterDialog::NoFilterClick()
{
    const bool on = FilterData->isChecked();
    for (QWidget *control : {static_cast<QWidget *>(FilterVar), static_cast<QWidget *>(FilterVarLab),
                             static_cast<QWidget *>(Value), static_cast<QWidget *>(ValueLab),
                             static_cast<QWidget *>(CompType)})
        control->setEnabled(on);
    UpdateCompType();
}

void TDataFilterDialog::UpdateCompType()
{
    const TZavVariable *variable = ChosenVariable();
    const bool text = variable && IsTextKind(variable->VarType);
    CompType->Button(ContainsItem)->setEnabled(text);
    CompType->Button(NotContainsItem)->setEnabled(text);
    const int chosen = CompType->ItemIndex();
    if (!text && (chosen == ContainsItem || chosen == NotContainsItem))
        CompType->SetItemIndex(0);
}

// Picks the check by the type of the chosen variable. Where a range applies, && makes sure it is
// tested only after the text was accepted as a number. With no variable, or a type not listed, the
// entry is accepted as typed.
bool TDataFilterDialog::ValueSuitsVariable()
{
    const TZavVariable *variable = ChosenVariable();
    if (!variable)
        return true;
    const std::string caption = GetLabelCaption(Trimmed(ValueLab->text()));
    const std::string &name = variable->Name;
    // Both ends belong to the range: for angles 360 passes and 360.5 is refused with a message. A
    // NaN fails the comparison and is refused as well.
    const auto inRange = [&](double value, double lo, double hi) {
        if (value >= lo && value <= hi)
            return true;
        ErrorMsg(InvalidEntryMessage(caption, Trimmed(Value->text()),
                                     Format("number between %s and %s", FloatToGeneralText(lo),
                                            FloatToGeneralText(hi)),
                                     name));
        return false;
    };
    const auto setBox = [this](const std::string &text) { Value->setText(QString::fromStdString(text)); };
    const std::string text = Trimmed(Value->text());
    double number = 0;
    int32_t whole = 0;
    switch (variable->VarType) {
    case vtAngles:
    case vtAxial: return CheckNumberEntry(text, caption, name, number) && inRange(number, 0, 360);
    case vtCircProport: return CheckNumberEntry(text, caption, name, number) && inRange(number, 0, 1);
    case vtCircPercent: return CheckNumberEntry(text, caption, name, number) && inRange(number, 0, 100);
    case vtLinear: return CheckNumberEntry(text, caption, name, number);
    case vtTime:
        // The rewritten text goes into the box first and the check reads the box again, so the
        // user sees the form that was checked and Choice returns it. Days and months work the same
        // way.
        setBox(NormalizeTimeStr(text));
        return CheckTimeEntry(Trimmed(Value->text()), caption, name);
    case vtDayOfWeek:
        setBox(DayEntryToName(text));
        return CheckDayEntry(Trimmed(Value->text()), caption, name);
    case vtMonthOfYear:
        setBox(MonthEntryToName(text));
        return CheckMonthEntry(Trimmed(Value->text()), caption, name);
    case vtWeekOfYear: return CheckIntegerEntry(text, caption, name, whole) && inRange(whole, 1, 53);
    case vtDayOfYear: return CheckIntegerEntry(text, caption, name, whole) && inRange(whole, 1, 366);
    case vtCompass: return CheckCompassEntry(text, caption, name);
    case vtDate: return CheckDateEntry(text, caption, name);
    case vtLabel:
    case vtSubgroup:
        // The text was trimmed above, so an entry of spaces alone counts as empty and is refused.
        if (!text.empty())
            return true;
        ErrorMsg(Format("Please enter some text in the '%s' box", caption));
        return false;
    default: return true;
    }
}

void TDataFilterDialog::done(int result)
{
    // Cancel, and OK with filtering off, skip the check. After a refused value the early return
    // leaves the base class uncalled, which keeps the dialog open with the focus on the value.
    if (result == QDialog::Accepted && FilterData->isChecked() && !ValueSuitsVariable()) {
        Value->setFocus();
        return;
    }
    TBaseBBDialog::done(result);
}

TDataFilterChoice TDataFilterDialog::Choice() const
{
    TDataFilterChoice choice;
    choice.Active = FilterData->isChecked();
    choice.Variable = FilterVar->currentIndex() + 1;
    // Item 0, Equal, becomes relation 1; a negative index, meaning nothing selected, is raised to
    // 0 first. The fields are filled even when Active is false, so callers need to look at Active
    // before using them.
    choice.Relation = static_cast<TZavFilterRelation>(std::max(CompType->ItemIndex(), 0) + 1);
    choice.ValueText = Value->text().toStdString();
    return choice;
}

std::optional<TDataFilterChoice> AskDataFilter(const TZav2Dat &data, QWidget *parent)
{
    TDataFilterDialog dialog(data, parent);
    dialog.Preset(data);
    // An empty result means the user cancelled; switching the filter off comes back as a choice
    // with Active false.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Choice();
}

} // namespace zav
