#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zav {

// Calendar routines over date values: days counted from 30 December 1899
// (day 0), the fraction being the time of day. Names, separators and the
// date order come from the current locale (foundation/Locale.h); "today"
// from the clock (foundation/Clock.h).

// Two-digit years below this cut-off (as 1900 + yy) are taken as 20yy:
// 00..19 give 2000..2019, 20..99 give 1920..1999.
inline constexpr int TwoDigitYearCutOff = 1920;
int ExpandTwoDigitYear(int year);

bool IsLeapYearNum(int year);
bool DateInLeapYear(double date);

// Whether the date lies between 1 January 1 and 31 December 9999.
bool IsCalendarDate(double date);
// A date before 1 January 1 or after 31 December 9999 (or no number)
// raises ERangeError, as does every routine below that takes a date apart.
void DecodeDateParts(double date, uint16_t &year, uint16_t &month, uint16_t &day);
int DateToYear(double date);
int DateToMonth(double date);
int DateToDay(double date);

// A month outside 1..12 raises ERangeError; a day outside the month, or a
// year outside 1..9999, raises Exception "Invalid Date" (EncodeDateInt
// appends year-month-day).
double EncodeDateParts(uint16_t year, uint16_t month, uint16_t day);
double EncodeDateInt(int32_t year, int32_t month, int32_t day);
// The part of a day that has passed at a time of day (the second may
// carry a fraction); the caller checks the ranges.
double TimeOfDayFraction(double hour, double minute, double second);

double FirstDateOfYear(int year);
// The first of the date's month, keeping the time of day.
double StartOfMonthDate(double date);
int DaysInMonthOfDate(double date);
int DayOfYearNum(double date);
// Trunc(a) - Trunc(b).
int WholeDaysBetween(double a, double b);

// Whole months move the calendar month (the day clamped to the month's
// end); a fraction of a month counts as that fraction of 30 days. The time
// of day is kept.
double AddMonthsToDate(long double months, double date);
// Whole years move the calendar year (29 February becomes 28 February in
// a common year); a fraction counts as that fraction of 365.25 days.
double AddYearsToDate(long double years, double date);

int CurrentYear();
int LocalYear();
int LocalMonth();

// Day of the week with Sunday = 1 .. Saturday = 7.
int DayOfWeekNum(double date);
bool IsSunday(double date);
bool IsSaturday(double date);

std::string LongMonthNameOf(double date);
std::string LongDayNameOf(double date);
// 1..12 for any prefix of a short or else long month name (the earliest
// month wins: "J" gives 1, "JU" 6), 0 for none or an empty text.
int MonthNameToNum(const std::string &text);
// 1..7 with Sunday = 1, matched like MonthNameToNum.
int DayNameToNum(const std::string &text);

// Monday = 1 .. Sunday = 7.
int ISODayOfWeek(double date);
// The Monday of the date's week, keeping the time of day.
double StartOfISOWeek(double date);
int ISOWeeksInYear(int year);
void DateToISOWeek(double date, uint8_t &week, uint16_t &year);

// How ReadDateText reads a date: the field order (GetDateOrder), the
// separator that blanks, "-", "/" and backslashes stand for, and the 12
// short month names, January first.
struct TDateTextRules {
    int Order = 1;
    char Separator = '/';
    char TimeSeparator = ':';
    const std::string *ShortMonthNames = nullptr;
};
// The one reader of a date written as text, which every road that turns a
// text into a date takes: day, month and year in the order of the rules
// (or month first when the text starts with a month name), month names,
// any separator. A year written in three or four digits is that year; one
// of one or two digits goes by the two-digit rule (00 is 2000); a missing
// month or year is the clock's. A day or month written as a year of three
// or four digits changes place with a year of one or two, and a year and
// day-month read the wrong way round (yyyymmdd) are put right only where
// the fields give no date as read, or ran together without separators.
// A time of day may follow the date after a blank or a T ("15/3/2024
// 10:29:30", "15 Mar 2024 6:30 PM", "2024-03-15T10:29"). None when the
// text is no date.
std::optional<double> ReadDateText(const std::string &text, const TDateTextRules &rules);
// ReadDateText by the current locale, 0 when the text is no date.
double ParseDateStr(const std::string &text);
// Reads a time of day ("6:30", "6.30", "18:05:10", "6:30 PM", "6:30p"); 0
// when the text is no time.
double TimeStrToTime(const std::string &text);
// Field order of a date format: 0 month-day-year, 1 day-month-year,
// 2 year-month-day.
int GetDateOrder(const std::string &format);

// The first n characters (UTF-8 aware).
std::string CopyLeft(const std::string &text, int n);
std::string ReplaceChar(const std::string &text, char from, char to);

} // namespace zav
