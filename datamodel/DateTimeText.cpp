/*
 * Writes date values as text by walking a locale pattern from left to right. FormatDateTimeText
 * splits the value into calendar and clock fields once, then turns each run of one letter into a
 * field. DateExportText builds its pattern from the current locale and hands it to
 * FormatDateTimeText, while WithoutSeconds only edits a pattern and returns it.
 */
#include "datamodel/DateTimeText.h"

#include "base/DateUtils.h"
#include "base/Locale.h"
#include "base/Rounding.h"
#include "base/StrFormat.h"

#include <cmath>
#include <string_view>

namespace zav {

namespace {

struct TDateTimeParts {
    int Year = 0;
    int Month = 0;
    int Day = 0;
    int DayOfWeek = 1; // Sunday = 1
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
};

TDateTimeParts SplitDateTime(double dateTime)
{
    TDateTimeParts parts;
    uint16_t year = 0, month = 0, day = 0;
    DecodeDateParts(dateTime, year, month, day);
    parts.Year = year;
    parts.Month = month;
    parts.Day = day;
    parts.DayOfWeek = DayOfWeekNum(dateTime);
    // Whole seconds of the time of day; rounding may reach the next day,
    // which shows as midnight.
    const double fraction = std::fabs(dateTime - std::trunc(dateTime));
    const int32_t seconds = Round(fraction * 86400.0) % 86400;
    // A fraction of 0.75 is 64800 seconds and gives 18:00:00. The date fields are already set, so
    // a count that wraps to 0 does not move the day on. The absolute value above makes -1.25 read
    // as 06:00 too.
    parts.Hour = seconds / 3600;
    parts.Minute = seconds / 60 % 60;
    parts.Second = seconds % 60;
    return parts;
}

// Gives at least 1 for a position inside the pattern, which keeps the formatting loop moving
// forward.
size_t RunLength(const std::string &pattern, size_t pos)
{
    size_t end = pos;
    while (end < pattern.size() && pattern[end] == pattern[pos])
        ++end;
    return end - pos;
}

bool HasAmPm(const std::string &pattern)
{
    return pattern.find("AP") != std::string::npos || pattern.find("ap") != std::string::npos;
}

std::string Number(int value, size_t width)
{
    // The precision pads with zeros: 5 gives "5" at width 1 and "05" at width 2.
    return width >= 2 ? Format("%.2d", value) : std::to_string(value);
}

} // namespace

std::string FormatDateTimeText(const std::string &pattern, double dateTime)
{
    const TLocale &locale = CurrentLocale();
    const TDateTimeParts t = SplitDateTime(dateTime);
    const bool twelveHour = HasAmPm(pattern);
    std::string text;
    size_t pos = 0;
    while (pos < pattern.size()) {
        const char c = pattern[pos];
        const size_t run = RunLength(pattern, pos);
        size_t n = run;
        if (c == '\'') {
            const size_t close = pattern.find('\'', pos + 1);
            // An unclosed quote takes the rest of the pattern as text. The position then lands
            // past the end, which the loop condition allows for.
            const size_t end = close == std::string::npos ? pattern.size() : close;
            text += pattern.substr(pos + 1, end - pos - 1);
            pos = end + 1;
            continue;
        }
        // Tested ahead of the switch because the marker is two different letters, so it advances
        // by 2 and not by a run.
        if ((c == 'A' || c == 'a') && pos + 1 < pattern.size() &&
            (pattern[pos + 1] == 'P' || pattern[pos + 1] == 'p')) {
            text += t.Hour < 12 ? locale.TimeAMString : locale.TimePMString;
            pos += 2;
            continue;
        }
        switch (c) {
        case 'd':
            // Longer runs count as four letters, so "ddddd" writes one long day name. The name
            // tables start at 0 and DayOfWeek at 1, hence the subtraction.
            n = std::min<size_t>(n, 4);
            if (n <= 2)
                text += Number(t.Day, n);
            else
                text += (n == 3 ? locale.ShortDayNames : locale.LongDayNames)[t.DayOfWeek - 1];
            break;
        case 'M':
            n = std::min<size_t>(n, 4);
            if (n <= 2)
                text += Number(t.Month, n);
            else
                text += (n == 3 ? locale.ShortMonthNames : locale.LongMonthNames)[t.Month - 1];
            break;
        case 'y':
            // One to three letters give two digits, four or more give four: 2005 becomes "05" or
            // "2005".
            n = n >= 4 ? 4 : 2;
            text += n == 4 ? Format("%.4d", t.Year) : Format("%.2d", t.Year % 100);
            break;
        case 'h':
        case 'H': {
            n = std::min<size_t>(n, 2);
            int hour = t.Hour;
            if (c == 'h' && twelveHour) {
                // On the 12-hour clock 0 and 12 both show as 12, and 13 shows as 1. A capital H
                // keeps the 24-hour value.
                hour %= 12;
                if (hour == 0)
                    hour = 12;
            }
            text += Number(hour, n);
            break;
        }
        case 'm':
            n = std::min<size_t>(n, 2);
            text += Number(t.Minute, n);
            break;
        case 's':
            n = std::min<size_t>(n, 2);
            text += Number(t.Second, n);
            break;
        default:
            text.append(run, c);
        }
        // Advances by the full run and not by the capped n; otherwise the surplus letters would be
        // read as another field.
        pos += run;
    }
    return text;
}

std::string WithoutSeconds(const std::string &pattern)
{
    const auto isField = [](char c) { return std::string_view("dMyhHmsAaPp").find(c) != std::string_view::npos; };
    bool quoted = false;
    for (size_t pos = 0; pos < pattern.size(); ++pos) {
        const char c = pattern[pos];
        if (c == '\'')
            quoted = !quoted;
        if (quoted || c != 's')
            continue;
        size_t end = pos;
        while (end < pattern.size() && pattern[end] == 's')
            ++end;
        // Steps back over the separator but stops at a field letter or a quote, so quoted text is
        // not cut open. In "hh.mm.ss" the seconds start at 6, start moves to 5, and "hh.mm"
        // remains.
        size_t start = pos;
        while (start > 0 && !isField(pattern[start - 1]) && pattern[start - 1] != '\'')
            --start;
        return pattern.substr(0, start) + pattern.substr(end);
    }
    return pattern;
}

namespace {

// The locale's date format with every year written in four digits: a
// two-digit year cannot say its century to the program reading it.
std::string FourDigitYears(const std::string &format)
{
    std::string result;
    for (std::size_t pos = 0; pos < format.size();) {
        if (format[pos] != 'y') {
            result.push_back(format[pos++]);
            continue;
        }
        // The whole run is consumed before "yyyy" is added, so "yy" and "yyyy" both end as one
        // four-digit year.
        while (pos < format.size() && format[pos] == 'y')
            ++pos;
        result += "yyyy";
    }
    return result;
}

} // namespace

std::string DateExportText(double dateTime)
{
    const TLocale &locale = CurrentLocale();
    std::string format = FourDigitYears(locale.ShortDateFormat);
    // A whole number of days has no time of day to write: 45000 gives the date alone, 45000.5 gets
    // the time as well.
    if (dateTime != std::floor(dateTime))
        format += " " + locale.LongTimeFormat;
    return FormatDateTimeText(format, dateTime);
}

} // namespace zav
