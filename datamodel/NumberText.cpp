#include "datamodel/NumberText.h"

#include "foundation/Exceptions.h"
#include "foundation/Locale.h"
#include "foundation/StrToInt.h"
#include "foundation/StrFormat.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace zav {

namespace {

std::string Trimmed(const std::string &text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Puts the locale's decimal separator in place of the C point.
std::string LocalisePoint(std::string text)
{
    const std::string &separator = CurrentLocale().DecimalSeparator;
    const auto point = text.find('.');
    if (point != std::string::npos && separator != ".")
        text.replace(point, 1, separator);
    return text;
}

} // namespace

std::optional<double> TextToFloat(const std::string &text)
{
    return TextToFloatWith(text, CurrentLocale().DecimalSeparator);
}

std::optional<double> TextToFloatWith(const std::string &text, const std::string &separator)
{
    const std::string trimmed = Trimmed(text);
    // Rebuild the number in C notation while checking its shape:
    // [sign] digits [sep digits] [e [sign] digits], at least one digit.
    std::string c;
    std::size_t i = 0;
    auto takeSign = [&] {
        if (i < trimmed.size() && (trimmed[i] == '+' || trimmed[i] == '-'))
            c += trimmed[i++];
    };
    auto takeDigits = [&] {
        std::size_t n = 0;
        while (i < trimmed.size() && IsDigit(trimmed[i])) {
            c += trimmed[i++];
            ++n;
        }
        return n;
    };
    takeSign();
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
        takeSign();
        if (takeDigits() == 0)
            return std::nullopt;
    }
    if (i != trimmed.size())
        return std::nullopt;
    errno = 0;
    const double value = std::strtod(c.c_str(), nullptr);
    if (errno == ERANGE && std::isinf(value))
        return std::nullopt;
    return value;
}

std::optional<int32_t> TextToInteger(const std::string &text)
{
    try {
        return StrToInt(text);
    } catch (const EConvertError &) {
        return std::nullopt;
    }
}

std::string FloatToFixedText(double value, int decimals)
{
    const double significant = std::strtod(Format("%.14e", value).c_str(), nullptr);
    return LocalisePoint(Format("%.*f", decimals, significant));
}

std::string FloatToGeneralText(double value)
{
    std::string text = Format("%.15g", value);
    // Drop the exponent's padding as the shortest form does ("1E+20").
    const auto e = text.find('e');
    if (e != std::string::npos) {
        std::string mantissa = text.substr(0, e);
        std::string exponent = text.substr(e + 1);
        const char sign = exponent[0];
        exponent = exponent.substr(1);
        while (exponent.size() > 1 && exponent[0] == '0')
            exponent.erase(0, 1);
        text = mantissa + "E" + (sign == '-' ? "-" : "+") + exponent;
    }
    return LocalisePoint(text);
}

std::string FormatFloatLocal(const char *pattern, double value)
{
    return LocalisePoint(Format(pattern, value));
}

} // namespace zav
