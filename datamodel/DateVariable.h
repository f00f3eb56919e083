#pragma once

#include "datamodel/ZavFloat.h"

#include <string_view>

namespace zav {

// Dates: date values, days since 30 December 1899.
class TZavDate : public TZavFloat {
public:
    TZavDate(TZavVarOwner *owner, int32_t capacity, const std::string &name);
    const char *ClassName() const override { return "TZavDate"; }

    // In the locale's short date format.
    std::string GetAsString(int32_t i) const override;
    // As GetAsString, with month names shown as numbers.
    std::string GetEditorText(int32_t i) const override;
    // "MMDDYYYY".
    std::string GetCellData(int32_t i) const override;
    // Lenient date text; anything else gives a missing case.
    void SetAsString(int32_t i, const std::string &text) override;
    std::string GetFilterText() const override;
    // "yyyy-mm-dd": the day alone.
    std::string GetFileText(int32_t i) const override;
    // Some date holds a time of day, which the data file does not keep.
    bool HoldsTimesOfDay() const;
    void SetFileText(int32_t i, const std::string &token) override;
    double GetAsDateTime(int32_t i) const override { return GetDat(i); }
    void SetAsDateTime(int32_t i, double value) override { SetDat(i, value); }
    void Assign(const TZavVariable &source) override;

    // The date summaries of subgrouping; missing cases give MissingValue,
    // MissingInt or the empty text.
    double GetDayOfWeekAngle(int32_t i) const;
    std::string GetDayName(int32_t i) const;
    int32_t GetDayOfYear(int32_t i) const;
    std::string GetDayOfYearText(int32_t i) const;
    double GetMonthAngle(int32_t i) const;
    std::string GetMonthName(int32_t i) const;
    int32_t GetISOWeek(int32_t i) const;
    std::string GetISOWeekText(int32_t i) const;

private:
    void ConvertFrom(const TZavVariable &source);
};

// The short date format with month names turned into month numbers, as
// the data editor shows dates.
std::string NumericMonthDateFormat(const std::string &format);

// The date of a data file's token: year, month and day as whole numbers
// in characters 1-4, 6-7 and 9-10 ("yyyy-mm-dd"); false when they make no
// date.
bool ReadIsoDate(std::string_view token, double &date);

} // namespace zav
