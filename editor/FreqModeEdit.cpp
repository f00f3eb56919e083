/*
 * Shows a variable as a table of values and counts, lets the user edit it, and writes the result
 * back as repeated cases. SetData sorts a private copy of the variable and collapses each run of
 * equal values into one row. When the dialog closes, done reads the grid into FreqList, and
 * ApplyToData later expands that list into the data set. Rows left untouched are matched to the
 * private copy through m_shown, so their full stored value survives the limited decimals of the
 * display. SetVarType has to come before SetData, because the cell formats follow VarType.
 */
#include "editor/FreqModeEdit.h"

#include "base/Exceptions.h"
#include "datamodel/DataSetLimits.h"
#include "datamodel/NumberText.h"
#include "datamodel/VariableRegistry.h"
#include "datamodel/Zav2Dat.h"
#include "datamodel/ZavCircular.h"
#include "datamodel/ZavFloat.h"
#include "datamodel/ZavMarkers.h"
#include "datamodel/ZavVariable.h"
#include "editor/CellEntry.h"
#include "editor/SpreadForm.h"
#include "editor/SpreadFormCellTypes.h"
#include "foundation/MessageSink.h"
#include "foundation/PlxDLib.h"
#include "foundation/SettingsFallback.h"
#include "foundation/ui/HelpContext.h"
#include "platform/grid/ui/PlxSpreadDLL.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPalette>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace zav {

namespace {

constexpr int FreqHelp = 40000;
constexpr int ValueCol = 1;
constexpr int FreqCol = 2;
constexpr int GrowStep = 100;
constexpr int DefaultRows = 500;
// Tables with this many rows or more are never taken as grouped data.
constexpr size_t GroupedRowLimit = 36;

QPushButton *AddButton(QVBoxLayout *layout, const char *name, const QString &caption)
{
    auto *button = new QPushButton(caption);
    button->setObjectName(QLatin1String(name));
    layout->addWidget(button);
    return button;
}

// The longest text a value cell of the type holds.
int ValueTextLength(int type)
{
    return type == vtLabel || type == vtSubgroup ? 255 : 60;
}

// Storage of text kinds compares as text, of the others as numbers.
bool IsTextType(int type)
{
    return type == vtLabel || type == vtSubgroup;
}

} // namespace

TFreqModeEdit::TFreqModeEdit(QWidget *parent)
    : QDialog(parent), SS(new TPlxSpreadDLL(this)), ButtonPanel(new QWidget(this))
{
    setObjectName(QStringLiteral("FreqModeEdit"));
    setWindowTitle(tr("Frequency Editor"));
    resize(429, 281);
    SS->setObjectName(QStringLiteral("SS"));
    ButtonPanel->setObjectName(QStringLiteral("ButtonPanel"));
    auto *buttons = new QVBoxLayout(ButtonPanel);
    Button1 = AddButton(buttons, "Button1", tr("Copy"));
    Button2 = AddButton(buttons, "Button2", tr("Paste"));
    buttons->addStretch();
    HelpBtn = AddButton(buttons, "HelpBtn", tr("&Help"));
    CancelBtn = AddButton(buttons, "CancelBtn", tr("&Cancel"));
    OKBtn = AddButton(buttons, "OKBtn", tr("&OK"));
    OKBtn->setDefault(true);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(SS, 1);
    layout->addWidget(ButtonPanel);

    connect(Button1, &QPushButton::clicked, this, [this] { SS->ClipboardCopy(); });
    connect(Button2, &QPushButton::clicked, this, [this] { SS->ClipboardPaste(); });
    connect(HelpBtn, &QPushButton::clicked, this, [] { ShowHelpContext(FreqHelp); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);

    Decimals = ReadIntegerOrDefault("WindowsInfo", "TFreqModeEdit_Deci", 3);
    ShowSeconds = ReadBoolOrDefault("WindowsInfo", "TFreqModeEditShowSeconds", false);
    const QPalette palette = QApplication::palette();
    const QColor face = palette.color(QPalette::Window);
    SS->SetShadowColors(face, palette.color(QPalette::ButtonText), palette.color(QPalette::Button),
                        palette.color(QPalette::Button));
    SS->SetGrayAreaBackColor(face);
    SS->SetMaxCols(2);
    SS->SetMaxRows(DefaultRows);
    SS->SetData(ValueCol, 0, "Value");
    SS->SetData(FreqCol, 0, "Frequency");
    SS->SetEditEnterAction(2);
    // VarType still has its default here, so these formats are provisional; SetData formats the
    // rows again for the real variable.
    SetFreqCellTypes(1, DefaultRows);
}

TFreqModeEdit::~TFreqModeEdit() = default;

void TFreqModeEdit::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FitColumns();
}

void TFreqModeEdit::FitColumns()
{
    const double width = SS->LogUnitsToColWidth(SS->GetSheetClientRect().width());
    // Each column takes half of what the row header leaves, less one percent as slack. With a
    // width of 42 and a header of 8, that is 34 / 2 * 0.99 = 16.83.
    const double half = (width - SS->GetColWidth(0)) / 2 * 0.99;
    if (half <= 0)
        return;
    SS->SetColWidth(ValueCol, half);
    SS->SetColWidth(FreqCol, half);
}

// Uses the current VarType and m_circleMax, so both must be set first. Rows added to the grid
// later need their own call, as SetData does when it grows.
void TFreqModeEdit::SetFreqCellTypes(int firstRow, int lastRow)
{
    TGridUpdate update(SS);
    switch (VarType) {
    case vtAngles:
    case vtAxial:
    case vtCircProport:
    case vtCircPercent:
        SetRangeTypeCircular(SS, ValueCol, firstRow, ValueCol, lastRow, Decimals, m_circleMax);
        break;
    case vtTime: SetRangeTypeTime(SS, ValueCol, firstRow, ValueCol, lastRow, ShowSeconds); break;
    case vtDayOfWeek: SetRangeTypeDayOfWeek(SS, ValueCol, firstRow, ValueCol, lastRow); break;
    case vtMonthOfYear: SetRangeTypeMonth(SS, ValueCol, firstRow, ValueCol, lastRow); break;
    case vtWeekOfYear: SetRangeTypeWeek(SS, ValueCol, firstRow, ValueCol, lastRow); break;
    case vtDayOfYear: SetRangeTypeDayOfYear(SS, ValueCol, firstRow, ValueCol, lastRow); break;
    case vtCompass: SetRangeTypeCompass(SS, ValueCol, firstRow, ValueCol, lastRow); break;
    case vtDate: SetRangeTypeDate(SS, ValueCol, firstRow, ValueCol, lastRow); break;
    case vtLinear: SetRangeTypeNumber(SS, ValueCol, firstRow, ValueCol, lastRow, Decimals); break;
    default: SetRangeTypeEdit(SS, ValueCol, firstRow, ValueCol, lastRow, 0, ValueTextLength(VarType)); break;
    }
    SetRangeTypeWholeNumber(SS, FreqCol, firstRow, FreqCol, lastRow);
}

void TFreqModeEdit::SetData(const TZavVariable &variable)
{
    const int type = variable.VarType;
    if (type < vtAngles || type > vtSubgroup)
        throw Exception("Unknown var type in TFreqModeEdit.SetData");
    // The upper bound of the circular cells: proportions run to 1, percentages to 100 and other
    // types to 360.
    m_circleMax = type == vtCircProport ? 1 : type == vtCircPercent ? 100 : 360;
    // The variable count feeds the size check in done; without an owning data set it keeps its
    // earlier value.
    if (auto *data = dynamic_cast<const TZav2Dat *>(variable.Owner))
        m_dataVariables = std::max(data->GetVariableCount(), 1);
    SetFreqCellTypes(1, SS->GetMaxRows());

    m_values = CreateVariableLike(variable, nullptr, variable.GetCapacity(), variable.Name);
    TZavVariable *copy = m_values.get();
    copy->Assign(variable);
    copy->RemoveMissing();
    // Sorting brings equal values together, which the run search below depends on. Missing values
    // are already gone, so they get no row.
    copy->SortValues();
    m_shown.clear();

    TGridUpdate update(SS);
    const bool text = IsTextType(type);
    const auto sameRun = [&](int32_t a, int32_t b) {
        return text ? copy->GetAsString(a) == copy->GetAsString(b) : copy->GetAsFloat(a) == copy->GetAsFloat(b);
    };
    int row = 0;
    // Each pass handles one run. For sorted values 10, 10, 25 the first pass finds cases 1 to 2
    // and writes 10 with count 2, and the second writes 25 with count 1.
    for (int32_t first = 1; first <= copy->Count;) {
        int32_t last = first;
        while (last < copy->Count && sameRun(last + 1, first))
            ++last;
        ++row;
        // Grows early so that blank rows remain below the table for new entries. With 500 rows,
        // reaching row 499 extends the grid to 600 and formats rows 501 to 600.
        if (row >= SS->GetMaxRows() - 1) {
            const int oldRows = SS->GetMaxRows();
            SS->SetMaxRows(oldRows + GrowStep);
            SetFreqCellTypes(oldRows + 1, SS->GetMaxRows());
        }
        if (IsXYNumericType(type))
            SS->SetData(ValueCol, row, copy->GetCellData(first));
        else if (text)
            SS->SetData(ValueCol, row, copy->GetAsString(first));
        else
            SS->SetValue(ValueCol, row, copy->GetCellData(first));
        SS->SetData(FreqCol, row, std::to_string(last - first + 1));
        // The raw text is read back from the cell, not taken from what was written, because
        // StoredValue later compares it with the same kind of read.
        m_shown.push_back({SS->GetValue(ValueCol, row), first});
        first = last + 1;
    }
}

// Valid for number types only, since both casts assume TZavFloat storage; ReadTable makes no call
// for text types. The entry is a one-case scratch variable that is overwritten each time a cell
// has to be parsed.
double TFreqModeEdit::StoredValue(int row, TZavVariable &entry) const
{
    const size_t index = static_cast<size_t>(row - 1);
    if (m_values && index < m_shown.size() && SS->GetValue(ValueCol, row) == m_shown[index].Raw)
        return static_cast<const TZavFloat &>(*m_values).GetDat(m_shown[index].Case);
    entry.SetAsVariant(1, TVariant(EnteredValue(*SS, ValueCol, row, VarType)));
    return static_cast<const TZavFloat &>(entry).GetDat(1);
}

// Starts from an empty list, so it can run again after a refused OK. A row lacking a value or a
// frequency, or whose frequency is not a number, is skipped.
void TFreqModeEdit::ReadTable()
{
    FreqList.clear();
    const size_t valueLength = static_cast<size_t>(ValueTextLength(VarType));
    // Takes a typed entry the way the variable takes it.
    const std::unique_ptr<TZavVariable> entry =
        IsTextType(VarType) ? nullptr : CreateVariableOfType(VarType, nullptr, 1, "");
    for (int row = 1; row <= SS->GetMaxRows(); ++row) {
        const std::string value = SS->GetData(ValueCol, row);
        const std::string frequency = SS->GetValue(FreqCol, row);
        if (value.empty() || frequency.empty())
            continue;
        const std::optional<double> count = TextToFloatWith(frequency, ".");
        if (!count)
            continue;
        // The clamp keeps the conversion within int32_t, and the cast drops fractions: -3 becomes
        // 0 and 2.7 becomes 2. A row with frequency 0 stays in the list but produces no cases.
        TFreqRec rec{value.substr(0, valueLength), static_cast<int32_t>(std::clamp(*count, 0.0, 2147483647.0)), {}};
        if (entry)
            rec.Stored = StoredValue(row, *entry);
        FreqList.push_back(std::move(rec));
    }
}

int64_t TFreqModeEdit::GetTotalFrequency() const
{
    // A 64-bit sum, because two rows at the maximum count already exceed 32 bits.
    int64_t total = 0;
    for (const TFreqRec &rec : FreqList)
        total += rec.Frequency;
    return total;
}

void TFreqModeEdit::done(int result)
{
    // Ends any open cell edit first, so that the grid is read with the last typed entry in it.
    SS->SetEditMode(false);
    ReadTable();
    if (result == QDialog::Accepted) {
        try {
            CheckDataSetSize(GetTotalFrequency(), m_dataVariables);
        } catch (const Exception &error) {
            ErrorMsg(error.what());
            // Returning without calling the base class keeps the dialog open with its entries, so
            // the user can lower the counts or cancel.
            return;
        }
    }
    QDialog::done(result);
}

// Cases are numbered from 1 and k is not checked against the case count, so the data set must have
// been grown beforehand. Rows of 10 twice and 25 once fill cases 1 to 3; every later case is then
// set to missing.
void TFreqModeEdit::ApplyToData(TZav2Dat &dataSet, int32_t varIndex)
{
    TZavVariable &variable = *dataSet.GetVariable(varIndex);
    auto *number = dynamic_cast<TZavFloat *>(&variable);
    int32_t k = 1;
    for (const TFreqRec &rec : FreqList)
        for (int32_t n = 0; n < rec.Frequency; ++n) {
            // Writing the stored number directly avoids a round trip through the displayed text,
            // which could lose digits.
            if (number && rec.Stored)
                number->SetDat(k++, *rec.Stored);
            else
                variable.SetAsString(k++, rec.ValueText);
        }
    for (int32_t i = k; i <= variable.Count; ++i)
        variable.SetMissing(i);
    auto *circular = dynamic_cast<TZavCircular *>(&variable);
    // Detection is left out once GroupingAsked is set, and for tables of 36 rows or more.
    if (circular && IsGroupableType(variable.VarType) && !circular->GroupingAsked &&
        FreqList.size() < GroupedRowLimit)
        DetectFreqGroupWidth(variable);
}

// Works on the gaps between sorted values. For 0, 30, 60, 90 all gaps are 30, so the values count
// as grouped and GroupWidth becomes 30.
void TFreqModeEdit::DetectFreqGroupWidth(TZavVariable &variable)
{
    if (FreqList.size() < 2)
        return;
    // The groupable kinds store degrees.
    std::vector<double> values;
    values.reserve(FreqList.size());
    for (const TFreqRec &rec : FreqList) {
        // One row without a usable number ends the detection and leaves the group width as it was.
        if (!rec.Stored || IsMarkerValue(*rec.Stored))
            return;
        values.push_back(*rec.Stored);
    }
    std::sort(values.begin(), values.end());
    double minGap = 360.1;
    double prevGap = 0;
    bool grouped = true;
    for (size_t i = 1; i < values.size(); ++i) {
        const double gap = values[i] - values[i - 1];
        // The first gap has no predecessor to compare with, so testing starts at the second. A gap
        // equal to the one before it passes without the PosMod tests, and a zero gap, from a value
        // listed twice, does not count against grouping.
        if (i >= 2 && gap != 0 && gap != prevGap && PosMod(10, gap) != 0 && PosMod(15, gap) != 0)
            grouped = false;
        if (gap != 0 && gap < minGap)
            minGap = gap;
        prevGap = gap;
    }
    // The limit is strict: values spaced exactly 10 apart leave GroupWidth alone. The cast relies
    // on the caller having already found the variable to be circular.
    if (grouped && minGap > 10)
        static_cast<TZavCircular &>(variable).GroupWidth = minGap;
}

} // namespace zav
