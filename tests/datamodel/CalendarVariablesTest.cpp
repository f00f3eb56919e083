// Time, calendar, compass and date variables: display, entry, file tokens
// and conversions. Calendar facts checked against Python's datetime
// (date(y, m, d).isocalendar(), .timetuple().tm_yday, .weekday()).

#include "base/Clock.h"
#include "base/DateUtils.h"
#include "base/Locale.h"
#include "datamodel/CalendarVariables.h"
#include "datamodel/CircConvert.h"
#include "datamodel/CompassVariable.h"
#include "datamodel/DateVariable.h"
#include "datamodel/ZavGroup.h"
#include "datamodel/ZavLabel.h"
#include "datamodel/ZavMarkers.h"
#include "foundation/MessageSink.h"

#include <gtest/gtest.h>

using namespace zav;

namespace {

// Pins all that the results depend on from outside: names and formats by the locale, the current
// year and week by the clock. The sink collects warnings so that tests can count and read them. It
// is declared before scopedSink, which refers to it, so it is built first and destroyed last.
class CalendarVariables : public ::testing::Test {
protected:
    TScopedLocale locale{EnglishLocale()};
    ScriptedMessageSink sink;
    ScopedMessageSink scopedSink{sink};
    // 15 June 2023, a Thursday, in a year without day 366 and week 53.
    TScopedClock clock{EncodeDateInt(2023, 6, 15) + 0.5};

    // The count runs on through a whole test and is not reset by a conversion, so a later expected
    // value includes the earlier warnings.
    int Warnings() const { return static_cast<int>(sink.Requests().size()); }
};

// Values go in as the type stores them, and the first becomes case 1. A day of the year is given
// as its number, but a day of the week as its angle.
template <typename T>
std::unique_ptr<T> Filled(const std::vector<double> &values)
{
    auto variable = std::make_unique<T>(nullptr, 4, "");
    for (double value : values)
        variable->AddFloat(value);
    return variable;
}

} // namespace

TEST_F(CalendarVariables, WeekCountAndAnglesFollowTheLongestYearInTheData)
{
    auto weeks = Filled<TZavWOY>({1, 2});
    EXPECT_EQ(weeks->GetWeekCount(), 52);
    weeks->AddFloat(53);
    EXPECT_EQ(weeks->GetWeekCount(), 53);
    // A week's angle is the middle of its sector: week 1 of 53 gives 360 / 53 / 2, about 3.4
    // degrees.
    EXPECT_DOUBLE_EQ(weeks->GetAngle(1), 360.0 / 53 / 2);
    // Overwriting the only 53 returns to 52 weeks->
    weeks->SetDat(3, 5);
    // The count has to fall as well as rise, so a maximum that only grows as values arrive would
    // fail here. The cases now hold 1, 2 and 5.
    EXPECT_EQ(weeks->GetWeekCount(), 52);

    auto days = Filled<TZavDOY>({366});
    EXPECT_EQ(days->GetDayCount(), 366);
    EXPECT_EQ(days->GetAsString(1), "366");
}

TEST_F(CalendarVariables, WeekAndDayOfYearRangesAreChecked)
{
    // SetDat refuses a bad number with an exception, whereas the typed texts 60 and 0 further down
    // only turn the case missing.
    auto weeks = std::make_unique<TZavWOY>(nullptr, 4, "W");
    EXPECT_THROW(weeks->SetDat(1, 54), EConvertError);
    EXPECT_THROW(weeks->SetDat(1, -1), EConvertError);
    try {
        TZavDOY(nullptr, 4, "D").SetDat(1, 367);
        FAIL();
    } catch (const EConvertError &error) {
        EXPECT_STREQ(error.what(), "An invalid Day of Year (367) was encountered in procedure SetDat");
    }

    // Typed entries outside 1..53 become missing with one warning each;
    // text that is no whole number is refused.
    weeks->SetAsString(1, "12");
    weeks->SetAsString(2, "60");
    weeks->SetAsString(3, "0");
    weeks->SetAsString(4, "");
    EXPECT_EQ(weeks->GetAsString(1), "12");
    EXPECT_TRUE(weeks->IsMissing(2));
    EXPECT_TRUE(weeks->IsMissing(3));
    EXPECT_TRUE(weeks->IsMissing(4));
    // The two warnings belong to 60 and 0. An empty text asks for a missing case, so it gives
    // none.
    EXPECT_EQ(Warnings(), 2);
    EXPECT_THROW(weeks->SetAsString(1, "abc"), EConvertError);
    EXPECT_EQ(weeks->GetDat(2), MissingValue);
}

TEST_F(CalendarVariables, WeeksAndDaysFromFilesAndNumbersLieInOneToTheLimit)
{
    // A week or day 0 has no angle, so it never enters from outside: a
    // file token refuses it (the reader makes the case missing) and a
    // conversion makes it missing with its warning.
    const struct {
        const char *token;
        bool accepted;
    } tokens[] = {{"1", true}, {"53", true}, {"1,5", true}, {"0", false}, {"0.4", false}, {"0.5", false},
                  {"54", false}, {"-1", false}};
    // The accepted tokens include both ends, 1 and 53, and a decimal comma under the English
    // locale. 0.5 is refused, so a fraction below 1 is not carried up to week 1.
    for (const auto &t : tokens) {
        SCOPED_TRACE(t.token);
        TZavWOY weeks(nullptr, 4, "W");
        if (t.accepted) {
            weeks.SetFileText(1, t.token);
            EXPECT_NO_THROW(weeks.GetAngle(1));
        } else {
            EXPECT_THROW(weeks.SetFileText(1, t.token), EConvertError);
        }
    }
    TZavDOY days(nullptr, 4, "D");
    days.SetFileText(1, "366");
    EXPECT_THROW(days.SetFileText(2, "0"), EConvertError);

    auto linear = Filled<TZavFloat>({0, 0.4, 1, 53, 54, 366});
    TZavWOY weeks(nullptr, 4, "");
    weeks.Assign(*linear);
    TZavDOY yearDays(nullptr, 4, "");
    yearDays.Assign(*linear);
    const std::vector<std::string> weekTexts = {"", "", "1", "53", "", ""};
    const std::vector<std::string> dayTexts = {"", "", "1", "53", "54", "366"};
    for (int32_t i = 1; i <= 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(weeks.GetAsString(i), weekTexts[static_cast<size_t>(i - 1)]);
        EXPECT_EQ(yearDays.GetAsString(i), dayTexts[static_cast<size_t>(i - 1)]);
        if (!weeks.IsMissing(i)) {
            EXPECT_NO_THROW(weeks.GetAngle(i));
        }
        if (!yearDays.IsMissing(i)) {
            EXPECT_NO_THROW(yearDays.GetAngle(i));
        }
    }
    // One warning comes from each conversion, not from each bad case: the weeks lose four values
    // (0, 0.4, 54, 366) and the days two. The assertion stops the test here because the next lines
    // index both texts.
    ASSERT_EQ(Warnings(), 2);
    EXPECT_NE(sink.Texts()[0].find("could not be converted to valid weeks of the year"), std::string::npos);
    EXPECT_NE(sink.Texts()[1].find("could not be converted to valid days of the year"), std::string::npos);
}

TEST_F(CalendarVariables, DayAndMonthEntryMatchNumbersAndNamePrefixes)
{
    // Digits count from Monday as 1 to Sunday as 7, but names are matched with Sunday ahead of
    // Saturday, so "S" gives Sunday. "T" likewise stops at Tuesday before Thursday.
    struct Case {
        const char *text;
        const char *day;
    } days[] = {{"Tue", "Tuesday"}, {"T", "Tuesday"}, {"S", "Sunday"}, {"1", "Monday"},
                {"7", "Sunday"},    {"8", ""},        {"", ""},        {"xyz", ""}};
    TZavDOW dow(nullptr, 10, "");
    for (const auto &c : days) {
        SCOPED_TRACE(c.text);
        dow.SetAsString(1, c.text);
        EXPECT_EQ(dow.GetAsString(1), c.day);
    }
    dow.SetAsString(1, "Wed");
    // The day is stored as the middle of its seventh of the circle, for Wednesday 900 / 7 or about
    // 128.57 degrees, while cells and files carry the plain number 3.
    EXPECT_DOUBLE_EQ(dow.GetDat(1), 3 * 360.0 / 7 - 180.0 / 7);
    EXPECT_EQ(dow.GetCellData(1), "3");
    EXPECT_EQ(dow.GetFileText(1), "3");

    TZavMOY moy(nullptr, 10, "");
    // The earliest month with the prefix wins: March before May, and June before July.
    moy.SetAsString(1, "M");
    EXPECT_EQ(moy.GetAsString(1), "March");
    moy.SetAsString(1, "Ju");
    EXPECT_EQ(moy.GetAsString(1), "June");
    EXPECT_EQ(moy.GetAsInteger(1), 6);
    moy.SetAsString(1, "13");
    EXPECT_TRUE(moy.IsMissing(1));
}

TEST_F(CalendarVariables, CompassGroupWidthFollowsThePointsInUse)
{
    TZavCompass compass(nullptr, 10, "");
    // Writing to the case just past the end appends it, so Count grows by one with each call.
    const auto add = [&](const char *point) { compass.SetAsString(compass.Count + 1, point); };
    for (const char *point : {"N", "e", "S", "W"})
        add(point);
    // The width is the coarsest step on which all points in use lie. NE at 45 degrees halves it,
    // and NNE at 22.5 halves it again.
    EXPECT_DOUBLE_EQ(compass.GetGroupWidth(), 90);
    add("NE");
    EXPECT_DOUBLE_EQ(compass.GetGroupWidth(), 45);
    add("nne");
    EXPECT_DOUBLE_EQ(compass.GetGroupWidth(), 22.5);
    EXPECT_DOUBLE_EQ(compass.GroupWidth, 22.5);

    // A number is rounded to the nearest point; other text is missing.
    compass.SetAsString(1, "100");
    // 100 / 22.5 is about 4.4, so the nearest point is number 4 from north, at 90 degrees.
    EXPECT_EQ(compass.GetAsString(1), "E");
    EXPECT_DOUBLE_EQ(compass.GetDat(1), 90);
    compass.SetAsString(1, "up");
    EXPECT_TRUE(compass.IsMissing(1));
    // Case 2 is still E. Its integer counts the 22.5 degree steps from N as 1: 90 / 22.5 + 1 = 5.
    EXPECT_EQ(compass.GetAsInteger(2), 5);
}

TEST_F(CalendarVariables, TimeAndDateTexts)
{
    TZavTime time(nullptr, 4, "");
    time.SetAsString(1, "0630");
    // A time is stored as an angle, 15 degrees to the hour: 6.5 * 15 = 97.5.
    EXPECT_DOUBLE_EQ(time.GetDat(1), 97.5);
    EXPECT_EQ(time.GetAsString(1), "06:30:00");
    EXPECT_EQ(time.GetEditorText(1), "06:30");
    EXPECT_EQ(time.GetCellData(1), "063000");
    EXPECT_EQ(time.GetFileText(1), "06:30:00");
    time.SetAsString(2, "abc");
    EXPECT_TRUE(time.IsMissing(2));
    EXPECT_EQ(time.GetFileText(2), ".");
    time.SetFileText(2, "18:00:15");
    // 18 hours give 270 degrees and 15 seconds add 15 * 360 / 86400 = 0.0625.
    EXPECT_DOUBLE_EQ(time.GetDat(2), 270.0625);
    // A file token must carry its seconds, though typed entry takes "0630" without them.
    EXPECT_THROW(time.SetFileText(3, "6:30"), EConvertError);

    // Without seconds the editor drops the seconds field, not the end of
    // the text: a 12-hour time keeps its afternoon mark.
    {
        TLocale twelveHour = EnglishLocale();
        twelveHour.LongTimeFormat = "h:mm:ss AP";
        TScopedLocale scoped(twelveHour);
        EXPECT_EQ(time.GetAsString(2), "6:00:15 PM");
        EXPECT_EQ(time.GetEditorText(2), "6:00 PM");
        TZavTime::EditorShowsSeconds = true;
        EXPECT_EQ(time.GetEditorText(2), "6:00:15 PM");
        // The flag is static and so shared by all time variables; left on, it would change the
        // editor text expected below.
        TZavTime::EditorShowsSeconds = false;
    }
    EXPECT_EQ(time.GetEditorText(2), "18:00");
    EXPECT_EQ(time.GetEditorText(3), "");

    TZavDate date(nullptr, 4, "");
    date.SetFileText(1, "2024-02-29");
    EXPECT_EQ(date.GetAsString(1), "29/02/2024");
    // Cell data is month, day, year without separators, whatever order the locale displays.
    EXPECT_EQ(date.GetCellData(1), "02292024");
    EXPECT_EQ(date.GetFileText(1), "2024-02-29");
    // The bad texts are a 29 February in a common year, a one-digit month, a two-digit year and
    // letters. The format needs four, two and two digits that name a real day.
    for (const char *bad : {"2023-02-29", "2024-2-29", "24-02-29", "abcd-ef-gh"}) {
        try {
            date.SetFileText(2, bad);
            // A non-fatal failure, so the remaining texts are still tried.
            ADD_FAILURE() << bad;
        } catch (const EConvertError &error) {
            EXPECT_EQ(error.what(), std::string("'") + bad +
                                        "' is not a valid ISO date (should be in the format yyyy-mm-dd)");
        }
    }

    // A short date format with month names is edited with month numbers.
    TLocale named = EnglishLocale();
    named.ShortDateFormat = "dd-MMM-yyyy";
    TScopedLocale namedLocale(named);
    EXPECT_EQ(date.GetAsString(1), "29-Feb-2024");
    EXPECT_EQ(date.GetEditorText(1), "29-02-2024");
}

TEST_F(CalendarVariables, DateSummaries)
{
    TZavDate date(nullptr, 4, "");
    date.AddFloat(EncodeDateInt(2021, 1, 1)); // a Friday in ISO week 53 of 2020
    date.AddFloat(MissingValue);
    EXPECT_EQ(date.GetDayName(1), "Friday");
    EXPECT_EQ(date.GetMonthName(1), "January");
    EXPECT_EQ(date.GetISOWeek(1), 53);
    EXPECT_EQ(date.GetDayOfYearText(1), "1");
    EXPECT_DOUBLE_EQ(date.GetDayOfWeekAngle(1), 5 * 360.0 / 7 - 180.0 / 7);
    // Months are laid out in sectors of 30 degrees, so January's middle is 15.
    EXPECT_DOUBLE_EQ(date.GetMonthAngle(1), 15);
    EXPECT_EQ(date.GetDayName(2), "");
    EXPECT_EQ(date.GetISOWeek(2), MissingInt);
    EXPECT_EQ(date.GetDayOfWeekAngle(2), MissingValue);
}

TEST_F(CalendarVariables, ConversionsIntoDayOfWeekAndDate)
{
    auto angles = Filled<TZavAngles>({10, 200});
    TZavDOW dow(nullptr, 4, "");
    dow.Assign(*angles);
    EXPECT_EQ(dow.GetAsString(1), "Monday");
    EXPECT_EQ(dow.GetAsString(2), "Thursday");
    // The angle is moved to the middle of its day. 200 lies in the fourth sector, from about 154
    // to 206 degrees, and is stored as 180.
    EXPECT_DOUBLE_EQ(dow.GetDat(2), DayOfWeekToAngle(4));
    EXPECT_EQ(Warnings(), 0);

    auto linear = Filled<TZavFloat>({2021, 10.5, -1e9});
    TZavDate date(nullptr, 4, "");
    date.Assign(*linear);
    // A linear value can be read in two ways: 2021 is taken as a year and becomes its 1 January,
    // while 10.5 stays a day number with its time. -1e9 lies outside the calendar and becomes
    // missing.
    EXPECT_DOUBLE_EQ(date.GetDat(1), EncodeDateInt(2021, 1, 1));
    EXPECT_DOUBLE_EQ(date.GetDat(2), 10.5);
    EXPECT_TRUE(date.IsMissing(3));
    EXPECT_EQ(Warnings(), 1);

    // Days and weeks of the current year (2023: 365 days, 52 weeks).
    auto yearDays = Filled<TZavDOY>({1, 366});
    date.Assign(*yearDays);
    EXPECT_DOUBLE_EQ(date.GetDat(1), EncodeDateInt(2023, 1, 1));
    EXPECT_TRUE(date.IsMissing(2));
    auto weeks = Filled<TZavWOY>({1, 53});
    date.Assign(*weeks);
    // ISO week 1 of 2023 begins on Monday 2 January, because the Sunday before it still belongs to
    // the last week of 2022.
    EXPECT_DOUBLE_EQ(date.GetDat(1), EncodeDateInt(2023, 1, 2));
    EXPECT_TRUE(date.IsMissing(2));
    auto weekdays = Filled<TZavDOW>({DayOfWeekToAngle(1), DayOfWeekToAngle(7)});
    date.Assign(*weekdays);
    // A weekday alone is placed in the clock's current week, which runs from Monday 12 to Sunday
    // 18 June around Thursday the 15th.
    EXPECT_DOUBLE_EQ(date.GetDat(1), EncodeDateInt(2023, 6, 12));
    EXPECT_DOUBLE_EQ(date.GetDat(2), EncodeDateInt(2023, 6, 18));

    TZavDOW fromDays(nullptr, 4, "");
    fromDays.Assign(*yearDays); // 1 January 2023 is a Sunday
    EXPECT_EQ(fromDays.GetAsInteger(1), 7);
    EXPECT_TRUE(fromDays.IsMissing(2));
}

TEST_F(CalendarVariables, ConversionsIntoMonthWeekAndDayOfYear)
{
    TZavDate dates(nullptr, 4, "");
    dates.AddFloat(EncodeDateInt(2020, 12, 31)); // ISO week 53, day 366
    dates.AddFloat(EncodeDateInt(2021, 3, 1));   // ISO week 9, day 60

    auto weeks = std::make_unique<TZavWOY>(nullptr, 4, "");
    weeks->Assign(dates);
    EXPECT_EQ(weeks->GetAsString(1), "53");
    EXPECT_EQ(weeks->GetAsString(2), "9");
    auto days = std::make_unique<TZavDOY>(nullptr, 4, "");
    days->Assign(dates);
    EXPECT_EQ(days->GetAsString(1), "366");
    EXPECT_EQ(days->GetAsString(2), "60");

    // Day 366 and week 53 lie beyond the reference year: December.
    TZavMOY months(nullptr, 4, "");
    months.Assign(*days);
    EXPECT_EQ(months.GetAsString(1), "December");
    // Day 60 is 1 March only in a common year (31 + 28 = 59); a leap reference year would make it
    // 29 February.
    EXPECT_EQ(months.GetAsString(2), "March");
    months.Assign(*weeks);
    EXPECT_EQ(months.GetAsString(1), "December");
    EXPECT_EQ(months.GetAsString(2), "February"); // Monday of week 9 of 2001: 26 February

    // A week becomes a day inside it.
    auto firstWeek = Filled<TZavWOY>({1, 52});
    days->Assign(*firstWeek);
    EXPECT_GE(days->GetAsInteger(1), 1);
    EXPECT_LE(days->GetAsInteger(1), 7);
    // When week 1 starts on 1 January, as in 2001, week 52 starts on day 51 * 7 + 1 = 358. Only a
    // range is checked, so the choice of day within the week stays open.
    EXPECT_GE(days->GetAsInteger(2), 358);

    TZavLabel texts(nullptr, 4, "");
    texts.AddString("12");
    texts.AddString("x");
    texts.AddString("54");
    weeks->Assign(texts);
    EXPECT_EQ(weeks->GetAsString(1), "12");
    EXPECT_TRUE(weeks->IsMissing(2));
    EXPECT_TRUE(weeks->IsMissing(3));
    // "x" and "54" share one warning, and the count also shows that the conversions before this
    // one were silent.
    ASSERT_EQ(Warnings(), 1);
    EXPECT_NE(sink.Texts()[0].find("could not be converted to valid weeks of the year"), std::string::npos);
}

TEST_F(CalendarVariables, ConversionsIntoTimeAndCompass)
{
    auto angles = Filled<TZavAngles>({97.5, 350});
    TZavTime time(nullptr, 4, "");
    time.Assign(*angles);
    EXPECT_EQ(time.GetAsString(1), "06:30:00");

    TZavLabel texts(nullptr, 4, "");
    texts.AddString("7:15");
    texts.AddString("noon-ish");
    time.Assign(texts);
    EXPECT_DOUBLE_EQ(time.GetDat(1), 108.75);
    EXPECT_TRUE(time.IsMissing(2));
    EXPECT_EQ(Warnings(), 1);

    TZavCompass compass(nullptr, 4, "");
    compass.Assign(*angles);
    EXPECT_EQ(compass.GetAsString(1), "E");
    // The circle wraps: 350 is closer to 360 than to the last point at 337.5, so it becomes N.
    EXPECT_EQ(compass.GetAsString(2), "N");
    auto linear = Filled<TZavFloat>({45, 400});
    compass.Assign(*linear);
    EXPECT_EQ(compass.GetAsString(1), "NE");
    // A linear number is taken as degrees, but 400 is not wrapped round to 40; it becomes missing.
    EXPECT_TRUE(compass.IsMissing(2));
    EXPECT_EQ(Warnings(), 2);

    // Converting back to a group uses the display texts.
    TZavGroup group(nullptr, 4, "");
    group.Assign(compass);
    EXPECT_EQ(group.GetAsString(1), "NE");
}
