#pragma once

#include "datamodel/ZavExceptions.h"
#include "datamodel/ZavVarType.h"
#include "foundation/HugeArray.h"
#include "foundation/ScopedFlag.h"
#include "foundation/Stream.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace zav {

class TZavVariable;

// What a variable needs of the data set that holds it: its list of
// variables, 1-based. The data set implements it.
class TZavVarOwner {
public:
    virtual ~TZavVarOwner() = default;
    virtual int32_t VarCount() const = 0;
    virtual TZavVariable *GetVar(int32_t index) const = 0;
};

// Relation of the data filter when a variable is the filter variable.
enum TZavFilterRelation : uint8_t {
    frNone = 0,
    frEqual = 1,
    frNotEqual = 2,
    frGreater = 3,
    frLess = 4,
    frGreaterEqual = 5,
    frLessEqual = 6,
    frContains = 7,
    frNotContains = 8,
};

inline constexpr std::array<const char *, 9> FilterRelationNames{
    "", "=", "<>", ">", "<", ">=", "<=", "contains", "does not contain"};

// The filter test of the text kinds: relations 1..6 compare by the
// locale's order ignoring case, 7 and 8 test upper-cased containment. True
// when the case is not kept.
bool TextFailsFilter(const std::string &text, TZavFilterRelation relation, const std::string &filter);

// A variant value is a marker when it is MissingValue or MissingInt
// (missing) or EmptyValue or EmptyInt (empty).
bool IsMissingVariant(const TVariant &value);
bool IsEmptyVariant(const TVariant &value);
// A variant as a number or a text, as the variable operations take them.
double VariantToDouble(const TVariant &value);
std::string VariantToString(const TVariant &value);

// One column of a data set: a name, a type and cases numbered from 1.
// The class decides how a case is stored, shown, parsed, filtered, sorted
// and converted; the rest of the program reaches cases only through these
// operations. The storage may hold more cells (the capacity) than there
// are cases; cells beyond Count hold the empty marker, cells inside the
// case range never do.
class TZavVariable {
public:
    virtual ~TZavVariable() = default;
    TZavVariable(const TZavVariable &) = delete;
    TZavVariable &operator=(const TZavVariable &) = delete;

    // The class name under which the class is registered.
    virtual const char *ClassName() const = 0;

    std::string Name;
    int32_t Count = 0;
    TZavVarType VarType = vtUnknown;
    // Decimal places of numbers in the data file.
    int32_t Decimals = 3;
    uint8_t Selected = 1;
    TZavVarOwner *Owner = nullptr;
    TZavFilterRelation FilterRelation = frNone;
    // Set while a class's Assign converts, so that the parents' Assign
    // copies only the common fields.
    bool Converting = false;

    int32_t GetCount() const { return Count; }
    virtual THugeArray &GetData() = 0;
    virtual const THugeArray &GetData() const = 0;
    // Stores the missing marker in case i, growing Count as any write
    // beyond it does.
    virtual void SetMissingValue(int32_t i) = 0;
    // Stores the empty marker in cell i; Count is unchanged.
    virtual void SetEmpty(int32_t i) = 0;
    // The same for cells first..last (none when last < first).
    virtual void SetEmptyCells(int32_t first, int32_t last);
    virtual bool IsMissing(int32_t i) const = 0;
    virtual bool IsEmpty(int32_t i) const = 0;
    // Case i is to be dropped by the data filter.
    virtual bool FailsFilter(int32_t i) const = 0;
    // An empty token means the data file ended early.
    void CheckFileToken(const std::string &token) const;

    bool GetAsBoolean(int32_t i) const;
    void SetAsBoolean(int32_t i, bool value);
    virtual double GetAsDateTime(int32_t i) const;
    virtual void SetAsDateTime(int32_t i, double value);
    // The case as a token of the native data file, "." when missing.
    virtual std::string GetFileText(int32_t i) const = 0;
    // Raises EConvertError for a token that does not parse.
    virtual void SetFileText(int32_t i, const std::string &token) = 0;
    // In the user's unit (proportions 0..1, percentages 0..100).
    virtual double GetAsFloat(int32_t i) const = 0;
    virtual void SetAsFloat(int32_t i, double value) = 0;
    virtual int32_t GetAsInteger(int32_t i) const = 0;
    virtual void SetAsInteger(int32_t i, int32_t value) = 0;
    // The display text, empty for a missing case.
    virtual std::string GetAsString(int32_t i) const = 0;
    // Text typed or pasted; text that does not parse gives a missing case.
    virtual void SetAsString(int32_t i, const std::string &text) = 0;
    virtual TVariant GetAsVariant(int32_t i) const = 0;
    virtual void SetAsVariant(int32_t i, const TVariant &value) = 0;
    virtual TVariant GetFilterValue() const = 0;
    virtual void SetFilterValue(const TVariant &value) = 0;
    // The grid's raw cell value.
    virtual std::string GetCellData(int32_t i) const { return GetAsString(i); }
    // Each of the first min(Count, 1000) cases is missing or empty.
    bool IsAllMissing() const;
    virtual std::string GetEditorText(int32_t i) const { return GetAsString(i); }
    virtual std::string GetFilterText() const = 0;

    // The variable's part of the binary snapshot.
    virtual void SaveToStream(TStream &stream) const;
    virtual void LoadFromStream(TStream &stream);

    // Resizes the storage to cells; newCount -1 keeps Count. Cells inside
    // the case range that hold no value become missing, cells beyond it
    // empty.
    void SetLength(int32_t cells, int32_t newCount);
    // Append a case and return its number; the classes that do not hold
    // that kind of value raise EAbstractError.
    virtual int32_t AddFloat(double value);
    virtual int32_t AddInteger(int32_t value);
    virtual int32_t AddString(const std::string &text);
    // n missing cases at index.
    void InsertCases(int32_t index, int32_t n);
    void DeleteCases(int32_t index, int32_t n);
    // Sorts cases lo..hi in place (stable, case-insensitive); indexArray
    // receives the 0-based former positions.
    virtual void GetSortIndex(THugeLongIntArray &indexArray, int32_t lo, int32_t hi, bool ascending);
    void SetMissing(int32_t i) { SetMissingValue(i); }
    // Trims the storage to Count, then deletes every missing or empty case.
    void RemoveMissing();
    void SetAllMissing();

    // Converts the source's cases into this class (a type change), or
    // copies a source of the same class.
    virtual void Assign(const TZavVariable &source);

    // Double quotes become apostrophes, so a name can be written between
    // double quotes.
    void SetName(const std::string &name);
    // The highest case that is neither missing nor empty; 0 for none.
    int32_t GetLastValid() const;
    // 1-based position in the owner's list; -1 without owner or outside it.
    int32_t GetIndex() const;
    std::string GetTypeName() const { return VarTypeName(VarType); }
    bool HasMissing() const;
    // When case i of source is missing or holds no value, case i becomes
    // missing and the result is true.
    bool CopyMissing(const TZavVariable &source, int32_t i);
    EZavInvalidVarAccess InvalidAccessError(const std::string &kind) const;
    int32_t GetCapacity() const { return GetData().Count(); }
    void SetCapacity(int32_t cells) { SetLength(cells, -1); }
    void Grow();
    // Ascending, in place (the statistics sort their working copies).
    void SortValues();
    int32_t MaxStringLength() const;
    void SetSelected(bool value) { Selected = value ? 1 : 0; }

protected:
    // Reads Decimals from the settings; a storage class then makes its
    // storage of capacity empty cells and calls FinishCreate.
    TZavVariable(TZavVarOwner *owner, TZavVarType type);
    // Every cell empty, and the type name when name is empty.
    void FinishCreate(int32_t capacity, const std::string &name);
    // Count grows to case i; cells in between that hold no value become
    // missing. Called after case i was stored.
    void ExtendCountTo(int32_t i);
    // Grows the storage by one step when cell i lies beyond it.
    void EnsureCell(int32_t i);
    // Shows the "TypeConvMissing" warning with the source's name.
    static void WarnConversion(const char *pattern, const TZavVariable &source);
    // Opens n cells at index and makes each of them missing; Count has
    // already grown by n.
    virtual void InsertMissingCells(int32_t index, int32_t n);
};

// "Error converting data\r\n\r\nSome data in variable '%s' ..." texts.
extern const char *const CircularRangeWarning;

// The "TypeConvMissing" warning, which the user may switch off: values
// that did not suit their new type have become missing.
void ShowTypeConversionWarning(const std::string &message);
// The same for values of a file being read that do not suit the type of
// their variable.
void WarnFileValuesMadeMissing();

// Runs a class's own conversion once per Assign call; the parents' Assign
// then sees Converting and copies only the common fields, and
// TZavVariable::Assign clears it. A conversion that returns false has
// left the source to a parent's conversion; one that raises leaves the
// flag clear.
template <typename Fn>
void ConvertOnce(TZavVariable &target, Fn convert)
{
    if (target.Converting)
        return;
    TScopedFlag converting(target.Converting);
    if constexpr (std::is_void_v<std::invoke_result_t<Fn>>) {
        convert();
        converting.Keep();
    } else if (convert()) {
        converting.Keep();
    }
}

} // namespace zav
