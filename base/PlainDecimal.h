#pragma once

#include <cstdint>
#include <iterator>
#include <string_view>

namespace zav {

inline constexpr double ExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                              1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The common number of text files, digits with at most one decimal
// separator and a leading minus, read without the general rules: digits
// that fit in 53 bits divided by a power of ten that a double holds
// exactly give the correctly rounded value, the one the general rules
// give. Reads from p on as far as the number goes and gives the place
// after it, or none when what is there is no such number (it then takes
// the general rules). Inline: readers call it for every field of a
// million-line file.
inline const char *ReadPlainDecimal(const char *p, const char *const end, char separator, double &value)
{
    const bool negative = p != end && *p == '-';
    if (negative)
        ++p;
    uint64_t digits = 0;
    auto readDigits = [&] {
        const char *const first = p;
        for (unsigned digit; p != end && (digit = static_cast<unsigned>(*p - '0')) < 10; ++p)
            digits = digits * 10 + digit;
        return p - first;
    };
    auto count = readDigits();
    std::ptrdiff_t decimals = 0;
    if (p != end && *p == separator) {
        ++p;
        decimals = readDigits();
        count += decimals;
    }
    if (count == 0 || count > 19 || digits > (uint64_t{1} << 53) || decimals >= std::ssize(ExactPowersOfTen))
        return nullptr;
    value = static_cast<double>(digits);
    if (decimals > 0)
        value /= ExactPowersOfTen[decimals];
    if (negative)
        value = -value;
    return p;
}

// The whole text as a plain decimal (ReadPlainDecimal); false when it is
// no such number.
bool ParsePlainDecimal(std::string_view text, char separator, double &value);

} // namespace zav
