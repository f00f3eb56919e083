// Conversions between angles and the other circular scales, the lenient
// time and date readers and the entry checks. Expected angles are worked
// by hand from the scale definitions (e.g. 6:30 = 6.5 h * 15 deg/h).
#include "base/DateUtils.h"
#include "base/Exceptions.h"
#include "base/Locale.h"
#include "datamodel/CircConvert.h"
#include "datamodel/CircText.h"
#include "datamodel/CompassObj.h"
#include "datamodel/EntryValidation.h"
#include "datamodel/ZavMarkers.h"
#include "foundation/MessageSink.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace zav;

namespace {

// One row of the table below. MissingValue stands in the same column as real angles and goes
// through the same EXPECT_DOUBLE_EQ, which works only because it is an ordinary number; a NaN
// would never compare equal.
struct AngleCase {
    const char *text;
    double angle; // MissingValue for a failure
};

// googletest builds a new fixture for each test, so the English locale is in place before a body
// runs. The readers depend on it for the decimal separator, the day and month names and the order
// of day and month in dates.
class LocaleTest : public ::testing::Test {
protected:
    TScopedLocale locale{EnglishLocale()};
};

// Turns a throw into a text that can be compared whole. A call that returns normally gives "no
// error", so a missing throw shows up as a readable mismatch. Exceptions of other types are not
// caught here and fail the test through googletest.
std::string ConvertMessage(const std::function<void()> &call)
{
    try {
        call();
    } catch (const EConvertError &e) {
        return e.what();
    }
    return "no error";
}

} // namespace

using ParseTimeToAngleTest = LocaleTest;

// The lenient reader: single digits, seconds and a half-day letter with or without a space are
// read, and whatever is left over makes the whole text fail. Fifteen seconds add 0.0625 degrees,
// hence 97.5625. With p, 6:30 becomes 18.5 h * 15 = 277.5, while 12:30a is 0.5 h * 15 = 7.5.
TEST_F(ParseTimeToAngleTest, ReadsGridTimes)
{
    const AngleCase cases[] = {
        {"6:30", 97.5},
        {"6:30p", 277.5},
        {"6", 90},
        {"6:30:15", 97.5625},
        {"6:30 pm", 277.5},
        {"0:00", 0},
        {"x", MissingValue},
        {"", MissingValue},
        {"24:00", MissingValue},
        {"6:60", MissingValue},
        {"6:30xyz", MissingValue},
        {"13:00p", MissingValue},
        {"99999999999", MissingValue},
        // Half-day designators in either case; 12 o'clock is noon with p
        // and midnight with a.
        {"12:30p", 187.5},
        {"12:30P", 187.5},
        {"12:30a", 7.5},
        {"12:30A", 7.5},
        {"6:30P", 277.5},
        {"11:00a", 165},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(ParseTimeToAngle(c.text), c.angle);
    }
}

using StrToTimeValueTest = LocaleTest;

// Results are fractions of a day. Digits without separators are split in pairs, so "0630" is 6:30,
// but three digits fail. Here "24:00" reads as 0, whereas ParseTimeToAngle refuses it.
TEST_F(StrToTimeValueTest, ReadsTypedTimes)
{
    struct {
        const char *text;
        // The failure marker must be negative, since 0 is a valid result: midnight.
        double seconds; // of the day; -1 for MissingValue
    } cases[] = {
        {"0630", 6 * 3600 + 30 * 60},
        {"063015", 6 * 3600 + 30 * 60 + 15},
        {"7", 7 * 3600},
        {"24:00", 0},
        {"00:00", 0},
        {"12:00 AM", 0},
        {"6.30", 6 * 3600 + 30 * 60},
        {"abc", -1},
        // Texts that are no time are failures, not midnight.
        {"", -1},
        {"222", -1},
        {"21:00:00:00", -1},
        {"AM", -1},
        {"99999999999:00", -1},
        {"000:00", -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const double value = StrToTimeValue(c.text);
        // A failure has to return MissingValue exactly. Real times may differ by 1e-9 of a day,
        // which is less than a tenth of a millisecond.
        if (c.seconds < 0)
            EXPECT_EQ(value, MissingValue);
        else
            EXPECT_NEAR(value, c.seconds / 86400.0, 1e-9);
    }
    // Midnight has the value 0 and must still count as a time, so the predicate may not treat zero
    // as failure.
    EXPECT_TRUE(IsTimeStr("00:00"));
    EXPECT_FALSE(IsTimeStr("222"));
}

// Each field needs exactly two digits here, so "6:30" and "6", which ParseTimeToAngle accepts, are
// errors. A bare two-digit hour is enough: 18 * 15 = 270.
TEST(TimeStrToAngle, StrictFormOrConversionError)
{
    EXPECT_DOUBLE_EQ(TimeStrToAngle("06:30:15"), 97.5625);
    EXPECT_DOUBLE_EQ(TimeStrToAngle("06:30"), 97.5);
    EXPECT_DOUBLE_EQ(TimeStrToAngle("18"), 270);
    for (const char *bad : {"6:30", "6", "06:3", "06:30:1", "25:00", "06:61", "ab:cd"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(ConvertMessage([&] { TimeStrToAngle(bad); }), std::string("'") + bad + "' is not a valid time");
    }
}

TEST(AngleToTime, FormsAndInvalidAngles)
{
    // 360 closes the circle and is written as midnight, not as 24:00:00.
    EXPECT_EQ(AngleToTimeStr(360, true), "00:00:00");
    EXPECT_EQ(AngleToTimeStr(97.5, false), "06:30");
    EXPECT_EQ(AngleToTimeStr(97.5625, true), "06:30:15");
    const THourMinSec hms = AngleToHMS(277.5);
    EXPECT_EQ(hms.Hour, 18);
    EXPECT_EQ(hms.Min, 30);
    EXPECT_DOUBLE_EQ(AngleToDayFraction(90), 0.25);
    // The angle appears in the message as -1, with no decimals.
    EXPECT_EQ(ConvertMessage([] { AngleToTimeStr(-1, true); }),
              "An attempt was made to convert an invalid angle (-1) to a time");
    EXPECT_THROW(AngleToHMS(360.5), EConvertError);
    // NaN needs its own case: every ordered comparison with it is false, so a range test that only
    // asks for too small or too large would let it pass.
    EXPECT_THROW(AngleToDayFraction(NAN), EConvertError);
    // Whole days are dropped before scaling: 1.25 leaves 0.25, and 0.25 * 360 = 90. MissingValue
    // is handed through instead of being scaled.
    EXPECT_DOUBLE_EQ(TimeToAngle(1.25), 90);
    EXPECT_EQ(TimeToAngle(MissingValue), MissingValue);
}

// Each day takes 360/7, about 51.43 degrees, with day 1 starting at 0. A boundary belongs to the
// day it opens, so 360/7 is day 2; 180 lies 3.5 sectors along and is day 4. 360 wraps to day 1.
TEST(DayOfWeek, SectorsAndCentres)
{
    const struct {
        double angle;
        int day;
    } cases[] = {{0, 1}, {360.0 / 7, 2}, {359.9, 7}, {360, 1}, {25.7, 1}, {180, 4}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.angle);
        EXPECT_EQ(AngleToDayOfWeek(c.angle), c.day);
    }
    // The way back gives the middle of the sector, not its start, so that a converted day lies
    // well inside its own sector: day 7 is 6.5 sectors, about 334.29.
    EXPECT_DOUBLE_EQ(DayOfWeekToAngle(1), 25.714285714285715); // 180/7
    EXPECT_DOUBLE_EQ(DayOfWeekToAngle(7), 360 - 180.0 / 7);
    EXPECT_EQ(ConvertMessage([] { DayOfWeekToAngle(8); }),
              "An attempt was made to convert an invalid day of week number (8) to an angle. The number "
              "should be between 1 and 7");
    EXPECT_EQ(PrevDayOfWeek(1), 7);
    EXPECT_EQ(PrevDayOfWeek(2), 1);
    EXPECT_THROW(AngleToDayOfWeek(-0.1), EConvertError);
}

// Months take 30 degrees each, but here the boundary belongs to the month it closes: 30 is still
// month 1, unlike the weekdays above, where it opens the next.
TEST(Month, SectorsAndCentres)
{
    const struct {
        double angle;
        int month;
    } cases[] = {{0, 1}, {0.1, 1}, {15, 1}, {30, 1}, {30.2, 2}, {345, 12}, {359.9, 12}, {360, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.angle);
        EXPECT_EQ(AngleToMonth(c.angle), c.month);
    }
    EXPECT_DOUBLE_EQ(MonthToAngle(12), 345);
    EXPECT_DOUBLE_EQ(MonthToAngle(1), 15);
    EXPECT_EQ(ConvertMessage([] { MonthToAngle(13); }),
              "An attempt was made to convert an invalid month of the year number (13) to an angle. The "
              "number should be between 1 and 12");
}

// The number of weeks or days on the circle is passed in, because the same angle means different
// things on each: 359.99 is week 52 of 52 but week 53 of 53.
TEST(WeekAndDayOfYear, SectorsAndCentres)
{
    EXPECT_EQ(AngleToWeek(52, 0), 1);
    EXPECT_EQ(AngleToWeek(52, 359.99), 52);
    EXPECT_EQ(AngleToWeek(52, 360), 1);
    EXPECT_EQ(AngleToWeek(53, 359.99), 53);
    // Week 53 on a 52-week circle is accepted and lies beyond 360:
    // 53 * 360/52 - 180/52 = 363.4615...
    EXPECT_NEAR(WeekToAngle(53, 52), 363.46, 0.005);
    EXPECT_DOUBLE_EQ(WeekToAngle(1, 53), 360.0 / 53 / 2);
    EXPECT_EQ(ConvertMessage([] { WeekToAngle(54, 53); }),
              "An attempt was made to convert an invalid week of the year number (54) to an angle. The number "
              "should be between 1 and 52 (or 53)");
    EXPECT_EQ(AngleToDayOfYear(365, 0.5), 1);
    EXPECT_EQ(AngleToDayOfYear(366, 359.5), 366);
    // The centre of the last day lies half a sector before 360, at about 359.51.
    EXPECT_DOUBLE_EQ(DayOfYearToAngle(366, 366), 360 - 180.0 / 366);
    EXPECT_EQ(ConvertMessage([] { DayOfYearToAngle(0, 365); }),
              "An attempt was made to convert an invalid day of the year number (0) to an angle. The number "
              "should be between 1 and 365 (or 366)");
    EXPECT_THROW(AngleToWeek(52, 400), EConvertError);
}

// Doubled angles are reduced into the range from 0 up to but not including 360: 270 gives 540 -
// 360 = 180, and 180 gives 0 rather than 360.
TEST(DoubleAxialAngle, WrapsTheDoubledAngle)
{
    EXPECT_DOUBLE_EQ(DoubleAxialAngle(270), 180);
    EXPECT_DOUBLE_EQ(DoubleAxialAngle(359), 358);
    EXPECT_DOUBLE_EQ(DoubleAxialAngle(180), 0);
    EXPECT_DOUBLE_EQ(DoubleAxialAngle(190), 20);
}

// Only the difference between end and start counts, so (1,1) to (1,4) has length 3 and bearing 0.
// Two equal points have no direction and give length 0 and bearing 0.
TEST(XYToVector, BearingClockwiseFromY)
{
    const struct {
        double sx, sy, ex, ey, length, bearing;
    } cases[] = {
        {0, 0, 1, 1, std::sqrt(2.0), 45},
        {0, 0, -1, 0, 1, 270},
        {2, 2, 2, 2, 0, 0},
        {0, 0, 1, 0, 1, 90},
        {0, 0, 0, -3, 3, 180},
        {1, 1, 1, 4, 3, 0},
        {0, 0, -1, 1, std::sqrt(2.0), 315},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bearing);
        const TVectorXY v = XYToVector(c.sx, c.sy, c.ex, c.ey);
        EXPECT_NEAR(v.Length, c.length, 1e-12);
        EXPECT_NEAR(v.Bearing, c.bearing, 1e-9);
    }
}

using TextRepairTest = LocaleTest;

TEST_F(TextRepairTest, EntriesAndDates)
{
    // Only a bare hour is completed; a text that already has minutes comes back as typed, without
    // a leading zero.
    EXPECT_EQ(ExpandHourStr("7"), "07:00");
    EXPECT_EQ(ExpandHourStr("7:15"), "7:15");
    // The end of the day stays on the same day as 23:59:59; StrToTimeValue would read "24:00" as
    // 0, the day's start.
    EXPECT_EQ(FixMidnightStr("24:00"), "23:59:59");
    EXPECT_EQ(FixMidnightStr("24.00"), "23:59:59");
    EXPECT_EQ(NormalizeTimeStr("24"), "23:59:59");
    EXPECT_EQ(MonthEntryToName("3"), "March");
    EXPECT_EQ(MonthEntryToName("Sept."), "Sept");
    EXPECT_EQ(DayEntryToName("1"), "Monday");
    EXPECT_EQ(DayEntryToName("7"), "Sunday");
    // Day numbers run from 1 for Monday to 7 for Sunday; a number outside them is returned
    // unchanged for a later check to judge.
    EXPECT_EQ(DayEntryToName("8"), "8");

    // 30/12/1899 is day 0 of the date scale, so 0 is a real date and only MissingValue means
    // failure.
    EXPECT_EQ(DateStrToValue("30/12/1899"), 0);
    EXPECT_EQ(DateStrToValue("30 Dec 1899"), 0);
    EXPECT_EQ(DateStrToValue("nothing"), MissingValue);
    EXPECT_EQ(DateStrToValue(""), MissingValue);
    EXPECT_EQ(DateStrToValue("15/3/2024"), EncodeDateInt(2024, 3, 15));
    EXPECT_FALSE(IsNotZeroDateText("30/12/1899"));
    EXPECT_TRUE(IsNotZeroDateText("31/12/1899"));
}

using PredicateTest = LocaleTest;

TEST_F(PredicateTest, TextKinds)
{
    EXPECT_TRUE(IsIntegerStr(" 42 "));
    EXPECT_FALSE(IsIntegerStr("4.2"));
    EXPECT_TRUE(IsFloatStr("-4.5e2"));
    EXPECT_FALSE(IsFloatStr("4,5"));
    EXPECT_TRUE(IsAngleStr("360"));
    EXPECT_FALSE(IsAngleStr("360.01"));
    EXPECT_TRUE(IsProportionStr("0.5"));
    EXPECT_FALSE(IsProportionStr("1.5"));
    EXPECT_TRUE(IsPercentageStr("100"));
    EXPECT_FALSE(IsPercentageStr("-1"));
    EXPECT_TRUE(IsDayNameStr("tue"));
    EXPECT_FALSE(IsDayNameStr("x"));
    // "Ju" fits both June and July; a prefix need not single out one month.
    EXPECT_TRUE(IsMonthNameStr("Ju"));
    EXPECT_TRUE(IsDayOfYearStr("366"));
    EXPECT_FALSE(IsDayOfYearStr("367"));
    EXPECT_TRUE(IsWeekStr("53"));
    EXPECT_FALSE(IsWeekStr("0"));
    EXPECT_TRUE(IsDateStr("15/03/2024"));
    // A date may lack its year, but not be impossible in the calendar, and a month name without a
    // year is not enough.
    EXPECT_TRUE(IsDateStr("15/3"));
    EXPECT_FALSE(IsDateStr("31/02/2024"));
    EXPECT_FALSE(IsDateStr("15 March"));

    {
        // Only the decimal separator changes, which shows that the number check follows the
        // current locale and does not accept both signs.
        TLocale german = EnglishLocale();
        german.DecimalSeparator = ",";
        TScopedLocale scoped(german);
        EXPECT_TRUE(IsFloatStr("4,5"));
        EXPECT_FALSE(IsFloatStr("4.5"));
    }
}

// The sink is declared before the scoped object that refers to it, so it is built first and
// destroyed last. Swapping them would leave a reference to a dead sink.
class ValidatorTest : public LocaleTest {
protected:
    ScriptedMessageSink sink;
    ScopedMessageSink scopedSink{sink};
};

TEST_F(ValidatorTest, InvalidEntriesShowTheMessage)
{
    int32_t integer = 0;
    double number = 0;
    EXPECT_TRUE(CheckIntegerEntry("12", "&Start:", "Speed", integer));
    EXPECT_EQ(integer, 12);
    EXPECT_TRUE(CheckNumberEntry("1.5", "&Step:", "Speed", number));
    EXPECT_DOUBLE_EQ(number, 1.5);
    EXPECT_TRUE(CheckTimeEntry("06:30", "Value", "Clock"));
    EXPECT_TRUE(CheckMonthEntry("Mar", "Value", "M"));
    EXPECT_TRUE(CheckDayEntry("Mon", "Value", "D"));
    // Valid entries must stay silent; this also ensures that the list compared at the end holds
    // the failures alone.
    EXPECT_TRUE(sink.Texts().empty());

    // The calls run in the order of the expected texts. Captions are passed as on the form, and
    // the message drops the "&" and the colon: "&Start:" becomes 'Start'.
    EXPECT_FALSE(CheckIntegerEntry("1.5", "&Start:", "Speed", integer));
    EXPECT_FALSE(CheckNumberEntry("abc", "&Step:", "Speed", number));
    EXPECT_FALSE(CheckTimeEntry("25:00", "&Value:", "Clock"));
    EXPECT_FALSE(CheckDateEntry("32/01/2024", "&Value:", "When"));
    EXPECT_FALSE(CheckMonthEntry("Xyz", "&Value:", "M"));
    EXPECT_FALSE(CheckDayEntry("Xyz", "&Value:", "D"));
    const std::vector<std::string> expected = {
        "Invalid data\r\n\r\nThe value in the 'Start' box (currently '1.5') must be a valid integer (variable "
        "'Speed').",
        "Invalid data\r\n\r\nThe value in the 'Step' box (currently 'abc') must be a valid number (variable "
        "'Speed').",
        "Invalid data\r\n\r\nThe value in the 'Value' box (currently '25:00') must be a valid time of the "
        "format 'HH:mm' (variable 'Clock').",
        "Invalid data\r\n\r\nThe value in the 'Value' box (currently '32/01/2024') must be a valid date of the "
        "format 'dd/MM/yyyy' (variable 'When').",
        "Invalid data\r\n\r\nThe value in the 'Value' box (currently 'Xyz') must be a valid month name (e.g. "
        "'Jan') (variable 'M').",
        "Invalid data\r\n\r\nThe value in the 'Value' box (currently 'Xyz') must be a valid day name (e.g. "
        "'Mon') (variable 'D').",
    };
    EXPECT_EQ(sink.Texts(), expected);
}
