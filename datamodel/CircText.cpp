/*
 * Reads times and dates typed by the user and repairs entries before they are checked, following
 * the current locale's separators, designators and names. ParseTimeToAngle does its own
 * field-by-field parsing, while StrToTimeValue and DateStrToValue hand the text to a general
 * parser and then look at it again when the result is 0, since 0 is both a real value and the
 * answer for unreadable text. The repair functions return text, and an entry they do not recognise
 * comes back as it was, except that the name functions also drop a point.
 */
#include "datamodel/CircText.h"

#include "base/DateUtils.h"
#include "base/Locale.h"
#include "base/StrFormat.h"
#include "base/Utf8.h"
#include "datamodel/NumberText.h"
#include "datamodel/ZavMarkers.h"
#include "foundation/PlxDLib.h"
#include "foundation/StrToInt.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace zav {

namespace {

bool IsDigits(const std::string &text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The colon and the point count in every locale; of a longer locale separator only the first
// character is compared.
bool IsTimeSeparator(char c)
{
    const std::string &sep = CurrentLocale().TimeSeparator;
    return c == ':' || c == '.' || (!sep.empty() && c == sep[0]);
}

std::string LowerAscii(std::string text)
{
    // The cast matters because tolower is undefined for negative values, which bytes of UTF-8 text
    // can be where char is signed.
    for (char &c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Which half of the day a designator names: 'a', 'p', or 0 for none; '?'
// for a text that is no designator.
char HalfOfDay(const std::string &designator)
{
    const std::string text = LowerAscii(TrimSpaces(designator));
    // Leaving here on empty text also keeps a locale with empty AM/PM strings from matching below.
    if (text.empty())
        return 0;
    const TLocale &locale = CurrentLocale();
    if (text == "a" || text == "am" || text == LowerAscii(locale.TimeAMString))
        return 'a';
    if (text == "p" || text == "pm" || text == LowerAscii(locale.TimePMString))
        return 'p';
    return '?';
}

// Hour of a 12-hour clock turned to 24 hours; -1 when it cannot be one.
int ApplyHalfOfDay(int hour, char half)
{
    // Without a designator the hour passes unchecked, so callers must still test it against 24.
    if (half == 0)
        return hour;
    if (hour > 12)
        return -1;
    // 12 is the odd hour out: 12 p stays 12 and 12 a becomes 0, while 6 p becomes 18.
    if (half == 'p')
        return hour == 12 ? 12 : hour + 12;
    return hour == 12 ? 0 : hour;
}

// The text names midnight: every field of the time zero, or 12 o'clock
// with a morning designator, and nothing else in it.
bool IsMidnightText(const std::string &text)
{
    // The text is cut into a leading run of digits and separators and a remainder that must be a
    // morning designator or blank. "12:00 am" gives the fields 12 and 00, and the hour turns into
    // 0, so it is midnight. Empty text leaves one empty field, which is not digits, so it is
    // refused.
    std::string rest = TrimSpaces(text);
    std::size_t digitsEnd = 0;
    while (digitsEnd < rest.size() && (std::isdigit(static_cast<unsigned char>(rest[digitsEnd])) ||
                                       IsTimeSeparator(rest[digitsEnd])))
        ++digitsEnd;
    const char half = HalfOfDay(rest.substr(digitsEnd));
    if (half == '?' || half == 'p')
        return false;
    std::vector<std::string> fields(1);
    for (std::size_t i = 0; i < digitsEnd; ++i) {
        if (IsTimeSeparator(rest[i]))
            fields.emplace_back();
        else
            fields.back() += rest[i];
    }
    if (fields.back().empty() && fields.size() > 1)
        fields.pop_back(); // a trailing separator
    // The two-digit limit also keeps the stoi calls below within range.
    if (fields.size() > 3 || !std::all_of(fields.begin(), fields.end(), [](const std::string &f) {
            return IsDigits(f) && f.size() <= 2;
        }))
        return false;
    const int hour = std::stoi(fields[0]);
    if (ApplyHalfOfDay(hour, half) != 0)
        return false;
    return std::all_of(fields.begin() + 1, fields.end(),
                       [](const std::string &f) { return std::stoi(f) == 0; });
}

} // namespace

double ParseTimeToAngle(const std::string &text)
{
    const std::string &sep = CurrentLocale().TimeSeparator;
    const auto at = sep.empty() ? std::string::npos : text.find(sep);
    const std::string hourText = at == std::string::npos ? text : text.substr(0, at);
    const std::string rest = at == std::string::npos ? std::string() : text.substr(at + sep.size());
    // The length limit keeps stoi from overflowing; an hour that is too large is turned down
    // further on.
    if (!IsDigits(hourText) || hourText.size() > 5)
        return MissingValue;
    int hour = std::stoi(hourText);
    int minute = 0;
    int second = 0;
    std::size_t used = 0;
    if (!rest.empty()) {
        // Minutes may have one or two digits, so "6:5" is 06:05. For "6:30p" two characters are
        // used and "p" is left for the designator, which gives 18:30 or 277.5 degrees.
        used = rest.size() >= 2 && IsDigits(rest.substr(0, 2)) ? 2 : IsDigits(rest.substr(0, 1)) ? 1 : 0;
        if (used == 0)
            return MissingValue;
        minute = std::stoi(rest.substr(0, used));
        // Seconds need both digits: in "6:30:1" the ":1" stays unread and then fails as a
        // designator.
        if (rest.size() >= 5 && used == 2 && rest.compare(2, sep.size(), sep) == 0) {
            const std::string secondText = rest.substr(2 + sep.size(), 2);
            if (!IsDigits(secondText) || secondText.size() != 2)
                return MissingValue;
            second = std::stoi(secondText);
            used = 2 + sep.size() + 2;
        }
    }
    // What follows the digits may only say morning or afternoon.
    const char half = HalfOfDay(rest.substr(used));
    if (half == '?')
        return MissingValue;
    hour = ApplyHalfOfDay(hour, half);
    if (hour < 0 || hour >= 24 || minute >= 60 || second >= 60)
        return MissingValue;
    return TimeOfDayFraction(hour, minute, second) * 360;
}

double StrToTimeValue(const std::string &text)
{
    const std::string &sep = CurrentLocale().TimeSeparator;
    std::string s = text;
    // Digits typed without a separator are split by length: "0630" becomes 06:30, "063015" becomes
    // 06:30:15 and "7" becomes 7:00. Other lengths go on unchanged.
    if (std::none_of(s.begin(), s.end(), IsTimeSeparator)) {
        if (s.size() == 4)
            s = s.substr(0, 2) + sep + s.substr(2);
        else if (s.size() == 6)
            s = s.substr(0, 2) + sep + s.substr(2, 2) + sep + s.substr(4);
        else if (!s.empty() && s.size() <= 2)
            s += sep + "00";
    }
    // This must follow the splitting, so that "24" and "2400" are caught as well. Only minutes of
    // 00 qualify; "24:15" is left alone.
    if (s.size() >= 4 + sep.size() && s.compare(0, 2, "24") == 0 && s.compare(2, sep.size(), sep) == 0 &&
        s.compare(2 + sep.size(), 2, "00") == 0)
        s = "00" + s.substr(2);
    const double t = TimeStrToTime(s);
    if (t != 0)
        return t;
    // Zero stands only if the text really spells midnight; otherwise an unreadable entry would be
    // stored as 00:00.
    return IsMidnightText(s) ? 0 : MissingValue;
}

std::string ExpandHourStr(const std::string &text)
{
    const auto hour = TextToInteger(text);
    if (!hour)
        return text;
    // The hour is not range-checked here: "7" gives "07:00", but "30" gives "30:00".
    return Format("%.2d", *hour) + CurrentLocale().TimeSeparator + "00";
}

std::string FixMidnightStr(const std::string &text)
{
    const std::string &sep = CurrentLocale().TimeSeparator;
    // Colon and point are tried besides the locale's separator. Unlike StrToTimeValue, which turns
    // 24:00 into 0, this keeps the entry at the end of the same day and drops whatever followed.
    const std::string start = text.substr(0, 5);
    if (text.substr(0, 4 + sep.size()) == "24" + sep + "00" || start == "24:00" || start == "24.00")
        return "23" + sep + "59" + sep + "59";
    return text;
}

std::string NormalizeTimeStr(const std::string &text)
{
    // The order matters: "24" must first become "24:00" to be recognised as midnight.
    return FixMidnightStr(ExpandHourStr(text));
}

bool IsNotZeroDateText(const std::string &text)
{
    const std::string upper = UpperCaseText(text);
    const std::string december = UpperCaseText(CurrentLocale().ShortMonthNames[11]);
    // The parts are looked for anywhere and in any order, to suit all date layouts. An empty month
    // name is skipped because find would report it in every text.
    const bool hasMonth = upper.find("12") != std::string::npos ||
                          (!december.empty() && upper.find(december) != std::string::npos);
    return !(upper.find("30") != std::string::npos && hasMonth && upper.find("1899") != std::string::npos);
}

double DateStrToValue(const std::string &text)
{
    const double date = ParseDateStr(text);
    if (date == 0 && IsNotZeroDateText(text))
        return MissingValue;
    return date;
}

std::array<std::string, 7> MondayFirstLongDayNames()
{
    const auto &names = CurrentLocale().LongDayNames; // Sunday first
    // Day n, counted from Monday as 1, is at index n - 1.
    return {names[1], names[2], names[3], names[4], names[5], names[6], names[0]};
}

std::array<std::string, 7> MondayFirstShortDayNames()
{
    const auto &names = CurrentLocale().ShortDayNames;
    return {names[1], names[2], names[3], names[4], names[5], names[6], names[0]};
}

namespace {

std::string RemoveFirstPoint(std::string text)
{
    const auto point = text.find('.');
    if (point != std::string::npos)
        text.erase(point, 1);
    return text;
}

} // namespace

std::string MonthEntryToName(const std::string &text)
{
    // A number outside 1..12 is treated as a name and comes back as text.
    const auto month = TextToInteger(text);
    if (month && *month >= 1 && *month <= 12)
        return RemoveFirstPoint(CurrentLocale().LongMonthNames[static_cast<std::size_t>(*month - 1)]);
    return RemoveFirstPoint(text);
}

std::string DayEntryToName(const std::string &text)
{
    // Only a single character counts as a day number, so "07" stays text.
    if (text.size() == 1 && text[0] >= '1' && text[0] <= '7')
        return RemoveFirstPoint(MondayFirstLongDayNames()[static_cast<std::size_t>(text[0] - '1')]);
    return RemoveFirstPoint(text);
}

} // namespace zav
