/*
 * Spells a positive number by cutting its decimal digits into groups of three from the right,
 * wording each group on its own and putting it in front of the words built so far.
 */
#include "foundation/NumberToWords.h"

#include <algorithm>
#include <array>

namespace zav {

namespace {

const std::array<const char *, 10> Units = {"", "One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine"};
const std::array<const char *, 10> Teens = {"Ten", "Eleven", "Twelve", "Thirteen", "Fourteen", "Fifteen", "Sixteen",
                                            "Seventeen", "Eighteen", "Nineteen"};
// Indexed by the tens digit; the first two stay empty because values below 20 come from Units or
// Teens.
const std::array<const char *, 10> Tens = {"", "", "Twenty", "Thirty", "Forty", "Fifty", "Sixty", "Seventy", "Eighty",
                                           "Ninety"};
const std::array<const char *, 5> GroupNames = {"", "", "Thousand", "Million", "Billion"};

int digitsValue(const std::string &digits)
{
    int value = 0;
    for (char c : digits)
        value = value * 10 + (c - '0');
    return value;
}

// The name of the group that ends `digitCount` digits from the right.
std::string thousandsGroupName(size_t digitCount)
{
    // Rounds up to whole groups: 4 to 6 digits give index 2, Thousand, and the 10 digits of the
    // largest int32_t give 4, Billion.
    return GroupNames[(digitCount + 2) / 3];
}

std::string twoDigitsToWords(const std::string &group)
{
    const int v = digitsValue(group.size() > 2 ? group.substr(group.size() - 2) : group);
    if (v >= 20) {
        std::string words = Tens[static_cast<size_t>(v / 10)];
        if (v % 10 != 0)
            words += std::string("-") + Units[static_cast<size_t>(v % 10)];
        return words;
    }
    if (v < 10)
        return Units[static_cast<size_t>(v)];
    return Teens[static_cast<size_t>(v - 10)];
}

std::string groupToWords(const std::string &group, size_t digitCount)
{
    // A group of zeros must vanish together with its name, or 1000000 would read One Million
    // Thousand.
    if (digitsValue(group) == 0)
        return {};
    std::string words;
    if (group.size() == 3 && group[0] != '0')
        words += std::string(" ") + Units[static_cast<size_t>(group[0] - '0')] + " Hundred";
    words += " " + twoDigitsToWords(group);
    words += " " + thousandsGroupName(digitCount);
    return words;
}

} // namespace

std::string NumberToWords(int32_t n)
{
    if (n <= 0)
        return " Zero";
    const std::string digits = std::to_string(n);
    const size_t length = digits.size();
    std::string words;
    // For 1234 the first pass, with k = 3, takes 234; the second has end = 1 and first = 0, so it
    // takes 1 and, at four digits, names it Thousand.
    for (size_t k = 3;; k += 3) {
        // Digits [first, end) form the group that ends k - 3 digits from the
        // right; the leftmost group may be shorter.
        const size_t end = length + 3 - k;
        const size_t first = k >= length ? 0 : length - k;
        const std::string group = digits.substr(first, end - first);
        words = groupToWords(group, std::min(k, length)) + words;
        if (k >= length)
            return words;
    }
}

} // namespace zav
