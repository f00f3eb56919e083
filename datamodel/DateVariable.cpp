/*
 * Holds dates as day numbers in the storage inherited from TZavFloat and turns them into display,
 * editor and file text, calendar figures and back. The readers test HoldsNoValue before they touch
 * a case, and answer a missing one with empty text, a missing number or ".". Text comes in through
 * SetAsString by the locale's rules and through SetFileText in ISO form. Assign brings in another
 * variable by way of ConvertFrom, which picks a rule by the source's type.
 */
#include "datamodel/DateVariable.h"

#include "base/Clock.h"
#include "base/DateUtils.h"
#include "base/Locale.h"
#include "base/Rounding.h"
#include "base/StrFormat.h"
#include "datamodel/CalendarConversion.h"
#include "datamodel/CircConvert.h"
#include "datamodel/CircText.h"
#include "datamodel/DataFileText.h"
#include "datamodel/DateTimeText.h"
#include "datamodel/ZavMarkers.h"

#include <cmath>

namespace zav {

namespace {

const char *const DateWarning =
    "Error converting data\r\n\r\nSome data in variable '%s' could not be converted to valid dates. These have "
    "been replaced with missing values. Choose Edit|Undo if this is not acceptable. \r\n\r\nAlso check that "
    "the date settings in the Windows Control Panel (Regional Settings) match those used in this file.";

// The range of date values: 1 January of year 1 to the last moment of
// 31 December 9999.
constexpr double FirstDateValue = -693593.0;
constexpr double LastDateValue = 2958466.0;

bool IsDateValue(double value)
{
    return value >= FirstDateValue && value < LastDateValue;
}

std::string DateText(const std::string &format, double date)
{
    return FormatDateTimeText(format, date);
}

std::string InvalidIsoDate(const std::string &token)
{
    return Format("'%s' is not a valid ISO date (should be in the format yyyy-mm-dd)", token);
}

// The whole number in a fixed field of an ISO date; false when the token
// is too short for it or the field holds none.
inline bool ReadIsoField(std::string_view token, size_t pos, size_t length, int32_t &value)
{
    // Checked first because substr throws when the position lies beyond the end of the token.
    if (token.size() < pos + length)
        return false;
    const std::string_view field = token.substr(pos, length);
    // Digits alone, as the writer puts them, are read on the spot.
    value = 0;
    for (const char c : field) {
        if (c < '0' || c > '9') {
            // At the first character that is not a digit the partial sum is dropped, and
            // ParseWholeNumber decides on the whole field.
            const std::optional<int32_t> number = ParseWholeNumber(field);
            value = number.value_or(0);
            return number.has_value();
        }
        value = value * 10 + (c - '0');
    }
    return true;
}

// A number taken as a date: a whole number 1000..3000 is a year.
std::optional<double> NumberAsDate(double value)
{
    if (value == InvalidValue || !IsDateValue(value))
        return std::nullopt;
    // 2015 becomes 1 January 2015, while 2015.5 and 45000 stay day numbers. Whole day numbers from
    // 1000 to 3000 are therefore always read as years here.
    if (value == std::trunc(value) && value >= 1000 && value <= 3000)
        return EncodeDateInt(static_cast<int32_t>(value), 1, 1);
    return value;
}

} // namespace

// Replaces a month name by a two-digit month, so that GetEditorText shows digits only for the
// month: "d MMMM yyyy" becomes "d MM yyyy". Runs of one or two letters are kept, and a lower-case
// m counts as a month too.
std::string NumericMonthDateFormat(const std::string &format)
{
    std::string result;
    for (size_t pos = 0; pos < format.size();) {
        size_t run = 0;
        while (pos + run < format.size() && (format[pos + run] == 'M' || format[pos + run] == 'm'))
            ++run;
        if (run >= 3) {
            result += "MM";
            pos += run;
        } else if (run > 0) {
            result += format.substr(pos, run);
            pos += run;
        } else {
            result.push_back(format[pos++]);
        }
    }
    return result;
}

TZavDate::TZavDate(TZavVarOwner *owner, int32_t capacity, const std::string &name)
    : TZavFloat(owner, capacity, name, vtDate)
{
}

std::string TZavDate::GetAsString(int32_t i) const
{
    if (HoldsNoValue(i))
        return {};
    return DateText(CurrentLocale().ShortDateFormat, GetDat(i));
}

std::string TZavDate::GetEditorText(int32_t i) const
{
    if (HoldsNoValue(i))
        return {};
    return DateText(NumericMonthDateFormat(CurrentLocale().ShortDateFormat), GetDat(i));
}

std::string TZavDate::GetCellData(int32_t i) const
{
    if (HoldsNoValue(i))
        return {};
    uint16_t year = 0, month = 0, day = 0;
    DecodeDateParts(GetDat(i), year, month, day);
    // Month, day and year in fixed widths whatever the locale: 5 March 2024 gives "03052024".
    return Format("%.2d%.2d%.4d", month, day, year);
}

void TZavDate::SetAsString(int32_t i, const std::string &text)
{
    SetDat(i, DateStrToValue(text));
}

std::string TZavDate::GetFilterText() const
{
    // The range is tested before formatting, so a filter number that is no date raises an error
    // instead of giving text.
    if (!IsDateValue(FilterNumber))
        throw EConvertError(Format("'%g' is not a valid date and time", FilterNumber));
    return DateText(CurrentLocale().ShortDateFormat, FilterNumber);
}

std::string TZavDate::GetFileText(int32_t i) const
{
    if (HoldsNoValue(i))
        return ".";
    uint16_t year = 0, month = 0, day = 0;
    DecodeDateParts(GetDat(i), year, month, day);
    // The fixed widths put the month at position 5 and the day at 8, where ReadIsoDate looks for
    // them. A time of day is not written.
    std::string text;
    AppendPaddedNumber(text, year, 4);
    text += '-';
    AppendPaddedNumber(text, month, 2);
    text += '-';
    AppendPaddedNumber(text, day, 2);
    return text;
}

bool TZavDate::HoldsTimesOfDay() const
{
    for (int32_t i = 1; i <= Count; ++i) {
        // A value with a fraction differs from its floor, and the first such case ends the search.
        if (!HoldsNoValue(i) && GetDat(i) != std::floor(GetDat(i)))
            return true;
    }
    return false;
}

void TZavDate::SetFileText(int32_t i, const std::string &token)
{
    CheckFileToken(token);
    if (token == ".") {
        SetMissingValue(i);
        return;
    }
    double date = 0;
    // The case is written only after the token has been read, so a token that raises the error
    // leaves its value unchanged.
    if (!ReadIsoDate(token, date))
        throw EConvertError(InvalidIsoDate(token));
    SetDat(i, date);
}

bool ReadIsoDate(std::string_view token, double &date)
{
    int32_t year = 0, month = 0, day = 0;
    // "2024-03-05" is read by position: year at 0, month at 5, day at 8.
    if (!ReadIsoField(token, 0, 4, year) || !ReadIsoField(token, 5, 2, month) || !ReadIsoField(token, 8, 2, day))
        return false;
    try {
        date = EncodeDateInt(year, month, day);
        return true;
    } catch (const Exception &) {
        // Fields that are numbers but form no date end here. The caller gets false and its date is
        // left as it was.
        return false;
    }
}

double TZavDate::GetDayOfWeekAngle(int32_t i) const
{
    return HoldsNoValue(i) ? MissingValue : DayOfWeekToAngle(DateDayOfWeek(GetDat(i)));
}

std::string TZavDate::GetDayName(int32_t i) const
{
    return HoldsNoValue(i) ? std::string() : DayNameOfNumber(DateDayOfWeek(GetDat(i)));
}

int32_t TZavDate::GetDayOfYear(int32_t i) const
{
    return HoldsNoValue(i) ? MissingInt : DayOfYearNum(GetDat(i));
}

std::string TZavDate::GetDayOfYearText(int32_t i) const
{
    // Tests for a missing case itself, because GetDayOfYear would return MissingInt and that would
    // be printed as a number.
    return HoldsNoValue(i) ? std::string() : std::to_string(GetDayOfYear(i));
}

double TZavDate::GetMonthAngle(int32_t i) const
{
    return HoldsNoValue(i) ? MissingValue : MonthToAngle(DateToMonth(GetDat(i)));
}

std::string TZavDate::GetMonthName(int32_t i) const
{
    return HoldsNoValue(i) ? std::string() : LongMonthNameOf(GetDat(i));
}

int32_t TZavDate::GetISOWeek(int32_t i) const
{
    return HoldsNoValue(i) ? MissingInt : DateISOWeek(GetDat(i));
}

std::string TZavDate::GetISOWeekText(int32_t i) const
{
    return HoldsNoValue(i) ? std::string() : std::to_string(GetISOWeek(i));
}

void TZavDate::ConvertFrom(const TZavVariable &source)
{
    const auto type = source.VarType;
    if (type == vtDate) {
        RawCopy(dynamic_cast<const TZavFloat &>(source));
        return;
    }
    StartConversion(source);
    // The year and the week's Monday are fetched once, so every case is placed in the same year or
    // week even if the clock passes midnight during the loop.
    const int year = CurrentYear();
    const double monday = StartOfISOWeek(TodayDate());
    const bool lost = ConvertCases(*this, source, [&](int32_t i) -> std::optional<double> {
        switch (type) {
        case vtDayOfWeek:
            // Day number 1 falls on the Monday itself and 3 on the Wednesday of the current week.
            return monday + source.GetAsInteger(i) - 1;
        case vtMonthOfYear:
            // A month alone becomes its first day: 4 gives 1 April of the current year.
            return EncodeDateInt(year, source.GetAsInteger(i), 1);
        case vtDayOfYear:
            return DateOfDayInYear(year, source.GetAsFloat(i));
        case vtWeekOfYear:
            return MondayOfISOWeek(year, source.GetAsFloat(i));
        case vtLabel:
        case vtSubgroup: {
            const double date = DateStrToValue(source.GetAsString(i));
            // The text reader reports failure as MissingValue; it is turned into an empty result,
            // the same answer NumberAsDate gives for a number it rejects.
            return date == MissingValue ? std::nullopt : std::optional<double>(date);
        }
        default:
            return NumberAsDate(source.GetAsFloat(i));
        }
    });
    // Shown once after the loop, however many cases were lost.
    if (lost)
        ShowConversionWarning(DateWarning, source.Name);
}

void TZavDate::Assign(const TZavVariable &source)
{
    // The conversion is handed over as a callback and comes before the base class's Assign, which
    // then receives the same source.
    ConvertOnce(*this, [&] { ConvertFrom(source); });
    TZavFloat::Assign(source);
}

} // namespace zav
