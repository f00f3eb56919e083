/*
 * Parses a whole string by hand in one pass, blanks, sign, digits, blanks, and rejects it unless
 * the pass ends exactly at the end of the text.
 */
#include "foundation/StrToInt.h"

#include "base/Exceptions.h"
#include "base/StrFormat.h"

#include <cstdint>

namespace zav {

std::optional<int32_t> TextToInteger(const std::string &text)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    const std::size_t digitsStart = i;
    int64_t value = 0;
    while (i < n && text[i] >= '0' && text[i] <= '9') {
        value = value * 10 + (text[i] - '0');
        // One more than INT32_MAX is let through because the sign is applied later: "-2147483648"
        // is valid, while "2147483648" fails the final range check. Stopping here also keeps a
        // long row of digits from overflowing value.
        if (value > int64_t(INT32_MAX) + 1)
            return std::nullopt;
        ++i;
    }
    if (i == digitsStart)
        return std::nullopt;
    while (i < n && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    if (i != n)
        return std::nullopt;
    if (negative)
        value = -value;
    if (value > INT32_MAX || value < INT32_MIN)
        return std::nullopt;
    return static_cast<int32_t>(value);
}

int32_t StrToInt(const std::string &text)
{
    if (const auto value = TextToInteger(text))
        return *value;
    throw EConvertError(Format("'%s' is not a valid integer value", text));
}

} // namespace zav
