#include "base/Clock.h"
#include "base/DateUtils.h"
#include "base/Exceptions.h"
#include "base/Locale.h"
#include "tests/support/Checkers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>

using namespace zav;

// Reference day numbers come from Python:
//   (datetime.date(y, m, d) - datetime.date(1899, 12, 30)).days
// and ISO weeks from datetime.date(y, m, d).isocalendar().

namespace {

// Days from 1970-01-01 to a civil date, by the well-known era formula
// (an algorithm independent of the one under test).
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d)
{
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

constexpr int64_t unixDayOfZero = -25569; // 1899-12-30 counted from 1970-01-01

class DateUtilsTest : public ::testing::Test {
protected:
    TScopedLocale english{EnglishLocale()};
    // 12 December 2026, 10:30 (Python: 46368 days).
    TScopedClock clock{46368.4375};
};

} // namespace

TEST_F(DateUtilsTest, EncodeAndDecodeAgreeWithTheCalendar)
{
    EXPECT_EQ(EncodeDateInt(1899, 12, 30), 0);
    EXPECT_EQ(EncodeDateInt(1899, 12, 31), 1);
    EXPECT_EQ(EncodeDateInt(1900, 3, 1), 61);
    EXPECT_EQ(EncodeDateInt(2024, 3, 15), 45366);
    EXPECT_EQ(EncodeDateParts(9999, 12, 31), 2958465);
    EXPECT_EQ(EncodeDateInt(1, 1, 1), -693593);

    // Every 37th day from year 1 to 9999 against an independent formula.
    for (int64_t day = -693593; day <= 2958465; day += 37) {
        uint16_t y, m, d;
        // A time of day on a date before day 0 would move the date (Trunc).
        DecodeDateParts(static_cast<double>(day) + (day >= 0 ? 0.75 : 0.0), y, m, d);
        ASSERT_EQ(daysFromCivil(y, m, d) - unixDayOfZero, day) << y << "-" << m << "-" << d;
        ASSERT_EQ(EncodeDateInt(y, m, d), static_cast<double>(day));
    }
}

TEST_F(DateUtilsTest, EncodersRejectInvalidDates)
{
    EXPECT_THROW(EncodeDateInt(2024, 13, 1), ERangeError);
    EXPECT_THROW(EncodeDateParts(2024, 0, 1), ERangeError);
    try {
        EncodeDateInt(2023, 2, 29);
        FAIL();
    } catch (const ERangeError &) {
        FAIL() << "a bad day is not a range error";
    } catch (const Exception &e) {
        EXPECT_STREQ(e.what(), "Invalid Date2023-2-29");
    }
    try {
        EncodeDateParts(2024, 4, 31);
        FAIL();
    } catch (const Exception &e) {
        EXPECT_STREQ(e.what(), "Invalid Date");
    }
    EXPECT_THROW(EncodeDateParts(0, 1, 1), Exception);
    EXPECT_THROW(EncodeDateInt(10000, 1, 1), Exception);
    EXPECT_THROW(EncodeDateInt(2024, 1, 0), Exception);

    // A date value outside the calendar (a damaged one, say) is a range
    // error, never a month that names nothing.
    uint16_t y, m, d;
    DecodeDateParts(-693593.99, y, m, d); // the fraction of a negative date is its time
    EXPECT_EQ(y * 10000 + m * 100 + d, 10101);
    DecodeDateParts(2958465.99, y, m, d);
    EXPECT_EQ(y * 10000 + m * 100 + d, 99991231);
    for (double bad : {-693594.0, 2958466.0, 4e18, -1e300, double(NAN)}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(DecodeDateParts(bad, y, m, d), ERangeError);
        EXPECT_THROW(LongMonthNameOf(bad), ERangeError);
    }
}

TEST_F(DateUtilsTest, LeapYearsAndMonthLengths)
{
    EXPECT_TRUE(IsLeapYearNum(2024));
    EXPECT_TRUE(IsLeapYearNum(2000));
    EXPECT_FALSE(IsLeapYearNum(1900));
    EXPECT_FALSE(IsLeapYearNum(2023));
    EXPECT_EQ(DaysInMonthOfDate(EncodeDateInt(2024, 2, 10)), 29);
    EXPECT_EQ(DaysInMonthOfDate(EncodeDateInt(2100, 2, 10)), 28);
    EXPECT_EQ(DayOfYearNum(EncodeDateInt(2024, 12, 31) + 0.9), 366);
    EXPECT_EQ(DayOfYearNum(EncodeDateInt(2023, 3, 1)), 60);
    EXPECT_DOUBLE_EQ(StartOfMonthDate(EncodeDateInt(2024, 3, 15) + 0.25), EncodeDateInt(2024, 3, 1) + 0.25);
    EXPECT_EQ(WholeDaysBetween(10.9, 3.1), 7);
}

TEST_F(DateUtilsTest, MonthAndYearArithmeticClampsTheDay)
{
    struct Case {
        long double months;
        double from;
        double expected;
    };
    const Case cases[] = {
        {1, EncodeDateInt(2024, 1, 31), EncodeDateInt(2024, 2, 29)},
        {-1, EncodeDateInt(2023, 3, 31), EncodeDateInt(2023, 2, 28)},
        {1.5L, EncodeDateInt(2024, 1, 1), EncodeDateInt(2024, 2, 16)},
        {1, EncodeDateInt(2024, 5, 31), EncodeDateInt(2024, 6, 30)},
        {12, EncodeDateInt(2024, 3, 15), EncodeDateInt(2025, 3, 15)},
        {11, EncodeDateInt(2024, 1, 15), EncodeDateInt(2024, 12, 15)},
        {-2, EncodeDateInt(2024, 2, 10), EncodeDateInt(2023, 12, 10)},
        {-13, EncodeDateInt(2024, 1, 10), EncodeDateInt(2022, 12, 10)},
        {-12, EncodeDateInt(2024, 1, 10), EncodeDateInt(2023, 1, 10)},
        {25, EncodeDateInt(2024, 12, 10), EncodeDateInt(2027, 1, 10)},
        // 30 December 1899, 06:00 back to 30 November, 06:00: before day 0
        // the time runs back from the day number, so the result is -30.25
        // ((date(1899, 11, 30) - date(1899, 12, 30)).days == -30).
        {-1, 0.25, -30.25},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<double>(c.months));
        EXPECT_DOUBLE_EQ(AddMonthsToDate(c.months, c.from), c.expected);
    }
    // The time of day is kept.
    EXPECT_DOUBLE_EQ(AddMonthsToDate(1, EncodeDateInt(2024, 1, 31) + 0.5), EncodeDateInt(2024, 2, 29) + 0.5);

    EXPECT_DOUBLE_EQ(AddYearsToDate(1, EncodeDateInt(2024, 2, 29)), EncodeDateInt(2025, 2, 28));
    EXPECT_DOUBLE_EQ(AddYearsToDate(4, EncodeDateInt(2024, 2, 29)), EncodeDateInt(2028, 2, 29));
    EXPECT_DOUBLE_EQ(AddYearsToDate(0.5L, EncodeDateInt(2024, 1, 1)), EncodeDateInt(2024, 1, 1) + 182.625);

    // Steps that leave the calendar are invalid dates, however large.
    const double start = EncodeDateInt(2024, 12, 31);
    for (long double step : {96000.0L, 2147483640.0L, -2147483640.0L}) {
        SCOPED_TRACE(static_cast<double>(step));
        EXPECT_THROW(AddMonthsToDate(step, start), Exception);
        EXPECT_THROW(AddYearsToDate(step, start), Exception);
    }
}

TEST_F(DateUtilsTest, IsoWeeks)
{
    struct Case {
        int y, m, d, week, isoYear;
    };
    const Case cases[] = {
        {2021, 1, 1, 53, 2020}, {2024, 12, 31, 1, 2025}, {2021, 1, 4, 1, 2021},
        {2023, 3, 31, 13, 2023}, {2026, 12, 12, 50, 2026}, {2027, 1, 1, 53, 2026},
    };
    for (const Case &c : cases) {
        uint8_t week;
        uint16_t year;
        DateToISOWeek(EncodeDateInt(c.y, c.m, c.d) + 0.5, week, year);
        EXPECT_EQ(week, c.week) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(year, c.isoYear) << c.y << "-" << c.m << "-" << c.d;
    }
    EXPECT_EQ(ISOWeeksInYear(2020), 53);
    EXPECT_EQ(ISOWeeksInYear(2015), 53);
    EXPECT_EQ(ISOWeeksInYear(2021), 52);

    // Every day 1990-2040 against the Thursday rule: a week belongs to the
    // year of its Thursday and is numbered from that year's first Thursday.
    for (double date = EncodeDateInt(1990, 1, 1); date <= EncodeDateInt(2040, 12, 31); date += 1) {
        const double thursday = StartOfISOWeek(date) + 3;
        const int expectedYear = DateToYear(thursday);
        const int expectedWeek = (DayOfYearNum(thursday) - 1) / 7 + 1;
        uint8_t week;
        uint16_t year;
        DateToISOWeek(date, week, year);
        ASSERT_EQ(week, expectedWeek) << date;
        ASSERT_EQ(year, expectedYear) << date;
    }
}

TEST_F(DateUtilsTest, DaysOfTheWeek)
{
    const double friday = EncodeDateInt(2024, 3, 15);
    EXPECT_EQ(ISODayOfWeek(friday), 5);
    EXPECT_EQ(DayOfWeekNum(friday), 6);
    EXPECT_EQ(ISODayOfWeek(0), 6); // 30 December 1899 was a Saturday
    EXPECT_TRUE(IsSaturday(0.3));
    EXPECT_TRUE(IsSunday(EncodeDateInt(2026, 3, 15)));
    EXPECT_DOUBLE_EQ(StartOfISOWeek(friday + 0.25), EncodeDateInt(2024, 3, 11) + 0.25);
    // Across day 0 the time of day stays with its day: Saturday
    // 30 December 1899, 06:00 lies in the week of Monday 25 December, 06:00
    // (-5.25), and Monday 2 January 1899, 06:00 (-362.25) in week 1 of 1899
    // (date(1899, 1, 2).isocalendar() == (1899, 1, 1)).
    EXPECT_DOUBLE_EQ(StartOfISOWeek(0.25), -5.25);
    EXPECT_DOUBLE_EQ(StartOfMonthDate(0.25), -29.25);
    uint8_t week;
    uint16_t year;
    DateToISOWeek(-362.25, week, year);
    EXPECT_EQ(week, 1);
    EXPECT_EQ(year, 1899);
    EXPECT_EQ(LongDayNameOf(friday), "Friday");
    EXPECT_EQ(LongMonthNameOf(friday), "March");
}

TEST_F(DateUtilsTest, NamesMatchByPrefixEarliestFirst)
{
    EXPECT_EQ(MonthNameToNum("ma"), 3);
    EXPECT_EQ(MonthNameToNum("may"), 5);
    EXPECT_EQ(MonthNameToNum("J"), 1);
    EXPECT_EQ(MonthNameToNum("JU"), 6);
    EXPECT_EQ(MonthNameToNum("septem"), 9);
    EXPECT_EQ(MonthNameToNum("Mayday"), 0);
    EXPECT_EQ(MonthNameToNum(""), 0);
    EXPECT_EQ(DayNameToNum("s"), 1);
    EXPECT_EQ(DayNameToNum("T"), 3);
    EXPECT_EQ(DayNameToNum("thursday"), 5);

    TLocale german = EnglishLocale();
    german.ShortMonthNames[2] = "Mär";
    german.LongMonthNames[2] = "März";
    TScopedLocale pinned(german);
    EXPECT_EQ(MonthNameToNum("MÄRZ"), 3);
    EXPECT_EQ(MonthNameToNum("mä"), 3);
}

TEST_F(DateUtilsTest, ParseDateStrExamples)
{
    const double march15 = EncodeDateInt(2024, 3, 15);
    struct Case {
        const char *text;
        double expected;
    };
    const Case cases[] = {
        {"15/3/2024", march15},
        {"15-03-2024", march15},
        {"15 MAR 2024", march15},
        {"15 March 2024", march15},
        {"  15\\3\\2024\t", march15},
        {"15.3.2024", 0}, // the dots go, leaving 1532024: day 15, month 32
        {"MAR 15 2024", march15},
        {"march 15, 2024", march15},
        {"15/3", EncodeDateInt(2026, 3, 15)}, // the clock says 2026
        {"15", EncodeDateInt(2026, 12, 15)},
        {"15/3/19", EncodeDateInt(2019, 3, 15)},
        {"15/3/20", EncodeDateInt(1920, 3, 15)},
        {"15/3/99", EncodeDateInt(1999, 3, 15)},
        {"2024/3/15", march15}, // day 2024 and year 15 change places
        {"3/2024/12", EncodeDateInt(2024, 12, 3)}, // month 2024 and year 12 change places
        {"20/24/0315", march15}, // year 315 and day-month 2024 were read the wrong way round
        {"20240315", march15},   // so were digits run together as yyyymmdd
        // A written year is that year; the swap is only for fields that
        // give no date as read.
        {"20/05/1215", EncodeDateInt(1215, 5, 20)},
        {"19/7/1850", EncodeDateInt(1850, 7, 19)},
        {"01/01/0001", EncodeDateInt(1, 1, 1)},
        {"31/12/999", EncodeDateInt(999, 12, 31)},
        {"15/3/00", EncodeDateInt(2000, 3, 15)},
        // A time of day after the date is read with it.
        {"15/3/2024 10:29:30", march15 + (10 * 3600 + 29 * 60 + 30) / 86400.0},
        {"15 Mar 2024 6:30 PM", march15 + 18.5 / 24},
        {"2024-03-15T06:30", march15 + 6.5 / 24},
        {"15/3/2024 25:00", 0},
        {"10:29", 0},
        {"31/2/2024", 0},
        {"", 0},
        {" / - ", 0},
        {"hello", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(ParseDateStr(c.text), c.expected);
    }
}

// Every year from 1 to 9999 written in each field order reads as the
// date Python's calendar gives, and a 29 February of a common year is
// refused.
TEST_F(DateUtilsTest, ParseDateStrAgreesWithPythonsCalendarOverEveryYear)
{
    ZAV_NEED_CHECKER(zavtest::HaveProgram(zavtest::DebianPython), "python3");
    const char *script = R"(
import calendar, datetime
zero = datetime.date(1899, 12, 30)
forms = {"dmy": "{d}/{m}/{y:04d}", "mdy": "{m}/{d}/{y:04d}", "ymd": "{y:04d}-{m:02d}-{d:02d}"}
for y in range(1, 10000):
    for m, d in ((y % 12 + 1, calendar.monthrange(y, y % 12 + 1)[1]), (y % 7 + 1, y % 28 + 1), (2, 29)):
        valid = d <= calendar.monthrange(y, m)[1]
        serial = (datetime.date(y, m, d) - zero).days if valid else "none"
        for order, form in forms.items():
            print(order, form.format(d=d, m=m, y=y), serial)
)";
    const std::string command = std::string(zavtest::DebianPython) + " -c '" + script + "'";
    FILE *pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[65536];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, n);
    ASSERT_EQ(pclose(pipe), 0);

    TLocale dmy = EnglishLocale();
    TLocale mdy = EnglishLocale();
    mdy.ShortDateFormat = "M/d/yyyy";
    TLocale ymd = EnglishLocale();
    ymd.ShortDateFormat = "yyyy-MM-dd";
    ymd.DateSeparator = "-";
    std::istringstream lines(output);
    std::string order, text, serial;
    int checked = 0;
    while (lines >> order >> text >> serial) {
        TScopedLocale pinned(order == "dmy" ? dmy : order == "mdy" ? mdy : ymd);
        const double expected = serial == "none" ? 0 : std::stod(serial);
        ASSERT_EQ(ParseDateStr(text), expected) << order << " " << text;
        ++checked;
    }
    EXPECT_EQ(checked, 9999 * 3 * 3);
}

TEST_F(DateUtilsTest, ParseDateStrFollowsTheLocaleOrder)
{
    TLocale us = EnglishLocale();
    us.ShortDateFormat = "M/d/yyyy";
    {
        TScopedLocale pinned(us);
        EXPECT_DOUBLE_EQ(ParseDateStr("3/15/2024"), EncodeDateInt(2024, 3, 15));
        EXPECT_DOUBLE_EQ(ParseDateStr("15/3/2024"), 0);
    }
    TLocale iso = EnglishLocale();
    iso.ShortDateFormat = "yyyy-MM-dd";
    iso.DateSeparator = "-";
    {
        TScopedLocale pinned(iso);
        EXPECT_DOUBLE_EQ(ParseDateStr("2024-03-15"), EncodeDateInt(2024, 3, 15));
        EXPECT_DOUBLE_EQ(ParseDateStr("19/3/15"), EncodeDateInt(2019, 3, 15));
        EXPECT_DOUBLE_EQ(ParseDateStr("24/3/15"), EncodeDateInt(1924, 3, 15));
    }
    TLocale german = EnglishLocale();
    german.DateSeparator = ".";
    german.ShortDateFormat = "dd.MM.yyyy";
    {
        TScopedLocale pinned(german);
        EXPECT_DOUBLE_EQ(ParseDateStr("15.3.2024"), EncodeDateInt(2024, 3, 15));
    }
}

TEST_F(DateUtilsTest, TimeStrToTime)
{
    const double sixThirty = 6.5 / 24;
    EXPECT_DOUBLE_EQ(TimeStrToTime("6.30"), sixThirty);
    EXPECT_DOUBLE_EQ(TimeStrToTime("6:30:"), sixThirty);
    EXPECT_DOUBLE_EQ(TimeStrToTime("06:30"), sixThirty);
    EXPECT_DOUBLE_EQ(TimeStrToTime("18:05:10"), (18 * 3600 + 5 * 60 + 10) / 86400.0);
    EXPECT_DOUBLE_EQ(TimeStrToTime("6:30 PM"), 18.5 / 24);
    EXPECT_DOUBLE_EQ(TimeStrToTime("12:00 AM"), 0);
    EXPECT_DOUBLE_EQ(TimeStrToTime("12 pm"), 0.5);
    for (const char *bad : {"", ":", "25:00", "6:75", "six", "6", "13:00 PM", "6:30:10:5"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(TimeStrToTime(bad), 0);
    }
}

TEST_F(DateUtilsTest, DateOrderOfFormats)
{
    EXPECT_EQ(GetDateOrder("dd/MM/yyyy"), 1);
    EXPECT_EQ(GetDateOrder("yyyy-MM-dd"), 2);
    EXPECT_EQ(GetDateOrder("M/d/yy"), 0);
    EXPECT_EQ(GetDateOrder("ee/MM"), 2);
    EXPECT_EQ(GetDateOrder("--"), 0);
}

TEST_F(DateUtilsTest, ClockAndTextHelpers)
{
    EXPECT_EQ(CurrentYear(), 2026);
    EXPECT_EQ(LocalMonth(), 12);
    EXPECT_EQ(TodayDate(), 46368);
    EXPECT_EQ(CopyLeft("März", 2), "Mä");
    EXPECT_EQ(CopyLeft("abc", 5), "abc");
    EXPECT_EQ(CopyLeft("abc", 0), "");
    EXPECT_EQ(ReplaceChar("6.30.", '.', ':'), "6:30:");
    EXPECT_EQ(ExpandTwoDigitYear(19), 2019);
    EXPECT_EQ(ExpandTwoDigitYear(20), 1920);
    EXPECT_EQ(ExpandTwoDigitYear(100), 100);
}
