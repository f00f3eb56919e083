// Compass points: sectors of 22.5 degrees, abbreviations kept in the
// settings store, the sorted list behind the editor's drop-down cells.
#include "base/Exceptions.h"
#include "datamodel/CompassObj.h"
#include "datamodel/EntryValidation.h"
#include "datamodel/ZavMarkers.h"
#include "foundation/MessageSink.h"
#include "foundation/PlxIniFile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace zav;

namespace {

// The settings store must exist before the compass object, whose constructor reads the saved
// abbreviations from it. CompassObj only borrows the object; the unique_ptr owns it.
class CompassTest : public ::testing::Test {
protected:
    CompassTest()
    {
        CreateAppSettings(dir.file("settings.ini"));
        compass = std::make_unique<TZavCompassObj>();
        CompassObj = compass.get();
    }
    ~CompassTest() override
    {
        // The destructor body runs before the members go, so the global pointer is cleared while
        // its object still lives, and the store is freed while its temporary directory still
        // exists.
        CompassObj = nullptr;
        FreeAppSettings();
    }

    zavtest::TempDir dir;
    std::unique_ptr<TZavCompassObj> compass;
};

// Slot 0 is a heading, not a point; the points fill slots 1 to 16. The defaults come from a new
// object, so call this before a user set is saved, or that set is returned instead.
std::vector<std::string> DefaultsWithHeading()
{
    TZavCompassObj defaults;
    std::vector<std::string> list = defaults.Abbrevs;
    list[0] = "Abbreviation";
    return list;
}

} // namespace

// Sectors are centred on their points, so north runs from 348.75 round to just below 11.25, and a
// boundary belongs to the next point. 202.5 / 22.5 = 9 makes point 10; -90 is 270, hence point 13.
TEST(AngleToCompass, SectorBoundaries)
{
    const struct {
        double angle;
        int point;
    } cases[] = {
        {0, 1}, {11.2497, 1}, {11.25, 2}, {22.5, 2}, {348.74, 16}, {348.75, 1}, {360, 1}, {202.5, 10},
        // Negative angles wrap round instead of giving a point below 1.
        {-11.26, 16}, {-22.5, 16}, {-90, 13}, {-5, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.angle);
        EXPECT_EQ(AngleToCompass(c.angle), c.point);
    }
}

TEST(CompassToAngle, PointsOneToSixteen)
{
    EXPECT_DOUBLE_EQ(CompassToAngle(16), 337.5);
    EXPECT_DOUBLE_EQ(CompassToAngle(1), 0);
    // 100 / 22.5 is about 4.44, which rounds to 4 sectors, or 90 degrees.
    EXPECT_DOUBLE_EQ(RoundToCompassAngle(100), 90);
    for (int bad : {0, 17}) {
        try {
            CompassToAngle(bad);
            // Reached only when nothing was thrown. ADD_FAILURE does not end the test, so the
            // other number is still tried.
            ADD_FAILURE() << bad;
        } catch (const EConvertError &e) {
            EXPECT_EQ(std::string(e.what()),
                      "An attempt was made to convert an invalid compass direction number (" + std::to_string(bad) +
                          ") to an angle. The number should be between 1 and 16");
        }
    }
}

TEST_F(CompassTest, NamesAndLookUps)
{
    EXPECT_EQ(compass->GetCount(), 16);
    EXPECT_EQ(compass->GetAbbrev(10), "SSW");
    EXPECT_EQ(compass->GetFullName(10), "South-southwest");
    EXPECT_EQ(compass->AngleToAbbrev(45), "NE");
    EXPECT_TRUE(TZavCompassObj::IsCardinal(13));
    EXPECT_FALSE(TZavCompassObj::IsCardinal(3));
    EXPECT_DOUBLE_EQ(compass->CompassStrToAngle("ssw"), 202.5);
    EXPECT_DOUBLE_EQ(compass->CompassStrToAngle("SSW"), 202.5);
    // An unknown text gives MissingValue when an angle is asked for, but CompassStrToCompass
    // throws for the same text, so its callers must be ready for the exception.
    EXPECT_EQ(compass->CompassStrToAngle(""), MissingValue);
    EXPECT_EQ(compass->CompassStrToAngle("NX"), MissingValue);
    EXPECT_EQ(compass->CompassStrToCompass("nw"), 15);
    // Full names are read on every road, as typing reads them.
    EXPECT_DOUBLE_EQ(compass->CompassStrToAngle("West-southwest"), 247.5);
    EXPECT_EQ(compass->CompassStrToCompass("north-northeast"), 2);

    try {
        compass->CompassStrToCompass("NX");
        ADD_FAILURE();
    } catch (const Exception &e) {
        EXPECT_EQ(std::string(e.what()), "Invalid compass direction string (NX) passed to CompassStrToCompass");
    }
    EXPECT_TRUE(IsCompassStr("wnw"));
    // A type guess takes abbreviations alone for compass points; an entry
    // check takes full names as typing does.
    EXPECT_FALSE(IsCompassStr("North"));

    ScriptedMessageSink sink;
    ScopedMessageSink scoped(sink);
    EXPECT_TRUE(CheckCompassEntry("sw", "&Value:", "Wind"));
    EXPECT_FALSE(CheckCompassEntry("SWW", "&Value:", "Wind"));
    EXPECT_TRUE(CheckCompassEntry("West-southwest", "&Value:", "Wind"));
    EXPECT_EQ(sink.Texts(), std::vector<std::string>{
                                "Invalid data\r\n\r\nThe value in the 'Value' box (currently 'SWW') must be a "
                                "valid compass direction (e.g. 'NE') (variable 'Wind')."});
}

TEST_F(CompassTest, SortedListAndTabList)
{
    MakeCompassTabList();
    // Each entry follows a tab, so the list opens with an empty choice. The order is alphabetical,
    // not round the compass.
    EXPECT_EQ(CompassTabList, "\tE\tENE\tESE\tN\tNE\tNNE\tNNW\tNW\tS\tSE\tSSE\tSSW\tSW\tW\tWNW\tWSW");
    const int ssw = compass->AngleToSortedIndex(202.5);
    EXPECT_EQ(compass->GetSortedAbbrev(ssw), "SSW");
    EXPECT_DOUBLE_EQ(compass->SortedIndexToAngle(ssw), 202.5);
    // The blank entry takes index 0, then come E, ENE and ESE, which puts N at 4.
    EXPECT_DOUBLE_EQ(compass->SortedIndexToAngle(4), 0); // N
}

TEST_F(CompassTest, UserSetIsKeptInTheSettings)
{
    std::vector<std::string> list = DefaultsWithHeading();
    list[1] = "Nord";
    // Quotes and a space inside an abbreviation must survive the trip through the comma-separated
    // setting.
    list[5] = "O \"east\"";
    compass->AssignAbbrevs(list);
    // The heading in slot 0 is replaced by an empty text, so it is never offered as a direction.
    EXPECT_EQ(compass->SortedAbbrevs.front(), "");
    EXPECT_EQ(std::count(compass->SortedAbbrevs.begin(), compass->SortedAbbrevs.end(), "Abbreviation"), 0);
    compass->SaveToSettings();
    // The leading comma is the empty slot 0; without it every point would move down by one on
    // reading.
    EXPECT_EQ(AppSettings->ReadString("ZavPreferences", "CompassAbbrev", "").substr(0, 6), ",Nord,");

    TZavCompassObj reloaded;
    EXPECT_EQ(reloaded.Abbrevs, compass->Abbrevs);
    EXPECT_EQ(reloaded.GetAbbrev(5), "O \"east\"");
    EXPECT_DOUBLE_EQ(reloaded.CompassStrToAngle("nord"), 0);
}

TEST_F(CompassTest, DamagedSettingIsIgnored)
{
    // Sixteen items, the empty slot and fifteen points, where seventeen are needed. The set is
    // dropped as a whole and the defaults are used.
    AppSettings->WriteString("ZavPreferences", "CompassAbbrev", ",N,NNE,NE,ENE,E,ESE,SE,SSE,S,SSW,SW,WSW,W,WNW,NW");
    TZavCompassObj sixteen;
    EXPECT_EQ(sixteen.GetAbbrev(16), "NNW");
    EXPECT_EQ(sixteen.GetCount(), 16);
}

TEST_F(CompassTest, RepeatedAbbreviation)
{
    std::vector<std::string> list = DefaultsWithHeading();
    list[2] = "N"; // NNE renamed to the abbreviation of north
    compass->AssignAbbrevs(list);
    // The blank plus fifteen different abbreviations: the repeated N is listed once.
    EXPECT_EQ(compass->SortedCount(), 16);
    // With two points sharing a text, the look-up gives the later one, NNE's slot 2, not north.
    EXPECT_EQ(compass->CompassStrToCompass("n"), 2);
    MakeCompassTabList();
    EXPECT_EQ(std::count(CompassTabList.begin(), CompassTabList.end(), '\t'), 15);
}

// A space, comma or quote forces quoting, and an inner quote is doubled; an empty item is written
// as nothing. A trailing comma therefore means one more empty item, while an empty text means no
// items at all.
TEST(CommaText, QuotesWhatNeedsQuoting)
{
    const std::vector<std::string> list = {"", "a b", "c,d", "e\"f", "g"};
    const std::string text = JoinCommaText(list);
    EXPECT_EQ(text, ",\"a b\",\"c,d\",\"e\"\"f\",g");
    EXPECT_EQ(SplitCommaText(text), list);
    EXPECT_EQ(SplitCommaText("a,"), (std::vector<std::string>{"a", ""}));
    EXPECT_TRUE(SplitCommaText("").empty());
}
