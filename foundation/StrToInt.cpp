#include "foundation/StrToInt.h"

#include "base/Exceptions.h"
#include "base/StrFormat.h"

#include <cstdint>

namespace zav {

int32_t StrToInt(const std::string &text)
{
    auto fail = [&]() -> int32_t { throw EConvertError(Format("'%s' is not a valid integer value", text)); };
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
        if (value > int64_t(INT32_MAX) + 1)
            return fail();
        ++i;
    }
    if (i == digitsStart)
        return fail();
    while (i < n && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    if (i != n)
        return fail();
    if (negative)
        value = -value;
    if (value > INT32_MAX || value < INT32_MIN)
        return fail();
    return static_cast<int32_t>(value);
}

} // namespace zav
