#pragma once

#include <cstdint>
#include <string>

namespace zav {

// The letters that name a spreadsheet column: 1 is "A", 26 "Z", 27 "AA";
// nothing for 0 or less.
inline std::string ColumnLetters(int64_t column)
{
    std::string letters;
    for (; column > 0; column = (column - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (column - 1) % 26));
    return letters;
}

} // namespace zav
