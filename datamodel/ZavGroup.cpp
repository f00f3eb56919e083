/*
 * Stores each case as a zero-based index into the list Labels, with integer markers for cases
 * without a value. Text comes in through SetAsString, which finds or appends the label, and goes
 * out through GetLabel. Because the cases hold only positions, sorting, removing or rearranging
 * labels has to renumber the cases along with the list; MoveLabels does both for the last two.
 * ConvertFrom builds labels from other kinds of variable, and TZavTempGroup additionally remembers
 * which variable of its owner it came from.
 */
#include "datamodel/ZavGroup.h"

#include "base/Locale.h"
#include "base/Rounding.h"
#include "base/StrFormat.h"
#include "base/Utf8.h"
#include "datamodel/NumberText.h"
#include "foundation/StrToInt.h"
#include "foundation/StreamHelpers.h"

#include <algorithm>
#include <unordered_map>

namespace zav {

namespace {

std::string QuotesToApostrophes(std::string text)
{
    std::replace(text.begin(), text.end(), '"', '\'');
    return text;
}

} // namespace

TZavGroup::TZavGroup(TZavVarOwner *owner, int32_t capacity, const std::string &name)
    : TZavVariable(owner, vtSubgroup)
{
    FinishCreate(capacity, name);
}

void TZavGroup::SetEmpty(int32_t i)
{
    Data.SetItem(i, EmptyInt);
}

bool TZavGroup::IsMissing(int32_t i) const
{
    return Data.GetItem(i) == MissingInt;
}

bool TZavGroup::IsEmpty(int32_t i) const
{
    return Data.GetItem(i) == EmptyInt;
}

// The index is not checked against Labels; callers test the range or have just obtained the
// position from LabelPosition.
void TZavGroup::SetLabelIndex(int32_t i, int32_t index)
{
    EnsureCell(i);
    Data.SetItem(i, index);
    ExtendCountTo(i);
}

// An index outside the list gives empty text instead of reading past it.
std::string TZavGroup::GetLabel(int32_t i) const
{
    return i >= 0 && i < GetLabelCount() ? Labels[static_cast<std::size_t>(i)] : std::string();
}

// Matches the exact text, case included, and searches from the end, so the last of several equal
// labels is found. LabelPosition ignores case and takes the first.
int32_t TZavGroup::IndexOfLabel(const std::string &text) const
{
    for (int32_t i = GetLabelCount() - 1; i >= 0; --i)
        if (Labels[static_cast<std::size_t>(i)] == text)
            return i;
    return -1;
}

// A label differing only in case is reused: after "North", the text "NORTH" gets the same position
// and the first spelling stays. Otherwise the list grows by one.
int32_t TZavGroup::LabelPosition(const std::string &text)
{
    for (int32_t i = 0; i < GetLabelCount(); ++i)
        if (SameTextIgnoreCase(Labels[static_cast<std::size_t>(i)], text))
            return i;
    Labels.push_back(text);
    return GetLabelCount() - 1;
}

std::string TZavGroup::GetAsString(int32_t i) const
{
    return HoldsNoValue(i) ? std::string() : GetLabel(GetLabelIndex(i));
}

// Quotes are replaced before the lookup, so text with a double quote finds the label stored for it
// earlier. Empty text never becomes a label.
void TZavGroup::SetAsString(int32_t i, const std::string &text)
{
    if (text.empty())
        SetMissingValue(i);
    else
        SetLabelIndex(i, LabelPosition(QuotesToApostrophes(text)));
}

int32_t TZavGroup::AddString(const std::string &text)
{
    SetAsString(Count + 1, text);
    return Count;
}

void TZavGroup::SetAsVariant(int32_t i, const TVariant &value)
{
    if (IsMissingVariant(value) || IsEmptyVariant(value))
        SetMissingValue(i);
    else
        SetAsString(i, VariantToString(value));
}

// Counts from 1, whereas GetFileText writes the index from 0; the two texts are not
// interchangeable.
std::string TZavGroup::GetCellData(int32_t i) const
{
    return HoldsNoValue(i) ? std::string() : std::to_string(GetLabelIndex(i) + 1);
}

// Reads the label's text as a number, not its index: label "12.5" gives 12.5, and "abc" gives
// InvalidValue, which a conversion to linear data counts as lost. SetAsFloat, by contrast, takes
// an index.
double TZavGroup::GetAsFloat(int32_t i) const
{
    if (IsMissing(i))
        return MissingValue;
    if (IsEmpty(i))
        return EmptyValue;
    const auto number = TextToFloat(GetAsString(i));
    return number ? *number : InvalidValue;
}

// The range test comes before Round, so huge values and NaN are not rounded at all. With 3 labels,
// -0.4 becomes index 0, while 2.7 rounds to 3 and is turned into a missing case by SetAsInteger.
void TZavGroup::SetAsFloat(int32_t i, double value)
{
    if (value > -0.5 && value < GetLabelCount())
        SetAsInteger(i, Round(value));
    else
        SetMissingValue(i);
}

void TZavGroup::SetAsInteger(int32_t i, int32_t value)
{
    if (value >= 0 && value < GetLabelCount())
        SetLabelIndex(i, value);
    else
        SetMissingValue(i);
}

std::string TZavGroup::GetFileText(int32_t i) const
{
    return HoldsNoValue(i) ? std::string(".") : std::to_string(GetLabelIndex(i));
}

// Labels must be filled before the cases are read, because an index is checked against the present
// list and becomes missing when outside it. A token that is no integer throws.
void TZavGroup::SetFileText(int32_t i, const std::string &token)
{
    CheckFileToken(token);
    if (token == ".") {
        SetMissingValue(i);
        return;
    }
    const auto index = TextToInteger(token);
    if (!index)
        throw EConvertError(Format("'%s' is not a valid integer value", token));
    if (*index < 0 || *index >= GetLabelCount())
        SetMissingValue(i);
    else
        SetLabelIndex(i, *index);
}

// Compares label text, not indexes; a case without a value takes part as empty text.
bool TZavGroup::FailsFilter(int32_t i) const
{
    return TextFailsFilter(GetAsString(i), FilterRelation, FilterLabel);
}

// The labels follow the base data, and LoadFromStream has to read in this same order.
void TZavGroup::SaveToStream(TStream &stream) const
{
    TZavVariable::SaveToStream(stream);
    WriteStringsToStream(stream, Labels);
}

void TZavGroup::LoadFromStream(TStream &stream)
{
    TZavVariable::LoadFromStream(stream);
    ReadStringsFromStream(stream, Labels);
    // Every case names one of the labels, or the stream is damaged.
    for (int32_t i = 1; i <= Count; ++i) {
        const int32_t index = GetLabelIndex(i);
        if (!HoldsNoValue(i) && (index < 0 || index >= GetLabelCount()))
            throw EReadError();
    }
}

// The empty list is ruled out first, since std::all_of would answer true for it.
bool TZavGroup::AllLabelsNumeric() const
{
    return !Labels.empty() &&
           std::all_of(Labels.begin(), Labels.end(), [](const std::string &label) { return TextToFloat(label).has_value(); });
}

// Changes the variable itself: the labels are put in order and the cases renumbered before the
// base class builds the index. Numeric labels sort by value, so "9" comes before "10"; one label
// that is no number makes the whole list sort as text, ignoring case.
void TZavGroup::GetSortIndex(THugeLongIntArray &indexArray, int32_t lo, int32_t hi, bool ascending)
{
    std::vector<std::string> sorted = Labels;
    if (AllLabelsNumeric())
        std::stable_sort(sorted.begin(), sorted.end(), [](const std::string &a, const std::string &b) {
            return *TextToFloat(a) < *TextToFloat(b);
        });
    else
        std::stable_sort(sorted.begin(), sorted.end(), [](const std::string &a, const std::string &b) {
            return CompareTextIgnoreCase(a, b) < 0;
        });
    // Maps old positions to new ones: labels b, a sort to a, b, which gives 1, 0. Equal labels all
    // map to the first of them.
    std::vector<int32_t> newPosition(Labels.size());
    for (std::size_t old = 0; old < Labels.size(); ++old) {
        const auto found = std::find(sorted.begin(), sorted.end(), Labels[old]);
        newPosition[old] = static_cast<int32_t>(found - sorted.begin());
    }
    for (int32_t i = 1; i <= Count; ++i) {
        if (HoldsNoValue(i))
            continue;
        const int32_t index = GetLabelIndex(i);
        if (index >= 0 && index < GetLabelCount())
            Data.SetItem(i, newPosition[static_cast<std::size_t>(index)]);
    }
    Labels = std::move(sorted);
    TZavVariable::GetSortIndex(indexArray, lo, hi, ascending);
}

// Markers and indexes outside the list mark nothing, so the result has exactly one flag per label.
std::vector<bool> TZavGroup::UsedLabels() const
{
    std::vector<bool> used(Labels.size(), false);
    for (int32_t i = 1; i <= Count; ++i) {
        const int32_t index = HoldsNoValue(i) ? -1 : GetLabelIndex(i);
        if (index >= 0 && index < GetLabelCount())
            used[static_cast<size_t>(index)] = true;
    }
    return used;
}

// The parameter moved needs one entry for each present label. The list is replaced only after the
// loop, because the range test that guards moved relies on the old label count.
void TZavGroup::MoveLabels(const std::vector<int32_t> &moved, std::vector<std::string> labels)
{
    for (int32_t i = 1; i <= Count; ++i) {
        const int32_t index = HoldsNoValue(i) ? -1 : GetLabelIndex(i);
        if (index >= 0 && index < GetLabelCount())
            Data.SetItem(i, moved[static_cast<size_t>(index)]);
    }
    Labels = std::move(labels);
}

// With labels a, b, c and no case using b, moved becomes 0, MissingInt, 1 and the list a, c. An
// empty list returns early too.
void TZavGroup::RemoveUnusedLabels()
{
    const std::vector<bool> used = UsedLabels();
    if (std::all_of(used.begin(), used.end(), [](bool u) { return u; }))
        return;
    // Each label used keeps its place among the others.
    std::vector<int32_t> moved(Labels.size(), MissingInt);
    std::vector<std::string> kept;
    for (size_t k = 0; k < Labels.size(); ++k)
        if (used[k]) {
            moved[k] = static_cast<int32_t>(kept.size());
            kept.push_back(Labels[k]);
        }
    MoveLabels(moved, std::move(kept));
}

// Labels in order come first, used or not; then the used labels it lacks, in their old sequence;
// unused ones it lacks are dropped. For labels x, y, z with y unused and the order z, w, the list
// becomes z, w, x and moved 2, MissingInt, 0.
void TZavGroup::ArrangeLabels(const std::vector<std::string> &order)
{
    const std::vector<bool> used = UsedLabels();
    std::vector<std::string> arranged = order;
    std::unordered_map<std::string, int32_t> position;
    for (size_t k = 0; k < arranged.size(); ++k)
        position.emplace(arranged[k], static_cast<int32_t>(k));
    std::vector<int32_t> moved(Labels.size(), MissingInt);
    for (size_t k = 0; k < Labels.size(); ++k) {
        auto [at, added] = position.emplace(Labels[k], static_cast<int32_t>(arranged.size()));
        if (added && !used[k]) {
            // The entry was added only by the lookup. Left in place, it would give a later equal
            // label a position that was never filled.
            position.erase(at);
            continue;
        }
        if (added)
            arranged.push_back(Labels[k]);
        moved[k] = at->second;
    }
    MoveLabels(moved, std::move(arranged));
}

// Another group is copied with its indexes and labels unchanged. Calendar kinds get their full
// label list in calendar order, even for labels no case uses; other kinds get labels from their
// text in order of appearance, so numbers that print alike at the source's Decimals share one.
void TZavGroup::ConvertFrom(const TZavVariable &source)
{
    if (const auto *group = dynamic_cast<const TZavGroup *>(&source)) {
        Data.Assign(group->Data);
        Count = group->Count;
        Labels = group->Labels;
        return;
    }
    SetLength(source.GetCapacity(), 0);
    Labels.clear();
    const TLocale &locale = CurrentLocale();
    const auto type = source.VarType;
    int32_t fixedLabels = 0;
    if (type == vtDayOfWeek) {
        // Day 7 wraps to entry 0 of the locale's list, which puts that entry last.
        for (int day = 1; day <= 7; ++day) // Monday first
            Labels.push_back(locale.LongDayNames[static_cast<std::size_t>(day % 7)]);
        fixedLabels = 7;
    } else if (type == vtMonthOfYear) {
        Labels.assign(locale.LongMonthNames.begin(), locale.LongMonthNames.end());
        fixedLabels = 12;
    } else if (type == vtDayOfYear || type == vtWeekOfYear) {
        fixedLabels = type == vtDayOfYear ? 365 : 52;
        for (int n = 1; n <= fixedLabels; ++n)
            Labels.push_back(std::to_string(n));
    }
    for (int32_t i = 1; i <= source.Count; ++i) {
        if (CopyMissing(source, i))
            continue;
        if (fixedLabels == 0) {
            SetAsString(i, source.GetAsString(i));
            continue;
        }
        // Calendar numbers start at 1 and indexes at 0, so month 3 becomes index 2.
        const int32_t number = source.GetAsInteger(i);
        if (number >= 1 && number <= fixedLabels)
            SetLabelIndex(i, number - 1);
        else if (number == fixedLabels + 1 && (type == vtDayOfYear || type == vtWeekOfYear))
            SetAsString(i, std::to_string(number)); // day 366 or week 53, appended when used
        else
            SetMissingValue(i);
    }
    Count = source.Count;
}

void TZavGroup::Assign(const TZavVariable &source)
{
    ConvertOnce(*this, [&] { ConvertFrom(source); });
    TZavVariable::Assign(source);
}

// The remembered position is checked against the owner's present list, and null is returned when
// it doesn't fit.
TZavVariable *TZavTempGroup::GetSourceVar() const
{
    if (!Owner || SourceIndex < 1 || SourceIndex > Owner->VarCount())
        return nullptr;
    return Owner->GetVar(SourceIndex);
}

// Searches by identity in this owner's list. When nothing matches, SourceIndex keeps its value,
// which Assign relies on.
void TZavTempGroup::SetSourceVar(const TZavVariable *variable)
{
    if (!Owner || !variable)
        return;
    for (int32_t i = 1; i <= Owner->VarCount(); ++i)
        if (Owner->GetVar(i) == variable)
            SourceIndex = i;
}

void TZavTempGroup::Assign(const TZavVariable &source)
{
    TZavGroup::Assign(source);
    if (const auto *temp = dynamic_cast<const TZavTempGroup *>(&source)) {
        // A copy into another data set finds the source variable at the
        // same position there.
        SourceIndex = temp->SourceIndex;
        // Within the same data set this finds the variable again; in another one there is no match
        // and the index copied above stands.
        SetSourceVar(temp->GetSourceVar());
        Summary = temp->Summary;
    } else {
        // For any other kind the source of the conversion is itself recorded, provided it belongs
        // to the same owner.
        SetSourceVar(&source);
    }
}

} // namespace zav
