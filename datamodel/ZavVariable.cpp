/*
 * Supplies what the variable classes share: filter tests, variant conversion, resizing, inserting
 * and deleting cases, streaming and the common part of Assign. It reaches the cells, numbered from
 * 1, through virtual calls such as GetData, SetEmpty and SetMissingValue, so the concrete class
 * decides what a cell holds. Capacity is the number of cells and Count the number of cases in use.
 * SetLength and ExtendCountTo turn empty cells that enter the case range into missing ones,
 * because a case must be savable, while spare cells behind Count are marked empty.
 */
#include "datamodel/ZavVariable.h"

#include "base/StrFormat.h"
#include "base/Utf8.h"
#include "datamodel/NumberText.h"
#include "datamodel/ZavMarkers.h"
#include "foundation/MessageSink.h"
#include "foundation/PlxIniFile.h"
#include "foundation/SettingsFallback.h"
#include "foundation/StreamHelpers.h"

#include <algorithm>

namespace zav {

const char *const CircularRangeWarning =
    "Error converting data\r\n\r\nSome data in variable '%s' are outside the range (0-360) allowed for "
    "circular data. These have been replaced with missing values. Choose Edit|Undo if this is not "
    "acceptable. ";

namespace {

constexpr int32_t AllMissingProbe = 1000;

} // namespace

// Relations 1..6 by the locale's comparison ignoring case, 7 and 8 by
// upper-cased containment; the case fails when it is not kept.
bool TextFailsFilter(const std::string &text, TZavFilterRelation relation, const std::string &filter)
{
    const int order = relation >= frEqual && relation <= frLessEqual ? CompareTextIgnoreCase(text, filter) : 0;
    // Each branch tests the opposite of its relation, because true means the case is dropped: with
    // frGreater, text "b" against filter "a" gives a positive order, so the case is kept.
    switch (relation) {
    case frEqual:
        return order != 0;
    case frNotEqual:
        return order == 0;
    case frGreater:
        return order <= 0;
    case frLess:
        return order >= 0;
    case frGreaterEqual:
        return order < 0;
    case frLessEqual:
        return order > 0;
    case frContains:
        // An empty filter is found in every text, so frContains then keeps all cases and
        // frNotContains drops them all.
        return UpperCaseAscii(text).find(UpperCaseAscii(filter)) == std::string::npos;
    case frNotContains:
        return UpperCaseAscii(text).find(UpperCaseAscii(filter)) != std::string::npos;
    default:
        return false;
    }
}

bool IsMissingVariant(const TVariant &value)
{
    // A double is compared with the integer marker too, as that marker may arrive widened; a
    // double holds every int32_t exactly, so equality is reliable.
    if (const auto *d = std::get_if<double>(&value))
        return *d == MissingValue || *d == MissingInt;
    if (const auto *n = std::get_if<int32_t>(&value))
        return *n == MissingInt;
    return false;
}

bool IsEmptyVariant(const TVariant &value)
{
    if (const auto *d = std::get_if<double>(&value))
        return *d == EmptyValue || *d == EmptyInt;
    if (const auto *n = std::get_if<int32_t>(&value))
        return *n == EmptyInt;
    return false;
}

double VariantToDouble(const TVariant &value)
{
    if (const auto *d = std::get_if<double>(&value))
        return *d;
    if (const auto *n = std::get_if<int32_t>(&value))
        return *n;
    if (const auto *b = std::get_if<bool>(&value))
        return *b ? 1 : 0;
    if (const auto *s = std::get_if<std::string>(&value)) {
        // A text that is no number has no numeric value: it never raises
        // inside a conversion.
        if (auto number = TextToFloat(*s))
            return *number;
        return InvalidValue;
    }
    // An alternative not tested above gives 0, not a marker, so a caller that must tell "no value"
    // from zero has to check the variant first.
    return 0;
}

std::string VariantToString(const TVariant &value)
{
    if (const auto *s = std::get_if<std::string>(&value))
        return *s;
    if (const auto *d = std::get_if<double>(&value))
        return FloatToGeneralText(*d);
    if (const auto *n = std::get_if<int32_t>(&value))
        return std::to_string(*n);
    if (const auto *b = std::get_if<bool>(&value))
        return *b ? "True" : "False";
    return {};
}

TZavVariable::TZavVariable(TZavVarOwner *owner, TZavVarType type) : VarType(type), Owner(owner)
{
    // A damaged setting must not keep any variable from being made.
    if (AppSettings)
        Decimals = ReadIntegerOrDefault(*AppSettings, "WindowsInfo", "TDataEditor_Deci", 3);
}

// Called from the constructor of the concrete class, not from the base constructor: GetData and
// SetEmpty are virtual and need the derived storage to exist already.
void TZavVariable::FinishCreate(int32_t capacity, const std::string &name)
{
    GetData().SetCount(capacity);
    for (int32_t i = 1; i <= capacity; ++i)
        SetEmpty(i);
    SetName(name.empty() ? GetTypeName() : name);
}

void TZavVariable::CheckFileToken(const std::string &token) const
{
    if (token.empty())
        throw EErrorReadingZavFile("Unexpected end of file encountered");
}

bool TZavVariable::GetAsBoolean(int32_t) const
{
    throw InvalidAccessError("boolean");
}

void TZavVariable::SetAsBoolean(int32_t, bool)
{
    throw InvalidAccessError("boolean");
}

double TZavVariable::GetAsDateTime(int32_t) const
{
    throw InvalidAccessError("date/time");
}

void TZavVariable::SetAsDateTime(int32_t, double)
{
    throw InvalidAccessError("date/time");
}

bool TZavVariable::IsAllMissing() const
{
    // Looks at no more than the first 1000 cases: a variable whose first value is in case 1001
    // still counts as all missing, as does one without cases.
    const int32_t probe = std::min(Count, AllMissingProbe);
    for (int32_t i = 1; i <= probe; ++i)
        if (!IsMissing(i) && !IsEmpty(i))
            return false;
    return true;
}

void TZavVariable::SaveToStream(TStream &stream) const
{
    // LoadFromStream reads these fields in the same order, so both methods must change together.
    WriteStrToStream(stream, Name);
    stream.WriteInt32(Count);
    stream.WriteByte(VarType);
    stream.WriteInt32(Decimals);
    GetData().SaveToStream(stream);
}

void TZavVariable::LoadFromStream(TStream &stream)
{
    Name = ReadStrFromStream(stream);
    const int32_t count = stream.ReadInt32();
    const uint8_t type = stream.ReadByte();
    Decimals = stream.ReadInt32();
    GetData().LoadFromStream(stream);
    // The class was chosen from the type byte before this form, so a
    // different type here, or more cases than cells, is a damaged stream.
    if (type != VarType || count < 0 || count > GetCapacity())
        throw EReadError();
    Count = count;
}

void TZavVariable::SetLength(int32_t cells, int32_t newCount)
{
    // Taken before the resize, so that the loop below can tell added cells from old ones. With 4
    // old cells, SetLength(10, 6) makes cases 5 and 6 missing and cells 7 to 10 empty.
    const int32_t oldCells = GetCapacity();
    GetData().SetCount(cells);
    if (newCount != -1)
        Count = newCount;
    Count = std::min(Count, cells);
    if (newCount != -1) {
        // Every cell of the new case range holds a value or is missing,
        // so that every variable can always be saved.
        for (int32_t i = 1; i <= Count; ++i)
            if (i > oldCells || IsEmpty(i))
                SetMissingValue(i);
    }
    // With -1 the old spare cells are left alone: Count 6 and 8 old cells resized to 12 empties
    // only 9 to 12. When shrinking, the range is empty and nothing is written.
    const int32_t firstBeyond = newCount == -1 ? std::max(Count, oldCells) + 1 : Count + 1;
    SetEmptyCells(firstBeyond, cells);
}

void TZavVariable::SetEmptyCells(int32_t first, int32_t last)
{
    for (int32_t i = first; i <= last; ++i)
        SetEmpty(i);
}

int32_t TZavVariable::AddFloat(double)
{
    throw EAbstractError();
}

int32_t TZavVariable::AddInteger(int32_t)
{
    throw EAbstractError();
}

int32_t TZavVariable::AddString(const std::string &)
{
    throw EAbstractError();
}

void TZavVariable::InsertCases(int32_t index, int32_t n)
{
    const int32_t oldCount = Count;
    // Raised before the cells are filled, because SetMissingValue may itself extend Count.
    // Inserting 2 cases at 6 with Count 5 would otherwise lift it to 7 first, and adding 2
    // afterwards would give 9.
    Count += n;
    try {
        InsertMissingCells(index, n);
    } catch (...) {
        Count = oldCount;
        throw;
    }
}

void TZavVariable::InsertMissingCells(int32_t index, int32_t n)
{
    GetData().Insert(index, n);
    for (int32_t i = index; i < index + n; ++i)
        SetMissingValue(i);
}

void TZavVariable::DeleteCases(int32_t index, int32_t n)
{
    // The range must lie within the cases, as Count drops by n without a check.
    GetData().Delete(index, n);
    Count -= n;
}

void TZavVariable::GetSortIndex(THugeLongIntArray &indexArray, int32_t lo, int32_t hi, bool ascending)
{
    GetData().MergeSort(&indexArray, lo, hi, ascending, true, false);
}

void TZavVariable::RemoveMissing()
{
    // One pass that closes the gaps, the same as deleting each case that
    // holds no value from the last to the first, without moving the cells
    // behind it once per deleted case.
    SetLength(Count, -1);
    THugeArray &data = GetData();
    // Since kept never passes i, no unread cell is overwritten. From 4, missing, 7, empty, 9 the 7
    // moves to cell 2 and the 9 to cell 3, and the storage is then cut to 3 cells.
    int32_t kept = 0;
    for (int32_t i = 1; i <= Count; ++i) {
        if (IsMissing(i) || IsEmpty(i))
            continue;
        ++kept;
        if (kept != i)
            data.SetAsVariant(kept, data.GetAsVariant(i));
    }
    data.SetCount(kept);
    Count = kept;
}

void TZavVariable::SetAllMissing()
{
    for (int32_t i = 1; i <= Count; ++i)
        SetMissingValue(i);
}

void TZavVariable::Assign(const TZavVariable &source)
{
    // Cells and Count are left to the concrete class, and Decimals stays the target's own. The
    // filter value travels as a variant, so source and target may differ in class.
    Converting = false;
    Name = source.Name;
    FilterRelation = source.FilterRelation;
    SetFilterValue(source.GetFilterValue());
}

void TZavVariable::SetName(const std::string &name)
{
    Name = name;
    std::replace(Name.begin(), Name.end(), '"', '\'');
}

int32_t TZavVariable::GetLastValid() const
{
    for (int32_t i = Count; i >= 1; --i)
        if (!IsMissing(i) && !IsEmpty(i))
            return i;
    return 0;
}

int32_t TZavVariable::GetIndex() const
{
    if (!Owner)
        return -1;
    // Matches by address, not by name, and the result is 1-based; -1 means no owner or not in its
    // list.
    for (int32_t i = 1; i <= Owner->VarCount(); ++i)
        if (Owner->GetVar(i) == this)
            return i;
    return -1;
}

bool TZavVariable::HasMissing() const
{
    // Only the missing marker counts here; unlike IsAllMissing, this goes through all cases and
    // ignores empty cells.
    for (int32_t i = 1; i <= Count; ++i)
        if (IsMissing(i))
            return true;
    return false;
}

bool TZavVariable::CopyMissing(const TZavVariable &source, int32_t i)
{
    // A source cell without a value inside the case range is taken as
    // missing too: the converted variable must stay savable.
    if (!source.IsMissing(i) && !source.IsEmpty(i))
        return false;
    // The true result tells the caller that the case is finished and needs no conversion.
    SetMissingValue(i);
    return true;
}

EZavInvalidVarAccess TZavVariable::InvalidAccessError(const std::string &kind) const
{
    return EZavInvalidVarAccess(
        Format("An invalid attempt was made to access the variable '%s' as a %s variable", Name, kind));
}

void TZavVariable::Grow()
{
    const int32_t capacity = GetCapacity();
    // Larger arrays grow by a quarter, so repeated appends seldom resize: 0 becomes 4, 8 becomes
    // 12, 9 becomes 25, 64 becomes 80 and 100 becomes 125.
    const int32_t step = capacity < 9 ? 4 : capacity <= 64 ? 16 : capacity / 4;
    SetCapacity(capacity + step);
}

void TZavVariable::SortValues()
{
    GetData().QuickSort(nullptr, false);
}

int32_t TZavVariable::MaxStringLength() const
{
    int32_t longest = 0;
    for (int32_t i = 1; i <= Count; ++i)
        longest = std::max(longest, static_cast<int32_t>(Utf8Length(GetAsString(i))));
    return longest;
}

void TZavVariable::ExtendCountTo(int32_t i)
{
    if (i <= Count)
        return;
    const int32_t oldCount = Count;
    // Set before the loop, so that a SetMissingValue which calls back here returns at once. Going
    // from Count 2 to case 6 fills cases 3 to 5; the caller has already stored case 6.
    Count = i;
    for (int32_t j = oldCount + 1; j < i; ++j)
        if (IsEmpty(j))
            SetMissingValue(j);
}

void TZavVariable::EnsureCell(int32_t i)
{
    // Grows by one step at most, which is enough for an append at Count + 1; a caller that jumps
    // further ahead must size the storage first.
    if (i > GetCapacity())
        Grow();
}

void TZavVariable::WarnConversion(const char *pattern, const TZavVariable &source)
{
    // The pattern needs exactly one %s, which takes the source variable's name.
    ShowTypeConversionWarning(Format(pattern, source.Name));
}

void ShowTypeConversionWarning(const std::string &message)
{
    // Conversion and file-reading warnings both pass through here and so share one dialog key.
    DontShowAgainDlg(message, "TypeConvMissing", mtWarning, mbOK);
}

void WarnFileValuesMadeMissing()
{
    ShowTypeConversionWarning("Error converting data\r\n\r\nSome data being read from the file are not "
                              "compatible with the type of variable. These have been replaced with missing values.");
}

} // namespace zav
