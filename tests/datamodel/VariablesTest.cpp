// The variable classes: capacity and case count, markers, text forms,
// filters, grouping detection, stream form and conversions between types.
#include "base/Locale.h"
#include "datamodel/CompassObj.h"
#include "datamodel/VariableRegistry.h"
#include "datamodel/ZavCircular.h"
#include "datamodel/ZavExceptions.h"
#include "datamodel/ZavFloat.h"
#include "datamodel/ZavGroup.h"
#include "datamodel/ZavLabel.h"
#include "datamodel/ZavMarkers.h"
#include "foundation/MessageSink.h"
#include "foundation/PlxIniFile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

using namespace zav;

namespace {

// Runs the typed columns of a data set through writing, resizing, filtering, sorting, saving and
// conversion. A column numbers its cases from 1 and tells a missing cell, which lies within the
// case count, from an empty one beyond it. Most tests build a short column from texts with Filled,
// act on it and read it back with Texts, so one comparison covers the whole column. Conversions go
// through Assign on the target, and the fixture's message sink catches the warnings they raise.
// Angles are held in degrees whatever unit the user sees, which is why GetDat and GetAsFloat can
// differ.
const std::string CircularWarning =
    "Error converting data\r\n\r\nSome data in variable 'Source' are outside the range (0-360) allowed for "
    "circular data. These have been replaced with missing values. Choose Edit|Undo if this is not acceptable. ";

// A data set stand-in: an ordered list of variables.
class TestOwner : public TZavVarOwner {
public:
    // The index is 1-based as in the program, while the vector starts at 0. An index of 0 or one
    // past the end makes at() throw.
    int32_t VarCount() const override { return static_cast<int32_t>(vars.size()); }
    TZavVariable *GetVar(int32_t index) const override { return vars.at(static_cast<size_t>(index - 1)).get(); }
    template <typename T>
    T &Add(const std::string &name)
    {
        // The variable is built with this owner and 20 cells. The vector holds pointers, so the
        // reference returned stays valid when a later Add makes the vector grow.
        vars.push_back(std::make_unique<T>(this, 20, name));
        return static_cast<T &>(*vars.back());
    }
    std::vector<std::unique_ptr<TZavVariable>> vars;
};

// Gives each test its own settings file, compass object, locale and message sink. Settings and
// compass are reached through globals, so the constructor sets them up and the destructor undoes
// that before the members go.
class VariablesTest : public ::testing::Test {
protected:
    VariablesTest()
    {
        // The members are already built when this body runs, so the temporary folder exists when
        // the settings file is named in it.
        CreateAppSettings(dir.file("settings.ini"));
        compass = std::make_unique<TZavCompassObj>();
        CompassObj = compass.get();
    }
    ~VariablesTest() override
    {
        // The global must be cleared here: the compass member is destroyed after this body, and
        // the pointer would then dangle. The settings are freed while their folder still exists.
        CompassObj = nullptr;
        FreeAppSettings();
    }

    // Builds a variable without an owner and writes the texts as cases 1, 2 and so on through
    // SetAsString, so they are read as user input. Starting with 4 cells, a longer list also
    // exercises growth, one case at a time.
    template <typename T>
    static std::unique_ptr<T> Filled(const std::vector<std::string> &texts, const std::string &name = "Source")
    {
        auto variable = std::make_unique<T>(nullptr, 4, name);
        for (size_t i = 0; i < texts.size(); ++i)
            variable->SetAsString(static_cast<int32_t>(i + 1), texts[i]);
        return variable;
    }

    // Reads the cases up to Count, not the capacity, and writes a mark for a missing one so that
    // it cannot be mistaken for an empty text.
    static std::vector<std::string> Texts(const TZavVariable &variable)
    {
        std::vector<std::string> texts;
        for (int32_t i = 1; i <= variable.Count; ++i)
            texts.push_back(variable.IsMissing(i) ? "<missing>" : variable.GetAsString(i));
        return texts;
    }

    zavtest::TempDir dir;
    TScopedLocale locale{EnglishLocale()};
    std::unique_ptr<TZavCompassObj> compass;
    // Must stand before scopedSink, which is built from it and, as members are destroyed in
    // reverse order, goes first.
    ScriptedMessageSink sink;
    ScopedMessageSink scopedSink{sink};
};

} // namespace

TEST_F(VariablesTest, NewVariableAndWritesBeyondCount)
{
    TZavAngles angles(nullptr, 3, "");
    // An empty name is replaced by the default name of the type.
    EXPECT_EQ(angles.Name, "Angles");
    EXPECT_EQ(angles.Count, 0);
    EXPECT_EQ(angles.GetCapacity(), 3);
    EXPECT_TRUE(angles.IsEmpty(1));
    // Case 5 is written while the count is 0, so cases 1 to 4 come into being as missing. Case 6
    // is still beyond the count and reads as empty.
    angles.SetDat(5, 45); // one growth step beyond the capacity
    EXPECT_EQ(angles.Count, 5);
    for (int32_t i = 1; i <= 4; ++i)
        EXPECT_TRUE(angles.IsMissing(i)) << i;
    EXPECT_TRUE(angles.IsEmpty(6));
    EXPECT_EQ(angles.GetLastValid(), 5);
    // Growth on writing has a limit: a case far past the end is refused instead of being filled up
    // to.
    EXPECT_THROW(angles.SetDat(100, 1), ERangeError);

    TZavFloat linear(nullptr, 20, "a \"b\"");
    // Double quotes in a name become single ones.
    EXPECT_EQ(linear.Name, "a 'b'");
    EXPECT_EQ(linear.GetTypeName(), "Linear");
}

TEST_F(VariablesTest, ResizeLeavesNoEmptyCellInsideTheCases)
{
    TZavFloat v(nullptr, 20, "v");
    for (int32_t i = 1; i <= 12; ++i)
        v.AddFloat(i);
    // With -1 the case count stays at 12 and just the capacity grows, so the new cells are empty,
    // not missing.
    v.SetLength(30, -1);
    EXPECT_EQ(v.GetCapacity(), 30);
    EXPECT_EQ(v.Count, 12);
    for (int32_t i = 13; i <= 30; ++i)
        EXPECT_TRUE(v.IsEmpty(i)) << i;

    // The capacity is unchanged and the count rises from 12 to 30, which must turn cells 13 to 30
    // from empty into missing.
    v.SetLength(30, 30);
    EXPECT_EQ(v.Count, 30);
    for (int32_t i = 13; i <= 30; ++i)
        EXPECT_TRUE(v.IsMissing(i)) << i; // not empty: the variable stays savable
    EXPECT_EQ(v.GetFileText(20), ".");

    // A variable added to a data set of 5 cases.
    TZavLabel added(nullptr, 20, "");
    added.SetLength(5, 5);
    for (int32_t i = 1; i <= 5; ++i)
        EXPECT_TRUE(added.IsMissing(i)) << i;

    // Cutting the case count clears the cells beyond it.
    v.SetLength(30, 10);
    // Cell 11 held the number 11 before the cut. Writing case 12 brings it back inside the count,
    // where it must show as missing and not with its old value.
    EXPECT_TRUE(v.IsEmpty(11));
    v.SetDat(12, 1);
    EXPECT_TRUE(v.IsMissing(11));
}

TEST_F(VariablesTest, InsertDeleteAndRemoveMissing)
{
    auto v = Filled<TZavFloat>({"1", "", "3", "4"});
    // Two missing cases go in before case 2, which was missing itself, so three missing ones now
    // stand between 1 and 3.
    v->InsertCases(2, 2);
    EXPECT_EQ(Texts(*v), (std::vector<std::string>{"1.000", "<missing>", "<missing>", "<missing>", "3.000", "4.000"}));
    v->DeleteCases(1, 1);
    EXPECT_EQ(v->Count, 5);
    v->RemoveMissing();
    EXPECT_EQ(Texts(*v), (std::vector<std::string>{"3.000", "4.000"}));
    // The capacity shrinks to the two cases kept, not just the count.
    EXPECT_EQ(v->GetCapacity(), 2);
    EXPECT_FALSE(v->HasMissing());

    // Missing cases at the start, in the middle and at the end check that the kept ones close up
    // in order, here for texts and below for subgroup labels.
    auto label = Filled<TZavLabel>({"", "a", "", "b", ""});
    label->RemoveMissing();
    EXPECT_EQ(Texts(*label), (std::vector<std::string>{"a", "b"}));
    auto group = Filled<TZavGroup>({"x", "", "y"});
    group->RemoveMissing();
    EXPECT_EQ(Texts(*group), (std::vector<std::string>{"x", "y"}));
}

TEST_F(VariablesTest, AllMissingLooksAtTheFirstThousandCases)
{
    TZavFloat v(nullptr, 20, "v");
    v.SetLength(1001, 1001);
    EXPECT_TRUE(v.IsAllMissing());
    // Case 1001 lies just past the part looked at, so the variable still counts as all missing,
    // while GetLastValid does find the value.
    v.SetDat(1001, 5);
    EXPECT_TRUE(v.IsAllMissing());
    EXPECT_EQ(v.GetLastValid(), 1001);
    // Case 998 is within the first thousand, so now the answer changes even though case 1001 is
    // missing again.
    v.SetDat(998, 5);
    v.SetMissing(1001);
    EXPECT_FALSE(v.IsAllMissing());
    EXPECT_EQ(v.GetLastValid(), 998);
}

TEST_F(VariablesTest, TypeNames)
{
    // The lookup ignores case, and a name it does not know gives vtUnknown instead of an
    // exception.
    EXPECT_EQ(TypeNameToCode("dAY oF wEEK"), vtDayOfWeek);
    EXPECT_EQ(TypeNameToCode("Circ. Percentage"), vtCircPercent);
    EXPECT_EQ(TypeNameToCode("nothing"), vtUnknown);
    EXPECT_EQ(VarTypeName(14), "Subgroup");
}

TEST_F(VariablesTest, InvalidAccessAndFileTokens)
{
    TZavFloat v(nullptr, 20, "Speed");
    try {
        v.GetAsBoolean(1);
        // Reached just when the call above did not throw; without it a missing exception would
        // pass unnoticed.
        ADD_FAILURE();
    } catch (const EZavInvalidVarAccess &e) {
        EXPECT_STREQ(e.what(), "An invalid attempt was made to access the variable 'Speed' as a boolean variable");
    }
    EXPECT_THROW(v.GetAsDateTime(1), EZavInvalidVarAccess);
    EXPECT_THROW(v.AddString("x"), EAbstractError);
    try {
        // An empty token stands for a file that ended too early, so it is an error and not a
        // missing value, which is written as a point.
        v.SetFileText(1, "");
        ADD_FAILURE();
    } catch (const EErrorReadingZavFile &e) {
        EXPECT_STREQ(e.what(), "Unexpected end of file encountered");
    }
    // A file token may use a decimal comma whatever the locale; the same text typed by a user is
    // refused under the English locale.
    v.SetFileText(1, "1,5");
    EXPECT_DOUBLE_EQ(v.GetDat(1), 1.5);
    try {
        v.SetFileText(2, "abc");
        ADD_FAILURE();
    } catch (const EConvertError &e) {
        EXPECT_STREQ(e.what(), "'abc' is not a valid floating point value");
    }
    v.Decimals = 2;
    EXPECT_EQ(v.GetFileText(1), "1.50");
}

TEST_F(VariablesTest, ScaledKindsAndAngleChecks)
{
    // The cell holds degrees and the user sees a share of the circle: 90 / 360 = 0.25 on reading,
    // 1.0 * 360 = 360 on writing.
    TZavCircProport p(nullptr, 20, "p");
    p.SetDat(1, 90);
    EXPECT_DOUBLE_EQ(p.GetAsFloat(1), 0.25);
    EXPECT_EQ(p.GetAsString(1), "0.250");
    p.SetAsFloat(2, 1.0);
    EXPECT_DOUBLE_EQ(p.GetDat(2), 360);
    try {
        // 2 * 360 = 720 is no angle. The message names the value in degrees, since the check is
        // made after scaling.
        p.SetAsString(3, "2");
        ADD_FAILURE();
    } catch (const EConvertError &e) {
        EXPECT_STREQ(e.what(), "An invalid angle (720) was encountered in procedure SetDat");
    }
    // File tokens are in the user's unit as well: 0.5 * 360 = 180.
    p.SetFileText(3, "0.5");
    EXPECT_DOUBLE_EQ(p.GetDat(3), 180);

    TZavCircPercent percent(nullptr, 20, "q");
    // 50 / 100 * 360 = 180.
    percent.SetAsString(1, "50");
    EXPECT_DOUBLE_EQ(percent.GetDat(1), 180);

    TZavAngles a(nullptr, 20, "a");
    // Text out of range or unreadable becomes a missing case without an exception, whereas SetDat
    // with the same 370 throws.
    a.SetAsString(1, "370");
    EXPECT_TRUE(a.IsMissing(1));
    a.SetAsString(2, "x");
    EXPECT_TRUE(a.IsMissing(2));
    EXPECT_THROW(a.SetDat(3, 370), EConvertError);
    // 360 is allowed and kept as it is, not folded to 0. As a time it is a whole day, 360 / 360 =
    // 1.0, and 0.25 of a day is 90 degrees.
    a.SetDat(3, 360);
    EXPECT_DOUBLE_EQ(a.GetDat(3), 360);
    EXPECT_DOUBLE_EQ(a.GetAsDateTime(3), 1.0);
    a.SetAsDateTime(4, 0.25);
    EXPECT_DOUBLE_EQ(a.GetDat(4), 90);
    // Angles have no linear mean, so the marker -999 comes back although the variable holds valid
    // cases.
    EXPECT_EQ(a.GetMean(), -999);
}

TEST_F(VariablesTest, LinearStatisticsAndFilter)
{
    auto v = Filled<TZavFloat>({"2", "", "4", "9"});
    // The missing case is left out of both sum and divisor: (2 + 4 + 9) / 3 = 5. The squared
    // deviations 9 + 1 + 16 = 26 over n - 1 = 2 give 13, whose root is 3.6056.
    EXPECT_DOUBLE_EQ(v->GetMean(), 5);
    EXPECT_NEAR(v->GetStdDev(), 3.605551275463989, 1e-12); // sd(c(2,4,9)) in R
    EXPECT_DOUBLE_EQ(v->GetMaxValue(), 9);
    EXPECT_DOUBLE_EQ(v->GetMinValue(), 2);
    // One value has no deviation, as n - 1 is 0, so -999 comes back. With no valid case at all the
    // maximum is a very low number, which callers must not take for data.
    EXPECT_EQ(Filled<TZavFloat>({"7"})->GetStdDev(), -999);
    EXPECT_EQ(Filled<TZavFloat>({"", ""})->GetMaxValue(), -3.4e38);
    std::vector<double> unique;
    // The result is sorted, and neither the repeated 3 nor the missing case appears in it.
    Filled<TZavFloat>({"3", "1", "3", ""})->GetUniqueValues(unique);
    EXPECT_EQ(unique, (std::vector<double>{1, 3}));

    v->FilterRelation = frGreaterEqual;
    v->SetFilterValue(TVariant(4.0));
    // False means the case is kept. Case 3 holds 4, equal to the filter value, so it passes here
    // and fails once the relation is frNotEqual.
    EXPECT_FALSE(v->FailsFilter(3));
    EXPECT_TRUE(v->FailsFilter(1));
    EXPECT_TRUE(v->FailsFilter(2)); // missing
    v->FilterRelation = frNotEqual;
    EXPECT_TRUE(v->FailsFilter(3));
    EXPECT_EQ(v->GetFilterText(), "4");
    // Cell data shows the number in its short form, where GetAsString would give 2.000.
    EXPECT_EQ(v->GetCellData(1), "2");
    EXPECT_EQ(v->GetAsInteger(2), MissingInt);
}

// The import's fast store must keep what SetAsFloat keeps, markers and
// the values that count as missing included.
TEST_F(VariablesTest, TheLinearFastStoreKeepsWhatSetAsFloatKeeps)
{
    const double values[] = {2.5, -0.0, 1e308, -4.9e-324, 2147483646.0, MissingValue, EmptyValue, InvalidValue};
    const int32_t n = static_cast<int32_t>(std::size(values));
    TZavFloat slow(nullptr, n, "Slow");
    TZavFloat fast(nullptr, n, "Fast");
    // Both variables must have their cases before the comparison starts: the zeros create them in
    // slow, and Assign carries them over to fast.
    for (int32_t i = 1; i <= n; ++i)
        slow.SetAsFloat(i, 0);
    fast.Assign(slow);
    for (int32_t i = 1; i <= n; ++i) {
        const double value = values[i - 1];
        slow.SetAsFloat(i, value);
        fast.SetLinearCase(i, value);
        const double kept[] = {slow.Data.GetItem(i), fast.Data.GetItem(i)};
        // The bytes are compared because == would take -0.0 for 0.0.
        EXPECT_EQ(std::memcmp(&kept[0], &kept[1], sizeof(double)), 0) << value;
        EXPECT_EQ(fast.IsMissing(i), slow.IsMissing(i)) << value;
        EXPECT_EQ(fast.GetAsString(i), slow.GetAsString(i)) << value;
    }
    EXPECT_EQ(fast.Count, slow.Count);
}

TEST_F(VariablesTest, GroupWidthDetection)
{
    const struct {
        std::vector<std::string> values;
        double width;
    } cases[] = {
        {{"10", "30", "50", "90"}, 20},
        {{"10", "30", "55"}, 0},  // 25 is no multiple of 20
        {{"5", "10", "15"}, 0},   // gap below 10 degrees
        {{"10", "10", "10"}, 0},  // one distinct value
        {{"0", "90", "", "270", "90"}, 90},
    };
    // The width is the smallest gap between distinct values, and the other gaps must be multiples
    // of it. For 10, 30, 50, 90 the gaps are 20, 20 and 40, giving 20; for 0, 90, 270 they are 90
    // and 180, giving 90, with the repeated 90 and the missing case ignored.
    for (const auto &c : cases) {
        auto v = Filled<TZavAngles>(c.values);
        EXPECT_DOUBLE_EQ(v->FindGroupWidth(), c.width);
    }
    // 0, 10, ..., 360: 37 distinct values are too many to be classes.
    TZavAngles many(nullptr, 40, "m");
    for (int k = 0; k <= 36; ++k)
        many.AddFloat(k * 10.0);
    EXPECT_EQ(many.FindGroupWidth(), 0);
    // Taking away case 37, the angle 360, leaves 36 distinct values, which is still few enough for
    // classes.
    many.DeleteCases(37, 1);
    EXPECT_EQ(many.FindGroupWidth(), 10);

    auto grouped = Filled<TZavAngles>({"10", "30", "50"});
    // The first call finds the width and stores it. The second returns false because the grouping
    // is already set, so the result says whether something new was found, not whether the data are
    // grouped.
    EXPECT_TRUE(grouped->DetectGrouping());
    EXPECT_EQ(grouped->GroupWidth, 20);
    EXPECT_FALSE(grouped->DetectGrouping());
    // A width of -1 is not held against the data, while 15 does not suit values 20 degrees apart.
    EXPECT_FALSE(grouped->MisfitsGroupWidth(-1));
    EXPECT_TRUE(grouped->MisfitsGroupWidth(15));

    TZavAxial axial(nullptr, 20, "x");
    axial.GroupWidth = 30;
    // Axial data span half a circle, 180 / 30 = 6 classes, while angles span the whole, 360 / 30 =
    // 12.
    EXPECT_EQ(axial.GetGroupCount(), 6);
    grouped->GroupWidth = 30;
    EXPECT_EQ(grouped->GetGroupCount(), 12);
}

TEST_F(VariablesTest, SubgroupLabels)
{
    // A case holds a position in the label list. Adding a text ignores case, so NORTH takes the
    // label North with its first spelling, but a trailing blank makes a label of its own.
    auto g = Filled<TZavGroup>({"North", "south", "North ", "NORTH", ""});
    EXPECT_EQ(g->Labels, (std::vector<std::string>{"North", "south", "North "}));
    EXPECT_EQ(g->GetLabelIndex(1), 0);
    EXPECT_EQ(g->GetLabelIndex(2), 1);
    EXPECT_EQ(g->GetLabelIndex(3), 2);
    EXPECT_EQ(g->GetLabelIndex(4), 0);
    EXPECT_TRUE(g->IsMissing(5));
    // Cell data counts labels from 1, whereas the file text and GetLabelIndex count from 0: case 1
    // shows 1, and case 2 is also written as 1.
    EXPECT_EQ(g->GetCellData(1), "1");
    EXPECT_EQ(g->GetAsString(4), "North");
    EXPECT_EQ(g->GetFileText(2), "1");
    // Unlike adding a case, this search respects upper and lower case.
    EXPECT_EQ(g->IndexOfLabel("north"), -1);
    g->SetFileText(5, "7");
    EXPECT_TRUE(g->IsMissing(5));
    // A label position outside the list never leaves a case without a label.
    g->SetAsInteger(5, 2);
    EXPECT_EQ(g->GetAsString(5), "North ");
    // A fractional position is rounded: 0.6 becomes 1, the label south. In the list below 2.6
    // becomes 3, one past the last label, and gives a missing case.
    g->SetAsFloat(5, 0.6);
    EXPECT_EQ(g->GetAsString(5), "south");
    for (const double bad : {3.0, -1.0, 2.6, double(MissingInt), MissingValue}) {
        // The case first gets a valid label, so that a missing one afterwards can come from the
        // bad value alone and not from the round before.
        g->SetAsFloat(5, 1);
        g->SetAsFloat(5, bad);
        EXPECT_TRUE(g->IsMissing(5)) << bad;
    }
    for (const int32_t bad : {3, -1, MissingInt, EmptyInt}) {
        g->SetAsInteger(5, 1);
        g->SetAsInteger(5, bad);
        EXPECT_TRUE(g->IsMissing(5)) << bad;
    }
    // The label x cannot be read as a number, which gives InvalidValue and not the marker for a
    // missing case.
    EXPECT_EQ(Filled<TZavGroup>({"1.5", "x"})->GetAsFloat(2), InvalidValue);
}

TEST_F(VariablesTest, SubgroupSortingReordersLabels)
{
    // Labels that are numbers sort by value; as text, 10 and 100 would come before 9. The sort
    // moves the cases as well as the labels.
    auto numeric = Filled<TZavGroup>({"10", "9", "100", "9"});
    THugeLongIntArray index(4);
    numeric->GetSortIndex(index, 1, 4, true);
    EXPECT_EQ(numeric->Labels, (std::vector<std::string>{"9", "10", "100"}));
    EXPECT_EQ(Texts(*numeric), (std::vector<std::string>{"9", "9", "10", "100"}));
    // The index holds, for each sorted place, the former position counted from 0. The first 9 was
    // case 2, so item 1 is 1; 100 was case 3, so item 4 is 2.
    EXPECT_EQ(index.GetItem(1), 1);
    EXPECT_EQ(index.GetItem(4), 2);

    auto text = Filled<TZavGroup>({"b", "A", "c"});
    THugeLongIntArray index3(3);
    text->GetSortIndex(index3, 1, 3, true);
    EXPECT_EQ(text->Labels, (std::vector<std::string>{"A", "b", "c"}));

    auto unused = Filled<TZavGroup>({"x", "y", "z", "z"});
    // No case uses y any more. Removing it moves z from position 2 to 1, so the cases naming z
    // must be renumbered with it.
    unused->SetAsString(2, "x");
    unused->RemoveUnusedLabels();
    EXPECT_EQ(unused->Labels, (std::vector<std::string>{"x", "z"}));
    EXPECT_EQ(unused->GetLabelIndex(3), 1);
}

TEST_F(VariablesTest, LabelTextsAndFilter)
{
    auto l = Filled<TZavLabel>({"  say \"hi\"  ", "   ", "CAB", "able", "a b", "12"});
    // Blanks at both ends are cut and inner double quotes become single ones, so they cannot be
    // confused with the double quotes put round the text in a file. A text of blanks alone is a
    // missing case.
    EXPECT_EQ(l->GetText(1), "say 'hi'");
    EXPECT_TRUE(l->IsMissing(2));
    EXPECT_EQ(l->GetFileText(1), "\"say 'hi'\"");
    EXPECT_EQ(l->GetAsInteger(6), 12);
    // Text that is no number gives EmptyInt when read as an integer, and a missing case read as a
    // float gives MissingValue.
    EXPECT_EQ(l->GetAsInteger(3), EmptyInt);
    EXPECT_EQ(l->GetAsFloat(2), MissingValue);
    l->FilterRelation = frContains;
    // Containing ignores case, so CAB passes, but the blank in "a b" counts and that case fails.
    l->SetFilterText("ab");
    EXPECT_FALSE(l->FailsFilter(3));
    EXPECT_FALSE(l->FailsFilter(4));
    EXPECT_TRUE(l->FailsFilter(5));
    l->FilterRelation = frEqual;
    // Equality ignores case too but looks at the whole text.
    l->SetFilterText("cab");
    EXPECT_FALSE(l->FailsFilter(3));
    EXPECT_TRUE(l->FailsFilter(4));
    l->FilterRelation = frLess;
    EXPECT_FALSE(l->FailsFilter(4)); // able < cab
}

TEST_F(VariablesTest, Registry)
{
    for (int code = 1; code <= 14; ++code) {
        auto v = CreateVariableOfType(code, nullptr, 5, "");
        EXPECT_EQ(v->VarType, code);
        // The empty name passed in must be filled from the type's own name. CreateVariableLike is
        // then expected to pick the same class from an existing object.
        EXPECT_EQ(v->Name, VarTypeName(code));
        EXPECT_EQ(CreateVariableLike(*v, nullptr, 3, "copy")->ClassName(), std::string(v->ClassName()));
        EXPECT_TRUE(IsVariableClassRegistered(v->ClassName()));
    }
    // This class exists and can be built directly, as the owner test does, but it cannot be looked
    // up by name.
    EXPECT_FALSE(IsVariableClassRegistered("TZavTempGroup"));
    try {
        // 15 is the first code past the last type, and 0 below lies just under the first. The
        // message passed in is the one the exception carries.
        CreateVariableOfType(15, nullptr, 5, "", UnknownTypeReadMsg);
        ADD_FAILURE();
    } catch (const EZavUnknownVariableType &e) {
        EXPECT_STREQ(e.what(), "An unknown variable type has been read from the stream.");
    }
    EXPECT_THROW(CreateVariableOfType(0, nullptr, 5, ""), EZavUnknownVariableType);
}

TEST_F(VariablesTest, StreamRoundTripOfEveryClass)
{
    // One typical entry per type code 1..14.
    const char *entries[] = {nullptr, "45",   "10",  "0.25", "50",  "06:30:00", "Mon",  "Mar",
                             "12",    "100",  "NE",  "15/03/2024", "2.5", "hello", "B"};
    for (int code = 1; code <= 14; ++code) {
        SCOPED_TRACE(VarTypeName(code));
        // Six cells with three cases: a value, a missing one and a value. Cells 4 to 6 stay empty,
        // so the round trip covers the three kinds of cell.
        auto original = CreateVariableOfType(code, nullptr, 6, "Var \"x\"");
        original->SetAsString(1, entries[code]);
        original->SetMissing(2);
        original->SetAsString(3, entries[code]);
        original->Decimals = 4;
        original->Count = 3;
        ASSERT_FALSE(original->IsMissing(1));
        // A class width is set just for the circular types up to vtTime. The loading side below
        // uses the same condition, so the two must change together.
        if (auto *circular = dynamic_cast<TZavCircular *>(original.get()); circular && code <= vtTime)
            circular->GroupWidth = 15;

        TMemoryStream stream;
        original->SaveToStream(stream);
        // Saving leaves the position at the end, so reading needs it set back to the start.
        stream.SetPosition(0);
        // The copy starts with one cell and no name, so what matches afterwards must have come
        // from the stream.
        auto copy = CreateVariableOfType(code, nullptr, 1, "");
        copy->LoadFromStream(stream);
        // Loading must use up exactly what saving wrote; otherwise whatever follows in the same
        // stream would be read from the wrong place.
        EXPECT_EQ(stream.Position(), stream.Size());
        EXPECT_EQ(copy->Name, "Var 'x'");
        EXPECT_EQ(copy->Count, 3);
        EXPECT_EQ(copy->Decimals, 4);
        EXPECT_EQ(copy->GetCapacity(), original->GetCapacity());
        EXPECT_TRUE(copy->IsEmpty(6));
        EXPECT_EQ(Texts(*copy), Texts(*original));
        if (auto *circular = dynamic_cast<TZavCircular *>(copy.get()); circular && code <= vtTime) {
            EXPECT_EQ(circular->GroupWidth, 15);
            // A width read from a stream marks the grouping question as asked, although this test
            // sets no such mark on the original.
            EXPECT_EQ(circular->GroupingAsked, 1);
        }
    }
}

TEST_F(VariablesTest, DamagedStreamIsARefusal)
{
    TZavFloat v(nullptr, 2, "v");
    v.AddFloat(1);
    TMemoryStream stream;
    v.SaveToStream(stream);
    stream.SetPosition(0);
    TZavAngles wrongClass(nullptr, 1, "");
    // The stream was written by a TZavFloat, and another class must refuse it instead of reading
    // the cells as angles.
    EXPECT_THROW(wrongClass.LoadFromStream(stream), EReadError);

    std::string bytes = stream.Bytes();
    bytes[5] = 9; // case count 9 with 2 cells
    TMemoryStream damaged(bytes);
    TZavFloat target(nullptr, 1, "");
    EXPECT_THROW(target.LoadFromStream(damaged), EReadError);
    TMemoryStream truncated(stream.Bytes().substr(0, 12));
    EXPECT_THROW(target.LoadFromStream(truncated), EReadError);

    // A subgroup case naming no label.
    auto group = Filled<TZavGroup>({"a", "b"});
    // Case 2 still points to position 1, but the list now ends at position 0. Saving does not
    // object; loading does.
    group->Labels.pop_back();
    TMemoryStream orphan;
    group->SaveToStream(orphan);
    orphan.SetPosition(0);
    TZavGroup loadedGroup(nullptr, 1, "");
    EXPECT_THROW(loadedGroup.LoadFromStream(orphan), EReadError);

    // Class widths: none, or more than 0 and at most the whole circle.
    const struct {
        double width;
        bool accepted;
    } widths[] = {{0, true}, {0.5, true}, {360, true}, {-10, false}, {360.5, false}, {NAN, false}, {1e300, false}};
    // Any width can be set and saved, so the check happens on loading. NaN matters here because it
    // compares false with both limits, and a test for too small or too large alone would let it
    // through.
    for (const auto &w : widths) {
        SCOPED_TRACE(w.width);
        TZavAngles angles(nullptr, 2, "a");
        angles.AddFloat(10);
        angles.GroupWidth = w.width;
        TMemoryStream saved;
        angles.SaveToStream(saved);
        saved.SetPosition(0);
        TZavAngles loaded(nullptr, 1, "");
        if (w.accepted) {
            loaded.LoadFromStream(saved);
            EXPECT_EQ(loaded.GroupWidth, w.width);
        } else {
            EXPECT_THROW(loaded.LoadFromStream(saved), EReadError);
        }
    }
}

// Numbers and the same numbers as labels become the same angles, cell for
// cell and bit for bit, beyond the cases too, with the same warning.
TEST_F(VariablesTest, LinearAndLabelSourcesGiveTheSameAngles)
{
    const std::vector<std::string> texts = {"-180", "-180.5", "-0.25", "", "0", "359.75", "360", "360.5", "1e300", "7"};
    std::vector<std::vector<double>> cells;
    std::vector<std::vector<std::string>> warnings;
    std::unique_ptr<TZavVariable> sources[] = {Filled<TZavFloat>(texts), Filled<TZavLabel>(texts)};
    for (const auto &source : sources) {
        sink.Clear();
        // Five cells beyond the cases are added so that the comparison also covers how empty cells
        // are carried over.
        source->SetCapacity(source->Count + 5);
        TZavAngles angles(nullptr, 1, "Angles");
        angles.Assign(*source);
        EXPECT_EQ(angles.Count, source->Count);
        const double *data = angles.Data.Data();
        // Copies up to the capacity and not the count, which takes in the empty cells at the end.
        cells.emplace_back(data, data + angles.GetCapacity());
        warnings.push_back(sink.Texts());
    }
    // The sizes must match first, since the comparison below reads as many bytes from the second
    // list as the first one holds.
    ASSERT_EQ(cells[0].size(), cells[1].size());
    EXPECT_EQ(std::memcmp(cells[0].data(), cells[1].data(), cells[0].size() * sizeof(double)), 0);
    // A negative angle is turned once round the circle: -180 + 360 = 180.
    EXPECT_EQ(cells[0][0], 180);
    EXPECT_EQ(cells[0].back(), EmptyValue);
    // Several values, such as 360.5 and 1e300, are out of range, yet one conversion gives a single
    // warning.
    EXPECT_EQ(warnings[0], std::vector<std::string>{CircularWarning});
    EXPECT_EQ(warnings[0], warnings[1]);
}

TEST_F(VariablesTest, ConversionsIntoNumberKinds)
{
    auto linear = Filled<TZavFloat>({"-90", "400", "", "0"});
    TZavAngles angles(nullptr, 1, "Angles");
    // -90 becomes 270, and 400 is out of range and becomes missing with the warning. The target
    // also takes the source's name and case count, growing from its single cell.
    angles.Assign(*linear);
    EXPECT_EQ(angles.Name, "Source");
    EXPECT_EQ(angles.Count, 4);
    EXPECT_DOUBLE_EQ(angles.GetDat(1), 270);
    EXPECT_TRUE(angles.IsMissing(2));
    EXPECT_TRUE(angles.IsMissing(3));
    EXPECT_DOUBLE_EQ(angles.GetDat(4), 0);
    EXPECT_EQ(sink.Texts(), std::vector<std::string>{CircularWarning});
    EXPECT_EQ(sink.Requests()[0].type, mtWarning);
    EXPECT_TRUE(sink.Requests()[0].offerDontShow);
    // The mark set during a conversion must be gone afterwards.
    EXPECT_FALSE(angles.Converting);

    // Assigning the same source again converts once more, identically.
    angles.Assign(*linear);
    EXPECT_EQ(Texts(angles), (std::vector<std::string>{"270.000", "<missing>", "<missing>", "0.000"}));

    // Back into linear: the user's units.
    const struct {
        std::unique_ptr<TZavVariable> source;
        double value;
    } cases[] = {
        {Filled<TZavCircPercent>({"50"}), 50},
        {Filled<TZavCircProport>({"0.5"}), 0.5},
        {Filled<TZavAngles>({"180"}), 180},
    };
    // The degrees in the cell are turned back into the unit the user typed: 50 percent is held as
    // 180 and comes out as 50, while plain angles stay 180.
    for (const auto &c : cases) {
        TZavFloat target(nullptr, 1, "");
        target.Assign(*c.source);
        EXPECT_DOUBLE_EQ(target.GetDat(1), c.value);
    }

    // Earlier warnings are dropped so that the count below covers this conversion alone.
    sink.Clear();
    auto labels = Filled<TZavLabel>({"12", "abc"});
    TZavFloat fromLabels(nullptr, 1, "");
    fromLabels.Assign(*labels);
    EXPECT_DOUBLE_EQ(fromLabels.GetDat(1), 12);
    EXPECT_TRUE(fromLabels.IsMissing(2));
    ASSERT_EQ(sink.Texts().size(), 1u);
    EXPECT_NE(sink.Texts()[0].find("could not be converted to valid numbers"), std::string::npos);

    sink.Clear();
    // Numbers going into proportions are taken as shares of the circle: 0.5 gives 180 degrees, and
    // 2 is above 1 and becomes missing. The warning names the range 0-1 in place of 0-360.
    auto proportions = Filled<TZavFloat>({"0.5", "2"});
    TZavCircProport proport(nullptr, 1, "");
    proport.Assign(*proportions);
    EXPECT_DOUBLE_EQ(proport.GetDat(1), 180);
    EXPECT_TRUE(proport.IsMissing(2));
    ASSERT_EQ(sink.Texts().size(), 1u);
    EXPECT_NE(sink.Texts()[0].find("outside the range (0-1) allowed for proportional"), std::string::npos);

    // Grouping travels between the groupable kinds.
    auto grouped = Filled<TZavAngles>({"10", "30"});
    // Both the width and the mark that the question was asked must travel, or the copy would have
    // one without the other.
    grouped->GroupWidth = 20;
    grouped->GroupingAsked = 1;
    TZavAxial axial(nullptr, 1, "");
    axial.Assign(*grouped);
    EXPECT_EQ(axial.GroupWidth, 20);
    EXPECT_EQ(axial.GroupingAsked, 1);
}

TEST_F(VariablesTest, SwitchedOffWarningIsNotShown)
{
    // Switching the message off changes just what is shown: 500 is still replaced by a missing
    // case.
    SetDialogKeyShown("TypeConvMissing", false);
    auto linear = Filled<TZavFloat>({"500"});
    TZavAngles angles(nullptr, 1, "");
    angles.Assign(*linear);
    EXPECT_TRUE(angles.IsMissing(1));
    EXPECT_TRUE(sink.Texts().empty());
}

TEST_F(VariablesTest, ConversionsIntoTextKinds)
{
    auto linear = Filled<TZavFloat>({"1.5", "", "2", "1.5"});
    TZavGroup group(nullptr, 1, "");
    // Labels are the texts of the numbers with three decimals, in order of first appearance. Case
    // 4 repeats 1.5 and shares the label at position 0.
    group.Assign(*linear);
    EXPECT_EQ(group.Labels, (std::vector<std::string>{"1.500", "2.000"}));
    EXPECT_EQ(group.GetLabelIndex(4), 0);
    EXPECT_TRUE(group.IsMissing(2));

    TZavLabel label(nullptr, 1, "");
    label.Assign(group);
    EXPECT_EQ(Texts(label), (std::vector<std::string>{"1.500", "<missing>", "2.000", "1.500"}));

    auto days = CreateVariableOfType(vtDayOfWeek, nullptr, 4, "Days");
    days->SetAsString(1, "Tue");
    days->SetMissing(2);
    TZavGroup byDay(nullptr, 1, "");
    byDay.Assign(*days);
    // A weekday source brings its whole set of labels, not just the days that occur, so the single
    // Tuesday still gives seven labels starting with Monday.
    ASSERT_EQ(byDay.GetLabelCount(), 7);
    EXPECT_EQ(byDay.GetLabel(0), "Monday");
    EXPECT_EQ(byDay.GetAsString(1), "Tuesday");
    EXPECT_TRUE(byDay.IsMissing(2));

    auto doy = CreateVariableOfType(vtDayOfYear, nullptr, 4, "Doy");
    doy->SetAsString(1, "100");
    TZavGroup byDoy(nullptr, 1, "");
    byDoy.Assign(*doy);
    // The same holds for days of the year: one case, 365 labels.
    EXPECT_EQ(byDoy.GetLabelCount(), 365);
    EXPECT_EQ(byDoy.GetAsString(1), "100");
    EXPECT_TRUE(sink.Texts().empty());
}

TEST_F(VariablesTest, OwnerLinks)
{
    // The owner is declared first so that it outlives the copy below, which is built with a
    // pointer to it.
    TestOwner owner;
    auto &angles = owner.Add<TZavAngles>("a");
    auto &length = owner.Add<TZavFloat>("len");
    auto &temp = owner.Add<TZavTempGroup>("g");
    // The position in the owner counts from 1, and a variable without an owner has -1.
    EXPECT_EQ(length.GetIndex(), 2);
    EXPECT_EQ(TZavFloat(nullptr, 1, "x").GetIndex(), -1);
    // The pair is kept as a position, 2, and GetPairedVar looks it up through the owner.
    angles.SetPairedVar(&length);
    EXPECT_EQ(angles.PairedVar, 2);
    EXPECT_EQ(angles.GetPairedVar(), &length);

    temp.Assign(angles);
    EXPECT_EQ(temp.GetSourceVar(), &angles);
    temp.SetSummaryType(dsMonth);
    TZavTempGroup copy(&owner, 1, "");
    // The copy must point to the angles and not to temp, its direct source, and take over the
    // summary type as well.
    copy.Assign(temp);
    EXPECT_EQ(copy.GetSourceVar(), &angles);
    EXPECT_EQ(copy.Summary, dsMonth);
}
