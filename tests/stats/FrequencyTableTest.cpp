/*
 * Checks how BuildFrequencyTable counts angles into classes, with one row per group. Most tests
 * describe the table by a Layout and pass plain arrays through build; one hands over a variable
 * instead. Expected rows are mostly written as lists of class indices, which filledClasses derives
 * from the counts. The last test covers the two kinds of failure: a table in which nothing was
 * counted, and groups that do not fit the rows or the angles.
 */
#include "stats/FrequencyTable.h"

#include "base/Exceptions.h"
#include "datamodel/ZavCircular.h"
#include "datamodel/ZavMarkers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zav;

namespace {

// The defaults give one row of twelve 30-degree classes starting at 0, with every case counted.
// Tests name only the fields that differ, in the order declared here, as designated initialisers
// require.
struct Layout {
    int32_t groupCount = 1;
    bool doubled = false;
    bool axial = false;
    double width = 30;
    double offset = 0;
    int32_t wantedGroup = -1;
    bool skipZeroValues = false;
};

// The null pointer stands where a variable could be passed, so the cases come from the arrays.
// Exceptions pass through to the caller, which the failure tests rely on.
TPlx2dDynArrayDouble build(const Layout &l, const std::vector<double> &angles,
                           const std::vector<int32_t> &groups = {})
{
    TPlx2dDynArrayDouble table;
    BuildFrequencyTable(l.groupCount, l.doubled, l.axial, l.width, table, nullptr, angles, groups,
                        l.wantedGroup, l.offset, l.skipZeroValues);
    return table;
}

// The classes holding a count, each repeated by its count: {1, 13}.
std::vector<int> filledClasses(const std::vector<double> &row)
{
    // The cast drops fractions, so this suits whole counts only. An angle counted twice in one
    // class shows up as a repeated index and fails the comparison.
    std::vector<int> classes;
    for (size_t k = 0; k < row.size(); ++k)
        for (int n = 0; n < static_cast<int>(row[k]); ++n)
            classes.push_back(static_cast<int>(k));
    return classes;
}

} // namespace

TEST(FrequencyTable, OneAngleLandsInItsClasses)
{
    struct Row {
        const char *what;
        Layout layout;
        double angle;
        // Length of the row: 360 / width rounded down, and twice that when doubled, so width 24
        // gives 15 or 30.
        size_t classes;
        std::vector<int> expected;
    };
    // The offset is added before dividing by the width: with offset 15, 350 becomes 365, wraps to
    // 5 and falls in class 0, while 16 becomes 31, class 1. Axial angles are reduced below 180 and
    // counted again 180 degrees on. Doubling repeats the finished row, so class 1 of angle 45
    // returns as 1 + 12 = 13.
    const Row rows[] = {
        {"width 30, angle 0", {}, 0, 12, {0}},
        {"width 30, angle 359.9", {}, 359.9, 12, {11}},
        {"width 30, angle 30 opens class 1", {}, 30, 12, {1}},
        {"offset 15, angle 350 wraps into class 0", {.offset = 15}, 350, 12, {0}},
        {"offset 15, angle 10", {.offset = 15}, 10, 12, {0}},
        {"offset 15, angle 16", {.offset = 15}, 16, 12, {1}},
        {"angle 360 counts as 0", {.offset = 15}, 360, 12, {0}},
        {"axial 200 is 20 and its opposite", {.axial = true}, 200, 12, {0, 6}},
        {"axial 170 with offset 15 wraps its opposite", {.axial = true, .offset = 15}, 170, 12, {0, 6}},
        {"axial 0", {.axial = true}, 0, 12, {0, 6}},
        {"doubled 45", {.doubled = true}, 45, 24, {1, 13}},
        {"doubled axial 100", {.doubled = true, .axial = true}, 100, 24, {3, 9, 15, 21}},
        {"doubled axial 170 with offset 15", {.doubled = true, .axial = true, .offset = 15}, 170, 24, {0, 6, 12, 18}},
        // Widths that divide 360 but not 180: the opposite direction is
        // not half a row further on.
        {"axial width 24, angle 170", {.axial = true, .width = 24}, 170, 15, {7, 14}},
        {"axial width 24, angle 179", {.axial = true, .width = 24}, 179, 15, {7, 14}},
        {"doubled axial width 24, angle 179", {.doubled = true, .axial = true, .width = 24}, 179, 30, {7, 14, 22, 29}},
        {"axial width 120, angle 150", {.axial = true, .width = 120}, 150, 3, {1, 2}},
        {"axial width 120, angle 100", {.axial = true, .width = 120}, 100, 3, {0, 2}},
        {"axial width 120, offset 60, angle 170", {.axial = true, .width = 120, .offset = 60}, 170, 3, {0, 1}},
        // A width that does not divide the circle: the remainder joins the last class.
        {"width 7, angle 358", {.width = 7}, 358, 51, {50}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        const TPlx2dDynArrayDouble table = build(r.layout, {r.angle});
        // Both sizes are asserted because the lines after them index the row; a wrong size ends
        // the test here.
        ASSERT_EQ(table.size(), 1u);
        ASSERT_EQ(table[0].size(), r.classes);
        EXPECT_EQ(filledClasses(table[0]), r.expected);
    }
}

TEST(FrequencyTable, GroupsGoToTheirRows)
{
    const std::vector<double> angles = {10, 40, 70, 100, MissingValue, 200, 250};
    const std::vector<int32_t> groups = {0, 1, MissingInt, -2, 0, ZeroValueGroup, 1};
    // -2 + 1 = -1: the code of a case without group, counted in the last row.
    TPlx2dDynArrayDouble table = build({.groupCount = 3}, angles, groups);
    // Angle 200 has ZeroValueGroup and is counted in row 0, as class 6 beside the 10 in class 0.
    // The 70 with group MissingInt reaches no row, nor does the missing angle of group 0.
    EXPECT_EQ(filledClasses(table[0]), (std::vector<int>{0, 6}));
    EXPECT_EQ(filledClasses(table[1]), (std::vector<int>{1, 8}));
    EXPECT_EQ(filledClasses(table[2]), (std::vector<int>{3}));

    // Skipping zero values takes the 200 out of row 0 and leaves only the 10.
    table = build({.groupCount = 3, .skipZeroValues = true}, angles, groups);
    EXPECT_EQ(filledClasses(table[0]), (std::vector<int>{0}));

    // One row: only the wanted group (index + 1).
    table = build({.wantedGroup = 2}, angles, groups);
    EXPECT_EQ(filledClasses(table[0]), (std::vector<int>{1, 8}));

    // No group array and wanted group -1: every case that holds a value.
    table = build({}, angles);
    // Without groups the 70 counts too, as class 2; only the missing angle is left out.
    EXPECT_EQ(filledClasses(table[0]), (std::vector<int>{0, 1, 2, 3, 6, 8}));
}

TEST(FrequencyTable, VariableCasesCarryNoGroups)
{
    // The angles come from the variable, so both arrays stay empty. With 90-degree classes 5, 95
    // and 185 fill the first three, the missing value adds nothing and the fourth stays 0.
    TZavAngles var(nullptr, 4, "Bearings");
    for (double a : {5.0, 95.0, MissingValue, 185.0})
        var.AddFloat(a);
    TPlx2dDynArrayDouble table;
    BuildFrequencyTable(1, false, false, 90, table, &var, {}, {}, -1, 0, false);
    EXPECT_EQ(table[0], (std::vector<double>{1, 1, 1, 0}));
}

TEST(FrequencyTable, NothingCountedOrGroupOutsideTheRows)
{
    const std::string nothing = "A problem has occurred creating the frequency table; all elements are 0";
    struct Row {
        const char *what;
        Layout layout;
        std::vector<double> angles;
        std::vector<int32_t> groups;
    };
    // In the last row wanted group 3 means index 2, while the cases have only 0 and 1.
    const Row rows[] = {
        {"every value missing", {}, {MissingValue, MissingValue}, {}},
        {"no angles", {}, {}, {}},
        {"no case in the wanted group", {.wantedGroup = 3}, {10, 20}, {0, 1}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        // The message is compared too, which EXPECT_THROW cannot do. ERangeError has its own
        // handler ahead of the general one, so that the wrong kind of failure is named as such.
        try {
            build(r.layout, r.angles, r.groups);
            ADD_FAILURE() << "no exception";
        } catch (const ERangeError &) {
            ADD_FAILURE() << "range error instead";
        } catch (const Exception &e) {
            EXPECT_EQ(e.what(), nothing);
        }
    }
    // Index 5 lies outside two rows. In the next line one group for two angles is refused: a group
    // array that is not empty must match the angles in length.
    EXPECT_THROW(build({.groupCount = 2}, {10}, {5}), ERangeError);
    EXPECT_THROW(build({.groupCount = 2}, {10, 20}, {0}), ERangeError);
}
