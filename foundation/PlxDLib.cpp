/*
 * Turns numbers, dates and sizes into text, reads numbers back, and supplies the rounding,
 * comparison, angle, axis-scale and string helpers around them. The display formatters choose
 * between fixed and exponent form by magnitude and then put in the locale's decimal separator;
 * FloatToPlainStr leaves the point in place. Reading goes through parsePlainNumber, which knows
 * only the point: IsNumberStr translates the locale's separator before calling it,
 * StrToFloatDefault does not. PowerOfTen underlies both the decimal rounding and the axis steps.
 */
#include "foundation/PlxDLib.h"

#include "base/DateUtils.h"
#include "base/Locale.h"
#include "base/PlusSign.h"
#include "base/Rounding.h"
#include "base/SafeMath.h"
#include "base/StrFormat.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace zav {

namespace {

constexpr double ZeroTolerance = 1e-12;

std::string withDecimalSeparator(std::string text, const std::string &separator)
{
    const auto point = text.find('.');
    if (point != std::string::npos)
        text.replace(point, 1, separator);
    return text;
}

// "d.ddE+x" with `digits` significant digits, the exponent's sign always
// written and its digits without leading zeros.
std::string exponentForm(int digits, double x)
{
    // No exponent to take apart: "NAN", "INF" or "-INF".
    if (!std::isfinite(x))
        return std::isnan(x) ? "NAN" : (x > 0 ? "INF" : "-INF");
    const int decimals = std::max(digits, 1) - 1;
    std::string text = Format("%.*E", decimals, x);
    const auto e = text.find('E');
    // Skips the E and its sign, then drops leading zeros but keeps the last digit: with 3 digits,
    // 12345 goes from 1.23E+04 to 1.23E+4, and an exponent of 00 becomes 0.
    std::string exponent = text.substr(e + 2);
    exponent.erase(0, std::min(exponent.find_first_not_of('0'), exponent.size() - 1));
    text = text.substr(0, e + 2) + exponent;
    return withDecimalSeparator(text, CurrentLocale().DecimalSeparator);
}

std::string trimFractionZeros(std::string mantissa)
{
    // Without a point the zeros belong to the whole part, so 100 must stay as it is; 1.500 becomes
    // 1.5 and 2.000 becomes 2.
    if (mantissa.find('.') == std::string::npos)
        return mantissa;
    while (mantissa.back() == '0')
        mantissa.pop_back();
    if (mantissa.back() == '.')
        mantissa.pop_back();
    return mantissa;
}

bool parsePlainNumber(std::string_view text, double &value)
{
    if (text.empty())
        return false;
    // from_chars would also read words such as inf and nan, so only the characters of a plain
    // decimal number get through.
    for (char c : text) {
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.' || c == 'e' ||
              c == 'E'))
            return false;
    }
    text = WithoutPlusSign(text);
    const char *end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Text read only in part, such as 1.5e or 12-3, stops before the end and is refused.
    return ec == std::errc() && ptr == end;
}

// Sunday = 0; 30 December 1899 was a Saturday.
int dayOfWeekFromSunday(double date)
{
    const auto days = static_cast<int64_t>(std::floor(date));
    // Day 0 gives 6, Saturday. The second +7 and %7 bring earlier days into range, as C++
    // remainders keep the sign: day -8 gives -2 and then 5, Friday.
    return static_cast<int>(((days + 6) % 7 + 7) % 7);
}

// Writes date and time parts by the locale's format letters: d dd ddd
// dddd, M MM MMM MMMM, yy yyyy, h hh (12-hour with AP) H HH, m mm, s ss,
// AP ap; text in single quotes stands as it is.
std::string formatDateTime(const std::string &format, double date, const TLocale &locale)
{
    uint16_t year = 0;
    uint16_t month = 0;
    uint16_t day = 0;
    DecodeDateParts(date, year, month, day);
    const double fraction = std::fabs(date - std::trunc(date));
    // Rounding to the second could reach 86400 late in the day; the cap keeps 23:59:59.7 at
    // 23:59:59 instead of hour 24.
    const int64_t seconds = std::min<int64_t>(Round64(fraction * 86400.0), 86399);
    const int hour = static_cast<int>(seconds / 3600);
    const int minute = static_cast<int>(seconds / 60 % 60);
    const int second = static_cast<int>(seconds % 60);
    const bool twelveHour = format.find("AP") != std::string::npos || format.find("ap") != std::string::npos;

    std::string out;
    size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        if (c == '\'') {
            // Two quotes side by side stand for one quote; an opening quote with no partner takes
            // the rest of the format as text.
            const size_t close = format.find('\'', i + 1);
            if (close == i + 1)
                out += '\'';
            else
                out += format.substr(i + 1, close == std::string::npos ? std::string::npos : close - i - 1);
            i = close == std::string::npos ? format.size() : close + 1;
            continue;
        }
        if (format.compare(i, 2, "AP") == 0 || format.compare(i, 2, "ap") == 0) {
            out += hour < 12 ? locale.TimeAMString : locale.TimePMString;
            i += 2;
            continue;
        }
        size_t run = 1;
        while (i + run < format.size() && format[i + run] == c)
            ++run;
        const auto number = [&](int value) { return Format(run >= 2 ? "%02d" : "%d", value); };
        switch (c) {
        case 'd':
            out += run >= 4 ? locale.LongDayNames[static_cast<size_t>(dayOfWeekFromSunday(date))]
                   : run == 3 ? locale.ShortDayNames[static_cast<size_t>(dayOfWeekFromSunday(date))]
                              : number(day);
            break;
        case 'M':
            out += run >= 4 ? locale.LongMonthNames[static_cast<size_t>(month - 1)]
                   : run == 3 ? locale.ShortMonthNames[static_cast<size_t>(month - 1)]
                              : number(month);
            break;
        case 'y':
            out += run >= 3 ? Format("%04d", year) : Format("%02d", year % 100);
            break;
        case 'h':
            // Maps 0 to 12 and 13 to 1, so that midnight and noon both read 12.
            out += number(twelveHour ? (hour + 11) % 12 + 1 : hour);
            break;
        case 'H':
            out += number(hour);
            break;
        case 'm':
            out += number(minute);
            break;
        case 's':
            out += number(second);
            break;
        default:
            out.append(run, c);
            break;
        }
        i += run;
    }
    return out;
}

} // namespace

// ---- Numbers as text ----

std::string FloatToGeneralStr(double x)
{
    if (x == 0)
        return "0";
    if (!std::isfinite(x))
        return std::isnan(x) ? "NAN" : (x > 0 ? "INF" : "-INF");
    constexpr int Precision = 15;
    // Formatting in exponent form first gives the decimal exponent after rounding to 15 digits, so
    // a value that rounds up to the next power of ten is judged by its new size.
    std::string text = Format("%.*E", Precision - 1, x);
    const auto e = text.find('E');
    const int exponent = std::stoi(text.substr(e + 1));
    std::string result;
    if (exponent >= Precision || exponent < -5) {
        result = trimFractionZeros(text.substr(0, e)) + "E" + std::to_string(exponent);
    } else {
        const int decimals = std::max(0, Precision - 1 - exponent);
        result = trimFractionZeros(Format("%.*f", decimals, x));
    }
    return withDecimalSeparator(result, CurrentLocale().DecimalSeparator);
}

std::string FormatResultValue(int decimals, bool zeroAsLimit, double x)
{
    const double magnitude = std::fabs(x);
    if (zeroAsLimit && magnitude <= ZeroTolerance)
        return "< 1E-12";
    // The limits are single precision, so 10^-decimals itself lies below
    // the lower one and takes the exponent form.
    const float hi = static_cast<float>(PowerOfTen(2 * decimals));
    const float lo = static_cast<float>(PowerOfTen(-decimals));
    // With 3 decimals the fixed range is about 0.001 to 1000000: 1234.5678 gives 1234.568, while
    // 2000000 gives 2.00E+6, where decimals counts significant digits instead. Values near zero
    // join the fixed branch.
    if ((magnitude <= hi && magnitude >= lo) || magnitude <= ZeroTolerance)
        return FloatToGeneralStr(RoundToDecimals(decimals, x));
    return exponentForm(decimals, x);
}

std::string FloatToStrDigits(int digits, double x)
{
    if (digits == 0)
        return FloatToGeneralStr(RoundToDecimals(3, x));
    const float limit = static_cast<float>(PowerOfTen(2 * digits));
    if (std::fabs(x) > limit)
        return exponentForm(digits, x);
    return withDecimalSeparator(Format("%.*f", std::max(digits, 0), x), CurrentLocale().DecimalSeparator);
}

std::string FloatToPlainStr(int decimals, double x)
{
    const double magnitude = std::fabs(x);
    // Outside 1E-6 to 1E6, to_chars writes the shortest text that reads back as the same double;
    // it sets no closing zero byte, hence the explicit end.
    if (x != 0 && (magnitude > 1e6 || magnitude < 1e-6)) {
        char buffer[64];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific);
        return std::string(buffer, result.ptr);
    }
    return RemoveSpaces(Format("%15.*f", std::max(decimals, 0), x));
}

double StrToFloatDefault(const std::string &s, double def)
{
    double value = 0;
    return parsePlainNumber(TrimSpaces(s), value) ? value : def;
}

std::string FormatByteSize(int64_t size)
{
    constexpr int64_t GB = int64_t{1} << 30;
    constexpr int64_t MB = int64_t{1} << 20;
    std::string text;
    if (size > GB)
        text = Format("%.2f GB", static_cast<double>(size) / GB);
    else if (size > MB)
        text = Format("%.2f MB", static_cast<double>(size) / MB);
    else
        text = Format("%.2f KB", static_cast<double>(size) / 1024);
    return withDecimalSeparator(text, CurrentLocale().DecimalSeparator);
}

std::string DateToLongStr(double d)
{
    const TLocale &locale = CurrentLocale();
    std::string text = formatDateTime(locale.LongDateFormat, d, locale);
    if (d != std::trunc(d))
        text += " " + formatDateTime(locale.LongTimeFormat, d, locale);
    return text;
}

bool IsNumberStr(const std::string &s)
{
    const TLocale &locale = CurrentLocale();
    std::string plain;
    size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == 'e' || c == 'E') {
            plain.push_back(c);
            ++i;
        } else if (!locale.DecimalSeparator.empty() && s.compare(i, locale.DecimalSeparator.size(),
                                                                 locale.DecimalSeparator) == 0) {
            plain.push_back('.');
            i += locale.DecimalSeparator.size();
        } else if (!locale.ThousandSeparator.empty() && s.compare(i, locale.ThousandSeparator.size(),
                                                                  locale.ThousandSeparator) == 0) {
            // Allowed as a character, but no number holds one, so the
            // conversion below refuses it.
            plain.push_back(',');
            i += locale.ThousandSeparator.size();
        } else {
            return false;
        }
    }
    double value = 0;
    return parsePlainNumber(plain, value);
}

// ---- Reals, rounding and angles ----

long double PowerOfTen(int n)
{
    long double base = n < 0 ? 0.1L : 10.0L;
    // Negating n + 1 first avoids overflow for the smallest int, whose positive counterpart does
    // not fit.
    unsigned k = n < 0 ? static_cast<unsigned>(-(n + 1)) + 1 : static_cast<unsigned>(n);
    long double result = 1;
    // Square and multiply: for n = 5, binary 101, the result takes in 10 and then 10000, with base
    // squared on each pass.
    while (k > 0) {
        if (k & 1)
            result *= base;
        base *= base;
        k >>= 1;
    }
    return result;
}

int32_t RoundHalfAway(double x)
{
    const double whole = std::trunc(x);
    // Doubling the fraction makes a half or more reach 1 in size: 2.5 gives 2 + 1, -2.5 gives -2 -
    // 1. Adding 0.5 instead could push the double just below 0.5 up to 1.
    return Trunc(whole + std::trunc(2 * (x - whole)));
}

double RoundToDecimals(int decimals, double x)
{
    const auto p = static_cast<double>(PowerOfTen(decimals));
    // In the default rounding mode nearbyint takes ties to the even neighbour, so 2.5 with 0
    // decimals gives 2, where RoundHalfAway gives 3.
    return std::nearbyint(x * p) / p;
}

bool SameFloat(double a, double b)
{
    // Relative for values above 1 in size, absolute below: around 1000000 the two may differ by
    // 0.000001, around 0 by 1E-12.
    const double tolerance = std::max(ZeroTolerance * std::min(std::fabs(a), std::fabs(b)), ZeroTolerance);
    return std::fabs(a - b) <= tolerance;
}

bool BetweenFloat(double x, double lo, double hi)
{
    if (x > hi && !SameFloat(x, hi))
        return false;
    if (x < lo && !SameFloat(x, lo))
        return false;
    return true;
}

bool IsWholeNumber(double x)
{
    return std::fabs(x - std::trunc(x)) <= ZeroTolerance;
}

double MaxReal(double a, double b)
{
    return b > a ? b : a;
}

double Log10OrZero(double x)
{
    return x == 0 ? 0 : std::log10(x);
}

void ExchangeLongInt(int32_t &a, int32_t &b)
{
    std::swap(a, b);
}

void ExchangeDouble(double &a, double &b)
{
    std::swap(a, b);
}

long double PosModFloat(long double x, long double modulus)
{
    // Written as a negation so that NaN is refused too.
    if (!(modulus > 0))
        throw ERangeError(Format("Invalid modulus (%g); it must be greater than 0", static_cast<double>(modulus)));
    // fmod keeps the sign of x and is exact; one correction brings a
    // negative remainder into range, however large x was.
    long double r = std::fmod(x, modulus);
    // For -30 and 360, fmod gives -30 and the correction 330.
    if (r < 0)
        r += modulus;
    if (r >= modulus) // a remainder of -tiny rounds up to the modulus
        r = 0;
    return r;
}

long double PosMod(int modulus, long double x)
{
    return PosModFloat(x, modulus);
}

long double VectorDirection(long double x, long double y)
{
    if (y == 0)
        return x > 0 ? 90.0L : (x < 0 ? 270.0L : 0.0L);
    // x goes in first, so the angle runs clockwise from the positive y axis: (1, 1) gives 45, and
    // (-1, 1) gives -45, then 315.
    long double degrees = SafeArcTan2(static_cast<double>(x), static_cast<double>(y)) * 180.0L / 3.14159265358979323846L;
    if (degrees < 0)
        degrees += 360;
    // A tiny negative angle plus 360 can round to 360 itself, which must read as 0 to keep the
    // result below 360.
    return degrees >= 360 ? 0 : degrees;
}

TPlxInterval PlxInterval(int minDivs, int maxDivs, double a, double b)
{
    if (maxDivs - minDivs < 3)
        throw Exception("PlxInterval divs too close");
    if (!std::isfinite(a) || !std::isfinite(b))
        throw ERangeError(Format("Cannot make an axis scale for %g to %g", a, b));
    if (a > b)
        std::swap(a, b);
    if (a == b) {
        b += 1;
        a -= 1;
    }
    const double range = b - a;
    // Values so large that one either side is lost in rounding, or so far
    // apart that the range overflows, have no scale of whole steps.
    if (!(range > 0) || !std::isfinite(range))
        throw ERangeError(Format("Cannot make an axis scale for %g to %g", a, b));
    // Starts from the power of ten around the size of the range; truncation rounds negative
    // logarithms up, hence the extra step down below 1.
    double t = std::trunc(std::log10(range));
    if (range < 1)
        t -= 1;
    TPlxInterval result;
    // t is whole, so the step is an exact power of ten; the exponential
    // would leave 10.000000000000002 and labels like 40.00000000000001.
    result.Step = static_cast<double>(PowerOfTen(static_cast<int>(t)));
    // The divisions are at least 3 apart, so halving and doubling settle
    // within a few passes; the bound only guards against a step that
    // underflowed.
    for (int pass = 0;; ++pass) {
        if (pass > 2200 || !(result.Step > 0) || !std::isfinite(result.Step))
            throw ERangeError(Format("Cannot make an axis scale for %g to %g", a, b));
        // n counts whole steps within the data. For a range of 44 and 10 to 20 divisions, step 10
        // gives 4, step 5 gives 8 and step 2.5 gives 17, which fits.
        const double n = std::trunc(range / result.Step);
        if (minDivs > n)
            result.Step *= 0.5;
        else if (maxDivs < n)
            result.Step *= 2;
        else
            break;
    }
    // Truncation moves towards zero, so a negative Lo or a positive Hi may fall inside the data;
    // the loops then move it out. With a = -7 and step 5, Lo starts at -5 and ends at -10.
    result.Lo = std::trunc(a / result.Step) * result.Step;
    result.Hi = std::trunc(b / result.Step) * result.Step;
    while (result.Lo > a)
        result.Lo -= result.Step;
    while (result.Hi < b)
        result.Hi += result.Step;
    return result;
}

double FitClassWidth(bool axial, double width)
{
    if (width <= 0)
        return 1;
    if (width > 90)
        return 90;
    const double circle = axial ? 180 : 360;
    const double q = circle / width;
    if (IsWholeNumber(q))
        return width;
    // Widths above 0 and up to 90 leave q at 2 or more, so the divisor cannot be zero. A width of
    // 50 on the full circle gives q = 7.2 and thus 360 / 7, about 51.43; axial gives 3.6 and 45.
    return circle / static_cast<double>(Round64(q));
}

// ---- Strings ----

void SplitAtChar(std::string &s, char c, std::string &head)
{
    const auto at = s.find(c);
    if (at == std::string::npos) {
        // A missing separator makes the whole text the last head and empties s, so repeated calls
        // can walk a list: a,b,c gives a and leaves b,c. s and head must be different strings.
        head = s;
        s.clear();
        return;
    }
    head = s.substr(0, at);
    s.erase(0, at + 1);
}

std::string RemoveSpaces(const std::string &s)
{
    std::string result;
    result.reserve(s.size());
    for (char c : s) {
        if (c != ' ')
            result.push_back(c);
    }
    return result;
}

std::string TrimSpaces(const std::string &s)
{
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

bool ContainsDigit(const std::string &s)
{
    return std::any_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string IncNumberInStr(const std::string &s, int n)
{
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const auto start = std::find_if(s.begin(), s.end(), isDigit);
    // Only the first run of digits counts, without any sign before it: in A-099 the run is 099,
    // and adding 1 gives A-100.
    const auto stop = std::find_if_not(start, s.end(), isDigit);
    const std::string run(start, stop);
    int64_t value = 0;
    const auto [ptr, ec] = std::from_chars(run.data(), run.data() + run.size(), value);
    if (run.empty() || ec != std::errc() || ptr != run.data() + run.size() ||
        value > std::numeric_limits<int32_t>::max())
        throw EConvertError(Format("'%s' is not a valid integer value", run));
    value += n;
    if (value > std::numeric_limits<int32_t>::max() || value < std::numeric_limits<int32_t>::min())
        throw ERangeError("Integer overflow");
    std::string digits = std::to_string(value);
    // Puts back leading zeros to the old width: 007 plus 1 gives 008; a longer result, such as 100
    // after 99, just grows.
    if (digits.size() < run.size())
        digits.insert(0, run.size() - digits.size(), '0');
    return std::string(s.begin(), start) + digits + std::string(stop, s.end());
}

void IncLetterStr(std::string &s, uint8_t step)
{
    if (s.empty())
        throw ERangeError("IncLetterStr of an empty text");
    const bool upper = std::isupper(static_cast<unsigned char>(s[0])) != 0;
    const char first = upper ? 'A' : 'a';
    const char last = upper ? 'Z' : 'z';
    size_t p = s.size() - 1;
    int amount = step;
    for (;;) {
        const int next = static_cast<unsigned char>(s[p]) + amount;
        if (next <= last) {
            s[p] = static_cast<char>(next);
            return;
        }
        // Past the last letter the position restarts and one is carried to the left: az becomes
        // ba. A carry out of the first position lengthens the text, so zz becomes aaa.
        s[p] = first;
        if (p == 0) {
            s.insert(s.begin(), first);
            return;
        }
        --p;
        amount = 1;
    }
}

} // namespace zav
