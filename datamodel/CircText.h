#pragma once

#include <array>
#include <string>

namespace zav {

// Reading of time and date text typed by the user, and the repairs made to
// entries before they are checked. The lenient readers never raise: text
// that is not a time or date gives MissingValue (never midnight or the
// zero date).

// A grid cell's time text as an angle: hours, then minutes (and seconds)
// after the locale's time separator, with an optional a/p (any case) for
// the morning or afternoon: "6:30p" is 18:30, "12:30p" 12:30 and "12:30a"
// 00:30.
double ParseTimeToAngle(const std::string &text);
// Typed time text ("0630", "063015", "7", "24:00", "6.30 PM") as a day
// fraction 0 <= t < 1, or MissingValue.
double StrToTimeValue(const std::string &text);

// A whole number h becomes "hh:00" (with the locale's separator).
std::string ExpandHourStr(const std::string &text);
// "24:00..." becomes "23:59:59".
std::string FixMidnightStr(const std::string &text);
std::string NormalizeTimeStr(const std::string &text);

// A date value, or MissingValue when the text is no date.
double DateStrToValue(const std::string &text);
// False only for a text that spells the zero date, 30 December 1899.
bool IsNotZeroDateText(const std::string &text);

// The locale's day names, Monday first.
std::array<std::string, 7> MondayFirstLongDayNames();
std::array<std::string, 7> MondayFirstShortDayNames();

// A month number 1..12 becomes the locale's long month name; then the
// first "." is removed.
std::string MonthEntryToName(const std::string &text);
// A day number 1..7 (1 = Monday) becomes the long day name; then the
// first "." is removed.
std::string DayEntryToName(const std::string &text);

} // namespace zav
