/*
 * Runs a table of integers through NumberToWords and compares the exact text, blanks included; a
 * failure names the number of its row.
 */
#include "foundation/NumberToWords.h"

#include <gtest/gtest.h>

using namespace zav;

TEST(NumberToWords, GroupsAndBlanks)
{
    // Blanks belong to the expected text: 100 ends in two, 1000000 in none.
    const std::pair<int32_t, const char *> cases[] = {
        {0, " Zero"},
        {-5, " Zero"},
        {7, " Seven "},
        {18, " Eighteen "},
        {21, " Twenty-One "},
        {40, " Forty "},
        {100, " One Hundred  "},
        {1001, " One Thousand One "},
        {1234, " One Thousand Two Hundred Thirty-Four "},
        {100100, " One Hundred  Thousand One Hundred  "},
        {1000000, " One Million"},
        {2147483647, " Two Billion One Hundred Forty-Seven Million Four Hundred Eighty-Three Thousand"
                     " Six Hundred Forty-Seven "},
    };
    for (const auto &[n, words] : cases)
        EXPECT_EQ(NumberToWords(n), words) << n;
}
