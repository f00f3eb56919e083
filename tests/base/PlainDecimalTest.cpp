#include "base/PlainDecimal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

using namespace zav;

namespace {

std::optional<double> Parsed(const std::string &text, char separator)
{
    double value = 0;
    if (!ParsePlainDecimal(text, separator, value))
        return std::nullopt;
    return value;
}

} // namespace

// What the short road takes, and what it leaves to the general rules:
// signs other than a leading minus, exponents, more digits than 53 bits
// hold exactly, and texts that hold no digit.
TEST(PlainDecimal, TakesOnlyWhatItReadsExactly)
{
    const struct {
        const char *text;
        char separator;
        std::optional<double> value;
    } cases[] = {
        {"0", '.', 0},
        {"-359.999", '.', -359.999},
        {"007.50", '.', 7.5},
        {"5.", '.', 5},
        {".5", '.', 0.5},
        {"0.1", '.', 0.1},
        {"1,5", ',', 1.5},
        {"9007199254740992", '.', 9007199254740992.0},
        {".000000000000000001", '.', 1e-18},
        {"1,5", '.', std::nullopt},
        {"1.5", ',', std::nullopt},
        {"", '.', std::nullopt},
        {"-", '.', std::nullopt},
        {".", '.', std::nullopt},
        {"+5", '.', std::nullopt},
        {"1e5", '.', std::nullopt},
        {" 5", '.', std::nullopt},
        {"5 ", '.', std::nullopt},
        {"--5", '.', std::nullopt},
        {"9007199254740993", '.', std::nullopt},
        {"12345678901234567890", '.', std::nullopt},
        {"0.0000000000000000001", '.', std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " with " + c.separator);
        EXPECT_EQ(Parsed(c.text, c.separator), c.value);
    }
    ASSERT_TRUE(Parsed("-0", '.'));
    EXPECT_TRUE(std::signbit(*Parsed("-0", '.')));
}

// Read along a text, it stops where the number does.
TEST(PlainDecimal, ReadsAsFarAsTheNumberGoes)
{
    const std::string text = "12.25\tx";
    double value = 0;
    const char *end = ReadPlainDecimal(text.data(), text.data() + text.size(), '.', value);
    ASSERT_EQ(end, text.data() + 5);
    EXPECT_EQ(value, 12.25);
    EXPECT_EQ(ReadPlainDecimal(text.data() + 6, text.data() + text.size(), '.', value), nullptr);
}
