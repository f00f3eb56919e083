#pragma once

#include <string>
#include <vector>

namespace zav {

// Names as a message lists them: 'A', 'B' and 'C'.
inline std::string QuotedList(const std::vector<std::string> &names)
{
    std::string list;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            list += i + 1 == names.size() ? " and " : ", ";
        list += "'" + names[i] + "'";
    }
    return list;
}

} // namespace zav
