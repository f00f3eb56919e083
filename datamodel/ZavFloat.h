#pragma once

#include "datamodel/ZavMarkers.h"
#include "datamodel/ZavVariable.h"

#include <vector>

namespace zav {

bool IsMarkerValue(double value);

// Linear data, and the base of every class that stores one double per
// case. Cells beyond Count hold EmptyValue.
class TZavFloat : public TZavVariable {
public:
    TZavFloat(TZavVarOwner *owner, int32_t capacity, const std::string &name);
    const char *ClassName() const override { return "TZavFloat"; }

    THugeDoubleArray Data;
    // Index in the owner's list of the linear partner of a vector pair; 0 for none.
    int32_t PairedVar = 0;
    // The filter value in storage units.
    double FilterNumber = 0;
    // Stored value = user's value times Scale.
    uint8_t Scaled = 0;
    double Scale = 1;
    // Largest value accepted when numbers are converted into this type.
    double ValidMax = 1.7e308;

    THugeArray &GetData() override { return Data; }
    const THugeArray &GetData() const override { return Data; }
    void SetMissingValue(int32_t i) override;
    void SetEmpty(int32_t i) override;
    // Final and inline, so that loops over a million cases of a known
    // number variable pay no call per case.
    bool IsMissing(int32_t i) const final
    {
        const double value = Data.GetItem(i);
        return value == MissingValue || value == MissingInt;
    }
    bool IsEmpty(int32_t i) const final { return Data.GetItem(i) == EmptyValue; }
    bool FailsFilter(int32_t i) const override;
    std::string GetFileText(int32_t i) const override;
    void SetFileText(int32_t i, const std::string &token) override;
    double GetAsFloat(int32_t i) const override;
    // What GetAsFloat gives in a linear variable (this class itself),
    // without a call: for loops over a million cases.
    double LinearValue(int32_t i) const { return UserValue(i, Data.GetItem(i)); }
    void SetAsFloat(int32_t i, double value) override;
    // What SetAsFloat does in a linear variable (this class itself) to a
    // case up to Count, without a call: for loops over a million cases.
    void SetLinearCase(int32_t i, double value) { Data.SetItem(i, ToStored(value)); }
    int32_t GetAsInteger(int32_t i) const override;
    void SetAsInteger(int32_t i, int32_t value) override;
    std::string GetAsString(int32_t i) const override;
    void SetAsString(int32_t i, const std::string &text) override;
    TVariant GetAsVariant(int32_t i) const override;
    void SetAsVariant(int32_t i, const TVariant &value) override;
    TVariant GetFilterValue() const override { return TVariant(FilterNumber); }
    void SetFilterValue(const TVariant &value) override;
    std::string GetCellData(int32_t i) const override;
    std::string GetEditorText(int32_t i) const override;
    // Case i as GetFileText and GetAsString write it, with the given decimals.
    std::string FileText(int32_t i, int decimals) const;
    std::string FixedText(int32_t i, int decimals) const;
    std::string GetFilterText() const override;
    int32_t AddFloat(double value) override;
    int32_t AddInteger(int32_t value) override;
    void Assign(const TZavVariable &source) override;

    // The stored double of case i.
    virtual double GetDat(int32_t i) const;
    // Stores a double in case i, growing the storage by one step when i
    // lies beyond it and making the cells between Count and i missing.
    virtual void SetDat(int32_t i, double value);
    // Over the cases that hold a value; -999 when there are none (fewer
    // than two for the standard deviation).
    virtual double GetMean() const;
    virtual double GetStdDev() const;
    double GetMaxValue() const;
    double GetMinValue() const;
    // The distinct stored values, ascending.
    void GetUniqueValues(std::vector<double> &values) const;
    double GetFilterNumber() const { return FilterNumber; }
    void SetFilterNumber(double value) { FilterNumber = value; }
    void SetPairedVar(const TZavVariable *variable);
    TZavFloat *GetPairedVar() const;

protected:
    TZavFloat(TZavVarOwner *owner, int32_t capacity, const std::string &name, TZavVarType type);
    // A case that holds no value.
    bool HoldsNoValue(int32_t i) const { return IsMissing(i) || IsEmpty(i); }
    // The user's value of case i from its stored double.
    double UserValue(int32_t i, double stored) const { return Scaled && !HoldsNoValue(i) ? stored / Scale : stored; }
    // Value of the user's unit in storage units, markers unchanged.
    double ToStored(double value) const { return Scaled && !IsMarkerValue(value) ? value * Scale : value; }
    // The storage array and Count of a number-class source, whole.
    void RawCopy(const TZavFloat &source);
    // Makes the storage ready for the cases of a conversion.
    void StartConversion(const TZavVariable &source);
    // Every class of this kind stores the missing marker as it is.
    void InsertMissingCells(int32_t index, int32_t n) override { Data.InsertFilled(index, n, MissingValue); }
};

// The decimal places the data editor shows its numbers with (Options >
// Format).
int EditorDecimals();

// The texts of cases that a data file or the clipboard takes: a number the
// data editor shows (angles, axial, proportions, percentages, linear) keeps
// every decimal the editor shows, and never fewer than its variable's own
// Decimals. The editor's decimals are read once, for a whole file or copy.
class TShownDecimals {
public:
    TShownDecimals() : m_shown(EditorDecimals()) {}

    std::string FileText(const TZavVariable &variable, int32_t i) const;
    std::string DisplayText(const TZavVariable &variable, int32_t i) const;

private:
    // The variable as a number the editor shows; none for any other.
    static const TZavFloat *ShownNumber(const TZavVariable &variable);

    int m_shown;
};

} // namespace zav
