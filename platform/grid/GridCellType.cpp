/*
 * Converts cell contents between the raw string a cell stores and the text a user sees. Raw
 * strings do not depend on the locale: numbers with a point, dates as MMDDYYYY, times as HHMMSS,
 * list choices as an index from 0. The free functions parse and format single values, and the cell
 * type picks among them by its kind. DisplayText goes from raw to shown, ParseDisplay goes back,
 * and NormaliseRaw checks a raw string. FromDisplay and FromRaw keep what cannot be read as
 * literal text, whereas ValidateEntry refuses it and also applies limits, length and letter case.
 */
#include "platform/grid/GridCellType.h"

#include "base/DateUtils.h"
#include "base/Utf8.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zav {

namespace {

std::string Trimmed(const std::string &s)
{
    size_t b = 0, e = s.size();
    // The cast matters here and in the other character tests: isspace and its relatives are
    // undefined for negative values, which bytes above 127 are where char is signed.
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return s.substr(b, e - b);
}

std::string Lower(std::string s)
{
    for (char &c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool IsLeapYear(int y)
{
    // 2000 is a leap year, 1900 is not.
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must already be known to be 1 to 12, as it indexes the table.
    return m == 2 && IsLeapYear(y) ? 29 : days[m - 1];
}

bool ValidDate(const TGridDate &d)
{
    // The order counts: the month is checked before DaysInMonth uses it as an index.
    return d.Year >= 1 && d.Year <= 9999 && d.Month >= 1 && d.Month <= 12 && d.Day >= 1 &&
           d.Day <= DaysInMonth(d.Year, d.Month);
}

bool ValidTime(const TGridTime &t)
{
    // Hour 24 and second 60 are refused, so midnight is 00:00:00.
    return t.Hour >= 0 && t.Hour < 24 && t.Minute >= 0 && t.Minute < 60 && t.Second >= 0 &&
           t.Second < 60;
}

std::optional<long long> ParseInteger(const std::string &text)
{
    const std::string t = Trimmed(text);
    long long v = 0;
    const char *first = t.data();
    // from_chars takes a minus sign but not a plus, so a leading plus is stepped over.
    if (!t.empty() && t[0] == '+')
        ++first;
    auto [ptr, ec] = std::from_chars(first, t.data() + t.size(), v);
    // Requiring the end of the text refuses "12a" and "1.5"; a number too large for long long is
    // refused through the error code.
    if (t.empty() || ec != std::errc() || ptr != t.data() + t.size())
        return std::nullopt;
    return v;
}

// Day of week (0 = Sunday) of a valid date.
int WeekDay(const TGridDate &d)
{
    static const int offsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February count with the year before, so that a leap day affects only the dates
    // after it. For 15 March 2024 the sum is 2024 + 506 - 20 + 5 + 2 + 15 = 2532, and 2532 % 7 =
    // 5, a Friday.
    int y = d.Year - (d.Month < 3 ? 1 : 0);
    return (y + y / 4 - y / 100 + y / 400 + offsets[d.Month - 1] + d.Day) % 7;
}

std::string TwoDigits(int v)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

// Runs of one pattern letter, e.g. "dd", "mmmm", "yyyy".
size_t RunLength(const std::string &pattern, size_t i)
{
    // Upper and lower case count as one letter. The result is at least 1, so callers that step by
    // it get to the end of the pattern; i must lie inside it.
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(pattern[i])));
    size_t n = 1;
    while (i + n < pattern.size() &&
           std::tolower(static_cast<unsigned char>(pattern[i + n])) == c)
        ++n;
    return n;
}

std::string InsertThousands(const std::string &digits, char sep)
{
    std::string out;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        // A separator goes in where the digits left are a multiple of three: "1234567" becomes
        // "1,234,567". The text must hold digits alone, as a sign would be counted like one and
        // give "-,123".
        if (i > 0 && (n - i) % 3 == 0)
            out += sep;
        out += digits[i];
    }
    return out;
}

} // namespace

std::string GridFormatDouble(double v)
{
    char buf[64];
    // Without a precision to_chars writes the shortest text that reads back as the same double, in
    // plain or exponent form: 0.1 stays "0.1", but 100000 becomes "1e+05". The buffer has ample
    // room, so the error code can be passed over.
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, v);
    (void)ec;
    return std::string(buf, ptr);
}

std::optional<double> GridParseDouble(const std::string &text)
{
    const std::string t = Trimmed(text);
    if (t.empty())
        return std::nullopt;
    // strtod alone would also take "inf", "nan" and hexadecimal such as "0x10"; letting through
    // only these characters keeps them out.
    for (char c : t)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' ||
              c == 'e' || c == 'E'))
            return std::nullopt;
    char *end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    // The end check refuses leftovers such as "1-2", and the finite check refuses overflow such as
    // "1e999".
    if (end != t.c_str() + t.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

namespace {

bool IsDigitRun(const std::string &raw, std::size_t length)
{
    // Checked before std::stoi is used, which throws on text without digits and would accept signs
    // and spaces.
    return raw.size() == length &&
           std::all_of(raw.begin(), raw.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

} // namespace

std::optional<TGridDate> GridParseRawDate(const std::string &raw)
{
    if (!IsDigitRun(raw, 8))
        return std::nullopt;
    // Raw dates put the month first, while TGridDate starts with the year: "03152024" is read as
    // {2024, 3, 15}.
    TGridDate d{std::stoi(raw.substr(4, 4)), std::stoi(raw.substr(0, 2)),
                std::stoi(raw.substr(2, 2))};
    if (!ValidDate(d))
        return std::nullopt;
    return d;
}

std::optional<TGridTime> GridParseRawTime(const std::string &raw)
{
    if (!IsDigitRun(raw, 6))
        return std::nullopt;
    // "140530" is read as 14:05:30.
    TGridTime t{std::stoi(raw.substr(0, 2)), std::stoi(raw.substr(2, 2)),
                std::stoi(raw.substr(4, 2))};
    if (!ValidTime(t))
        return std::nullopt;
    return t;
}

std::string GridRawDate(const TGridDate &d)
{
    char buf[16];
    // Padding with zeros keeps the length at eight, which GridParseRawDate insists on: 5 March
    // 2024 gives "03052024".
    std::snprintf(buf, sizeof buf, "%02d%02d%04d", d.Month, d.Day, d.Year);
    return buf;
}

std::string GridRawTime(const TGridTime &t)
{
    char buf[16];
    // Six digits on the 24-hour clock, the form GridParseRawTime reads back.
    std::snprintf(buf, sizeof buf, "%02d%02d%02d", t.Hour, t.Minute, t.Second);
    return buf;
}

std::string GridFormatDate(const TGridDate &d, const TGridLocaleSettings &loc)
{
    // The pattern is walked run by run, and the length of a run picks the form: for 5 March, "d"
    // gives 5, "dd" gives 05, and three or more letters give a name. The day must be valid, since
    // the weekday and month index the name lists.
    const std::string &p = loc.ShortDateFormat;
    std::string out;
    for (size_t i = 0; i < p.size();) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(p[i])));
        const size_t n = RunLength(p, i);
        if (c == 'd') {
            if (n == 1)
                out += std::to_string(d.Day);
            else if (n == 2)
                out += TwoDigits(d.Day);
            else if (n == 3)
                out += loc.ShortDayNames.at(static_cast<size_t>(WeekDay(d)));
            else
                out += loc.LongDayNames.at(static_cast<size_t>(WeekDay(d)));
        } else if (c == 'm') {
            if (n == 1)
                out += std::to_string(d.Month);
            else if (n == 2)
                out += TwoDigits(d.Month);
            else if (n == 3)
                out += loc.ShortMonthNames.at(static_cast<size_t>(d.Month - 1));
            else
                out += loc.LongMonthNames.at(static_cast<size_t>(d.Month - 1));
        } else if (c == 'y') {
            // One or two letters give the last two digits, so 2005 shows as 05; longer runs give
            // the year unpadded.
            out += n <= 2 ? TwoDigits(d.Year % 100) : std::to_string(d.Year);
        } else {
            // Anything else in the pattern, such as the separators, is copied.
            out.append(n, p[i]);
        }
        i += n;
    }
    return out;
}

std::string GridFormatTime(const TGridTime &t, bool showSeconds, const TGridLocaleSettings &loc)
{
    const std::string &p = loc.LongTimeFormat;
    std::string out;
    for (size_t i = 0; i < p.size();) {
        const char c = p[i];
        const size_t n = RunLength(p, i);
        if (c == 'A' || c == 'a') {
            // "AP" (or "ap"): the morning or afternoon marker.
            out += t.Hour < 12 ? loc.TimeAMString : loc.TimePMString;
            // The marker is two different letters, so its run length is no help; the index is
            // moved here and the common step at the end of the loop is skipped.
            i += (i + 1 < p.size() && (p[i + 1] == 'P' || p[i + 1] == 'p')) ? 2 : 1;
            continue;
        }
        if (c == 'h' || c == 'H') {
            int h = t.Hour;
            // A small h follows the 12-hour clock only when the pattern has a marker; a capital H
            // keeps 24 hours. Hours 0 and 12 show as 12, and 13 as 1.
            if (c == 'h' && (p.find("AP") != std::string::npos || p.find("ap") != std::string::npos))
                h = h % 12 == 0 ? 12 : h % 12;
            out += n >= 2 ? TwoDigits(h) : std::to_string(h);
        } else if (c == 'm') {
            out += n >= 2 ? TwoDigits(t.Minute) : std::to_string(t.Minute);
        } else if (c == 's') {
            if (showSeconds) {
                out += n >= 2 ? TwoDigits(t.Second) : std::to_string(t.Second);
            } else {
                // Drop the seconds with the separator written before them.
                while (!out.empty() && !std::isdigit(static_cast<unsigned char>(out.back())))
                    out.pop_back();
            }
        } else if (c == ':') {
            out += loc.TimeSeparator;
        } else {
            out.append(n, c);
        }
        i += n;
    }
    // An empty morning or afternoon marker would otherwise leave the space before it at the end.
    return Trimmed(out);
}

std::optional<TGridDate> GridParseDate(const std::string &text, const TGridLocaleSettings &loc)
{
    // Parts are separated only by the separators the pattern uses: a date
    // typed in another form is refused, so the host can read it leniently.
    std::string separators;
    for (char ch : loc.ShortDateFormat)
        if (!std::isalpha(static_cast<unsigned char>(ch)))
            separators += ch;

    std::vector<std::string> numbers;
    int namedMonth = 0;
    const std::string t = Trimmed(text);
    // This pass only decides whether the form is acceptable; the value itself is read later by
    // ReadDateText from the same text.
    for (size_t i = 0; i < t.size();) {
        const unsigned char c = static_cast<unsigned char>(t[i]);
        if (std::isdigit(c)) {
            size_t j = i;
            while (j < t.size() && std::isdigit(static_cast<unsigned char>(t[j])))
                ++j;
            numbers.push_back(t.substr(i, j - i));
            i = j;
        } else if (std::isalpha(c)) {
            size_t j = i;
            while (j < t.size() && std::isalpha(static_cast<unsigned char>(t[j])))
                ++j;
            const std::string word = Lower(t.substr(i, j - i));
            // Long and short month names are accepted in any case; a word that is neither ends the
            // attempt.
            for (size_t m = 0; m < 12 && namedMonth == 0; ++m)
                if (word == Lower(loc.LongMonthNames.at(m)) ||
                    word == Lower(loc.ShortMonthNames.at(m)))
                    namedMonth = static_cast<int>(m) + 1;
            if (namedMonth == 0)
                return std::nullopt;
            i = j;
        } else if (separators.find(t[i]) != std::string::npos) {
            ++i;
        } else {
            return std::nullopt;
        }
    }
    // Either three numbers, or two and a month name. A date without its year is refused, and so is
    // "15032024", which is one number.
    if (numbers.size() + (namedMonth ? 1 : 0) != 3 || numbers.size() < 2)
        return std::nullopt;
    if (std::any_of(numbers.begin(), numbers.end(), [](const std::string &n) { return n.size() > 4; }))
        return std::nullopt;

    // The fields are read as every other road reads a date.
    const TDateTextRules rules{GetDateOrder(loc.ShortDateFormat), separators.empty() ? '/' : separators[0],
                               loc.TimeSeparator, loc.ShortMonthNames.data()};
    const std::optional<double> date = ReadDateText(t, rules);
    if (!date)
        return std::nullopt;
    uint16_t year = 0, month = 0, day = 0;
    DecodeDateParts(*date, year, month, day);
    return TGridDate{year, month, day};
}

std::optional<TGridTime> GridParseTime(const std::string &text)
{
    std::string t = Lower(Trimmed(text));
    std::vector<int> parts;
    bool pm = false, am = false;
    for (size_t i = 0; i < t.size();) {
        const unsigned char c = static_cast<unsigned char>(t[i]);
        if (std::isdigit(c)) {
            size_t j = i;
            while (j < t.size() && std::isdigit(static_cast<unsigned char>(t[j])))
                ++j;
            // Refuses "1430" typed without a separator, and keeps the number small enough for
            // stoi.
            if (j - i > 2)
                return std::nullopt;
            parts.push_back(std::stoi(t.substr(i, j - i)));
            i = j;
        } else if (t.compare(i, 2, "pm") == 0) {
            pm = true;
            i += 2;
        } else if (t.compare(i, 2, "am") == 0) {
            am = true;
            i += 2;
        } else if (std::isalpha(c)) {
            return std::nullopt;
        } else {
            // Other characters merely separate the parts, so "9.30" and "9:30" read alike.
            ++i;
        }
    }
    // Hours and minutes are required; missing seconds count as 0.
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    TGridTime tm{parts[0], parts[1], parts.size() == 3 ? parts[2] : 0};
    if (am || pm) {
        // With a marker the hour must be 1 to 12, so "14:30 pm" is refused. Then 12 am becomes 0,
        // 12 pm stays 12 and 2 pm becomes 14.
        if (tm.Hour < 1 || tm.Hour > 12)
            return std::nullopt;
        tm.Hour = tm.Hour % 12 + (pm ? 12 : 0);
    }
    if (!ValidTime(tm))
        return std::nullopt;
    return tm;
}

TGridCellType TGridCellType::Edit(int maxLen, std::uint32_t style, std::uint8_t charCase)
{
    TGridCellType t;
    t.Kind = TGridCellKind::Edit;
    t.MaxLen = maxLen;
    t.Style = style;
    t.CharCase = charCase;
    return t;
}

TGridCellType TGridCellType::Number(int decimals, double min, double max, bool separators)
{
    TGridCellType t;
    t.Kind = TGridCellKind::Number;
    t.Decimals = decimals;
    t.Min = min;
    t.Max = max;
    t.Separators = separators;
    return t;
}

TGridCellType TGridCellType::Integer(int min, int max)
{
    TGridCellType t;
    t.Kind = TGridCellKind::Integer;
    // No decimals, so DisplayText writes a whole number. The limits are kept as double, which
    // holds an int exactly.
    t.Decimals = 0;
    t.Min = min;
    t.Max = max;
    return t;
}

TGridCellType TGridCellType::Date()
{
    TGridCellType t;
    t.Kind = TGridCellKind::Date;
    return t;
}

TGridCellType TGridCellType::Time(bool showSeconds)
{
    TGridCellType t;
    t.Kind = TGridCellKind::Time;
    t.ShowSeconds = showSeconds;
    return t;
}

TGridCellType TGridCellType::ComboBox(const std::string &tabItems, bool editable, int listRows,
                                      int maxEditLen)
{
    TGridCellType t;
    t.Kind = TGridCellKind::ComboBox;
    if (editable)
        t.Style |= kGridComboEditable;
    size_t start = 0;
    // Splits at the tabs: "Low\tHigh" gives item 0 "Low" and item 1 "High". Empty entries are
    // kept, because cells store the position of an item and dropping one would shift those after
    // it.
    for (;;) {
        const size_t tab = tabItems.find('\t', start);
        t.Items.push_back(tabItems.substr(start, tab - start));
        if (tab == std::string::npos)
            break;
        start = tab + 1;
    }
    t.ListRows = listRows;
    t.MaxLen = maxEditLen;
    return t;
}

bool TGridCellType::IsRightAligned() const
{
    return Kind == TGridCellKind::Number || Kind == TGridCellKind::Integer;
}

char TGridCellType::DecimalSeparator(const TGridLocaleSettings &loc) const
{
    // A zero character means that the type sets no separator of its own and the locale's is used.
    return DecimalSep ? DecimalSep : loc.DecimalSeparator;
}

char TGridCellType::ThousandSeparator(const TGridLocaleSettings &loc) const
{
    return ThousandSep ? ThousandSep : loc.ThousandSeparator;
}

std::string TGridCellType::DisplayText(const TGridCell &cell, const TGridLocaleSettings &loc) const
{
    // Literal text did not fit the type when it was stored, so it is shown as it is, even if it
    // looks like a number or an index.
    if (cell.Literal || cell.Value.empty())
        return cell.Value;
    switch (Kind) {
    case TGridCellKind::Edit:
        return cell.Value;
    case TGridCellKind::Number:
    case TGridCellKind::Integer: {
        const auto v = GridParseDouble(cell.Value);
        if (!v)
            return cell.Value;
        // Up to 308 digits before the point and 255 after it.
        const int decimals = std::clamp(Decimals, 0, 255);
        // The first call only measures, and the second writes. The extra byte is for the closing
        // zero, which lands on the string's own terminator.
        std::string s(static_cast<size_t>(std::snprintf(nullptr, 0, "%.*f", decimals, *v)), '\0');
        std::snprintf(s.data(), s.size() + 1, "%.*f", decimals, *v);
        // A value shown as zero (-0, or a small negative one rounded
        // away) carries no minus sign.
        const bool negative = !s.empty() && s[0] == '-';
        if (negative)
            s.erase(0, 1);
        // With two decimals -0.004 is written "-0.00"; no digit but 0 remains, so it shows as
        // "0.00".
        const bool shownNegative = negative && s.find_first_not_of("0.") != std::string::npos;
        const size_t dot = s.find('.');
        // Sign and fraction are split off before grouping, so that InsertThousands sees whole
        // digits alone. With two decimals and separators, -1234.5 goes through "1234.50" and
        // "1,234" to "-1,234.50".
        std::string whole = s.substr(0, dot);
        std::string frac = dot == std::string::npos ? std::string() : s.substr(dot + 1);
        if (Separators)
            whole = InsertThousands(whole, ThousandSeparator(loc));
        std::string out = (shownNegative ? "-" : "") + whole;
        if (!frac.empty())
            out += DecimalSeparator(loc) + frac;
        return out;
    }
    case TGridCellKind::Date:
        if (const auto d = GridParseRawDate(cell.Value))
            return GridFormatDate(*d, loc);
        return cell.Value;
    case TGridCellKind::Time:
        if (const auto t = GridParseRawTime(cell.Value))
            return GridFormatTime(*t, ShowSeconds, loc);
        return cell.Value;
    case TGridCellKind::ComboBox:
        // The stored value is an index into Items. One outside the list is shown as stored instead
        // of reading past the end.
        if (const auto i = ParseInteger(cell.Value); i && *i >= 0 &&
                                                      *i < static_cast<long long>(Items.size()))
            return Items[static_cast<size_t>(*i)];
        return cell.Value;
    }
    return cell.Value;
}

std::optional<std::string> TGridCellType::ParseDisplay(const std::string &text,
                                                       const TGridLocaleSettings &loc) const
{
    switch (Kind) {
    case TGridCellKind::Edit:
        return text;
    case TGridCellKind::Number:
    case TGridCellKind::Integer: {
        const char dec = DecimalSeparator(loc);
        const char thou = ThousandSeparator(loc);
        std::string t;
        for (char c : Trimmed(text)) {
            // Thousand separators are dropped wherever they stand: with a point for thousands and
            // a comma for decimals, "1.234,5" becomes "1234.5". If both are the same character, it
            // counts as the decimal one.
            if (c == thou && thou != dec)
                continue;
            t += c == dec ? '.' : c;
        }
        const auto v = GridParseDouble(t);
        if (!v)
            return std::nullopt;
        // Min, Max and the whole-number rule are not checked here but in ValidateEntry.
        return GridFormatDouble(*v);
    }
    case TGridCellKind::Date:
        if (const auto d = GridParseDate(text, loc))
            return GridRawDate(*d);
        return std::nullopt;
    case TGridCellKind::Time:
        if (const auto t = GridParseTime(text))
            return GridRawTime(*t);
        return std::nullopt;
    case TGridCellKind::ComboBox:
        for (size_t i = 0; i < Items.size(); ++i)
            if (Items[i] == text)
                return std::to_string(i);
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::string> TGridCellType::NormaliseRaw(const std::string &raw) const
{
    switch (Kind) {
    case TGridCellKind::Edit:
        return raw;
    case TGridCellKind::Number:
    case TGridCellKind::Integer:
        if (const auto v = GridParseDouble(raw))
            return GridFormatDouble(*v);
        return std::nullopt;
    case TGridCellKind::Date:
        // Fixed-length digits leave a date just one raw spelling, so it is returned unchanged.
        if (GridParseRawDate(raw))
            return raw;
        return std::nullopt;
    case TGridCellKind::Time:
        if (GridParseRawTime(raw))
            return raw;
        return std::nullopt;
    case TGridCellKind::ComboBox:
        if (const auto i = ParseInteger(raw); i && *i >= 0 &&
                                              *i < static_cast<long long>(Items.size()))
            return std::to_string(*i);
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<size_t> TGridCellType::MatchListEntry(const std::string &text) const
{
    // The whole entry names an item, in any case; failing that, it may be
    // the start of exactly one item where the list takes starts.
    const bool takesStarts = !(Style & kGridComboWholeEntries);
    std::optional<size_t> prefixMatch;
    int prefixMatches = 0;
    for (size_t i = 0; i < Items.size(); ++i) {
        // An empty item cannot be chosen by typing.
        if (Items[i].empty())
            continue;
        // A whole match returns at once, even after starts have been found: with "Reddish" before
        // "Red", typing "red" picks "Red".
        if (SameTextIgnoreCase(Items[i], text))
            return i;
        if (takesStarts && Items[i].size() > text.size() &&
            SameTextIgnoreCase(Items[i].substr(0, text.size()), text)) {
            prefixMatch = i;
            ++prefixMatches;
        }
    }
    // One start is a choice, several are a guess: "re" finds "Red" in a list of "Red" and "Green",
    // but nothing once "Reed" is there too.
    if (prefixMatches == 1)
        return prefixMatch;
    return std::nullopt;
}

TGridCell TGridCellType::FromDisplay(const std::string &text, const TGridLocaleSettings &loc) const
{
    if (text.empty())
        return {};
    // The second member marks the cell as literal: false for text that was read, true for text
    // kept as it came.
    if (const auto raw = ParseDisplay(text, loc))
        return {*raw, false};
    return {text, true};
}

TGridCell TGridCellType::FromRaw(const std::string &raw) const
{
    if (raw.empty())
        return {};
    // Works as FromDisplay does, but the text is already in raw form, so no locale is needed.
    if (const auto norm = NormaliseRaw(raw))
        return {*norm, false};
    return {raw, true};
}

std::optional<TGridCell> TGridCellType::ValidateEntry(const std::string &text,
                                                      const TGridLocaleSettings &loc) const
{
    // Blank input clears the cell for every kind, whatever Min says. This returns an empty cell,
    // whereas nullopt means that the entry is refused.
    if (Trimmed(text).empty())
        return TGridCell{};
    if (Kind == TGridCellKind::Edit ||
        (Kind == TGridCellKind::ComboBox && (Style & kGridComboEditable))) {
        std::string t = text;
        // A limit of zero or less means no limit.
        if (MaxLen > 0)
            t = Utf8Prefix(t, static_cast<size_t>(MaxLen));
        // CharCase 0 gives small letters, 1 leaves the text alone and other values give capitals;
        // combo boxes are left out.
        if (Kind == TGridCellKind::Edit && CharCase != 1)
            for (char &c : t)
                c = static_cast<char>(CharCase == 0 ? std::tolower(static_cast<unsigned char>(c))
                                                    : std::toupper(static_cast<unsigned char>(c)));
        if (Kind == TGridCellKind::ComboBox)
            return FromDisplay(t, loc);
        return TGridCell{t, false};
    }
    if (Kind == TGridCellKind::ComboBox) {
        // A fixed list takes only its own items, but leniently: in any case, and by an unambiguous
        // start where the style allows.
        if (const auto item = MatchListEntry(Trimmed(text)))
            return TGridCell{std::to_string(*item), false};
        return std::nullopt;
    }
    const auto raw = ParseDisplay(text, loc);
    if (!raw)
        return std::nullopt;
    if (Kind == TGridCellKind::Number || Kind == TGridCellKind::Integer) {
        // Has a value here, because ParseDisplay has just written this text from a finite number.
        const double v = *GridParseDouble(*raw);
        // Both limits are themselves allowed.
        if (v < Min || v > Max)
            return std::nullopt;
        // Tests the value and not the spelling: "5.0" passes as an integer, "2.5" does not.
        if (Kind == TGridCellKind::Integer && v != std::floor(v))
            return std::nullopt;
    }
    return TGridCell{*raw, false};
}

} // namespace zav
