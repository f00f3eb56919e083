#include "datamodel/NumberText.h"

#include "base/Locale.h"
#include "base/PlainDecimal.h"
#include "foundation/PlxDLib.h"

#include <charconv>
#include <cmath>

namespace zav {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Puts the locale's decimal separator in place of the point.
std::string LocalisePoint(std::string text)
{
    const std::string &separator = CurrentLocale().DecimalSeparator;
    const auto point = text.find('.');
    if (point != std::string::npos && separator != ".")
        text.replace(point, 1, separator);
    return text;
}

std::string ToChars(double value, std::chars_format format, int precision)
{
    // Room for the 309 integer digits of the largest double and the most
    // decimals anybody asks for.
    char buffer[400];
    precision = precision < 0 ? 0 : (precision > 60 ? 60 : precision);
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
    return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string();
}

// Fixed notation of a value that is zero as written (-0, or a small
// negative value rounded away) carries no minus sign.
std::string FixedChars(double value, int decimals)
{
    std::string text = ToChars(value, std::chars_format::fixed, decimals);
    if (text.starts_with('-') && text.find_first_not_of("0.", 1) == std::string::npos)
        text.erase(0, 1);
    return text;
}

} // namespace

std::optional<double> TextToFloat(const std::string &text)
{
    return TextToFloatWith(text, CurrentLocale().DecimalSeparator);
}

std::optional<double> TextToFloatWith(const std::string &text, const std::string &separator)
{
    // The common form of files takes the short road of the file readers.
    if (double value = 0; separator == "." && ParsePlainDecimal(text, '.', value))
        return value;
    const std::string trimmed = TrimSpaces(text);
    // Rebuild the number in plain notation while checking its shape:
    // [sign] digits [sep digits] [e [sign] digits], at least one digit.
    std::string c;
    std::size_t i = 0;
    bool negative = false;
    if (i < trimmed.size() && (trimmed[i] == '+' || trimmed[i] == '-'))
        negative = trimmed[i++] == '-';
    auto takeDigits = [&] {
        std::size_t n = 0;
        while (i < trimmed.size() && IsDigit(trimmed[i])) {
            c += trimmed[i++];
            ++n;
        }
        return n;
    };
    std::size_t digits = takeDigits();
    if (!separator.empty() && trimmed.compare(i, separator.size(), separator) == 0) {
        i += separator.size();
        c += '.';
        digits += takeDigits();
    }
    if (digits == 0)
        return std::nullopt;
    if (i < trimmed.size() && (trimmed[i] == 'e' || trimmed[i] == 'E')) {
        c += trimmed[i++];
        if (i < trimmed.size() && (trimmed[i] == '+' || trimmed[i] == '-'))
            c += trimmed[i++];
        if (takeDigits() == 0)
            return std::nullopt;
    }
    if (i != trimmed.size())
        return std::nullopt;
    double value = 0;
    const auto result = std::from_chars(c.data(), c.data() + c.size(), value);
    if (result.ec != std::errc() || result.ptr != c.data() + c.size())
        return std::nullopt; // beyond the range of a double
    return negative ? -value : value;
}

std::string FloatToFixedText(double value, int decimals)
{
    double significant = value;
    const std::string rounded = ToChars(value, std::chars_format::scientific, 14);
    std::from_chars(rounded.data(), rounded.data() + rounded.size(), significant);
    return LocalisePoint(FixedChars(significant, decimals));
}

std::string FloatToGeneralText(double value, int precision)
{
    std::string text = ToChars(value, std::chars_format::general, precision);
    const auto e = text.find('e');
    if (e != std::string::npos) {
        const std::string mantissa = text.substr(0, e);
        const char sign = text[e + 1];
        std::string exponent = text.substr(e + 2);
        while (exponent.size() > 1 && exponent[0] == '0')
            exponent.erase(0, 1);
        text = mantissa + "E" + (sign == '-' ? "-" : "") + exponent;
    }
    return LocalisePoint(text);
}

std::string FloatToFileText(double value, int decimals)
{
    return FixedChars(value, decimals);
}

} // namespace zav
