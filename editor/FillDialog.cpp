/*
 * Collects and checks the settings for filling a variable with identical, stepped, random or date
 * values. The chosen fill type gives the two value boxes their meaning, as start and step, minimum
 * and maximum, or mean and concentration, while the variable's type decides which fill types are
 * offered and how entries are checked. On OK, accept first puts defaults into empty boxes and then
 * validates them, keeping the dialog open on an error. Only after acceptance does FormClose write
 * the result to Params. The data set is read but not changed, and must outlive the dialog.
 */
#include "editor/FillDialog.h"

#include "base/Clock.h"
#include "base/Locale.h"
#include "base/StrFormat.h"
#include "datamodel/CircText.h"
#include "datamodel/CompassObj.h"
#include "datamodel/DateTimeText.h"
#include "datamodel/EntryValidation.h"
#include "datamodel/Zav2Dat.h"
#include "datamodel/ui/RadioGroup.h"
#include "foundation/MessageSink.h"
#include "foundation/PlxIniFile.h"
#include "foundation/ScopedFlag.h"
#include "foundation/SettingsFallback.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <optional>

namespace zav {

namespace {

constexpr const char *Section = "FillDialog";
// Largest concentration IncrementValid accepts for a von Mises fill.
constexpr double MaxConcentration = 11000;

std::string text(const QLineEdit *box)
{
    return box->text().toStdString();
}

std::string caption(const QLabel *label)
{
    return label->text().toStdString();
}

// Without a compass object the result is empty, which FillEmptyBox treats as no default, so the
// user is asked to type a value.
std::string compassAbbrev(int point)
{
    return CompassObj ? CompassObj->GetAbbrev(point) : std::string();
}

// The value an empty lower bound (or start) takes for a type; none for
// the types that need one typed.
std::optional<std::string> lowestValue(int code, bool startOfFill)
{
    // The texts are in the form a user would type, because they go into the box and through the
    // same checks. startOfFill matters for times alone: a fill starts at the present time, but a
    // random range starts at midnight.
    switch (code) {
    case vtAngles: case vtAxial: case vtCircPercent: case vtWeekOfYear: case vtDayOfYear: case vtLinear:
        return "1";
    case vtCircProport:
        return "0";
    case vtTime:
        return startOfFill ? FormatDateTimeText(CurrentLocale().LongTimeFormat, NowDateTime()) : "00:00";
    case vtDayOfWeek:
        return MondayFirstShortDayNames()[0];
    case vtMonthOfYear:
        return CurrentLocale().ShortMonthNames[0];
    case vtCompass:
        return compassAbbrev(1);
    case vtDate:
        return FormatDateTimeText(CurrentLocale().ShortDateFormat, TodayDate());
    default:
        return std::nullopt;
    }
}

std::optional<std::string> highestValue(int code)
{
    // Linear values and dates have no natural maximum, so a random fill of these types needs one
    // typed. For weeks and days of the year the defaults are 52 and 365, although StartValueValid
    // also accepts 53 and 366.
    switch (code) {
    case vtAngles: case vtAxial:
        return "360";
    case vtCircProport:
        return "1";
    case vtCircPercent:
        return "100";
    case vtTime:
        return "23:59";
    case vtDayOfWeek:
        return MondayFirstShortDayNames()[6];
    case vtMonthOfYear:
        return CurrentLocale().ShortMonthNames[11];
    case vtWeekOfYear:
        return "52";
    case vtDayOfYear:
        return "365";
    case vtCompass:
        return compassAbbrev(16);
    default:
        return std::nullopt;
    }
}

// The upper end of the values a circular number type takes.
const char *circularLimit(int code)
{
    // Returned as text because the caller both converts it to a number and puts it in the error
    // message. Null means that there is no limit to check.
    switch (code) {
    case vtAngles: case vtAxial:
        return "360";
    case vtCircProport:
        return "1";
    case vtCircPercent:
        return "100";
    default:
        return nullptr;
    }
}

QRadioButton *makeFillButton(const char *name, int kind, QWidget *parent)
{
    auto *button = new QRadioButton(QString::fromUtf8(FillKindCaptions[static_cast<size_t>(kind)]), parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

QSpinBox *makeRowSpin(const QString &name, QWidget *parent)
{
    auto *spin = new QSpinBox(parent);
    spin->setObjectName(name);
    spin->setRange(1, 2000000000);
    // FormShow looks for this value to tell whether the row still has to be read from the
    // settings.
    spin->setValue(FillRowsNotSet);
    return spin;
}

QLabel *makeLabel(const QString &name, const QString &caption, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setBuddy(buddy);
    return label;
}

} // namespace

TFillDialog::TFillDialog(const TZav2Dat &data, QWidget *parent)
    : TBaseRBDialog(QStringLiteral("FillDialog"), parent), m_data(data)
{
    setWindowTitle(tr("Fill Variable With Data"));
    SetHelpContext(43000);
    QWidget *client = ClientArea();
    FillVar = new QComboBox(client);
    FillVar->setObjectName(QStringLiteral("FillVar"));
    StartRow = makeRowSpin(QStringLiteral("StartRow"), client);
    NumRows = makeRowSpin(QStringLiteral("NumRows"), client);
    StartVal = new QLineEdit(client);
    StartVal->setObjectName(QStringLiteral("StartVal"));
    IncrVal = new QLineEdit(client);
    IncrVal->setObjectName(QStringLiteral("IncrVal"));
    StartLab = makeLabel(QStringLiteral("StartLab"), tr("Start Val&ue"), StartVal, client);
    IncrLab = makeLabel(QStringLiteral("IncrLab"), tr("&Increment"), IncrVal, client);

    auto *fillType = new QGroupBox(tr("Fill Type"), client);
    fillType->setObjectName(QStringLiteral("FillType"));
    FillIdent = makeFillButton("FillIdent", fkIdentical, fillType);
    FillIncr = makeFillButton("FillIncr", fkIncrementing, fillType);
    FillRand = makeFillButton("FillRand", fkRandom, fillType);
    FillVMRand = makeFillButton("FillVMRand", fkVonMises, fillType);
    // The 4 picks the caption alone; the kind stored for a date fill comes from DateFill in
    // FormClose.
    FillDate = makeFillButton("FillDate", 4, fillType);
    FillIdent->setChecked(true);
    auto *typeLayout = new QVBoxLayout(fillType);
    QStringList dateKinds;
    // The items must follow the order of the kinds without gaps, because FormClose adds the item
    // index to fkByDay.
    for (int kind = fkByDay; kind <= fkByYear; ++kind)
        dateKinds << QString::fromUtf8(FillKindCaptions[static_cast<size_t>(kind)]);
    DateFill = NamedRadioGroup(QStringLiteral("DateFill"), tr("Date Fill"), dateKinds, 1, client);
    DateFill->SetItemIndex(0);

    auto *layout = new QGridLayout(client);
    layout->addWidget(makeLabel(QStringLiteral("VarLabel"), tr("&Variable: "), FillVar, client), 0, 0);
    layout->addWidget(FillVar, 0, 1);
    layout->addWidget(makeLabel(QStringLiteral("StartRowLabel"), tr("&Start Row:"), StartRow, client), 1, 0);
    layout->addWidget(StartRow, 1, 1);
    layout->addWidget(makeLabel(QStringLiteral("NumRowsLabel"), tr("&Number of Rows:"), NumRows, client), 2, 0);
    layout->addWidget(NumRows, 2, 1);
    layout->addWidget(StartLab, 3, 0);
    layout->addWidget(StartVal, 3, 1);
    layout->addWidget(IncrLab, 4, 0);
    layout->addWidget(IncrVal, 4, 1);
    layout->addWidget(fillType, 0, 2, 5, 1);
    layout->addWidget(DateFill, 0, 3, 5, 1);

    for (QRadioButton *button : {FillIdent, FillIncr, FillRand, FillVMRand, FillDate}) {
        typeLayout->addWidget(button);
        // clicked is not emitted by setChecked, so code that changes the selection has to call
        // FillTypeClick itself.
        connect(button, &QRadioButton::clicked, this, [this] { FillTypeClick(); });
    }
    // activated reports the user's choices only, so FormShow calls FillVarChange itself after
    // setting the index.
    connect(FillVar, &QComboBox::activated, this, [this] { FillVarChange(); });

    for (QRadioButton *button : {FillDate, FillIdent, FillIncr, FillRand, FillVMRand})
        StoreOption(button, QStringLiteral("Checked"), "checked");
    StoreOption(DateFill, QStringLiteral("ItemIndex"), "ItemIndex");
    StoreOption(StartRow, QStringLiteral("Value"), "value");
    StoreOption(NumRows, QStringLiteral("Value"), "value");
}

void TFillDialog::FormShow()
{
    // While the flag is set FillTypeClick does nothing, which keeps it from acting on a
    // half-filled dialog.
    TScopedFlag showing(m_showing);
    for (int32_t i = 1; i <= m_data.GetVariableCount(); ++i)
        FillVar->addItem(QString::fromStdString(m_data.GetVarName(i)));
    // VarIndex counts variables from 1 and the combo box from 0; a VarIndex of 0 leaves nothing
    // selected.
    FillVar->setCurrentIndex(VarIndex - 1);
    // A positive preset wins over everything else, then a value already in the box, then the saved
    // setting, and last the fixed default of 1 for the start row or 100 for the number of rows.
    if (StartRow->value() == FillRowsNotSet)
        StartRow->setValue(ReadIntegerOrDefault(Section, "StartRow_Value", 1));
    if (NumRows->value() == FillRowsNotSet)
        NumRows->setValue(ReadIntegerOrDefault(Section, "NumRows_Value", 100));
    if (PresetStartRow > 0)
        StartRow->setValue(PresetStartRow);
    if (PresetNumRows > 0)
        NumRows->setValue(PresetNumRows);
    // The flag must be cleared before the next call, which would otherwise return at once and
    // leave the labels and enabled states unset.
    showing.Restore();
    FillTypeClick();
    FillVarChange();
    StartVal->setFocus();
}

int TFillDialog::VarTypeCode() const
{
    // Column numbers start at 1. If there is no such variable the type is vtUnknown, for which the
    // checks below accept any text.
    const TZavVariable *variable = m_data.GetVariable(FillVar->currentIndex() + 1);
    return variable ? variable->VarType : vtUnknown;
}

std::string TFillDialog::VarName() const
{
    return FillVar->currentText().toStdString();
}

// Adapts the labels, the second value box and the date choices to the selected fill type. The
// second box is cleared or preset each time, since a step left over from one type would be read as
// a maximum or a concentration in another.
void TFillDialog::FillTypeClick()
{
    if (m_showing)
        return;
    DateFill->setEnabled(FillDate->isChecked());
    if (FillRand->isChecked()) {
        StartLab->setText(tr("M&in. Value:"));
        IncrLab->setText(tr("Ma&x. Value:"));
        IncrVal->clear();
    } else if (FillVMRand->isChecked()) {
        StartLab->setText(tr("Mean:"));
        IncrLab->setText(tr("Concentration:"));
        IncrVal->clear();
    } else if (FillIdent->isChecked()) {
        StartLab->setText(tr("Val&ue:"));
        IncrLab->setText(tr("&Increment:"));
        IncrVal->clear();
    } else {
        StartLab->setText(tr("Start Val&ue:"));
        IncrLab->setText(tr("&Increment:"));
        // A proportion goes round the whole circle at 1, so a step of 1 would always land on the
        // same direction; 0.1 gives ten steps per turn.
        IncrVal->setText(VarTypeCode() == vtCircProport ? QStringLiteral("0.1") : QStringLiteral("1"));
    }
    // Identical values need no step. The disabled box also makes IncrementValid pass without a
    // check.
    IncrVal->setEnabled(!FillIdent->isChecked());
    IncrLab->setEnabled(!FillIdent->isChecked());
}

// Offers the fill types that suit the selected variable: labels and subgroups can be filled with
// identical or incrementing values, von Mises needs a circular type, and the date fill needs
// dates.
void TFillDialog::FillVarChange()
{
    VarIndex = FillVar->currentIndex() + 1;
    DateFill->setEnabled(FillDate->isChecked());
    const int code = VarTypeCode();
    const bool text = code == vtLabel || code == vtSubgroup;
    FillIdent->setEnabled(true);
    FillIncr->setEnabled(true);
    FillRand->setEnabled(!text);
    FillVMRand->setEnabled(!text && IsCircularType(code));
    FillDate->setEnabled(!text && code == vtDate);
    // If the selected fill type has just become unavailable, the choice falls back to identical
    // values. FillTypeClick must follow, to update the labels and to disable the second box and
    // the date choices.
    for (QRadioButton *button : {FillRand, FillVMRand, FillDate})
        if (button->isChecked() && !button->isEnabled()) {
            FillIdent->setChecked(true);
            FillTypeClick();
        }
}

// Puts the focus on the box in error and returns false, so that a check can end in "||
// Refuse(box)".
bool TFillDialog::Refuse(QLineEdit *box)
{
    box->setFocus();
    return false;
}

// Returns true once the box holds some text. A default is written into the box itself, so the user
// sees it and the later checks cover it. With no default the user gets a message that names the
// box and the kind of value.
bool TFillDialog::FillEmptyBox(QLineEdit *box, const QLabel *label, const std::string &defaultText, const char *what)
{
    if (!box->text().isEmpty())
        return true;
    if (!defaultText.empty()) {
        box->setText(QString::fromStdString(defaultText));
        return true;
    }
    ErrorMsg(Format("You must enter a %s value in the '%s' box", what, GetLabelCaption(caption(label))));
    return Refuse(box);
}

bool TFillDialog::NameEntryValid(QLineEdit *box, const QLabel *label)
{
    const int code = VarTypeCode();
    const std::string name = VarName();
    // Day and month entries are rewritten in the box before the check, so the name that was
    // checked is also the one FormClose stores.
    if (code == vtDayOfWeek)
        box->setText(QString::fromStdString(DayEntryToName(text(box))));
    else if (code == vtMonthOfYear)
        box->setText(QString::fromStdString(MonthEntryToName(text(box))));
    const std::string entry = text(box);
    const bool valid = code == vtDayOfWeek     ? CheckDayEntry(entry, caption(label), name)
                       : code == vtMonthOfYear ? CheckMonthEntry(entry, caption(label), name)
                       : code == vtCompass     ? CheckCompassEntry(entry, caption(label), name)
                                               : CheckDateEntry(entry, caption(label), name);
    return valid || Refuse(box);
}

// Checks the first value box by the variable's type, whatever its role: start, minimum or mean.
// Types without a case of their own, such as labels, are accepted as typed.
bool TFillDialog::StartValueValid()
{
    const int code = VarTypeCode();
    const std::string name = VarName();
    const std::string label = caption(StartLab);
    switch (code) {
    case vtAngles: case vtAxial: case vtCircProport: case vtCircPercent: case vtLinear: {
        double value = 0;
        if (!CheckNumberEntry(text(StartVal), label, name, value))
            return Refuse(StartVal);
        const char *limit = circularLimit(code);
        // A linear variable has no limit and takes any number. A proportion of 1.5 is refused,
        // because its limit is 1.
        if (limit && (value < 0 || value > std::stod(limit))) {
            ErrorMsg(InvalidEntryMessage(label, text(StartVal), std::string("number between 0 and ") + limit, name));
            return Refuse(StartVal);
        }
        return true;
    }
    case vtTime:
        // The normalized time replaces the typed one, so the check and the stored value use the
        // same text.
        StartVal->setText(QString::fromStdString(NormalizeTimeStr(text(StartVal))));
        return CheckTimeEntry(text(StartVal), label, name) || Refuse(StartVal);
    case vtDayOfWeek: case vtMonthOfYear: case vtCompass: case vtDate:
        return NameEntryValid(StartVal, StartLab);
    case vtWeekOfYear: case vtDayOfYear: {
        int32_t value = 0;
        if (!CheckIntegerEntry(text(StartVal), label, name, value))
            return Refuse(StartVal);
        // Both limits allow for the longest year: a 53rd week and the 366th day of a leap year.
        const int32_t last = code == vtWeekOfYear ? 53 : 366;
        if (value < 1 || value > last) {
            ErrorMsg(InvalidEntryMessage(label, text(StartVal), Format("number between 1 and %d", last), name));
            return Refuse(StartVal);
        }
        return true;
    }
    default:
        return true;
    }
}

bool TFillDialog::IncrementValid()
{
    // An empty box is valid here because FormClose then stores a step of "0". Random fills do not
    // arrive with an empty box, since accept has filled it or refused.
    if (!IncrVal->isEnabled() || IncrVal->text().isEmpty())
        return true;
    const int code = VarTypeCode();
    const std::string name = VarName();
    const std::string label = caption(IncrLab);
    double number = 0;
    int32_t whole = 0;
    // Tested before the type, because a concentration is a plain number even when the variable
    // holds days or times.
    if (FillVMRand->isChecked()) {
        if (!CheckNumberEntry(text(IncrVal), label, name, number))
            return Refuse(IncrVal);
        if (number < 0 || number > MaxConcentration) {
            ErrorMsg(InvalidEntryMessage(label, text(IncrVal),
                                         Format("number between 0 and %d", static_cast<int>(MaxConcentration)), name));
            return Refuse(IncrVal);
        }
        return true;
    }
    switch (code) {
    case vtAngles: case vtAxial: case vtCircProport: case vtCircPercent: case vtLinear:
        return CheckNumberEntry(text(IncrVal), label, name, number) || Refuse(IncrVal);
    case vtTime:
        IncrVal->setText(QString::fromStdString(NormalizeTimeStr(text(IncrVal))));
        return CheckTimeEntry(text(IncrVal), label, name) || Refuse(IncrVal);
    case vtDayOfWeek: case vtMonthOfYear: case vtCompass: case vtDate:
        // In a random fill the box holds a maximum of the variable's own kind, such as a month
        // name. In the other fills it is a step, so a whole number is expected, for example 2 for
        // every second month.
        if (FillRand->isChecked())
            return NameEntryValid(IncrVal, IncrLab);
        return CheckIntegerEntry(text(IncrVal), label, name, whole) || Refuse(IncrVal);
    case vtWeekOfYear: case vtDayOfYear: case vtLabel:
        return CheckIntegerEntry(text(IncrVal), label, name, whole) || Refuse(IncrVal);
    default:
        return true;
    }
}

// Runs on OK. Each early return skips the base class call, which leaves the dialog open for
// correction.
void TFillDialog::accept()
{
    const int code = VarTypeCode();
    // For a von Mises fill, empty boxes become mean 0 and concentration 2, without a message.
    if (FillVMRand->isChecked()) {
        if (StartVal->text().isEmpty())
            StartVal->setText(QStringLiteral("0"));
        if (IncrVal->text().isEmpty())
            IncrVal->setText(QStringLiteral("2"));
    }
    if (FillRand->isChecked()) {
        // Minimum comes before maximum, and a refusal of the first skips the second, so the user
        // sees one message at a time. An absent default becomes an empty string, which
        // FillEmptyBox answers by asking for a value.
        if (!FillEmptyBox(StartVal, StartLab, lowestValue(code, false).value_or(""), "minimum") ||
            !FillEmptyBox(IncrVal, IncrLab, highestValue(code).value_or(""), "maximum"))
            return;
    } else if (!FillVMRand->isChecked() &&
               !FillEmptyBox(StartVal, StartLab, lowestValue(code, true).value_or(""), "starting")) {
        return;
    }
    // Validation comes after the defaults, so these pass through the same checks as typed entries.
    if (!StartValueValid() || !IncrementValid())
        return;
    TBaseRBDialog::accept();
}

// Copies the entries to Params and saves the row settings. After Cancel both stay as they were.
void TFillDialog::FormClose(int result)
{
    if (result != QDialog::Accepted)
        return;
    if (FillIncr->isChecked())
        Params.FillKind = fkIncrementing;
    else if (FillRand->isChecked())
        Params.FillKind = fkRandom;
    else if (FillVMRand->isChecked())
        Params.FillKind = fkVonMises;
    else if (FillDate->isChecked())
        Params.FillKind = static_cast<uint8_t>(fkByDay + std::max(DateFill->ItemIndex(), 0));
    else
        Params.FillKind = fkIdentical;
    // Converts the combo box index to a variable number that starts at 1.
    Params.Column = FillVar->currentIndex() + 1;
    Params.FirstRow = StartRow->value();
    Params.RowCount = NumRows->value();
    // The last row is inclusive: start row 5 with 10 rows ends at 14. Both spin boxes go up to
    // 2000000000, so the sum is taken in 64 bits and cut to the largest int32_t.
    Params.LastRow = static_cast<int32_t>(
        std::min<int64_t>(int64_t{Params.FirstRow} + Params.RowCount - 1, std::numeric_limits<int32_t>::max()));
    Params.StartValue = text(StartVal);
    // The step is "0" for identical values or an empty box, so StepValue is never empty.
    Params.StepValue = !IncrVal->text().isEmpty() && !FillIdent->isChecked() ? text(IncrVal) : "0";
    if (AppSettings) {
        // FormShow reads the same two keys the next time, if the boxes have no value by then.
        AppSettings->WriteInteger(Section, "StartRow_Value", StartRow->value());
        AppSettings->WriteInteger(Section, "NumRows_Value", NumRows->value());
    }
}

} // namespace zav
