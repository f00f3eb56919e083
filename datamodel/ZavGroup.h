#pragma once

#include "datamodel/ZavMarkers.h"
#include "datamodel/ZavVariable.h"

#include <vector>

namespace zav {

// A subgrouping variable: a list of labels and, per case, the 0-based
// position of its label (MissingInt for a missing case, EmptyInt for a
// cell never filled). Label look-up ignores case but not blanks.
class TZavGroup : public TZavVariable {
public:
    TZavGroup(TZavVarOwner *owner, int32_t capacity, const std::string &name);
    const char *ClassName() const override { return "TZavGroup"; }

    THugeIntArray Data;
    std::vector<std::string> Labels;
    std::string FilterLabel = "0";

    THugeArray &GetData() override { return Data; }
    const THugeArray &GetData() const override { return Data; }
    void SetMissingValue(int32_t i) override { SetLabelIndex(i, MissingInt); }
    void SetEmpty(int32_t i) override;
    bool IsMissing(int32_t i) const override;
    bool IsEmpty(int32_t i) const override;
    bool FailsFilter(int32_t i) const override;
    std::string GetFileText(int32_t i) const override;
    void SetFileText(int32_t i, const std::string &token) override;
    double GetAsFloat(int32_t i) const override;
    void SetAsFloat(int32_t i, double value) override;
    int32_t GetAsInteger(int32_t i) const override { return GetLabelIndex(i); }
    // A label position; one that names no label gives a missing case, so
    // every case keeps an index into Labels.
    void SetAsInteger(int32_t i, int32_t value) override;
    std::string GetAsString(int32_t i) const override;
    // Empty text gives a missing case; a new text is appended as a label.
    void SetAsString(int32_t i, const std::string &text) override;
    TVariant GetAsVariant(int32_t i) const override { return TVariant(GetAsString(i)); }
    void SetAsVariant(int32_t i, const TVariant &value) override;
    TVariant GetFilterValue() const override { return TVariant(FilterLabel); }
    void SetFilterValue(const TVariant &value) override { FilterLabel = VariantToString(value); }
    // The label position plus 1 (the grid's combo cell has an empty first item).
    std::string GetCellData(int32_t i) const override;
    std::string GetFilterText() const override { return FilterLabel; }
    void SaveToStream(TStream &stream) const override;
    void LoadFromStream(TStream &stream) override;
    int32_t AddString(const std::string &text) override;
    // Reorders the labels first (numerically when all are numbers), for good.
    void GetSortIndex(THugeLongIntArray &indexArray, int32_t lo, int32_t hi, bool ascending) override;
    void Assign(const TZavVariable &source) override;

    int32_t GetLabelIndex(int32_t i) const { return Data.GetItem(i); }
    void SetLabelIndex(int32_t i, int32_t index);
    // Label i (0-based), or the empty text outside the list.
    std::string GetLabel(int32_t i) const;
    int32_t GetLabelCount() const { return static_cast<int32_t>(Labels.size()); }
    // The last label exactly equal to the text; -1 when none.
    int32_t IndexOfLabel(const std::string &text) const;
    void RemoveUnusedLabels();
    // The labels in the given order, every case keeping its text; a label
    // the order lacks stays (after the others) only while a case uses it.
    void ArrangeLabels(const std::vector<std::string> &order);
    bool AllLabelsNumeric() const;
    const std::string &GetFilterLabel() const { return FilterLabel; }
    void SetFilterLabel(const std::string &text) { FilterLabel = text; }

protected:
    bool HoldsNoValue(int32_t i) const { return IsMissing(i) || IsEmpty(i); }
    // The position of the label equal to the text ignoring case, the text
    // appended when it is new.
    int32_t LabelPosition(const std::string &text);
    void ConvertFrom(const TZavVariable &source);

private:
    // Per label: some case names it.
    std::vector<bool> UsedLabels() const;
    // Label k becomes moved[k] of the new list in every case.
    void MoveLabels(const std::vector<int32_t> &moved, std::vector<std::string> labels);
};

// How a date source is summarised by a subgrouping.
enum TZavDateSummary : uint8_t {
    dsNone = 0,
    dsDayOfWeek = 1,  // "DOW"
    dsMonth = 2,      // "MOY"
    dsWeek = 3,       // "WOY"
    dsDayOfYear = 4,  // "DOY"
};

// The subgrouping a data set builds from one of its variables at analysis
// time; remembers that variable and how dates were summarised.
class TZavTempGroup : public TZavGroup {
public:
    TZavTempGroup(TZavVarOwner *owner, int32_t capacity, const std::string &name)
        : TZavGroup(owner, capacity, name)
    {
    }
    const char *ClassName() const override { return "TZavTempGroup"; }

    TZavDateSummary Summary = dsNone;
    // 1-based index in the owner of the source variable; 0 for none.
    int32_t SourceIndex = 0;

    TZavVariable *GetSourceVar() const;
    // Unchanged when the variable is not in the owner's list.
    void SetSourceVar(const TZavVariable *variable);
    void SetSummaryType(TZavDateSummary summary) { Summary = summary; }
    void Assign(const TZavVariable &source) override;
};

} // namespace zav
