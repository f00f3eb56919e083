/*
 * Keeps one double per case and converts it to and from text, integers and variants, with simple
 * statistics and a filter test. Setters in the user's unit scale through ToStored and end in the
 * virtual SetDat, which grows storage and Count; the getters come back through UserValue. The
 * statistics, the filter test and AddFloat work on the stored doubles, unscaled. Cases without a
 * value hold marker numbers in the same array, so the statistics test HoldsNoValue before they
 * calculate. TShownDecimals writes the same texts with at least the data editor's decimals.
 */
#include "datamodel/ZavFloat.h"

#include "base/Rounding.h"
#include "base/StrFormat.h"
#include "datamodel/NumberText.h"
#include "datamodel/ZavMarkers.h"
#include "foundation/PlxIniFile.h"
#include "foundation/SettingsFallback.h"

#include <algorithm>
#include <cmath>

namespace zav {

namespace {

constexpr double NotCalculated = -999;

const char *const LinearWarning =
    "Error converting data\r\n\r\nSome data in variable '%s' could not be converted to valid numbers. These "
    "have been replaced with missing values. Choose Edit|Undo if this is not acceptable. ";

} // namespace

// Three decimals when the setting can't be read; a negative setting counts as 0.
int EditorDecimals()
{
    return std::max(ReadIntegerOrDefault("WindowsInfo", "TDataEditor_Deci", 3), 0);
}

// Null sends the caller to the variable's own text methods, which is what labels and other kinds
// outside the XY numeric types need.
const TZavFloat *TShownDecimals::ShownNumber(const TZavVariable &variable)
{
    return IsXYNumericType(variable.VarType) ? dynamic_cast<const TZavFloat *>(&variable) : nullptr;
}

std::string TShownDecimals::FileText(const TZavVariable &variable, int32_t i) const
{
    if (const TZavFloat *number = ShownNumber(variable))
        return number->FileText(i, std::max(variable.Decimals, m_shown));
    return variable.GetFileText(i);
}

std::string TShownDecimals::DisplayText(const TZavVariable &variable, int32_t i) const
{
    if (const TZavFloat *number = ShownNumber(variable))
        return number->FixedText(i, std::max(variable.Decimals, m_shown));
    return variable.GetAsString(i);
}

// The integer markers count too, because a double cell can hold one. Scaling a marker would turn
// it into an ordinary number, so ToStored asks here first.
bool IsMarkerValue(double value)
{
    return value == MissingValue || value == EmptyValue || value == MissingInt || value == EmptyInt;
}

TZavFloat::TZavFloat(TZavVarOwner *owner, int32_t capacity, const std::string &name)
    : TZavFloat(owner, capacity, name, vtLinear)
{
}

TZavFloat::TZavFloat(TZavVarOwner *owner, int32_t capacity, const std::string &name, TZavVarType type)
    : TZavVariable(owner, type)
{
    FinishCreate(capacity, name);
}

void TZavFloat::SetMissingValue(int32_t i)
{
    SetDat(i, MissingValue);
}

// Writes the cell directly, so unlike SetMissingValue it neither grows the storage nor moves
// Count.
void TZavFloat::SetEmpty(int32_t i)
{
    Data.SetItem(i, EmptyValue);
}

void TZavFloat::SetEmptyCells(int32_t first, int32_t last)
{
    if (last < first)
        return;
    // The ends through SetEmpty, which checks them; the cells between them
    // lie in the storage then.
    SetEmpty(first);
    SetEmpty(last);
    // Cases count from 1 but the raw array from 0, so element first is case first + 1. For 3..7
    // this fills elements 3 to 5, which are cases 4 to 6.
    if (last - first > 1)
        std::fill(Data.Data() + first, Data.Data() + (last - 1), EmptyValue);
}

double TZavFloat::GetDat(int32_t i) const
{
    return Data.GetItem(i);
}

// The cell has to exist before it is written, and Count follows last. Derived classes override
// this, so the other setters reach storage through it.
void TZavFloat::SetDat(int32_t i, double value)
{
    EnsureCell(i);
    Data.SetItem(i, value);
    ExtendCountTo(i);
}

// A case without a value fails under every relation, "not equal" included. Both sides are compared
// as stored doubles, and an unlisted relation lets the case pass.
bool TZavFloat::FailsFilter(int32_t i) const
{
    if (HoldsNoValue(i))
        return true;
    const double x = GetDat(i);
    switch (FilterRelation) {
    case frEqual:
        return !(x == FilterNumber);
    case frNotEqual:
        return !(x != FilterNumber);
    case frGreater:
        return !(x > FilterNumber);
    case frLess:
        return !(x < FilterNumber);
    case frGreaterEqual:
        return !(x >= FilterNumber);
    case frLessEqual:
        return !(x <= FilterNumber);
    default:
        return false;
    }
}

std::string TZavFloat::GetFileText(int32_t i) const
{
    return FileText(i, Decimals);
}

std::string TZavFloat::FileText(int32_t i, int decimals) const
{
    if (HoldsNoValue(i))
        return ".";
    return FloatToFileText(GetAsFloat(i), decimals);
}

// Accepts a decimal comma as well as a point: "0,25" is read as 0.25 and, with a Scale of 360,
// stored as 90. Only the first comma is replaced. Text that is no number throws before the case is
// touched, whereas SetAsString makes such a case missing.
void TZavFloat::SetFileText(int32_t i, const std::string &token)
{
    CheckFileToken(token);
    if (token == ".") {
        SetMissingValue(i);
        return;
    }
    std::string text = token;
    const auto comma = text.find(',');
    if (comma != std::string::npos)
        text[comma] = '.';
    const auto value = TextToFloatWith(text, ".");
    if (!value)
        throw EConvertError(Format("'%s' is not a valid floating point value", token));
    SetDat(i, ToStored(*value));
}

double TZavFloat::GetAsFloat(int32_t i) const
{
    return UserValue(i, GetDat(i));
}

void TZavFloat::SetAsFloat(int32_t i, double value)
{
    SetDat(i, ToStored(value));
}

// The markers are translated before rounding, since the double markers are not the integer ones
// that callers compare with.
int32_t TZavFloat::GetAsInteger(int32_t i) const
{
    if (IsMissing(i))
        return MissingInt;
    if (IsEmpty(i))
        return EmptyInt;
    return Round(GetAsFloat(i));
}

void TZavFloat::SetAsInteger(int32_t i, int32_t value)
{
    SetAsFloat(i, value);
}

std::string TZavFloat::GetAsString(int32_t i) const
{
    return FixedText(i, Decimals);
}

std::string TZavFloat::FixedText(int32_t i, int decimals) const
{
    if (HoldsNoValue(i))
        return {};
    return FloatToFixedText(GetAsFloat(i), decimals);
}

void TZavFloat::SetAsString(int32_t i, const std::string &text)
{
    const auto value = TextToFloat(text);
    SetDat(i, value ? ToStored(*value) : MissingValue);
}

TVariant TZavFloat::GetAsVariant(int32_t i) const
{
    return TVariant(GetAsFloat(i));
}

// InvalidValue is not one of the four markers and would pass as a number from then on, so it is
// stored as missing.
void TZavFloat::SetAsVariant(int32_t i, const TVariant &value)
{
    const double number = VariantToDouble(value);
    SetAsFloat(i, number == InvalidValue ? MissingValue : number);
}

// A value that can't be read as a number sets the filter to 0. No scaling takes place here;
// GetFilterText divides by Scale for display.
void TZavFloat::SetFilterValue(const TVariant &value)
{
    const double number = VariantToDouble(value);
    FilterNumber = number == InvalidValue ? 0 : number;
}

std::string TZavFloat::GetCellData(int32_t i) const
{
    if (HoldsNoValue(i))
        return {};
    return FloatToGeneralText(GetAsFloat(i));
}

std::string TZavFloat::GetEditorText(int32_t i) const
{
    return FixedText(i, EditorDecimals());
}

std::string TZavFloat::GetFilterText() const
{
    return FloatToGeneralText(Scaled ? FilterNumber / Scale : FilterNumber);
}

// The value is taken as a stored double, without scaling. Count is read after SetDat has extended
// it, so the result is the new case's index.
int32_t TZavFloat::AddFloat(double value)
{
    SetDat(Count + 1, value);
    return Count;
}

int32_t TZavFloat::AddInteger(int32_t value)
{
    return AddFloat(value);
}

double TZavFloat::GetMean() const
{
    double sum = 0;
    int32_t n = 0;
    for (int32_t i = 1; i <= Count; ++i) {
        if (HoldsNoValue(i))
            continue;
        sum += GetDat(i);
        ++n;
    }
    return n == 0 ? NotCalculated : sum / n;
}

// Sample standard deviation, dividing by n - 1: for 2, 4, 6 the mean is 4, the squares add up to 8
// and the result is 2. Without any values GetMean returns -999, but the loop then adds nothing and
// the n < 2 test answers.
double TZavFloat::GetStdDev() const
{
    const double mean = GetMean();
    double sum = 0;
    int32_t n = 0;
    for (int32_t i = 1; i <= Count; ++i) {
        if (HoldsNoValue(i))
            continue;
        const double d = GetDat(i) - mean;
        sum += d * d;
        ++n;
    }
    return n < 2 ? NotCalculated : std::sqrt(sum / (n - 1));
}

// Without any values the starting bound itself comes back, -3.4e38 here and 3.4e38 in GetMinValue.
double TZavFloat::GetMaxValue() const
{
    double result = -3.4e38;
    for (int32_t i = 1; i <= Count; ++i)
        if (!HoldsNoValue(i))
            result = std::max(result, GetDat(i));
    return result;
}

double TZavFloat::GetMinValue() const
{
    double result = 3.4e38;
    for (int32_t i = 1; i <= Count; ++i)
        if (!HoldsNoValue(i))
            result = std::min(result, GetDat(i));
    return result;
}

// Sorting comes first because std::unique drops only neighbouring duplicates: 30, 10, 30 becomes
// 10, 30.
void TZavFloat::GetUniqueValues(std::vector<double> &values) const
{
    values.clear();
    for (int32_t i = 1; i <= Count; ++i)
        if (!HoldsNoValue(i))
            values.push_back(GetDat(i));
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
}

// The partner is kept as a list position rather than a pointer; null or an index below 1 clears
// the pairing.
void TZavFloat::SetPairedVar(const TZavVariable *variable)
{
    const int32_t index = variable ? variable->GetIndex() : 0;
    PairedVar = index > 0 ? index : 0;
}

// The stored index may no longer fit the owner's list, so it is checked at each use. Null also
// comes back when the variable found there is not a TZavFloat.
TZavFloat *TZavFloat::GetPairedVar() const
{
    if (PairedVar <= 0 || !Owner || PairedVar > Owner->VarCount())
        return nullptr;
    return dynamic_cast<TZavFloat *>(Owner->GetVar(PairedVar));
}

void TZavFloat::RawCopy(const TZavFloat &source)
{
    Data.Assign(source.Data);
    Count = source.Count;
}

void TZavFloat::StartConversion(const TZavVariable &source)
{
    SetLength(source.GetCapacity(), 0);
}

// Number kinds are copied as stored doubles. Months and weekdays go by their integer, and
// proportions and percentages by the user's unit, so 90 stored with a Scale of 360 arrives as
// 0.25. Other kinds, such as labels, are read through GetAsFloat, where InvalidValue marks text
// that is no number. Such cases become missing and cause one warning after the loop, however many
// there are; cases already missing cause none.
void TZavFloat::Assign(const TZavVariable &source)
{
    ConvertOnce(*this, [&] {
        const auto type = source.VarType;
        const bool byNumber = type == vtMonthOfYear || type == vtDayOfWeek;
        const bool byUnit = type == vtCircProport || type == vtCircPercent;
        bool lost = false;
        if (IsNumberType(type) && !byNumber && !byUnit) {
            RawCopy(dynamic_cast<const TZavFloat &>(source));
        } else {
            StartConversion(source);
            for (int32_t i = 1; i <= source.Count; ++i) {
                if (CopyMissing(source, i))
                    continue;
                const double value = byNumber ? source.GetAsInteger(i) : source.GetAsFloat(i);
                if (value == InvalidValue || value == MissingValue) {
                    lost = lost || value == InvalidValue;
                    SetMissingValue(i);
                } else {
                    SetDat(i, value);
                }
            }
            Count = source.Count;
        }
        if (lost)
            WarnConversion(LinearWarning, source);
    });
    if (const auto *number = dynamic_cast<const TZavFloat *>(&source))
        PairedVar = number->PairedVar;
    TZavVariable::Assign(source);
}

} // namespace zav
