// Numbers in the user's notation and in data-file tokens.
#include "datamodel/NumberText.h"
#include "foundation/Locale.h"

#include <gtest/gtest.h>

using namespace zav;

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
    EXPECT_EQ(TextToFloatWith("1,5", ","), 1.5);
    EXPECT_EQ(TextToInteger(" 42"), 42);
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
    EXPECT_EQ(FloatToFileText(1.5, 2), "1.50");
    EXPECT_EQ(TextToFloat("0,5"), 0.5);
}
