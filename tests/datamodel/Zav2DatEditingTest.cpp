// Editing operations of the data set: case insertion and deletion, sizes,
// type changes with their warnings and grouping questions, sorting and the
// layout changes.

#include "DataSetFixture.h"

#include "datamodel/Zav2DatEditing.h"
#include "datamodel/ZavCircular.h"
#include "datamodel/ZavGroup.h"

#include <cmath>
#include <tuple>

using namespace zav;
using namespace zavtest;

namespace {

// Adds nothing to the base fixture; it gives these tests their own suite name. Each test builds a
// small data set with MakeData, runs an editing operation and reads the outcome back as text
// through Cells and Names, so the expected strings also fix the display format, such as "10.000".
// Messages go to sink, which also supplies the scripted answers to questions.
class Editing : public DataSetTest {};

// Gives access to the numeric side of a variable, such as GetDat and the pairing calls. The index
// is 1-based. The cast is to a reference, so a variable that is not a TZavFloat ends the test with
// std::bad_cast rather than yielding a null pointer.
TZavFloat &Number(TZav2Dat &data, int32_t i)
{
    return dynamic_cast<TZavFloat &>(*data.GetVariable(i));
}

} // namespace

TEST_F(Editing, InsertedCasesAreMissingEverywhereIncludingTheSubgrouping)
{
    auto data = MakeData({{vtAngles, "A", {"10", "20", "30"}}, {vtSubgroup, "G", {"x", "y", "x"}}});
    // The active grouping keeps its own Count and values beside variable 2, so every insertion or
    // deletion has to be applied to both. That is why the test checks Grouping separately from the
    // cells of "G".
    data->SetGrouping(data->GetVariable(2), dsNone);
    InsertCases(*data, 1, 2);
    EXPECT_EQ(data->GetCaseCount(), 5);
    EXPECT_EQ(Cells(*data, 1), (std::vector<std::string>{"", "", "10.000", "20.000", "30.000"}));
    EXPECT_EQ(Cells(*data, 2), (std::vector<std::string>{"", "", "x", "y", "x"}));
    ASSERT_EQ(data->Grouping->Count, 5);
    EXPECT_TRUE(data->Grouping->IsMissing(1));
    EXPECT_TRUE(data->Grouping->IsMissing(2));
    EXPECT_EQ(data->Grouping->GetAsString(5), "x");

    // Removing the two inserted cases must bring back the original three, in the grouping as well
    // as in the columns.
    DeleteCases(*data, 1, 2);
    EXPECT_EQ(Cells(*data, 1), (std::vector<std::string>{"10.000", "20.000", "30.000"}));
    EXPECT_EQ(data->Grouping->Count, 3);
    // A run that passes the end stops there; the index after the last case
    // is valid and deletes nothing; appending works there.
    DeleteCases(*data, 3, 5);
    // With three cases, a run of five from case 3 can only remove case 3, which leaves two. Index
    // 3 is then the position just after the last case, which the next two calls use.
    EXPECT_EQ(data->GetCaseCount(), 2);
    DeleteCases(*data, 3, 1);
    EXPECT_EQ(data->GetCaseCount(), 2);
    InsertCases(*data, 3, 1);
    EXPECT_EQ(Cells(*data, 2), (std::vector<std::string>{"x", "y", ""}));
}

TEST_F(Editing, CaseIndexesOutsideTheDataSetAreRangeErrors)
{
    struct Case {
        bool insert;
        int32_t index;
        const char *message;
    };
    // Position 4, one past the three cases, is left out of the table because it is accepted. The
    // message still gives 3, the case count, as its maximum, so the text is narrower than the
    // range the functions take.
    const Case cases[] = {
        {false, -1, "Matrix row index out of range (index is -1, max is 3)"},
        {false, 5, "Matrix row index out of range (index is 5, max is 3)"},
        {true, 0, "Matrix row index out of range (index is 0, max is 3)"},
        {true, 5, "Matrix row index out of range (index is 5, max is 3)"},
    };
    for (const Case &c : cases) {
        // The data set is built anew for each row, so a call that wrongly changed it could not
        // affect the next row. The count check after the catch confirms that a rejected index
        // leaves all three cases in place.
        auto data = MakeData({{vtLinear, "L", {"1", "2", "3"}}});
        try {
            c.insert ? InsertCases(*data, c.index, 1) : DeleteCases(*data, c.index, 1);
            ADD_FAILURE() << "no error for index " << c.index;
        } catch (const ERangeError &e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_EQ(data->GetCaseCount(), 3);
    }
}

TEST_F(Editing, KeepCasesCompactsEveryKindOfVariable)
{
    auto data = MakeData({{vtLinear, "L", {"1", "2", "3", "4"}},
                          {vtLabel, "T", {"a", "b", "c", "d"}},
                          {vtSubgroup, "G", {"p", "q", "p", "q"}}});
    data->SetGrouping(data->GetVariable(3), dsNone);
    // The mask holds one entry per case, and a nonzero entry keeps the case: {0, 1, 0, 1} keeps
    // cases 2 and 4. The grouping must be compacted with the same mask or its values would no
    // longer line up with the rows.
    KeepCases(*data, {0, 1, 0, 1});
    EXPECT_EQ(Cells(*data, 1), (std::vector<std::string>{"2.000", "4.000"}));
    EXPECT_EQ(Cells(*data, 2), (std::vector<std::string>{"b", "d"}));
    EXPECT_EQ(Cells(*data, 3), (std::vector<std::string>{"q", "q"}));
    EXPECT_EQ(data->Grouping->Count, 2);
    EXPECT_EQ(data->Grouping->GetAsString(2), "q");
    // Capacity is checked as well as content: the storage must shrink to the two kept cases, not
    // just report a shorter length.
    EXPECT_EQ(data->GetVariable(1)->GetCapacity(), 2);
}

TEST_F(Editing, SetSizeAddsAnglesColumnsAndMissingRows)
{
    auto data = MakeData({{vtLinear, "L", {"1", "2"}}, {vtTime, "T", {"10:00", "11:00"}}});
    // The arguments are rows first, then columns. Growing from 2 by 2 to 4 by 3 appends one
    // variable, and both the new column and the new rows of the old columns hold missing values.
    SetSize(*data, 4, 3);
    EXPECT_EQ(Names(*data), (std::vector<std::string>{"L", "T", "Angles"}));
    EXPECT_EQ(data->GetCaseCount(), 4);
    EXPECT_TRUE(data->GetVariable(3)->IsAllMissing());
    EXPECT_TRUE(data->GetVariable(1)->IsMissing(4));
    // Shrinking cuts from the end in both directions, so the first variable and its first case are
    // what remains.
    SetSize(*data, 1, 1);
    EXPECT_EQ(Names(*data), (std::vector<std::string>{"L"}));
    EXPECT_EQ(Cells(*data, 1), (std::vector<std::string>{"1.000"}));
}

TEST_F(Editing, EqualizeLengthsDropsGapsAndPadsToTheLongest)
{
    auto data = MakeData({{vtLinear, "L", {"1", "", "3"}}, {vtLabel, "T", {"a"}}});
    // Closing gaps breaks the row alignment: the 3 moves from case 3 up to case 2. The final
    // length is still 3, the longest length before the gap was removed, not the 2 values left in
    // "L".
    EqualizeLengths(*data);
    EXPECT_EQ(Cells(*data, 1), (std::vector<std::string>{"1.000", "3.000", ""}));
    EXPECT_EQ(Cells(*data, 2), (std::vector<std::string>{"a", "", ""}));
}

TEST_F(Editing, IncompatibleTypePairs)
{
    int pairs = 0;
    // The loops rely on the type constants being consecutive from vtAngles to vtSubgroup. The
    // total guards the whole table, so adding a type or changing a single rule shows up here even
    // if the named pairs below still pass.
    for (int from = vtAngles; from <= vtSubgroup; ++from)
        for (int to = vtAngles; to <= vtSubgroup; ++to)
            pairs += IsIncompatibleTypeChange(from, to) ? 1 : 0;
    EXPECT_EQ(pairs, 36);
    // The relation depends on direction: a day of the year can become a day of the week, but not
    // the reverse. The arguments are therefore not interchangeable.
    EXPECT_TRUE(IsIncompatibleTypeChange(vtDayOfWeek, vtDayOfYear));
    EXPECT_FALSE(IsIncompatibleTypeChange(vtDayOfYear, vtDayOfWeek));
    EXPECT_TRUE(IsIncompatibleTypeChange(vtLinear, vtDate));
    EXPECT_FALSE(IsIncompatibleTypeChange(vtDate, vtLinear));
    EXPECT_TRUE(IsIncompatibleTypeChange(vtAxial, vtDate));
}

TEST_F(Editing, TypeChangeWarnsOnlyForDataOfAnIncompatibleType)
{
    struct Case {
        int from;
        std::vector<std::string> cells;
        int to;
        bool warned;
    };
    // The first two rows use the same pair of types and differ only in the cell. An incompatible
    // pair warns when there is a value to lose, while a column holding only missing values changes
    // silently.
    const Case cases[] = {
        {vtTime, {"10:00"}, vtDayOfWeek, true},
        {vtTime, {""}, vtDayOfWeek, false},
        {vtDayOfWeek, {"Monday"}, vtDayOfYear, true},
        {vtDayOfYear, {"12"}, vtDayOfWeek, false},
    };
    for (const Case &c : cases) {
        sink.Clear();
        auto data = MakeData({{c.from, "V", c.cells}});
        ChangeVarType(*data, 1, c.to, -1, false, true);
        EXPECT_EQ(data->GetVariable(1)->VarType, c.to);
        EXPECT_EQ(data->GetVarName(1), "V");
        const auto messages = Messages();
        // Only the start of the first message is compared. An unwarned row may thus produce some
        // other message without failing; what it must not produce is the conversion warning in
        // first place.
        const bool warned = !messages.empty() && messages[0].find("Invalid data conversion") == 0;
        EXPECT_EQ(warned, c.warned) << VarTypeName(c.from) << " to " << VarTypeName(c.to);
    }
    auto data = MakeData({{vtTime, "V", {"10:00"}}});
    sink.Clear();
    // The last argument switches the messages on; with false the change goes through without any.
    ChangeVarType(*data, 1, vtDate, -1, false, false);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(Editing, TypeChangeToGroupedAnglesFitsTheWidthAndOffersTheBetterFit)
{
    auto data = MakeData({{vtAngles, "Dir", {"0", "30", "60"}}});
    sink.Answer(mrYes);
    // A requested width is fitted so that whole groups fill the circle: 360 / 7 is about 51.4, so
    // 51 groups are used and the width becomes 360 / 51, or 7.05882. The values 0, 30 and 60 suit
    // a width of 30, hence the question, and Yes adopts it.
    ChangeVarType(*data, 1, vtAngles, 7, true, true);
    auto &circular = dynamic_cast<TZavCircular &>(*data->GetVariable(1));
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], "Confirm data grouping\r\n\r\nThe data in variable \"Dir\" do not appear to fit the "
                             "requested group width of 7.05882. A value of 30 seems to be a better fit. \r\n\r\n"
                             "Change the group width to 30?");
    EXPECT_EQ(circular.GroupWidth, 30);
    EXPECT_TRUE(circular.GroupingAsked);

    sink.Clear();
    sink.Answer(mrNo);
    ChangeVarType(*data, 1, vtAngles, 7, true, true);
    // No keeps the fitted width of 360 / 51, not the raw 7 that was passed in.
    EXPECT_DOUBLE_EQ(dynamic_cast<TZavCircular &>(*data->GetVariable(1)).GroupWidth, 360.0 / 51);

    sink.Clear();
    // With the grouped argument false the width of 30 is ignored: the variable ends ungrouped,
    // stored as width 0, and no question is asked.
    ChangeVarType(*data, 1, vtAxial, 30, false, true);
    EXPECT_EQ(dynamic_cast<TZavCircular &>(*data->GetVariable(1)).GroupWidth, 0);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(Editing, ContinuousDataDeclaredGroupedAreNeverOfferedAWidthOfZero)
{
    auto data = MakeData({{vtAngles, "Dir", {"0", "12.5", "31"}}});
    sink.Answer(mrYes);
    // The values 0, 12.5 and 31 share no usable width, so the question differs and so does the
    // meaning of the answers. Here Yes keeps the requested 10, which already divides 360 evenly,
    // and No makes the variable ungrouped with width 0.
    ChangeVarType(*data, 1, vtAngles, 10, true, true);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].find("Confirm data grouping\r\n\r\nThe data in variable \"Dir\" appear to be continuous"), 0u);
    EXPECT_EQ(dynamic_cast<TZavCircular &>(*data->GetVariable(1)).GroupWidth, 10);

    sink.Clear();
    sink.Answer(mrNo);
    ChangeVarType(*data, 1, vtAngles, 10, true, true);
    EXPECT_EQ(dynamic_cast<TZavCircular &>(*data->GetVariable(1)).GroupWidth, 0);
}

TEST_F(Editing, TypeChangeKeepsIndexesAndDropsPairsThatNoLongerMakeAVector)
{
    auto data = MakeData({{vtAngles, "A", {"10", "20"}},
                          {vtLinear, "L", {"1", "2"}},
                          {vtSubgroup, "G", {"x", "y"}},
                          {vtAngles, "B", {"5", "6"}}});
    // Both circular variables share "L" as partner, and the grouping, the filter and the histogram
    // choice each point at a variable too. The changes below must leave each of these references
    // valid or clear it.
    Number(*data, 1).SetPairedVar(data->GetVariable(2));
    Number(*data, 4).SetPairedVar(data->GetVariable(2));
    data->SetGrouping(data->GetVariable(3), dsNone);
    data->SetFilterVar(2);
    data->SetFilterActive(true);
    data->SetHist2FirstVar(data->GetVariable(3));

    ChangeVarType(*data, 3, vtLabel, -1, false, false);
    ASSERT_TRUE(data->Grouping);
    EXPECT_EQ(data->Grouping->SourceIndex, 3);
    // Hist2FirstVar is compared with the object now at position 3, so a pointer left on an earlier
    // object would fail here.
    EXPECT_EQ(data->Hist2FirstVar, data->GetVariable(3));
    ChangeVarType(*data, 1, vtAxial, -1, false, false);
    EXPECT_EQ(Number(*data, 1).GetPairedVar(), data->GetVariable(2));
    ChangeVarType(*data, 2, vtLinear, -1, false, false);
    EXPECT_EQ(data->FilterVar, 2);
    EXPECT_TRUE(data->FilterActive);

    // A circular variable that becomes linear no longer heads a pair; a
    // partner that becomes a label ends the pairs it was in.
    ChangeVarType(*data, 4, vtLinear, -1, false, false);
    EXPECT_EQ(Number(*data, 4).PairedVar, 0);
    // The pair headed by variable 4 has already ended, so the one from variable 1 to variable 2 is
    // the last left. Turning its partner into a label must clear it.
    ChangeVarType(*data, 2, vtLabel, -1, false, false);
    EXPECT_FALSE(data->HasVectorPairs());

    // An unknown type has to be rejected before anything is altered. The checks after it confirm
    // that the variable count, the type and the grouping are as they were.
    EXPECT_THROW(ChangeVarType(*data, 1, 99, -1, false, false), EZavUnknownVariableType);
    EXPECT_EQ(data->GetVariableCount(), 4);
    EXPECT_EQ(data->GetVariable(1)->VarType, vtAxial);
    EXPECT_EQ(data->Grouping->SourceIndex, 3);
}

TEST_F(Editing, SortingBySubgroupReordersItsLabels)
{
    auto data = MakeData({{vtSubgroup, "G", {"b", "a", "b"}}, {vtLinear, "L", {"1", "2", "3"}}});
    // A second key of 0 means none, and -1, -1 lets all columns move. Labels are listed in order
    // of first appearance, "b" then "a", before the sort and must follow the new row order after
    // it. The two "b" rows keep their order, giving 1 before 3 in "L".
    SortCases(*data, 1, 0, -1, -1, true, true);
    EXPECT_EQ(dynamic_cast<TZavGroup &>(*data->GetVariable(1)).Labels, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Cells(*data, 1), (std::vector<std::string>{"a", "b", "b"}));
    EXPECT_EQ(Cells(*data, 2), (std::vector<std::string>{"2.000", "1.000", "3.000"}));
}

TEST_F(Editing, TheLastSortDecidesAndEqualKeysKeepTheSecondKeysOrder)
{
    auto data = MakeData({{vtLinear, "K", {"2", "1", "2", "1"}},
                          {vtLabel, "S", {"d", "c", "b", "a"}},
                          {vtAngles, "V", {"10", "20", "30", "40"}}});
    // Sorting by "S" first and "K" second works only because the sort is stable. After the first
    // call "K" reads 1, 2, 1, 2 against a, b, c, d; the second gathers the ones as a, c and the
    // twos as b, d.
    SortCases(*data, 2, 0, -1, -1, true, true);
    SortCases(*data, 1, 0, -1, -1, true, true);
    EXPECT_EQ(Cells(*data, 1), (std::vector<std::string>{"1.000", "1.000", "2.000", "2.000"}));
    EXPECT_EQ(Cells(*data, 2), (std::vector<std::string>{"a", "c", "b", "d"}));
    EXPECT_EQ(Cells(*data, 3), (std::vector<std::string>{"40.000", "20.000", "30.000", "10.000"}));

    // Both keys now run downwards: "K" puts the twos first, and "V" orders each tie, giving 30, 10
    // and then 40, 20.
    SortCases(*data, 1, 3, -1, -1, false, false);
    EXPECT_EQ(Cells(*data, 3), (std::vector<std::string>{"30.000", "10.000", "40.000", "20.000"}));
    EXPECT_EQ(Cells(*data, 2), (std::vector<std::string>{"b", "d", "a", "c"}));
}

TEST_F(Editing, KeysOutsideTheChosenColumnsStayWithTheirRows)
{
    // Column 2 alone is chosen; the keys are columns 1 and 3, and column 4
    // is neither.
    auto data = MakeData({{vtLinear, "K", {"3", "1", "2", "1"}},
                          {vtLabel, "Chosen", {"w", "x", "y", "z"}},
                          {vtLabel, "Second", {"a", "b", "a", "a"}},
                          {vtLabel, "Other", {"p", "q", "r", "s"}}});
    // The range 2 to 2 would move only "Chosen", but the key columns must move with it or its
    // values would part from their keys. The two rows with key 1 are ordered by "Second", so z
    // with "a" comes before x with "b". Column 4 stays in its old order.
    SortCases(*data, 1, 3, 2, 2, true, true);
    std::vector<std::tuple<std::string, std::string, std::string>> rows;
    for (int32_t i = 1; i <= 4; ++i)
        rows.emplace_back(data->GetVariable(1)->GetAsString(i), data->GetVariable(2)->GetAsString(i),
                          data->GetVariable(3)->GetAsString(i));
    using Row = std::tuple<std::string, std::string, std::string>;
    EXPECT_EQ(rows, (std::vector<Row>{{"1.000", "z", "a"}, {"1.000", "x", "b"}, {"2.000", "y", "a"},
                                      {"3.000", "w", "a"}}));
    EXPECT_EQ(Cells(*data, 4), (std::vector<std::string>{"p", "q", "r", "s"}));
}

TEST_F(Editing, ConsolidateThenSplitRestoresTheColumns)
{
    auto data = MakeData({{vtAngles, "North", {"10", "20", ""}}, {vtAngles, "South", {"30", "", ""}},
                          {vtAngles, "Empty", {"", "", ""}}});
    // Missing cells are dropped while stacking, so three values remain of nine cells. The variable
    // "Empty" contributes no rows and therefore no label either.
    ConsolidateToSubgroups(*data);
    EXPECT_EQ(Names(*data), (std::vector<std::string>{"Data", "Group"}));
    EXPECT_EQ(data->GetVariable(1)->VarType, vtAngles);
    EXPECT_EQ(Cells(*data, 1), (std::vector<std::string>{"10.000", "20.000", "30.000"}));
    EXPECT_EQ(Cells(*data, 2), (std::vector<std::string>{"North", "North", "South"}));
    EXPECT_EQ(dynamic_cast<TZavGroup &>(*data->GetVariable(2)).Labels,
              (std::vector<std::string>{"North", "South"}));

    // The way back is not exact: names gain the "Data-" prefix, the empty variable is gone, and
    // the columns have two rows, the size of the larger group, with "South" padded.
    SplitBySubgroup(*data);
    EXPECT_EQ(Names(*data), (std::vector<std::string>{"Data-North", "Data-South"}));
    EXPECT_EQ(Cells(*data, 1), (std::vector<std::string>{"10.000", "20.000"}));
    EXPECT_EQ(Cells(*data, 2), (std::vector<std::string>{"30.000", ""}));
}

TEST_F(Editing, SplitThenConsolidateKeepsEachValueWithItsGroup)
{
    auto data = MakeData({{vtTime, "Clock", {"06:00", "07:30", "", "23:15", "12:00"}},
                          {vtSubgroup, "Site", {"x", "y", "x", "x", ""}}});
    // Values come out group by group, not in their old order, so 23:15 moves ahead of 07:30. Case
    // 3 has a group but no time, and it disappears when the columns are stacked again.
    SplitBySubgroup(*data);
    ASSERT_EQ(Names(*data), (std::vector<std::string>{"Clock-x", "Clock-y", "Clock-No group"}));
    ConsolidateToSubgroups(*data);
    EXPECT_EQ(Names(*data), (std::vector<std::string>{"Data", "Group"}));
    EXPECT_EQ(data->GetVariable(1)->VarType, vtTime);
    EXPECT_EQ(Cells(*data, 1), (std::vector<std::string>{"06:00:00", "23:15:00", "07:30:00", "12:00:00"}));
    EXPECT_EQ(Cells(*data, 2), (std::vector<std::string>{"Clock-x", "Clock-x", "Clock-y", "Clock-No group"}));
    // Times are stored as positions on a circle of 360 degrees: 06:00 is a quarter of the day,
    // which gives 90.
    EXPECT_DOUBLE_EQ(Number(*data, 1).GetDat(1), 90);
}

TEST_F(Editing, SplitGivesANoGroupColumnForMissingGroups)
{
    auto data = MakeData({{vtAngles, "Angle", {"10", "20", "30", "40"}},
                          {vtSubgroup, "Site", {"x", "y", "", "x"}},
                          {vtLabel, "Note", {"n1", "", "n3", "n4"}}});
    data->SetGrouping(data->GetVariable(1), dsNone);
    SplitBySubgroup(*data);
    // The split replaces the variable that the grouping was made from, so the grouping has to be
    // dropped with it.
    EXPECT_FALSE(data->Grouping);
    EXPECT_EQ(Names(*data), (std::vector<std::string>{"Angle-x", "Angle-y", "Angle-No group", "Note-x", "Note-y",
                                                      "Note-No group"}));
    EXPECT_EQ(data->GetCaseCount(), 2);
    EXPECT_EQ(Cells(*data, 1), (std::vector<std::string>{"10.000", "40.000"}));
    EXPECT_EQ(Cells(*data, 2), (std::vector<std::string>{"20.000", ""}));
    EXPECT_EQ(Cells(*data, 3), (std::vector<std::string>{"30.000", ""}));
    EXPECT_EQ(Cells(*data, 4), (std::vector<std::string>{"n1", "n4"}));
    // The only "y" case has an empty note, yet "Note-y" is still created, so every split variable
    // gets the same set of group columns.
    EXPECT_EQ(Cells(*data, 5), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(Cells(*data, 6), (std::vector<std::string>{"n3", ""}));
}

TEST_F(Editing, ConsolidatingMixedTypesIsRefused)
{
    // Equal types are not enough: two label variables are refused just like angles mixed with
    // times. The refusal shows one message and then throws EAbort, with both variables still
    // present.
    for (const auto &types : {std::vector<int>{vtAngles, vtTime}, std::vector<int>{vtLabel, vtLabel}}) {
        sink.Clear();
        auto data = MakeData({{types[0], "A", {"1"}}, {types[1], "B", {"2"}}});
        EXPECT_THROW(ConsolidateToSubgroups(*data), EAbort);
        EXPECT_EQ(data->GetVariableCount(), 2);
        ASSERT_EQ(Messages().size(), 1u);
        EXPECT_EQ(Messages()[0].find("Problem consolidating data\r\n\r\nTo consolidate"), 0u);
    }
    auto single = MakeData({{vtTime, "A", {"10:00"}}});
    // A single variable leaves nothing to combine, so the call returns without an error and keeps
    // the name "A".
    ConsolidateToSubgroups(*single);
    EXPECT_EQ(Names(*single), (std::vector<std::string>{"A"}));
}

TEST_F(Editing, XYBecomesAngleAndLength)
{
    auto data = MakeData({{vtLinear, "X0", {"0", "1", ""}},
                          {vtLinear, "Y0", {"0", "1", "0"}},
                          {vtLinear, "X1", {"1", "1", "1"}},
                          {vtLinear, "Y1", {"1", "0", "1"}}});
    ConvertXYToVectors(*data, 1, 2, 3, 4);
    ASSERT_EQ(Names(*data), (std::vector<std::string>{"X0", "Y0", "X1", "Y1", "Angle", "Length"}));
    EXPECT_EQ(data->GetVariable(5)->VarType, vtAngles);
    EXPECT_EQ(data->GetVariable(6)->VarType, vtLinear);
    // Case 1 runs from (0,0) to (1,1), which is 45 degrees whether measured from the x axis or
    // from north. Case 2, from (1,1) to (1,0), settles the convention: straight down is 180, so
    // angles run clockwise from north.
    EXPECT_DOUBLE_EQ(Number(*data, 5).GetDat(1), 45);
    EXPECT_DOUBLE_EQ(Number(*data, 6).GetDat(1), std::sqrt(2.0));
    EXPECT_DOUBLE_EQ(Number(*data, 5).GetDat(2), 180);
    EXPECT_DOUBLE_EQ(Number(*data, 6).GetDat(2), 1);
    // One missing coordinate, here X0, makes both results missing, but the case keeps its row.
    EXPECT_TRUE(data->GetVariable(5)->IsMissing(3));
    EXPECT_TRUE(data->GetVariable(6)->IsMissing(3));
    EXPECT_EQ(data->GetCaseCount(), 3);
}

TEST_F(Editing, TheFilterVariableFollowsInsertedAndDeletedVariables)
{
    auto data = MakeData({{vtAngles, "A", {"1"}}, {vtLinear, "L", {"2"}}, {vtAngles, "B", {"3"}}});
    data->SetFilterVar(2);
    data->SetFilterActive(true);
    // FilterVar is an index, so it has to shift when variables are inserted or deleted ahead of
    // it. The test compares names to show that it still refers to "L", whatever its number is now.
    data->AddVariables(vtTime, 1, 2);
    EXPECT_EQ(data->GetVarName(data->FilterVar), "L");
    data->AddVariable(vtTime, "end", -1)->SetLength(1, 1);
    data->DeleteVariables(1, 1);
    EXPECT_EQ(data->GetVarName(data->FilterVar), "L");
    EXPECT_TRUE(data->FilterActive);
    // Deleting the filter variable itself must reset the index to 0 and switch the filter off;
    // otherwise the index would refer to a neighbour that moved into its place.
    data->DeleteVariables(data->FilterVar, 1);
    EXPECT_EQ(data->FilterVar, 0);
    EXPECT_FALSE(data->FilterActive);
}
