/*
 * Accepts only text the number fills: "12x" gives false, though value becomes 12.
 */
#include "base/PlainDecimal.h"

namespace zav {

bool ParsePlainDecimal(std::string_view text, char separator, double &value)
{
    const char *const end = text.data() + text.size();
    return !text.empty() && ReadPlainDecimal(text.data(), end, separator, value) == end;
}

} // namespace zav
