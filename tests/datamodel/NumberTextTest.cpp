// Numbers in the user's notation and in data-file tokens.
#include "base/Locale.h"
#include "datamodel/NumberText.h"
#include "foundation/StrToInt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

using namespace zav;

// Checks numbers going both ways: text read into an optional double or integer, and doubles
// written in fixed, general and file form. The first two tests set a scoped locale and so pin what
// the decimal separator changes, while the last compares two ways of reading the same text over a
// large set of plain decimals. Text that cannot be read gives an empty optional, not an exception.
TEST(NumberText, ReadsTheLocaleNotationOnly)
{
    TScopedLocale english(EnglishLocale());
    const struct {
        const char *text;
        std::optional<double> value;
    } cases[] = {
        {"1.5", 1.5}, {" -2 ", -2.0}, {"+.5", 0.5}, {"3.", 3.0}, {"1e3", 1000.0}, {"2.5E-1", 0.25},
        {"", std::nullopt}, {".", std::nullopt}, {"1,5", std::nullopt}, {"1e", std::nullopt},
        {"0x10", std::nullopt}, {"inf", std::nullopt}, {"1e400", std::nullopt}, {"1 000", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextToFloat(c.text), c.value);
    }
    // The separator passed in decides here, so the comma refused under the English locale above is
    // accepted.
    EXPECT_EQ(TextToFloatWith("1,5", ","), 1.5);
    EXPECT_EQ(TextToInteger(" 42"), 42);
    // One above the largest 32-bit signed value, 2147483647, must give no value and not wrap round
    // to a negative number.
    EXPECT_EQ(TextToInteger("2147483648"), std::nullopt);
}

TEST(NumberText, WritesFixedAndGeneralForms)
{
    TLocale comma = EnglishLocale();
    comma.DecimalSeparator = ",";
    TScopedLocale scoped(comma);
    EXPECT_EQ(FloatToFixedText(0.25, 3), "0,250");
    EXPECT_EQ(FloatToFixedText(2.0 / 3, 2), "0,67");
    // Rounded to 15 significant digits before the decimals are written.
    EXPECT_EQ(FloatToFixedText(1234567890123.456, 3), "1234567890123,460");
    EXPECT_EQ(FloatToGeneralText(0.25), "0,25");
    EXPECT_EQ(FloatToGeneralText(1e20), "1E20");
    EXPECT_EQ(FloatToGeneralText(-1.5e-5), "-1,5E-5");
    EXPECT_EQ(FloatToGeneralText(360), "360");
    // File text keeps the point although the scoped locale writes a comma.
    EXPECT_EQ(FloatToFileText(1.5, 2), "1.50");
    EXPECT_EQ(TextToFloat("0,5"), 0.5);
}

// Plain decimals take a short road; a blank around the text sends it down
// the full reading, which must give the very same double.
TEST(NumberText, PlainDecimalsReadAsTheFullReadingDoes)
{
    // 309 nines come to about 1e309, above the largest double of about 1.8e308, so both ways must
    // agree on overflow too.
    std::vector<std::string> texts = {"0", "-0", "007.50", "0.1000000000000000055511151231257827", "-359.999",
                                      "1.", ".5", "-", "1-", "--1", std::string(309, '9'), std::string(400, '9')};
    // The fixed seed repeats the same texts from run to run.
    std::mt19937_64 random(7);
    std::uniform_int_distribution<int> digits(0, 9), length(1, 20), sign(0, 3);
    for (int n = 0; n < 20000; ++n) {
        std::string text = sign(random) == 0 ? "-" : "";
        for (int k = length(random); k > 0; --k)
            text += char('0' + digits(random));
        // Three texts in four get a fraction; the rest stay whole numbers.
        if (sign(random) != 0) {
            text += '.';
            for (int k = length(random); k > 0; --k)
                text += char('0' + digits(random));
        }
        texts.push_back(text);
    }
    for (const std::string &text : texts) {
        SCOPED_TRACE(text);
        const std::optional<double> plain = TextToFloatWith(text, ".");
        const std::optional<double> full = TextToFloatWith(" " + text + " ", ".");
        ASSERT_EQ(plain.has_value(), full.has_value());
        if (plain) {
            EXPECT_EQ(*plain, *full);
            // -0.0 equals 0.0 in the comparison above, so the sign is compared on its own.
            EXPECT_EQ(std::signbit(*plain), std::signbit(*full));
        }
    }
}
