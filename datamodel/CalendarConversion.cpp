/*
 * Helpers that turn numbers into dates, weekdays and ISO weeks for the calendar conversions; those
 * that return an optional give nothing for input out of range, which ConvertCases then records as
 * a missing case.
 */
#include "datamodel/CalendarConversion.h"

#include "base/DateUtils.h"
#include "base/Locale.h"
#include "base/Rounding.h"
#include "base/StrFormat.h"
#include "datamodel/ZavMarkers.h"
#include "foundation/MessageSink.h"

#include <cmath>

namespace zav {

std::optional<double> NumberInRange(double value, double lo, double hi)
{
    if (value == InvalidValue || value == MissingValue || !(value >= lo && value <= hi))
        return std::nullopt;
    return value;
}

std::optional<double> DateOfDayInYear(int year, double day)
{
    // The range test stands before Round so that NaN and huge values never reach it. In a common
    // year day 60 gives 1 March and day 366 gives nothing.
    if (!(day >= 0.5 && day < 367))
        return std::nullopt;
    const int n = Round(day);
    if (n < 1 || n > (IsLeapYearNum(year) ? 366 : 365))
        return std::nullopt;
    return FirstDateOfYear(year) + n - 1;
}

std::optional<double> MondayOfISOWeek(int year, double week)
{
    if (!(week >= 0.5 && week < 54))
        return std::nullopt;
    const int n = Round(week);
    if (n < 1 || n > ISOWeeksInYear(year))
        return std::nullopt;
    // 4 January lies in week 1 of every ISO year, so week 3 starts 14 days after the Monday of
    // that week.
    return StartOfISOWeek(EncodeDateInt(year, 1, 4)) + 7.0 * (n - 1);
}

int DateDayOfWeek(double date)
{
    return ISODayOfWeek(date);
}

int DateISOWeek(double date)
{
    uint8_t week = 0;
    uint16_t year = 0;
    DateToISOWeek(date, week, year);
    return week;
}

std::string DayNameOfNumber(int day)
{
    // The locale lists Sunday first; day 7 (Sunday) is its entry 0.
    return CurrentLocale().LongDayNames[static_cast<size_t>(day % 7)];
}

bool IsTextSource(const TZavVariable &source)
{
    return source.VarType == vtLabel || source.VarType == vtSubgroup;
}

void ShowConversionWarning(const char *pattern, const std::string &sourceName)
{
    ShowTypeConversionWarning(Format(pattern, sourceName));
}

} // namespace zav
