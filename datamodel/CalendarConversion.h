#pragma once

#include "base/Exceptions.h"
#include "datamodel/ZavFloat.h"

#include <optional>

namespace zav {

// Shared steps of the conversions into the calendar, compass and date
// variables.

// Fills target from source case by case: a missing or empty source case is
// copied as such; any other gets value(i), or becomes missing when value
// gives nothing or raises a conversion error. Returns whether some case was
// lost that way.
template <typename ValueFn>
bool ConvertCases(TZavFloat &target, const TZavVariable &source, ValueFn value)
{
    bool lost = false;
    for (int32_t i = 1; i <= source.Count; ++i) {
        if (target.CopyMissing(source, i))
            continue;
        std::optional<double> converted;
        try {
            converted = value(i);
        } catch (const EConvertError &) {
            converted.reset();
        }
        if (converted) {
            target.SetDat(i, *converted);
        } else {
            target.SetMissingValue(i);
            lost = true;
        }
    }
    target.Count = source.Count;
    return lost;
}

// A number when it lies in lo..hi; nothing for InvalidValue or outside.
std::optional<double> NumberInRange(double value, double lo, double hi);

// The date with the given day number (rounded) in the year; nothing when
// the year has no such day.
std::optional<double> DateOfDayInYear(int year, double day);
// The Monday of the ISO week (rounded) of the year; nothing when the year
// has no such week.
std::optional<double> MondayOfISOWeek(int year, double week);

// Monday-first day number 1..7 of a date.
int DateDayOfWeek(double date);
int DateISOWeek(double date);

// The locale's long day name of a Monday-first day number 1..7.
std::string DayNameOfNumber(int day);

// Source is of the text classes (label or subgroup).
bool IsTextSource(const TZavVariable &source);

// Shows the "TypeConvMissing" warning with the source's name.
void ShowConversionWarning(const char *pattern, const std::string &sourceName);

} // namespace zav
