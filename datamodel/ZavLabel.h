#pragma once

#include "datamodel/ZavMarkers.h"
#include "datamodel/ZavVariable.h"

namespace zav {

// Free text per case (case names, notes), stored without surrounding
// blanks and with apostrophes for double quotes; MissingLabel for a
// missing case, EmptyLabel for a cell never filled.
class TZavLabel : public TZavVariable {
public:
    TZavLabel(TZavVarOwner *owner, int32_t capacity, const std::string &name);
    const char *ClassName() const override { return "TZavLabel"; }

    THugeStringArray Data;
    std::string FilterText = "0";

    THugeArray &GetData() override { return Data; }
    const THugeArray &GetData() const override { return Data; }
    void SetMissingValue(int32_t i) override { SetText(i, MissingLabel); }
    void SetEmpty(int32_t i) override { Data.SetItem(i, EmptyLabel); }
    bool IsMissing(int32_t i) const override { return Data.GetItem(i) == MissingLabel; }
    bool IsEmpty(int32_t i) const override { return Data.GetItem(i) == EmptyLabel; }
    bool FailsFilter(int32_t i) const override;
    std::string GetFileText(int32_t i) const override;
    void SetFileText(int32_t i, const std::string &token) override;
    // A token that stood between double quotes in the file: always text,
    // so a label reading "." stays a label; empty quotes give a missing case.
    void SetQuotedFileText(int32_t i, const std::string &token);
    double GetAsFloat(int32_t i) const override;
    void SetAsFloat(int32_t i, double value) override;
    // The text as a whole number, EmptyInt when it is none.
    int32_t GetAsInteger(int32_t i) const override;
    void SetAsInteger(int32_t i, int32_t value) override { SetText(i, std::to_string(value)); }
    std::string GetAsString(int32_t i) const override;
    void SetAsString(int32_t i, const std::string &text) override { SetText(i, text); }
    // The stored text, markers included.
    TVariant GetAsVariant(int32_t i) const override { return TVariant(GetText(i)); }
    void SetAsVariant(int32_t i, const TVariant &value) override;
    TVariant GetFilterValue() const override { return TVariant(FilterText); }
    void SetFilterValue(const TVariant &value) override { FilterText = VariantToString(value); }
    std::string GetFilterText() const override { return FilterText; }
    int32_t AddString(const std::string &text) override;
    void Assign(const TZavVariable &source) override;

    const std::string &GetText(int32_t i) const { return Data.GetItem(i); }
    // Trimmed, double quotes turned into apostrophes; an empty text makes
    // the case missing.
    void SetText(int32_t i, const std::string &text);
    const std::string &GetFilterLabel() const { return FilterText; }
    void SetFilterText(const std::string &text) { FilterText = text; }

private:
    bool HoldsNoValue(int32_t i) const { return IsMissing(i) || IsEmpty(i); }
};

} // namespace zav
