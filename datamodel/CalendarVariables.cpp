/*
 * Stores times, weekdays, months, weeks and days of the year as circular data and converts other
 * variables into them. Times, weekdays and months are kept as angles, and their text and numbers
 * are worked out on each read; weeks and days of the year are kept as the number itself, and the
 * angle is worked out from it. Assign hands the conversion to ConvertOnce and then calls the base
 * Assign. A conversion runs through ConvertCases, which turns unusable cases into missing ones,
 * and shows at most one warning for the whole variable.
 */
#include "datamodel/CalendarVariables.h"

#include "base/DateUtils.h"
#include "base/Locale.h"
#include "base/Rounding.h"
#include "base/StrFormat.h"
#include "datamodel/CalendarConversion.h"
#include "datamodel/CircConvert.h"
#include "datamodel/CircText.h"
#include "datamodel/DateTimeText.h"
#include "datamodel/NumberText.h"
#include "datamodel/ZavMarkers.h"
#include "foundation/StrToInt.h"

#include <cmath>

namespace zav {

namespace {

const char *const TimeWarning =
    "Error converting data\r\n\r\nSome data in variable '%s' could not be converted to valid times. These have "
    "been replaced with missing values. Choose Edit|Undo if this is not acceptable. \r\n\r\nAlso check that "
    "the time settings in the Windows Control Panel (Regional Settings) match those used in this file.";
const char *const DayWarning =
    "Error converting data\r\n\r\nSome data in variable '%s' could not be converted to valid days of the "
    "week. These have been replaced with missing values. Choose Edit|Undo if this is not acceptable. ";
const char *const MonthWarning =
    "Error converting data\r\n\r\nSome data in variable '%s' could not be converted to valid months of the "
    "year. These have been replaced with missing values. Choose Edit|Undo if this is not acceptable. ";
const char *const WeekWarning =
    "Error converting data\r\n\r\nSome data in variable '%s' could not be converted to valid weeks of the "
    "year. These have been replaced with missing values. Choose Edit|Undo if this is not acceptable. ";
const char *const DayOfYearWarning =
    "Error converting data\r\n\r\nSome data in variable '%s' could not be converted to valid days of the "
    "year. These have been replaced with missing values. Choose Edit|Undo if this is not acceptable. ";

// Reference year of the month conversions: a common year whose 1 January
// is a Monday, so its ISO weeks start on 1 January.
constexpr int MonthReferenceYear = 2001;

std::string TimeText(const std::string &pattern, double angle)
{
    return FormatDateTimeText(pattern, AngleToDayFraction(angle));
}

// A Monday-first day number from a whole number 1..7 or the start of a
// day name; nothing otherwise.
std::optional<int> DayFromText(const std::string &text)
{
    // Text that reads as a whole number is settled here: "8" gives nothing and is not tried as a
    // day name.
    if (const auto number = TextToInteger(text))
        return *number >= 1 && *number <= 7 ? std::optional<int>(*number) : std::nullopt;
    // The name lookup counts from Sunday and gives 0 for no match, so 0 must be caught before the
    // shift to Monday-first, where Sunday goes from 1 to 7 and Monday from 2 to 1.
    const int sundayFirst = DayNameToNum(text);
    return sundayFirst == 0 ? std::nullopt : std::optional<int>(PrevDayOfWeek(sundayFirst));
}

std::optional<int> MonthFromText(const std::string &text)
{
    // As with days, a whole number is final: "13" gives nothing and is not looked up as a month
    // name.
    if (const auto number = TextToInteger(text))
        return *number >= 1 && *number <= 12 ? std::optional<int>(*number) : std::nullopt;
    const int month = MonthNameToNum(text);
    return month == 0 ? std::nullopt : std::optional<int>(month);
}

// A whole number 1..limit from a data-file token; EConvertError otherwise.
int FileNumber(const std::string &token, int limit)
{
    const auto number = TextToInteger(token);
    if (!number)
        throw EConvertError(Format("'%s' is not a valid integer value", token));
    if (*number < 1 || *number > limit)
        throw EConvertError(Format("'%s' is out of range (1-%d)", token, limit));
    return *number;
}

// Asks for GetAngle and not GetDat, because week and day-of-year variables store their number, not
// degrees. The source must be circular: the cast throws std::bad_cast otherwise, which
// ConvertCases does not catch, so callers check the type first.
double SourceAngle(const TZavVariable &source, int32_t i)
{
    return dynamic_cast<const TZavCircular &>(source).GetAngle(i);
}

} // namespace

// ---------------------------------------------------------------- TZavTime

bool TZavTime::EditorShowsSeconds = false;

TZavTime::TZavTime(TZavVarOwner *owner, int32_t capacity, const std::string &name)
    : TZavCircular(owner, capacity, name, vtTime)
{
}

std::string TZavTime::GetAsString(int32_t i) const
{
    if (HoldsNoValue(i))
        return {};
    return TimeText(CurrentLocale().LongTimeFormat, GetDat(i));
}

std::string TZavTime::GetEditorText(int32_t i) const
{
    if (EditorShowsSeconds || HoldsNoValue(i))
        return GetAsString(i);
    return TimeText(WithoutSeconds(CurrentLocale().LongTimeFormat), GetDat(i));
}

// The pattern is fixed, so the cell text does not change with the locale's time format as
// GetAsString does.
std::string TZavTime::GetCellData(int32_t i) const
{
    if (HoldsNoValue(i))
        return {};
    return TimeText("HHmmss", GetDat(i));
}

void TZavTime::SetAsString(int32_t i, const std::string &text)
{
    const double time = StrToTimeValue(text);
    // The missing marker is passed on as it is; put through TimeToAngle it would be scaled like a
    // time and no longer be recognised as missing.
    SetDat(i, time == MissingValue ? MissingValue : TimeToAngle(time));
}

std::string TZavTime::GetFilterText() const
{
    return TimeText(CurrentLocale().LongTimeFormat, FilterNumber);
}

std::string TZavTime::GetFileText(int32_t i) const
{
    if (HoldsNoValue(i))
        return ".";
    return AngleToTimeStr(GetDat(i), true);
}

void TZavTime::SetFileText(int32_t i, const std::string &token)
{
    CheckFileToken(token);
    if (token == ".")
        SetMissingValue(i);
    else
        SetDat(i, TimeStrToAngle(token));
}

void TZavTime::Assign(const TZavVariable &source)
{
    const auto type = source.VarType;
    // Only these sources need converting: non-circular ones hold no angles, and the two calendar
    // kinds hold week or day numbers that would be misread as degrees if copied.
    if (!IsCircularType(type) || type == vtWeekOfYear || type == vtDayOfYear) {
        ConvertOnce(*this, [&] {
            StartConversion(source);
            const bool lost = ConvertCases(*this, source, [&](int32_t i) -> std::optional<double> {
                if (IsCircularType(type))
                    return SourceAngle(source, i);
                // Any non-circular source, numeric ones included, is read through its text.
                // ConvertCases has already dealt with missing and empty cases, so a missing result
                // here counts as a lost value and leads to the warning.
                const double time = StrToTimeValue(source.GetAsString(i));
                return time == MissingValue ? std::nullopt : std::optional<double>(TimeToAngle(time));
            });
            if (lost)
                ShowConversionWarning(TimeWarning, source.Name);
        });
    }
    // Other circular kinds: the angles are copied as they stand.
    TZavCircular::Assign(source);
}

// ---------------------------------------------------------- TZavNamedCycle

TZavNamedCycle::TZavNamedCycle(TZavVarOwner *owner, int32_t capacity, const std::string &name, TZavVarType type,
                               int32_t units)
    : TZavCircular(owner, capacity, name, type), Units(units)
{
    // The width of one unit in degrees: 30 for the 12 months, about 51.43 for the 7 days.
    GroupWidth = 360.0 / units;
    GroupingAsked = 1;
}

std::string TZavNamedCycle::GetAsString(int32_t i) const
{
    if (HoldsNoValue(i))
        return {};
    // The stored angle need not be the one AngleOfUnit gives; UnitOfAngle finds the unit it
    // belongs to. The derived classes supply both this mapping and the names.
    return UnitName(UnitOfAngle(GetDat(i)));
}

std::string TZavNamedCycle::GetCellData(int32_t i) const
{
    if (HoldsNoValue(i))
        return {};
    return std::to_string(UnitOfAngle(GetDat(i)));
}

void TZavNamedCycle::SetAsString(int32_t i, const std::string &text)
{
    // Text that names no unit is stored as missing without an error, unlike a bad token in
    // SetFileText, which raises EConvertError.
    const auto unit = UnitFromText(text);
    SetDat(i, unit ? AngleOfUnit(*unit) : MissingValue);
}

int32_t TZavNamedCycle::GetAsInteger(int32_t i) const
{
    // Both markers are tested before the angle is used, since UnitOfAngle would treat a marker as
    // degrees. Missing and empty keep separate integer markers here, while the text forms show
    // them alike.
    if (IsMissing(i))
        return MissingInt;
    if (IsEmpty(i))
        return EmptyInt;
    return UnitOfAngle(GetDat(i));
}

void TZavNamedCycle::SetAsInteger(int32_t i, int32_t value)
{
    if (value == MissingInt)
        SetMissingValue(i);
    else
        SetDat(i, AngleOfUnit(value));
}

std::string TZavNamedCycle::GetFilterText() const
{
    // FilterNumber is an angle here, like the data, so it takes the same way to a name as a case
    // does.
    return UnitName(UnitOfAngle(FilterNumber));
}

std::string TZavNamedCycle::GetFileText(int32_t i) const
{
    if (HoldsNoValue(i))
        return ".";
    return std::to_string(UnitOfAngle(GetDat(i)));
}

void TZavNamedCycle::SetFileText(int32_t i, const std::string &token)
{
    CheckFileToken(token);
    // GetFileText writes "." for a case without a value, and it comes back as missing. Other
    // tokens must be whole numbers from 1 to Units, so "8" raises an error for a weekday.
    if (token == ".")
        SetMissingValue(i);
    else
        SetDat(i, AngleOfUnit(FileNumber(token, Units)));
}

void TZavNamedCycle::Assign(const TZavVariable &source)
{
    ConvertOnce(*this, [&] { ConvertFrom(source); });
    TZavCircular::Assign(source);
}

// ----------------------------------------------------------------- TZavDOW

TZavDOW::TZavDOW(TZavVarOwner *owner, int32_t capacity, const std::string &name)
    : TZavNamedCycle(owner, capacity, name, vtDayOfWeek, 7)
{
}

int TZavDOW::UnitOfAngle(double angle) const
{
    return AngleToDayOfWeek(angle);
}

double TZavDOW::AngleOfUnit(int unit) const
{
    return DayOfWeekToAngle(unit);
}

std::string TZavDOW::UnitName(int unit) const
{
    return DayNameOfNumber(unit);
}

std::optional<int> TZavDOW::UnitFromText(const std::string &text) const
{
    return DayFromText(text);
}

void TZavDOW::ConvertFrom(const TZavVariable &source)
{
    const auto type = source.VarType;
    // The same kind needs no conversion: no case passes through the steps below and no warning can
    // arise.
    if (type == vtDayOfWeek) {
        RawCopy(dynamic_cast<const TZavFloat &>(source));
        return;
    }
    StartConversion(source);
    // The weekday of a day number depends on the year, so the year is read once and shared by all
    // cases. Day 366 becomes missing when the current year is a common one.
    const int year = CurrentYear();
    const bool lost = ConvertCases(*this, source, [&](int32_t i) -> std::optional<double> {
        // The angle of a week is kept unrounded, whereas the other circular kinds below are moved
        // to the angle of a weekday. This test and the next must come before IsCircularType, which
        // holds for both types too.
        if (type == vtWeekOfYear)
            return SourceAngle(source, i);
        if (type == vtDayOfYear) {
            const auto date = DateOfDayInYear(year, source.GetAsFloat(i));
            return date ? std::optional<double>(DayOfWeekToAngle(DateDayOfWeek(*date))) : std::nullopt;
        }
        if (IsCircularType(type))
            return DayOfWeekToAngle(AngleToDayOfWeek(SourceAngle(source, i)));
        if (type == vtDate)
            return DayOfWeekToAngle(DateDayOfWeek(source.GetAsFloat(i)));
        if (type == vtLinear) {
            // The range is tested before rounding: 6.6 becomes day 7, but 7.2 and 0.8 are lost
            // although they would round to a valid day.
            const auto value = NumberInRange(source.GetAsFloat(i), 1, 7);
            return value ? std::optional<double>(DayOfWeekToAngle(Round(*value))) : std::nullopt;
        }
        const auto day = DayFromText(source.GetAsString(i));
        return day ? std::optional<double>(DayOfWeekToAngle(*day)) : std::nullopt;
    });
    if (lost)
        ShowConversionWarning(type == vtLinear ? CircularRangeWarning : DayWarning, source.Name);
}

// ----------------------------------------------------------------- TZavMOY

TZavMOY::TZavMOY(TZavVarOwner *owner, int32_t capacity, const std::string &name)
    : TZavNamedCycle(owner, capacity, name, vtMonthOfYear, 12)
{
}

int TZavMOY::UnitOfAngle(double angle) const
{
    return AngleToMonth(angle);
}

double TZavMOY::AngleOfUnit(int unit) const
{
    return MonthToAngle(unit);
}

std::string TZavMOY::UnitName(int unit) const
{
    return CurrentLocale().LongMonthNames[static_cast<size_t>(unit - 1)];
}

std::optional<int> TZavMOY::UnitFromText(const std::string &text) const
{
    return MonthFromText(text);
}

void TZavMOY::ConvertFrom(const TZavVariable &source)
{
    const auto type = source.VarType;
    if (type == vtMonthOfYear) {
        RawCopy(dynamic_cast<const TZavFloat &>(source));
        return;
    }
    StartConversion(source);
    // Day 366 and week 53 do not exist in the reference year; they lie at
    // its very end, in December.
    const auto monthAngleOf = [](std::optional<double> date, bool pastEnd) -> std::optional<double> {
        // pastEnd counts only when there is no date. Day 366 gives no date in the reference year
        // and so becomes December, while day 400 gives neither and is lost.
        if (date)
            return MonthToAngle(DateToMonth(*date));
        return pastEnd ? std::optional<double>(MonthToAngle(12)) : std::nullopt;
    };
    const bool lost = ConvertCases(*this, source, [&](int32_t i) -> std::optional<double> {
        const double value = source.GetAsFloat(i);
        if (type == vtDayOfYear)
            return monthAngleOf(DateOfDayInYear(MonthReferenceYear, value), Round(value) == 366);
        // A week takes the month of its Monday. In the reference year week 5 starts on 29 January,
        // so it counts as January although four of its days lie in February.
        if (type == vtWeekOfYear)
            return monthAngleOf(MondayOfISOWeek(MonthReferenceYear, value), Round(value) == 53);
        if (IsCircularType(type))
            return MonthToAngle(AngleToMonth(SourceAngle(source, i)));
        if (type == vtDate)
            return MonthToAngle(DateToMonth(value));
        if (type == vtLinear) {
            // Tested before rounding, as for weekdays: 11.7 becomes December and 12.3 is lost.
            const auto month = NumberInRange(value, 1, 12);
            return month ? std::optional<double>(MonthToAngle(Round(*month))) : std::nullopt;
        }
        const auto month = MonthFromText(source.GetAsString(i));
        return month ? std::optional<double>(MonthToAngle(*month)) : std::nullopt;
    });
    if (lost)
        ShowConversionWarning(type == vtLinear ? CircularRangeWarning : MonthWarning, source.Name);
}

// ------------------------------------------------------ TZavCalendarNumber

TZavCalendarNumber::TZavCalendarNumber(TZavVarOwner *owner, int32_t capacity, const std::string &name,
                                       TZavVarType type, int32_t shortUnits, const char *rangeError,
                                       const char *warning)
    : TZavCircular(owner, capacity, name, type), Short(shortUnits), Limit(shortUnits + 1),
      RangeError(rangeError), Warning(warning)
{
    GroupWidth = 0;
    GroupingAsked = 1;
}

// Returns the value with its fraction; the readers round it later. The upper bound applies before
// rounding, so with a Limit of 53 a value of 52.6 passes and 53.2 does not. Rounding is checked as
// well because 0.5 may round to 0, and the negated test also turns NaN away.
std::optional<double> TZavCalendarNumber::UnitInRange(double value) const
{
    // The markers lie far above every limit.
    if (!(value >= 0.5 && value <= Limit) || Round(value) < 1)
        return std::nullopt;
    return value;
}

// The number of sectors the circle is divided into: Short (52 or 365), or Limit (53 or 366) as
// soon as one case equals Limit. One day 366 therefore shifts the angles of all the other cases.
// The scan is cached along with the Count it was made for, and m_units 0 means not known.
int32_t TZavCalendarNumber::UnitCount() const
{
    if (m_unitsCount != Count || m_units == 0) {
        m_units = Short;
        for (int32_t i = 1; i <= Count; ++i)
            if (Data.GetItem(i) == Limit) {
                m_units = Limit;
                break;
            }
        m_unitsCount = Count;
    }
    return m_units;
}

double TZavCalendarNumber::GetDat(int32_t i) const
{
    return IsMissing(i) ? MissingValue : Data.GetItem(i);
}

void TZavCalendarNumber::SetDat(int32_t i, double value)
{
    // Markers lie outside the range and are let through first; the negated comparison also rejects
    // NaN.
    if (!IsMarkerValue(value) && !(value >= 0 && value <= Limit))
        throw EConvertError(Format(RangeError, value, "SetDat"));
    // The old value must be read before it is overwritten, and only within the capacity, since the
    // index may lie beyond what is allocated.
    const bool overwritesLimit = i <= GetCapacity() && Data.GetItem(i) == Limit;
    TZavFloat::SetDat(i, value);
    // Keep the unit count cheap for callers that ask per case.
    if (value == Limit)
        m_units = Limit;
    else if (overwritesLimit)
        m_units = 0;
    // Count is read after the write, which may have raised it. When a Limit was overwritten,
    // another case may still hold one, so m_units is 0 and -1, which matches no Count, makes
    // UnitCount scan again.
    m_unitsCount = m_units == 0 ? -1 : Count;
}

double TZavCalendarNumber::GetAngle(int32_t i) const
{
    if (HoldsNoValue(i))
        return MissingValue;
    // The number alone does not fix the angle: the same week lies elsewhere on the circle when it
    // is divided into 53 instead of 52.
    const int32_t n = Round(GetDat(i));
    return VarType == vtWeekOfYear ? WeekToAngle(n, UnitCount()) : DayOfYearToAngle(n, UnitCount());
}

void TZavCalendarNumber::SetAngle(int32_t i, double angle)
{
    // The division is the one in force before this write, so the number stored for an angle
    // depends on whether some case already holds Limit.
    SetDat(i, VarType == vtWeekOfYear ? AngleToWeek(UnitCount(), angle) : AngleToDayOfYear(UnitCount(), angle));
}

std::string TZavCalendarNumber::GetAsString(int32_t i) const
{
    if (HoldsNoValue(i))
        return {};
    return std::to_string(Round(GetDat(i)));
}

void TZavCalendarNumber::SetAsString(int32_t i, const std::string &text)
{
    // Typed text has three kinds of failure: blank text is quietly missing, text that is no whole
    // number raises an error, and a whole number out of range, such as week 54, is stored as
    // missing with a warning.
    if (text.find_first_not_of(' ') == std::string::npos) {
        SetMissingValue(i);
        return;
    }
    const auto number = TextToInteger(text);
    if (!number)
        throw EConvertError(Format("'%s' is not a valid integer value", text));
    if (*number >= 1 && *number <= Limit) {
        SetDat(i, *number);
    } else {
        SetMissingValue(i);
        ShowConversionWarning(Warning, Name);
    }
}

int32_t TZavCalendarNumber::GetAsInteger(int32_t i) const
{
    if (IsMissing(i))
        return MissingInt;
    if (IsEmpty(i))
        return EmptyInt;
    return Round(GetDat(i));
}

void TZavCalendarNumber::SetAsInteger(int32_t i, int32_t value)
{
    if (value == MissingInt)
        SetMissingValue(i);
    else
        SetDat(i, value);
}

std::string TZavCalendarNumber::GetFilterText() const
{
    // Unlike in the classes that store angles, FilterNumber is the week or day number itself and
    // needs only rounding.
    return std::to_string(Round(FilterNumber));
}

std::string TZavCalendarNumber::GetFileText(int32_t i) const
{
    if (HoldsNoValue(i))
        return ".";
    // Written rounded, so a fraction accepted by SetFileText does not survive saving: 12.4 is
    // written as 12.
    return std::to_string(Round(GetDat(i)));
}

void TZavCalendarNumber::SetFileText(int32_t i, const std::string &token)
{
    CheckFileToken(token);
    if (token == ".") {
        SetMissingValue(i);
        return;
    }
    std::string text = token;
    // The decimal sign in files does not follow the locale: "12,4" and "12.4" both read as 12.4.
    if (const auto comma = text.find(','); comma != std::string::npos)
        text[comma] = '.';
    const auto value = TextToFloatWith(text, ".");
    if (!value)
        throw EConvertError(Format("'%s' is not a valid floating point value", token));
    // Stricter than SetDat, which accepts 0: a file value must round to at least 1.
    if (!UnitInRange(*value))
        throw EConvertError(Format(RangeError, *value, "SetFileText"));
    SetDat(i, *value);
}

void TZavCalendarNumber::LoadFromStream(TStream &stream)
{
    // The new data may have the same Count as the old, and then UnitCount would not notice the
    // change by itself.
    ForgetUnitCount();
    TZavCircular::LoadFromStream(stream);
}

void TZavCalendarNumber::Assign(const TZavVariable &source)
{
    ForgetUnitCount();
    TZavCircular::Assign(source);
}

// ----------------------------------------------------------------- TZavWOY

TZavWOY::TZavWOY(TZavVarOwner *owner, int32_t capacity, const std::string &name)
    : TZavCalendarNumber(owner, capacity, name, vtWeekOfYear, 52,
                         "An invalid Week Of Year (%g) was encountered in procedure %s", WeekWarning)
{
}

void TZavWOY::ConvertFrom(const TZavVariable &source)
{
    const auto type = source.VarType;
    if (type == vtWeekOfYear) {
        RawCopy(dynamic_cast<const TZavFloat &>(source));
        return;
    }
    StartConversion(source);
    const int year = CurrentYear();
    // Fixed before the first case is written, so that all day-of-year cases are divided by the
    // same number of weeks.
    const int32_t weeks = GetWeekCount();
    const bool lost = ConvertCases(*this, source, [&](int32_t i) -> std::optional<double> {
        // Only the week number is kept, not the year it belongs to: a 1 January that falls on a
        // Friday gives week 53, that of the year before.
        if (type == vtDate)
            return DateISOWeek(source.GetAsFloat(i));
        // A month becomes the week holding its first day in the current year, so January can give
        // 52 or 53 as well as 1.
        if (type == vtMonthOfYear)
            return DateISOWeek(EncodeDateInt(year, source.GetAsInteger(i), 1));
        if (type == vtDayOfYear)
            return AngleToWeek(weeks, SourceAngle(source, i));
        if (IsCircularType(type))
            return AngleToWeek(52, SourceAngle(source, i));
        // Linear and text sources are read as numbers and keep their fraction; those out of range
        // are lost.
        return UnitInRange(source.GetAsFloat(i));
    });
    if (lost)
        ShowConversionWarning(WeekWarning, source.Name);
}

void TZavWOY::Assign(const TZavVariable &source)
{
    // Dropped before the conversion, and once more by TZavCalendarNumber::Assign after it, so no
    // count outlives the data it was made from.
    ForgetUnitCount();
    ConvertOnce(*this, [&] { ConvertFrom(source); });
    TZavCalendarNumber::Assign(source);
}

// ----------------------------------------------------------------- TZavDOY

TZavDOY::TZavDOY(TZavVarOwner *owner, int32_t capacity, const std::string &name)
    : TZavCalendarNumber(owner, capacity, name, vtDayOfYear, 365,
                         "An invalid Day of Year (%g) was encountered in procedure %s", DayOfYearWarning)
{
}

void TZavDOY::ConvertFrom(const TZavVariable &source)
{
    const auto type = source.VarType;
    if (type == vtDayOfYear) {
        RawCopy(dynamic_cast<const TZavFloat &>(source));
        return;
    }
    StartConversion(source);
    const bool lost = ConvertCases(*this, source, [&](int32_t i) -> std::optional<double> {
        // The day is counted in the date's own year, so 31 December of a leap year gives 366 and
        // moves the whole variable to 366 sectors.
        if (type == vtDate)
            return DayOfYearNum(source.GetAsFloat(i));
        // The first day of the month in a common year: March gives 31 + 28 + 1 = 60 whatever the
        // current year is, unlike the month conversion of TZavWOY.
        if (type == vtMonthOfYear)
            return DayOfYearNum(EncodeDateInt(MonthReferenceYear, source.GetAsInteger(i), 1));
        // A week becomes the day in the middle of its sector, which lies
        // inside that week.
        if (IsCircularType(type))
            return AngleToDayOfYear(365, SourceAngle(source, i));
        return UnitInRange(source.GetAsFloat(i));
    });
    if (lost)
        ShowConversionWarning(DayOfYearWarning, source.Name);
}

void TZavDOY::Assign(const TZavVariable &source)
{
    // The same order as in TZavWOY::Assign: forget the count, convert, then let the base class
    // finish and forget it again.
    ForgetUnitCount();
    ConvertOnce(*this, [&] { ConvertFrom(source); });
    TZavCalendarNumber::Assign(source);
}

} // namespace zav
