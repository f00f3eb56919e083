// Filling a column with generated values: identical and incrementing
// values of every type with their wrap-round, the date steps, random and
// von Mises values, and starts or steps that cannot be read.

#include "DataSetFixture.h"

#include "base/DateUtils.h"
#include "datamodel/EditorReload.h"
#include "datamodel/FillData.h"
#include "datamodel/ZavFloat.h"

#include <cmath>

using namespace zav;
using namespace zavtest;

namespace {

// Each call of Filled replaces the data set, so Stored reads the values of the latest fill.
class Fill : public DataSetTest {
protected:
    // Fills rows 1..rows of a fresh one-variable data set.
    std::vector<std::string> Filled(int type, uint8_t kind, const std::string &start, const std::string &step,
                                    int32_t rows = 3)
    {
        // The column starts without cases, so the fill itself has to create the rows it writes.
        data = MakeData({{type, "V", {}}});
        // Two decimals give the expected texts their form, such as 350.00.
        data->GetVariable(1)->Decimals = 2;
        FillData(*data, {kind, 1, 1, rows, rows, start, step});
        return Cells(*data, 1);
    }
    // Reads the number itself rather than its display text, which is rounded to two decimals and
    // would hide small fractions. The cast to a reference throws for a variable that is not a
    // TZavFloat.
    double Stored(int32_t i) const { return dynamic_cast<const TZavFloat &>(*data->GetVariable(1)).GetDat(i); }

    std::unique_ptr<TZav2Dat> data;
};

using Texts = std::vector<std::string>;

} // namespace

TEST_F(Fill, IncrementingValuesOfEveryTypeWrapRoundTheirCycle)
{
    struct Case {
        // Start and step are kept as typed text because their reading depends on the type: 01:30
        // is a step for a time, 2 a number of days for a weekday.
        int type;
        uint8_t kind;
        const char *start;
        const char *step;
        int32_t rows;
        Texts expected;
    };
    // The step is added in the type's own unit and the result brought back into the cycle: 350 +
    // 20 = 370 gives 10, and 10 - 20 = -10 gives 350. A proportion wraps above 1, so 1.25 becomes
    // 0.25. Compass steps count sixteenths of the circle, so 4 leads from N to E. Weeks wrap after
    // 52 and days of the year after 365. For dates the half day must add up: two steps of 1.5 make
    // three days, from 30/12 to 02/01.
    const Case cases[] = {
        {vtAngles, fkIncrementing, "350", "20", 3, {"350.00", "10.00", "30.00"}},
        // 360 itself stays; only values above it wrap.
        {vtAngles, fkIncrementing, "340", "20", 3, {"340.00", "360.00", "20.00"}},
        {vtAngles, fkIncrementing, "10", "-20", 3, {"10.00", "350.00", "330.00"}},
        {vtAngles, fkIncrementing, "0", "1080", 2, {"0.00", "360.00"}},
        {vtAngles, fkIdentical, "45", "0", 2, {"45.00", "45.00"}},
        {vtCircProport, fkIncrementing, "0.5", "0.25", 4, {"0.50", "0.75", "1.00", "0.25"}},
        {vtCircPercent, fkIncrementing, "90", "-20", 2, {"90.00", "70.00"}},
        {vtLinear, fkIncrementing, "1", "2.5", 3, {"1.00", "3.50", "6.00"}},
        {vtTime, fkIncrementing, "22:00", "01:30", 3, {"22:00:00", "23:30:00", "01:00:00"}},
        {vtDayOfWeek, fkIncrementing, "Saturday", "2", 5, {"Saturday", "Monday", "Wednesday", "Friday", "Sunday"}},
        {vtDayOfWeek, fkIncrementing, "Monday", "-1", 3, {"Monday", "Sunday", "Saturday"}},
        {vtDayOfWeek, fkIncrementing, "Monday", "7000000", 2, {"Monday", "Monday"}},
        {vtMonthOfYear, fkIncrementing, "November", "1", 3, {"November", "December", "January"}},
        {vtMonthOfYear, fkIncrementing, "Jan", "-13", 2, {"January", "December"}},
        {vtWeekOfYear, fkIncrementing, "51", "1", 3, {"51", "52", "1"}},
        {vtDayOfYear, fkIncrementing, "2", "-2", 2, {"2", "365"}},
        {vtCompass, fkIncrementing, "N", "4", 5, {"N", "E", "S", "W", "N"}},
        {vtCompass, fkIncrementing, "nne", "-2", 2, {"NNE", "NNW"}},
        {vtCompass, fkIncrementing, "West-southwest", "1", 2, {"WSW", "W"}},
        {vtDate, fkIncrementing, "30/12/2020", "1.5", 3, {"30/12/2020", "31/12/2020", "02/01/2021"}},
        {vtLabel, fkIncrementing, "Site9", "1", 3, {"Site9", "Site10", "Site11"}},
        {vtLabel, fkIncrementing, "Site09", "1", 3, {"Site09", "Site10", "Site11"}},
        {vtLabel, fkIncrementing, "A", "1", 3, {"A", "B", "C"}},
        {vtLabel, fkIncrementing, "Y", "30", 2, {"Y", "BC"}}, // 25 + 30 = 55 = B*26 + C
        {vtLabel, fkIdentical, "abc", "0", 2, {"abc", "abc"}},
        {vtSubgroup, fkIncrementing, "grp", "1", 2, {"grp", "grp"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Filled(c.type, c.kind, c.start, c.step, c.rows), c.expected)
            << VarTypeName(c.type) << " from " << c.start << " by " << c.step;
}

TEST_F(Fill, AHugeStepEndsInsideTheCycle)
{
    // Taking off 360 again and again would never end here, since doubles near 1e300 lie much
    // further apart than 360. The exact angle has no meaning at that size, so the test asks just
    // for a value within the cycle, both ends allowed.
    Filled(vtAngles, fkIncrementing, "10", "1e300", 3);
    for (int32_t i = 1; i <= 3; ++i) {
        EXPECT_GE(Stored(i), 0);
        EXPECT_LE(Stored(i), 360);
    }
}

TEST_F(Fill, DateSteps)
{
    struct Case {
        uint8_t kind;
        const char *start;
        const char *step;
        int32_t rows;
        Texts expected;
    };
    // Month steps count from the start date, not from the row before: 31/01 gives 28/02 and then
    // 31/03, where stepping on from 28/02 would give 28/03. A day that the target month lacks
    // becomes its last day, and 29/02/2020 plus one year becomes 28/02/2021 in the same way. A
    // week step of 2 is 14 days.
    const Case cases[] = {
        {fkByDay, "28/02/2021", "1", 2, {"28/02/2021", "01/03/2021"}},
        // Friday, then Monday and Tuesday; a weekend start is written itself.
        {fkByWeekday, "05/03/2021", "1", 3, {"05/03/2021", "08/03/2021", "09/03/2021"}},
        {fkByWeekday, "06/03/2021", "1", 2, {"06/03/2021", "08/03/2021"}},
        // Backwards from a Tuesday: Monday, then the Friday before.
        {fkByWeekday, "09/03/2021", "-1", 3, {"09/03/2021", "08/03/2021", "05/03/2021"}},
        {fkByWeek, "01/03/2021", "2", 2, {"01/03/2021", "15/03/2021"}},
        {fkByMonth, "31/01/2021", "1", 4, {"31/01/2021", "28/02/2021", "31/03/2021", "30/04/2021"}},
        {fkByMonth, "31/01/2020", "1", 3, {"31/01/2020", "29/02/2020", "31/03/2020"}},
        {fkByMonth, "31/12/2019", "2", 3, {"31/12/2019", "29/02/2020", "30/04/2020"}},
        {fkByYear, "29/02/2020", "1", 2, {"29/02/2020", "28/02/2021"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Filled(vtDate, c.kind, c.start, c.step, c.rows), c.expected)
            << "kind " << int(c.kind) << " from " << c.start;
}

TEST_F(Fill, RandomWholeNumbersUnlessABoundIsTypedAsReal)
{
    // For a random fill, start and step are the two bounds, and the larger may come first. Without
    // a decimal point in either, the values are whole and may equal both bounds.
    Filled(vtAngles, fkRandom, "10", "0", 200);
    bool fractions = false;
    for (int32_t i = 1; i <= 200; ++i) {
        EXPECT_GE(Stored(i), 0);
        EXPECT_LE(Stored(i), 10);
        EXPECT_EQ(Stored(i), std::floor(Stored(i)));
    }
    // The point in 0.0 is enough to ask for real numbers, though its value is whole. The upper
    // bound is then excluded, unlike in the whole-number fill above.
    Filled(vtAngles, fkRandom, "0.0", "10", 200);
    for (int32_t i = 1; i <= 200; ++i) {
        EXPECT_GE(Stored(i), 0);
        EXPECT_LT(Stored(i), 10);
        fractions = fractions || Stored(i) != std::floor(Stored(i));
    }
    // One fraction among 200 draws is enough; 200 real draws that all happen to be whole are
    // practically impossible.
    EXPECT_TRUE(fractions);

    // Circular bounds are clamped to the cycle, week bounds to the year.
    Filled(vtAngles, fkRandom, "-50", "500", 50);
    for (int32_t i = 1; i <= 50; ++i)
        EXPECT_LE(Stored(i), 360);
    // The bound 60 is cut to 52, and the pair is then taken in rising order, which leaves weeks 50
    // to 52.
    Filled(vtWeekOfYear, fkRandom, "60", "50", 50);
    for (int32_t i = 1; i <= 50; ++i) {
        EXPECT_GE(Stored(i), 50);
        EXPECT_LE(Stored(i), 52);
    }
    // Named bounds are put in order too: Tuesday to Monday means the two days Monday and Tuesday,
    // not a run from Tuesday round the week to Monday.
    for (const std::string &day : Filled(vtDayOfWeek, fkRandom, "Tuesday", "Monday", 50))
        EXPECT_TRUE(day == "Monday" || day == "Tuesday") << day;
    // A label has no range to draw from, so the fill writes nothing and the column stays without
    // cases.
    EXPECT_EQ(Filled(vtLabel, fkRandom, "a", "b", 2), (Texts{}));
}

TEST_F(Fill, VonMisesValuesGatherRoundTheMean)
{
    // Here start is the mean and step the concentration. With kappa 50 the spread is about
    // 1/sqrt(50) = 0.14 radian, or 8 degrees, so limits 60 degrees from the mean lie about seven
    // spreads away and a chance failure is very unlikely.
    Filled(vtAngles, fkVonMises, "90", "50", 300);
    double sum = 0;
    for (int32_t i = 1; i <= 300; ++i) {
        EXPECT_GT(Stored(i), 30);
        EXPECT_LT(Stored(i), 150);
        sum += Stored(i);
    }
    // A plain average is valid because the values stay far from the join of 0 and 360. Its own
    // spread is about 8 / sqrt(300), under half a degree, so a tolerance of 3 leaves ample room.
    EXPECT_NEAR(sum / 300, 90, 3);
    // With the mean at 0, about half of the draws fall below zero and have to wrap to just under a
    // full turn. The value 360 itself is excluded here, while an incrementing fill may keep it.
    Filled(vtCircProport, fkVonMises, "0", "5", 100);
    for (int32_t i = 1; i <= 100; ++i) {
        EXPECT_GE(Stored(i), 0);
        EXPECT_LT(Stored(i), 360);
    }
    // A mean beyond the year becomes week 52; kappa 100 spreads about 0.1
    // radian, under a week, so five spreads lie within weeks 48..4.
    for (const std::string &week : Filled(vtWeekOfYear, fkVonMises, "60", "100", 30)) {
        const int n = std::stoi(week);
        // The accepted range crosses the end of the year, so a week passes by lying on either side
        // of it.
        EXPECT_TRUE(n >= 48 || n <= 4) << week;
    }
    // A concentration below zero is refused before any row is drawn.
    data = MakeData({{vtAngles, "V", {"", ""}}});
    EXPECT_THROW(FillData(*data, {fkVonMises, 1, 1, 2, 2, "90", "-1"}), Exception);
    // Both cases were missing from the start, so a column that is still all missing shows that no
    // row was written.
    EXPECT_TRUE(data->GetVariable(1)->IsAllMissing());
}

TEST_F(Fill, UnreadableStartsAndStepsAreRefusedBeforeAnyRowChanges)
{
    struct Case {
        int type;
        uint8_t kind;
        const char *start;
        const char *step;
        const char *message;
    };
    // The error quotes the typed text and names what was expected of it. The step is checked as
    // strictly as the start: a weekday step must be whole, so 1.5 fails, and an empty step is an
    // error rather than zero. For a random fill the start is a bound, and it is read by the same
    // rules.
    const Case cases[] = {
        {vtAngles, fkIncrementing, "ten", "1", "'ten' is not a valid floating point value"},
        {vtAngles, fkIncrementing, "10", "x", "'x' is not a valid floating point value"},
        {vtTime, fkIncrementing, "noon-ish", "01:00", "'noon-ish' is not a valid time"},
        {vtDayOfWeek, fkIncrementing, "Someday", "1", "'Someday' is not a valid day of the week"},
        {vtDayOfWeek, fkIncrementing, "Monday", "1.5", "'1.5' is not a valid integer value"},
        {vtMonthOfYear, fkRandom, "Smarch", "May", "'Smarch' is not a valid month"},
        {vtDate, fkByMonth, "someday", "1", "'someday' is not a valid date"},
        {vtDate, fkByDay, "01/01/2020", "", "'' is not a valid floating point value"},
        {vtWeekOfYear, fkIncrementing, "w1", "1", "'w1' is not a valid integer value"},
    };
    // Counts the reload notices over the whole test. A refused fill still sends exactly one, which
    // the total at the end relies on.
    int reloads = 0;
    TEditorReloadListener listener([&] { ++reloads; });
    for (const Case &c : cases) {
        data = MakeData({{c.type, "V", {"", ""}}});
        // Caught by hand so that the message can be compared. An exception of another type is not
        // caught here and fails the test.
        try {
            FillData(*data, {c.kind, 1, 1, 2, 2, c.start, c.step});
            ADD_FAILURE() << "no error for " << c.start << " / " << c.step;
        } catch (const EConvertError &e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_TRUE(data->GetVariable(1)->IsAllMissing());
    }
    // Filled builds its own data set, and the throw leaves it before the cells are read. This
    // refusal adds the last of the expected reload notices.
    EXPECT_THROW(Filled(vtCompass, fkIncrementing, "NX", "1"), Exception);
    EXPECT_EQ(reloads, static_cast<int>(std::size(cases)) + 1);
}
