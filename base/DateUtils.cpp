#include "base/DateUtils.h"

#include "base/Clock.h"
#include "base/Exceptions.h"
#include "base/Locale.h"
#include "base/Rounding.h"
#include "base/StrFormat.h"
#include "base/Utf8.h"


#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace zav {

namespace {

constexpr std::array<int, 12> daysPerMonth{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Days from 1 March of year 0 (proleptic Gregorian) to day 0 of the date
// values, with the year starting on 1 March.
constexpr int64_t dayZeroOffset = 693900;
// Day numbers of 1 January 1 and 31 December 9999.
constexpr double FirstCalendarDay = -693593;
constexpr double LastCalendarDay = 2958465;

int daysInMonth(int year, int month)
{
    return month == 2 && IsLeapYearNum(year) ? 29 : daysPerMonth[static_cast<std::size_t>(month - 1)];
}

double encodeChecked(int64_t year, int64_t month, int64_t day)
{
    int64_t y = year;
    int64_t m = month;
    if (m > 2) {
        m -= 3;
    } else {
        m += 9;
        --y;
    }
    return static_cast<double>((y % 100) * 1461 / 4 + (y / 100) * 146097 / 4 + (153 * m + 2) / 5 + day - dayZeroOffset);
}

// A year reached by adding months or years, for the encoder that rejects
// it when it lies outside 1..9999 (a far one kept far, not wrapped).
int32_t calendarYear(int64_t year)
{
    return static_cast<int32_t>(std::clamp<int64_t>(year, INT32_MIN, INT32_MAX));
}

double fracOf(double x)
{
    return x - std::trunc(x);
}

// The day with the time of day of another date value. Before day 0 the
// time runs back from the day number (-1.25 is 29 December 1899, 06:00), so
// adding the fraction as it is would move the day and the time whenever the
// two values lie on different sides of day 0.
double withTimeOf(double day, double source)
{
    const double time = std::fabs(fracOf(source));
    return day < 0 ? day - time : day + time;
}

// ----- text helpers -------------------------------------------------------

// The name begins with the text, letter case aside. Compared character
// by character, without copies: a column of a million month names asks
// this of every name for every case.
bool beginsWithIgnoringCase(const std::string &name, const std::string &text)
{
    std::size_t n = 0;
    for (std::size_t t = 0; t < text.size();)
        if (n >= name.size() || UpperCaseChar(NextCodePoint(name, n)) != UpperCaseChar(NextCodePoint(text, t)))
            return false;
    return true;
}

template <std::size_t N>
int nameToNum(const std::string &text, const std::array<std::string, N> &shortNames,
              const std::array<std::string, N> &longNames)
{
    if (text.empty())
        return 0;
    for (const auto *names : {&shortNames, &longNames})
        for (std::size_t i = 0; i < N; ++i)
            if (beginsWithIgnoringCase((*names)[i], text))
                return static_cast<int>(i) + 1;
    return 0;
}

char asciiUpper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string asciiUpper(const std::string &s)
{
    std::string r = s;
    for (char &c : r)
        c = asciiUpper(c);
    return r;
}

char dateSeparator()
{
    const std::string &sep = CurrentLocale().DateSeparator;
    return sep.size() == 1 ? sep[0] : '/';
}

char timeSeparator()
{
    const std::string &sep = CurrentLocale().TimeSeparator;
    return sep.size() == 1 ? sep[0] : ':';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A field of a written date: its number and how many digits wrote it
// (0: the text held no such field).
struct TDateField {
    int Value = 0;
    int Digits = 0;
};

// Reads up to n leading digits (fewer when a separator comes within the
// first five characters) and removes them with the separators after them.
TDateField takeDateField(std::string &s, int n, char sep)
{
    const auto p = s.find(sep);
    if (p != std::string::npos && p + 1 >= 1 && p + 1 <= 5)
        n = static_cast<int>(p + 1);
    TDateField field;
    std::size_t i = 0;
    while (i < s.size() && static_cast<int>(i) < n && isDigit(s[i])) {
        field.Value = field.Value * 10 + (s[i] - '0');
        ++i;
    }
    field.Digits = static_cast<int>(i);
    s.erase(0, i);
    while (!s.empty() && s[0] == sep)
        s.erase(0, 1);
    return field;
}

// Replaces the first occurrence of a short month name by its two-digit
// number, keeping the number apart from its neighbours.
void replaceMonthName(std::string &s, const std::string &name, int month, char sep, int &order)
{
    if (name.empty())
        return;
    const auto b = s.find(name);
    if (b == std::string::npos)
        return;
    s.replace(b, name.size(), Format("%.2d", month));
    const std::size_t after = b + 2;
    if (s.size() > after + 1 && s[after] != sep)
        s.insert(after, 1, sep);
    if (b == 0)
        order = 0;
    else if (s[b - 1] != sep)
        s.insert(b, 1, sep);
}

bool isCalendarDay(int year, int month, int day)
{
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month);
}

// The year a field wrote: a year of one or two digits by the two-digit
// rule (00 is 2000), one of three or four digits as written, none the
// year of the clock.
int writtenYear(const TDateField &year)
{
    if (year.Digits == 0)
        return LocalYear();
    return year.Digits <= 2 ? ExpandTwoDigitYear(year.Value) : year.Value;
}

std::optional<double> parseDate(const std::string &text, const TDateTextRules &rules)
{
    const char sep = rules.Separator;
    // 1: trim blanks and control characters, plain upper case.
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && static_cast<unsigned char>(text[first]) <= ' ')
        ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ')
        --last;
    std::string s = asciiUpper(text.substr(first, last - first));
    int order = -1;

    // 2: every separator becomes the one of the rules.
    for (char &c : s)
        if (c == ' ' || c == '-' || c == '/' || c == '\\')
            c = sep;
    while (!s.empty() && s.front() == sep)
        s.erase(0, 1);
    while (!s.empty() && s.back() == sep)
        s.pop_back();
    if (s.empty())
        return std::nullopt;

    // 3: month names.
    for (int i = 1; i <= 12; ++i)
        replaceMonthName(s, asciiUpper(rules.ShortMonthNames[i - 1]), i, sep, order);

    // 4: only digits and separators remain.
    const bool compact = std::all_of(s.begin(), s.end(), isDigit);
    std::erase_if(s, [sep](char c) { return !isDigit(c) && c != sep; });

    // 5, 6: the fields in the order of the rules.
    if (order < 0)
        order = rules.Order;
    TDateField year, month, day;
    switch (order) {
    case 0:
        month = takeDateField(s, 2, sep);
        day = takeDateField(s, 2, sep);
        year = takeDateField(s, 4, sep);
        break;
    case 1:
        day = takeDateField(s, 2, sep);
        month = takeDateField(s, 2, sep);
        year = takeDateField(s, 4, sep);
        break;
    default:
        year = takeDateField(s, s.size() > 8 ? 4 : 2, sep);
        month = takeDateField(s, 2, sep);
        day = takeDateField(s, 2, sep);
        break;
    }
    // 8: a day or month written as a year of three or four digits, where
    // the year field wrote at most two, was the year.
    if (day.Digits >= 3 && day.Value > 31 && year.Digits <= 2 && year.Value <= 31)
        std::swap(day, year);
    if (month.Digits >= 3 && month.Value > 12 && year.Digits <= 2 && year.Value <= 12)
        std::swap(month, year);

    // 7, 9: a missing month or year from the clock; a written year as
    // written, a two-digit one by the two-digit rule.
    const int y = writtenYear(year);
    const int m = month.Digits == 0 ? LocalMonth() : month.Value;
    const int d = day.Value;
    // 10: where the fields read so give no date, or ran together without
    // a separator (yyyymmdd), the year and day-month may have been read
    // the wrong way round.
    if (!isCalendarDay(y, m, d) || compact) {
        const int swappedYear = d * 100 + m;
        if (swappedYear >= 1900 && swappedYear <= 2100 && isCalendarDay(swappedYear, y / 100, y % 100))
            return EncodeDateInt(swappedYear, y / 100, y % 100);
    }
    return EncodeDateInt(y, m, d);
}

// Hours, minutes and optional seconds, with optional AM/PM designators
// before or after.
double parseTime(std::string s, char sep)
{
    const TLocale &locale = CurrentLocale();
    int meridiem = 0; // 1 AM, 2 PM
    auto stripDesignator = [&](const std::string &designator, int kind) {
        if (designator.empty() || meridiem != 0)
            return;
        const std::string up = asciiUpper(designator);
        const std::string us = asciiUpper(s);
        if (us.size() >= up.size() && us.compare(us.size() - up.size(), up.size(), up) == 0) {
            s.erase(s.size() - up.size());
            meridiem = kind;
        } else if (us.compare(0, up.size(), up) == 0) {
            s.erase(0, up.size());
            meridiem = kind;
        }
    };
    stripDesignator(locale.TimeAMString, 1);
    stripDesignator(locale.TimePMString, 2);
    stripDesignator("AM", 1);
    stripDesignator("PM", 2);
    // The designators' first letters alone, as in 6:30p.
    stripDesignator("A", 1);
    stripDesignator("P", 2);

    auto trim = [](std::string &t) {
        while (!t.empty() && t.front() == ' ')
            t.erase(0, 1);
        while (!t.empty() && t.back() == ' ')
            t.pop_back();
    };
    trim(s);
    std::array<int, 3> parts{0, 0, 0};
    int count = 0;
    std::size_t i = 0;
    while (count < 3) {
        const std::size_t start = i;
        int value = 0;
        while (i < s.size() && isDigit(s[i]) && i - start < 4)
            value = value * 10 + (s[i++] - '0');
        if (i == start)
            return -1;
        parts[static_cast<std::size_t>(count++)] = value;
        if (i >= s.size() || s[i] != sep)
            break;
        ++i;
    }
    if (i != s.size() || (count < 2 && meridiem == 0))
        return -1;
    int hour = parts[0];
    if (meridiem != 0) {
        if (hour < 1 || hour > 12)
            return -1;
        hour = hour % 12 + (meridiem == 2 ? 12 : 0);
    }
    if (hour > 23 || parts[1] > 59 || parts[2] > 59)
        return -1;
    return TimeOfDayFraction(hour, parts[1], parts[2]);
}

// A time of day with "." and ":" read as the separator and a trailing
// separator ignored; -1 when the text is no time.
double timeFraction(const std::string &text, char sep)
{
    std::string s = ReplaceChar(ReplaceChar(text, '.', sep), ':', sep);
    if (!s.empty() && s.back() == sep)
        s.pop_back();
    return s.empty() ? -1 : parseTime(s, sep);
}

} // namespace

int ExpandTwoDigitYear(int year)
{
    if (year < 0 || year >= 100)
        return year;
    return 1900 + year < TwoDigitYearCutOff ? 2000 + year : 1900 + year;
}

bool IsLeapYearNum(int year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

bool DateInLeapYear(double date)
{
    return IsLeapYearNum(DateToYear(date));
}

bool IsCalendarDate(double date)
{
    const double whole = std::trunc(date);
    return whole >= FirstCalendarDay && whole <= LastCalendarDay;
}

void DecodeDateParts(double date, uint16_t &year, uint16_t &month, uint16_t &day)
{
    // Outside the days the encoder makes (1 January 1 to 31 December 9999)
    // the arithmetic below gives no calendar date: months past 12 that
    // index no name, or an overflow for a damaged value.
    const double whole = std::trunc(date);
    if (!IsCalendarDate(date))
        throw ERangeError(Format("Range check error (%g is no date between the years 1 and 9999)", date));
    int64_t t = static_cast<int64_t>(whole) + dayZeroOffset;
    int64_t y = (4 * t - 1) / 146097;
    t = 4 * t - 1 - 146097 * y;
    int64_t d = t / 4;
    t = (4 * d + 3) / 1461;
    d = 4 * d + 3 - 1461 * t;
    d = (d + 4) / 4;
    int64_t m = (5 * d - 3) / 153;
    d = 5 * d - 3 - 153 * m;
    d = (d + 5) / 5;
    y = 100 * y + t;
    if (m < 10) {
        m += 3;
    } else {
        m -= 9;
        ++y;
    }
    year = static_cast<uint16_t>(y);
    month = static_cast<uint16_t>(m);
    day = static_cast<uint16_t>(d);
}

int DateToYear(double date)
{
    uint16_t y, m, d;
    DecodeDateParts(date, y, m, d);
    return y;
}

int DateToMonth(double date)
{
    uint16_t y, m, d;
    DecodeDateParts(date, y, m, d);
    return m;
}

int DateToDay(double date)
{
    uint16_t y, m, d;
    DecodeDateParts(date, y, m, d);
    return d;
}

double TimeOfDayFraction(double hour, double minute, double second)
{
    return (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
}

double EncodeDateParts(uint16_t year, uint16_t month, uint16_t day)
{
    if (month < 1 || month > 12)
        throw ERangeError("Range check error");
    if (year < 1 || year > 9999 || day < 1 || day > daysInMonth(year, month))
        throw Exception("Invalid Date");
    return encodeChecked(year, month, day);
}

double EncodeDateInt(int32_t year, int32_t month, int32_t day)
{
    if (month < 1 || month > 12)
        throw ERangeError("Range check error");
    if (year < 1 || year > 9999 || day < 1 || day > daysInMonth(year, month))
        throw Exception(Format("Invalid Date%d-%d-%d", year, month, day));
    return encodeChecked(year, month, day);
}

double FirstDateOfYear(int year)
{
    return EncodeDateInt(year, 1, 1);
}

double StartOfMonthDate(double date)
{
    uint16_t y, m, d;
    DecodeDateParts(date, y, m, d);
    return withTimeOf(EncodeDateParts(y, m, 1), date);
}

int DaysInMonthOfDate(double date)
{
    uint16_t y, m, d;
    DecodeDateParts(date, y, m, d);
    return daysInMonth(y, m);
}

int DayOfYearNum(double date)
{
    return WholeDaysBetween(date, FirstDateOfYear(DateToYear(date))) + 1;
}

int WholeDaysBetween(double a, double b)
{
    return Trunc(a) - Trunc(b);
}

double AddMonthsToDate(long double months, double date)
{
    uint16_t y16, m16, d16;
    DecodeDateParts(date, y16, m16, d16);
    int64_t year = y16;
    int day = d16;
    const long double whole = std::trunc(months);
    int64_t n = int64_t{m16} + Trunc(static_cast<double>(whole));
    if (n > 12) {
        year += (n - 1) / 12;
        n %= 12;
        if (n == 0)
            n = 12;
    } else if (n <= 0) {
        year += n / 12 - 1;
        n = 12 - (-n % 12);
    }
    if (n == 2)
        day = IsLeapYearNum(calendarYear(year)) ? std::min(day, 29) : std::min(day, 28);
    else if ((n == 4 || n == 6 || n == 9 || n == 11) && day == 31)
        day = 30;
    return static_cast<double>((months - whole) * 30 +
                               withTimeOf(EncodeDateInt(calendarYear(year), static_cast<int32_t>(n), day), date));
}

double AddYearsToDate(long double years, double date)
{
    uint16_t y16, m16, d16;
    DecodeDateParts(date, y16, m16, d16);
    const long double whole = std::trunc(years);
    const int64_t year = int64_t{y16} + Trunc(static_cast<double>(whole));
    int day = d16;
    if (m16 == 2 && day == 29 && !IsLeapYearNum(calendarYear(year)))
        day = 28;
    return static_cast<double>((years - whole) * 365.25L +
                               withTimeOf(EncodeDateInt(calendarYear(year), m16, day), date));
}

int CurrentYear()
{
    return DateToYear(TodayDate());
}

int LocalYear()
{
    return DateToYear(NowDateTime());
}

int LocalMonth()
{
    return DateToMonth(NowDateTime());
}

int DayOfWeekNum(double date)
{
    // Day 0, 30 December 1899, was a Saturday.
    const int64_t d = ((Trunc64(date) % 7) + 7) % 7;
    return static_cast<int>((d + 6) % 7) + 1;
}

bool IsSunday(double date)
{
    return DayOfWeekNum(date) == 1;
}

bool IsSaturday(double date)
{
    return DayOfWeekNum(date) == 7;
}

std::string LongMonthNameOf(double date)
{
    return CurrentLocale().LongMonthNames[static_cast<std::size_t>(DateToMonth(date) - 1)];
}

std::string LongDayNameOf(double date)
{
    return CurrentLocale().LongDayNames[static_cast<std::size_t>(DayOfWeekNum(date) - 1)];
}

int MonthNameToNum(const std::string &text)
{
    const TLocale &l = CurrentLocale();
    return nameToNum(text, l.ShortMonthNames, l.LongMonthNames);
}

int DayNameToNum(const std::string &text)
{
    const TLocale &l = CurrentLocale();
    return nameToNum(text, l.ShortDayNames, l.LongDayNames);
}

int ISODayOfWeek(double date)
{
    return (DayOfWeekNum(date) + 5) % 7 + 1;
}

double StartOfISOWeek(double date)
{
    return withTimeOf(std::trunc(date) - (ISODayOfWeek(date) - 1), date);
}

int ISOWeeksInYear(int year)
{
    const int firstDay = ISODayOfWeek(FirstDateOfYear(year));
    return firstDay == 4 || (firstDay == 3 && IsLeapYearNum(year)) ? 53 : 52;
}

void DateToISOWeek(double date, uint8_t &week, uint16_t &year)
{
    int y = DateToYear(date);
    const double jan4 = EncodeDateInt(y, 1, 4);
    double weekStart;
    int count;
    if (ISODayOfWeek(jan4) > 4) {
        // 4 January falls in week 1, which began in the last days of the
        // previous year; week 2 starts the Monday after.
        weekStart = StartOfISOWeek(jan4) + 7;
        if (std::trunc(date) < weekStart) {
            week = 1;
            year = static_cast<uint16_t>(y);
            return;
        }
        count = 2;
    } else {
        weekStart = StartOfISOWeek(jan4);
        if (std::trunc(date) < weekStart) {
            --y;
            week = static_cast<uint8_t>(ISOWeeksInYear(y));
            year = static_cast<uint16_t>(y);
            return;
        }
        count = 1;
    }
    int w = count + WholeDaysBetween(StartOfISOWeek(date), weekStart) / 7;
    if (w > ISOWeeksInYear(y)) {
        w = 1;
        ++y;
    }
    week = static_cast<uint8_t>(w);
    year = static_cast<uint16_t>(y);
}

std::optional<double> ReadDateText(const std::string &text, const TDateTextRules &rules)
{
    try {
        // A time of day after the date is the word holding the time
        // separator and what follows it (an AM or PM); a blank or the T
        // of ISO 8601 parts them.
        const std::size_t colon = text.find(rules.TimeSeparator);
        if (colon == std::string::npos || rules.TimeSeparator == rules.Separator)
            return parseDate(text, rules);
        const std::size_t blank = text.find_last_of(" \tTt", colon);
        if (blank == std::string::npos)
            return std::nullopt;
        const double time = timeFraction(text.substr(blank + 1), rules.TimeSeparator);
        const std::optional<double> date = parseDate(text.substr(0, blank), rules);
        if (time < 0 || !date)
            return std::nullopt;
        return withTimeOf(*date, time);
    } catch (const Exception &) {
        return std::nullopt;
    }
}

double ParseDateStr(const std::string &text)
{
    const TLocale &locale = CurrentLocale();
    return ReadDateText(text, {GetDateOrder(locale.ShortDateFormat), dateSeparator(), timeSeparator(),
                               locale.ShortMonthNames.data()})
        .value_or(0);
}

double TimeStrToTime(const std::string &text)
{
    return std::max(timeFraction(text, timeSeparator()), 0.0);
}

int GetDateOrder(const std::string &format)
{
    for (char c : format) {
        switch (asciiUpper(c)) {
        case 'D': return 1;
        case 'Y':
        case 'E': return 2;
        case 'M': return 0;
        default: break;
        }
    }
    return 0;
}

std::string CopyLeft(const std::string &text, int n)
{
    return n <= 0 ? std::string() : Utf8Prefix(text, static_cast<std::size_t>(n));
}

std::string ReplaceChar(const std::string &text, char from, char to)
{
    std::string r = text;
    for (char &c : r)
        if (c == from)
            c = to;
    return r;
}

} // namespace zav
