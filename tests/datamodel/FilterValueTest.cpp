// The filter value of typed text for every variable type, and the
// refusal of text that does not convert.
#include "datamodel/FilterValue.h"

#include "base/DateUtils.h"
#include "base/Locale.h"
#include "datamodel/CircConvert.h"
#include "datamodel/Zav2Dat.h"

#include <gtest/gtest.h>

using namespace zav;

namespace {

// The expected value also fixes the type held by the variant, since a whole number and a double
// count as different results.
struct Row {
    TZavVarType type;
    const char *text;
    TVariant expected;
};

class FilterValueTest : public ::testing::Test {
protected:
    // Each call adds another variable to the same data set, so the returned reference is meant for
    // immediate use.
    TZavVariable &variable(TZavVarType type) { return *data.AddVariable(type, "v"); }
    // Typed text is read by the locale: 07/03/2026 has to mean 7 March, day first, and 123.5 needs
    // the point as decimal sign.
    TScopedLocale locale{EnglishLocale()};
    TZav2Dat data;
};

} // namespace

TEST_F(FilterValueTest, ConvertsByType)
{
    // Circular types give degrees: 14:30 is 14.5 / 24 of 360, or 217.5, and sw is the tenth step
    // of 22.5 from north, or 225. A month gives the middle of its 30 degree sector, so March, from
    // 60 to 90, is 75. Weeks and days of the year stay whole numbers.
    const Row rows[] = {
        {vtAngles, "123.5", 123.5},
        {vtAxial, "80", 80.0},
        {vtLinear, "-2.25", -2.25},
        {vtCircProport, "0.25", 90.0},
        {vtCircPercent, "25", 90.0},
        {vtTime, "14:30", 217.5},
        // Monday is the first of the seven sectors, January of the twelve.
        {vtDayOfWeek, "Monday", DayOfWeekToAngle(1)},
        {vtDayOfWeek, "sun", DayOfWeekToAngle(7)},
        {vtMonthOfYear, "March", 75.0},
        {vtWeekOfYear, "12", int32_t{12}},
        {vtDayOfYear, "200", int32_t{200}},
        {vtCompass, "NE", 45.0},
        {vtCompass, "sw", 225.0},
        {vtDate, "07/03/2026", EncodeDateParts(2026, 3, 7)},
        {vtLabel, "pier 4", std::string("pier 4")},
        {vtSubgroup, "north", std::string("north")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(VarTypeNames[row.type]) + " " + row.text);
        const TVariant value = FilterValueFromText(variable(row.type), row.text);
        if (const double *expected = std::get_if<double>(&row.expected)) {
            // Stops the test on a wrong type, because std::get below would throw instead of
            // reporting a clear failure.
            ASSERT_TRUE(std::holds_alternative<double>(value));
            EXPECT_NEAR(std::get<double>(value), *expected, 1e-9);
        } else {
            // Equality of variants compares the held type as well, so a week returned as the
            // double 12.0 would not match.
            EXPECT_EQ(value, row.expected);
        }
    }
}

TEST_F(FilterValueTest, TextThatDoesNotConvertIsRefused)
{
    // No expected value is given because the conversion must throw. Empty text is refused rather
    // than read as zero, and a week must be whole.
    const Row rows[] = {
        {vtAngles, "north", {}},     {vtCircPercent, "", {}},   {vtTime, "half past", {}},
        {vtDayOfWeek, "Funday", {}}, {vtMonthOfYear, "Smarch", {}}, {vtWeekOfYear, "1.5", {}},
        {vtCompass, "NXE", {}},      {vtDate, "yesterday", {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(VarTypeNames[row.type]) + " " + row.text);
        EXPECT_THROW(FilterValueFromText(variable(row.type), row.text), EConvertError);
    }
    // The loop above already fails if Funday converts, so this part is about the wording of the
    // message.
    try {
        FilterValueFromText(variable(vtDayOfWeek), "Funday");
    } catch (const EConvertError &error) {
        EXPECT_STREQ(error.what(), "'Funday' is not a valid day of the week");
    }
}
