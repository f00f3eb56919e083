// The data filter on every kind of variable, the grouped-data question,
// blank-row removal, and the data set of one analysis: filtered copy,
// subgrouping on both data sets, restore.

#include "DataSetFixture.h"

#include "base/DateUtils.h"
#include "datamodel/CircConvert.h"
#include "datamodel/CompassObj.h"
#include "datamodel/DataPreparation.h"
#include "datamodel/EditorReload.h"
#include "datamodel/ZavCircular.h"
#include "datamodel/ZavGroup.h"

using namespace zav;
using namespace zavtest;

namespace {

// Clears the state that outlives a test on top of what the base fixture sets up. Tests point
// CurrentData at a local data set and install dialog callbacks that capture locals, so both must
// be reset before the next test starts.
class Preparation : public DataSetTest {
protected:
    // Runs after the test body's locals are gone, so CurrentData may point to a destroyed data set
    // here; it is reset, never read. FilteredData is shared by the tests and is emptied so that no
    // filtered copy carries over.
    ~Preparation() override
    {
        SetGroupedDataDialog(nullptr);
        CurrentData = nullptr;
        FilteredData->ClearVariables();
    }
};

using Texts = std::vector<std::string>;

// Casting to a reference makes a variable of the wrong kind throw std::bad_cast instead of
// yielding a null pointer. The index counts from 1.
TZavCircular &Circular(TZav2Dat &data, int32_t i)
{
    return dynamic_cast<TZavCircular &>(*data.GetVariable(i));
}

} // namespace

TEST_F(Preparation, FilterRelationsOnEveryKindOfVariable)
{
    // One filter run: cells are typed texts, value is what the filter compares with, and kept
    // holds the display texts of the rows that remain, so "45" typed as an angle comes back as
    // "45.000".
    struct Case {
        int type;
        Texts cells;
        TZavFilterRelation relation;
        TVariant value; // in storage units
        Texts kept;
    };
    // Several circular kinds compare in degrees, but the day-of-year and week-of-year rows compare
    // the plain number: 100.0 drops day 100, and 10.0 keeps weeks 10 and 20.
    const Case cases[] = {
        // A missing case never passes.
        {vtAngles, {"45", "90", "135", ""}, frGreater, 90.0, {"135.000"}},
        {vtAngles, {"45", "90", "135", ""}, frLessEqual, 90.0, {"45.000", "90.000"}},
        {vtLinear, {"1", "2", "3"}, frNotEqual, 2.0, {"1.000", "3.000"}},
        {vtAxial, {"10", "100", "170"}, frLess, 100.0, {"10.000"}},
        // A proportion of 0.5 is 180 degrees.
        {vtCircProport, {"0.25", "0.5", "0.75"}, frGreater, 180.0, {"0.750"}},
        // Six o'clock is 90 degrees.
        {vtTime, {"03:00", "06:00", "18:00"}, frGreaterEqual, 90.0, {"06:00:00", "18:00:00"}},
        {vtDayOfYear, {"1", "100", "365"}, frNotEqual, 100.0, {"1", "365"}},
        {vtCompass, {"N", "E", "S", "E"}, frEqual, CompassToAngle(5), {"E", "E"}},
        // 50 per cent is 180 degrees.
        {vtCircPercent, {"25", "50", "75"}, frGreaterEqual, 180.0, {"50.000", "75.000"}},
        {vtDayOfWeek, {"Monday", "Wednesday", "Friday", "Wednesday"}, frEqual, DayOfWeekToAngle(3),
         {"Wednesday", "Wednesday"}},
        {vtMonthOfYear, {"January", "June", "December"}, frLess, MonthToAngle(6), {"January"}},
        {vtWeekOfYear, {"5", "10", "20"}, frGreaterEqual, 10.0, {"10", "20"}},
        {vtDate, {"01/02/2021", "01/03/2021", "01/04/2021"}, frLess, EncodeDateInt(2021, 3, 1), {"01/02/2021"}},
        // Texts compare without regard to case.
        {vtLabel, {"ABC", "abd", ""}, frEqual, std::string("abc"), {"ABC"}},
        {vtLabel, {"ABC", "xyz"}, frContains, std::string("b"), {"ABC"}},
        {vtLabel, {"ABC", "xyz"}, frNotContains, std::string("b"), {"xyz"}},
        {vtSubgroup, {"north", "south", "North"}, frEqual, std::string("NORTH"), {"north", "north"}},
        {vtSubgroup, {"a", "b", "c"}, frGreater, std::string("a"), {"b", "c"}},
    };
    for (const Case &c : cases) {
        Texts order;
        for (size_t i = 0; i < c.cells.size(); ++i)
            order.push_back(std::to_string(i + 1));
        // The second column numbers the rows from 1 before filtering, so a surviving row can be
        // traced to its origin. With angles above 90, the one row left carries "3".
        auto data = MakeData({{c.type, "F", c.cells}, {vtLabel, "Row", order}});
        // ApplyFilter removes rows from the data set it is given, so an untouched twin is needed
        // for the comparison below.
        const auto original = MakeData({{c.type, "F", c.cells}});
        data->GetVariable(1)->FilterRelation = c.relation;
        data->GetVariable(1)->SetFilterValue(c.value);
        data->FilterVar = 1;
        ApplyFilter(*data);
        EXPECT_EQ(Cells(*data, 1), c.kept) << VarTypeName(c.type) << " " << FilterRelationNames[c.relation];
        // Each row keeps its cases in every variable.
        for (int32_t i = 1; i <= data->GetCaseCount(); ++i) {
            // The number in the second column must lead to the same value in the unfiltered twin.
            // If the filter shortened the two columns differently, the row number and the value
            // would no longer match.
            const auto row = std::stoi(data->GetVariable(2)->GetAsString(i));
            EXPECT_EQ(data->GetVariable(1)->GetAsString(i), original->GetVariable(1)->GetAsString(row));
        }
    }
}

// Follows one analysis from start to end: the constructor switches CurrentData to the filtered
// copy and groups both data sets, and the destructor switches it back while leaving the source
// rows untouched.
TEST_F(Preparation, AnalysisOnTheFilteredCopyWithADateSummary)
{
    auto data = MakeData({{vtAngles, "Dir", {"10", "200", "300", "20"}},
                          {vtDate, "When", {"03/02/2021", "04/03/2021", "05/07/2021", "06/07/2021"}}});
    data->GetVariable(1)->FilterRelation = frGreater;
    data->GetVariable(1)->SetFilterValue(TVariant(100.0));
    data->SetFilterVar(1);
    data->SetFilterActive(true);
    CurrentData = data.get();
    int changes = 0;
    // The handler captures a local counter by reference, so it is taken out again before the test
    // returns.
    SetDataChangedHandler([&](const std::string &, int) { ++changes; });
    {
        // The first argument is the 1-based index of the subgrouping variable, with 0 for none;
        // here it is the date column, summarised by month.
        TAnalysisData analysis(2, dsMonth);
        EXPECT_EQ(CurrentData, FilteredData.get());
        EXPECT_EQ(&analysis.Data(), FilteredData.get());
        EXPECT_EQ(Cells(*CurrentData, 1), (Texts{"200.000", "300.000"}));
        EXPECT_FALSE(data->FilteredStale);
        ASSERT_TRUE(CurrentData->Grouping);
        ASSERT_TRUE(data->Grouping);
        // Twelve months in calendar order, whichever occur.
        EXPECT_EQ(CurrentData->Grouping->GetLabelCount(), 12);
        // Labels count from 0, cases from 1. The filter leaves source rows 2 and 3, whose
        // day-first dates 04/03/2021 and 05/07/2021 give March and July.
        EXPECT_EQ(CurrentData->Grouping->GetLabel(0), "January");
        EXPECT_EQ(CurrentData->Grouping->GetAsString(1), "March");
        EXPECT_EQ(CurrentData->Grouping->GetAsString(2), "July");
        // The source is grouped over all its four rows, not just the two that pass the filter.
        EXPECT_EQ(data->Grouping->Count, 4);
    }
    EXPECT_EQ(CurrentData, data.get());
    EXPECT_EQ(data->GetCaseCount(), 4);
    // The whole life of the analysis, including the switch to the copy and back, gives exactly one
    // change notice.
    EXPECT_EQ(changes, 1);
    SetDataChangedHandler(nullptr);

    // Not stale: the copy stays; no subgrouping chosen clears it on both.
    data->FilterActive = 1;
    {
        TAnalysisData analysis(0, dsNone);
        EXPECT_EQ(CurrentData, FilteredData.get());
        EXPECT_FALSE(CurrentData->Grouping);
        EXPECT_FALSE(data->Grouping);
    }
    // With the filter off, the analysis works on the source itself and CurrentData does not move.
    data->SetFilterActive(false);
    {
        TAnalysisData analysis(2, dsDayOfWeek);
        EXPECT_EQ(CurrentData, data.get());
        EXPECT_EQ(CurrentData->Grouping->GetLabel(0), "Monday");
    }
}

// Checks the label list and the label of each case for every date summary, using dates at the
// edges of the ISO year, where week and calendar year disagree.
TEST_F(Preparation, DateSummariesLabelEachCaseByItsDate)
{
    // A Monday in ISO week 9 (day 60); the last day of a leap year, in ISO
    // week 53; a Sunday that still belongs to that week 53 (day 3).
    TZav2Dat data;
    auto &date = *data.AddVariable(vtDate, "When");
    date.SetAsDateTime(1, EncodeDateInt(2021, 3, 1));
    date.SetAsDateTime(2, EncodeDateInt(2020, 12, 31));
    date.SetAsDateTime(3, EncodeDateInt(2021, 1, 3));
    date.SetMissing(4);
    auto &number = *data.AddVariable(vtLinear, "N");
    // Gives the values 1, 0, 1, 0, so grouping by this variable makes two subgroups.
    for (int32_t i = 1; i <= 4; ++i)
        number.SetAsString(i, std::to_string(i % 2));

    struct Case {
        TZavDateSummary summary;
        Texts firstLabels;
        std::string lastLabel;
        int32_t labels;
        Texts cases;
    };
    // Day of week and month list their full range in calendar order, while dsNone lists the dates
    // in the order they occur. The missing fourth case has an empty label under each summary.
    const Case cases[] = {
        {dsDayOfWeek, {"Monday", "Tuesday"}, "Sunday", 7, {"Monday", "Thursday", "Sunday", ""}},
        {dsMonth, {"January", "February"}, "December", 12, {"March", "December", "January", ""}},
        // Week 53 and day 366 are appended because they occur.
        {dsWeek, {"1", "2"}, "53", 53, {"9", "53", "53", ""}},
        {dsDayOfYear, {"1", "2"}, "366", 366, {"60", "366", "3", ""}},
        {dsNone, {"01/03/2021", "31/12/2020"}, "03/01/2021", 3, {"01/03/2021", "31/12/2020", "03/01/2021", ""}},
    };
    for (const Case &c : cases) {
        // The answer has to be queued before SetGrouping, which may ask while it runs; the week
        // and day-of-year rows have 53 and 366 labels.
        sink.Answer(mrYes); // more than 20 subgroups are asked about
        data.SetGrouping(&date, c.summary);
        ASSERT_TRUE(data.Grouping) << DateSummarySuffixes[c.summary];
        const TZavTempGroup &grouping = *data.Grouping;
        ASSERT_EQ(grouping.GetLabelCount(), c.labels) << DateSummarySuffixes[c.summary];
        EXPECT_EQ(grouping.GetLabel(0), c.firstLabels[0]);
        EXPECT_EQ(grouping.GetLabel(1), c.firstLabels[1]);
        // The last label sits at count minus one: for weeks, index 52 holds "53".
        EXPECT_EQ(grouping.GetLabel(c.labels - 1), c.lastLabel);
        Texts labelled;
        for (int32_t i = 1; i <= grouping.Count; ++i)
            labelled.push_back(grouping.GetAsString(i));
        EXPECT_EQ(labelled, c.cases) << DateSummarySuffixes[c.summary];
    }

    // Any other source ignores the summary.
    data.SetGrouping(&number, dsMonth);
    ASSERT_TRUE(data.Grouping);
    EXPECT_EQ(data.Grouping->GetLabelCount(), 2);
    EXPECT_EQ(data.Grouping->GetAsString(1), number.GetAsString(1));
    EXPECT_EQ(data.Grouping->GetAsString(2), number.GetAsString(2));
}

TEST_F(Preparation, EveryEditOrUndoAfterAnAnalysisIsSeenByTheNext)
{
    auto data = MakeData({{vtAngles, "Dir", {"10", "200", "300"}}});
    data->GetVariable(1)->FilterRelation = frGreater;
    data->GetVariable(1)->SetFilterValue(TVariant(100.0));
    data->SetFilterVar(1);
    data->SetFilterActive(true);
    CurrentData = data.get();
    // The texts are copied into the result before the analysis object is destroyed, so they stay
    // valid after CurrentData has been switched back.
    const auto analysed = [] {
        TAnalysisData analysis(0, dsNone);
        return Cells(analysis.Data(), 1);
    };
    EXPECT_EQ(analysed(), (Texts{"200.000", "300.000"}));

    // A cell edited: the copy is filtered again, and the row it emptied
    // is gone before the analysis sees it.
    data->GetVariable(1)->SetAsString(2, "250");
    // The data set has a single column, so a missing value makes row 1 entirely blank. The
    // preparation then removes it from the source too, and 250 moves up to row 1.
    data->GetVariable(1)->SetMissingValue(1);
    data->SetModified(true);
    EXPECT_EQ(analysed(), (Texts{"250.000", "300.000"}));
    EXPECT_EQ(data->GetCaseCount(), 2);

    // The edit undone: the next analysis sees the data as they were.
    data->GetVariable(1)->SetAsString(1, "150");
    // An undo may return the data set to its unmodified state, so clearing the flag must lead to a
    // new filtering just as setting it does. Otherwise the analysis would still show 250.
    data->SetModified(false);
    EXPECT_EQ(analysed(), (Texts{"150.000", "300.000"}));
}

TEST_F(Preparation, AFilterThatLeavesNothingStopsTheAnalysis)
{
    auto data = MakeData({{vtLinear, "L", {"1", "2"}}});
    data->GetVariable(1)->FilterRelation = frGreater;
    data->GetVariable(1)->SetFilterValue(TVariant(5.0));
    data->SetFilterVar(1);
    data->SetFilterActive(true);
    CurrentData = data.get();
    // A constructor that throws gets no destructor call, so the restoring of CurrentData checked
    // below has to happen before the exception leaves it.
    EXPECT_THROW(TAnalysisData(0, dsNone), EAbort);
    EXPECT_EQ(Messages(), (Texts{"No data left after filtering\r\n\r\nPlease change filtering criterion and try again"}));
    EXPECT_EQ(CurrentData, data.get());
    EXPECT_EQ(data->GetCaseCount(), 2);
    // The failed copy stays marked as stale, so it is not taken for a usable result by the next
    // analysis.
    EXPECT_TRUE(data->FilteredStale);
    EXPECT_EQ(FilteredData->GetCaseCount(), 0);
}

// Subgrouping covers both the source and the filtered copy, but the user must answer only once.
// The filter passes all 25 values, so either data set alone would be large enough to raise the
// question.
TEST_F(Preparation, ManySubgroupsAreAskedAboutOnce)
{
    Texts values;
    for (int i = 1; i <= 25; ++i)
        values.push_back(std::to_string(i));
    auto data = MakeData({{vtLinear, "L", values}});
    data->GetVariable(1)->FilterRelation = frGreater;
    data->GetVariable(1)->SetFilterValue(TVariant(0.0));
    data->SetFilterVar(1);
    data->SetFilterActive(true);
    CurrentData = data.get();
    sink.Answer(mrNo);
    {
        TAnalysisData analysis(1, dsNone);
        EXPECT_FALSE(CurrentData->Grouping);
    }
    // The single "no" counts for both data sets; one message in the list shows that no second
    // question followed.
    EXPECT_FALSE(data->Grouping);
    EXPECT_EQ(Messages(), (Texts{"Large number of subgroups\r\n\r\nUsing variable L as a subgrouping variable will "
                                 "result in 25 subgroups. Do you wish to continue?"}));
}

TEST_F(Preparation, BlankRowsGoInOnePassAndOnlyOnce)
{
    auto data = MakeData({{vtAngles, "A", {"", "1", "2", "", "", "5", "6", "7", "", ""}},
                          {vtSubgroup, "G", {"", "x", "y", "", "", "x", "x", "x", "", "z"}},
                          {vtLabel, "T", {"", "a", "b", "", "", "e", "f", "g", "", ""}}});
    // The grouping is made before the blank rows go, so it has to shrink together with the
    // variables.
    data->SetGrouping(data->GetVariable(2), dsNone);
    int reloads = 0;
    TEditorReloadListener listener([&] { ++reloads; });
    PrepareForAnalysis(*data);
    // Rows 1, 4, 5 and 9 were blank; row 10 holds a group.
    EXPECT_EQ(Cells(*data, 1), (Texts{"1.000", "2.000", "5.000", "6.000", "7.000", ""}));
    EXPECT_EQ(Cells(*data, 3), (Texts{"a", "b", "e", "f", "g", ""}));
    EXPECT_EQ(data->Grouping->Count, 6);
    // This is the label of the former row 10, now case 6 after four rows above it were removed. A
    // grouping left at its old length would pair cases with the wrong labels.
    EXPECT_EQ(data->Grouping->GetAsString(6), "z");
    EXPECT_TRUE(data->Prepared);
    EXPECT_EQ(reloads, 1);

    // Without a change in between, a second call does nothing.
    for (int32_t v = 1; v <= 3; ++v)
        data->GetVariable(v)->SetMissingValue(1);
    // Row 1 is now blank in all three variables, yet it stays, because the data set still counts
    // as prepared.
    PrepareForAnalysis(*data);
    EXPECT_EQ(data->GetCaseCount(), 6);
    EXPECT_EQ(reloads, 1);
    // Marking a change makes the next preparation do its work again, and the count falls from 6 to
    // 5.
    data->SetModified(true);
    PrepareForAnalysis(*data);
    EXPECT_EQ(data->GetCaseCount(), 5);

    // A data set of nothing but blank rows keeps them.
    auto blank = MakeData({{vtAngles, "A", {"", ""}}});
    EXPECT_EQ(RemoveBlankRows(*blank), 0);
    EXPECT_EQ(blank->GetCaseCount(), 2);
}

TEST_F(Preparation, SubgroupVariablesLoseUnusedLabels)
{
    auto data = MakeData({{vtSubgroup, "G", {"x", "y", "z"}}, {vtLinear, "L", {"1", "2", "3"}}});
    // Emptying the case leaves "y" in the label list with no case using it. Row 2 itself survives
    // the preparation, since the other column still holds a value there.
    data->GetVariable(1)->SetMissingValue(2);
    PrepareForAnalysis(*data);
    EXPECT_EQ(dynamic_cast<TZavGroup &>(*data->GetVariable(1)).Labels, (Texts{"x", "z"}));
    EXPECT_EQ(Cells(*data, 1), (Texts{"x", "", "z"}));
}

// The notice of a preparation says what went, so that an editor can put
// the blank rows and labels back where they were, and take them out again.
TEST_F(Preparation, WhatAPreparationRemovedGoesBackAndOutAgain)
{
    auto data = MakeData({{vtAngles, "A", {"", "1", "", "", "4", ""}},
                          {vtSubgroup, "G", {"", "x", "", "", "z", ""}},
                          {vtLabel, "T", {"", "a", "", "", "d", ""}}});
    auto &groups = dynamic_cast<TZavGroup &>(*data->GetVariable(2));
    // Typing "y" and then emptying the case adds an unused label behind "x" and "z", so both the
    // label and its place in the list can be checked after the round trip.
    groups.SetAsString(3, "y");
    groups.SetMissingValue(3);
    const Texts a = Cells(*data, 1), g = Cells(*data, 2), t = Cells(*data, 3);
    TPreparedRemovals removals;
    int plainNotices = 0;
    TEditorReloadListener listener([&] {
        // The removals are available while a preparation's notice is being handled and are null in
        // other notices. They are copied here for use after the call.
        if (const TPreparedRemovals *handed = ReloadRemovals())
            removals = *handed;
        else
            ++plainNotices;
    });
    PrepareForAnalysis(*data);
    EXPECT_EQ(removals.Data, data.get());
    // One byte per row as it was before the preparation, with 1 for a row that stayed: rows 2 and
    // 5 of six.
    EXPECT_EQ(removals.KeptRows, (std::vector<uint8_t>{0, 1, 0, 0, 1, 0}));
    ASSERT_EQ(removals.LabelsBefore.size(), 1u);
    EXPECT_EQ(removals.LabelsBefore[0].second, (Texts{"x", "z", "y"}));
    const Texts prepared = Cells(*data, 2);

    PutBackRemovals(*data, removals);
    EXPECT_EQ(Cells(*data, 1), a);
    EXPECT_EQ(Cells(*data, 2), g);
    EXPECT_EQ(Cells(*data, 3), t);
    EXPECT_EQ(groups.Labels, (Texts{"x", "z", "y"}));
    // The same record serves both directions, so undo and redo can alternate without preparing the
    // data again.
    RemoveAgain(*data, removals);
    EXPECT_EQ(Cells(*data, 2), prepared);
    EXPECT_EQ(groups.Labels, (Texts{"x", "z"}));

    // Other notices carry nothing.
    NotifyEditorReload();
    // The count of one belongs to the explicit call above; putting back and removing again sent no
    // plain notice of their own.
    EXPECT_EQ(plainNotices, 1);
}

TEST_F(Preparation, GroupedDataAreConfirmedAndMisfitsOfferTheDetectedWidth)
{
    // What the scripted dialog returns: whether it was confirmed, the width entered, and whether
    // the data are grouped at all.
    struct Answer {
        bool ok;
        double width;
        bool grouped;
    };
    struct Case {
        Answer answer;
        int betterFit; // answer to the better-fit question, 0: none asked
        double width;
        bool settled;
    };
    // The directions 0, 30, 60 and 90 suggest a width of 30. An entry of 15 also fits them and
    // raises no question, "not grouped" settles the matter with width 0, and a cancelled dialog
    // leaves it open.
    const Case cases[] = {
        // 25 does not divide 360: it becomes 360/14, which the data misfit.
        {{true, 25, true}, mrYes, 30, true},
        {{true, 25, true}, mrNo, 360.0 / 14, true},
        {{true, 15, true}, 0, 15, true},
        {{true, 30, false}, 0, 0, true},
        {{false, 30, true}, 0, 0, false},
    };
    for (const Case &c : cases) {
        sink.Clear();
        std::vector<std::pair<std::string, double>> shown;
        // Records the name and the proposed width before overwriting the width with the scripted
        // answer, so the test can check what the user would be shown.
        SetGroupedDataDialog([&](const std::string &name, double &width, bool &grouped) {
            shown.emplace_back(name, width);
            width = c.answer.width;
            grouped = c.answer.grouped;
            return c.answer.ok;
        });
        auto data = MakeData({{vtAngles, "Dir", {"0", "30", "60", "90"}}, {vtLinear, "L", {"1", "2", "3", "4"}}});
        if (c.betterFit)
            sink.Answer(c.betterFit);
        PrepareForAnalysis(*data);
        // The linear variable is never asked about, so one call is expected although there are two
        // columns.
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0], (std::pair<std::string, double>("Dir", 30)));
        EXPECT_DOUBLE_EQ(Circular(*data, 1).GroupWidth, c.width);
        EXPECT_EQ(Circular(*data, 1).GroupingAsked != 0, c.settled);
        // A settled answer counts as a change to the data set; a cancelled dialog does not.
        EXPECT_EQ(data->IsModified(), c.settled);
        if (c.betterFit)
            EXPECT_EQ(Messages(), (Texts{"Confirm data grouping\r\n\r\nThe data in variable \"Dir\" do not appear to "
                                        "fit the requested group width of 25.7143. A value of 30 seems to be a "
                                        "better fit. \r\n\r\nChange the group width to 30?"}));
        else
            EXPECT_TRUE(Messages().empty());

        // An open question is asked again at the next preparation.
        data->SetModified(true);
        // Without the change marked just before, this call would return at once and could not show
        // whether the question is still open.
        PrepareForAnalysis(*data);
        EXPECT_EQ(shown.size(), c.settled ? 1u : 2u);
    }
}
