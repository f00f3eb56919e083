// The data set: variables with equal case counts, index bookkeeping of the
// subgrouping and vector pairs, modification counter, copies, content
// questions and the summary.

#include "base/DateUtils.h"
#include "base/Locale.h"
#include "datamodel/DateVariable.h"
#include "datamodel/Zav2Dat.h"
#include "datamodel/ZavMarkers.h"
#include "foundation/MessageSink.h"

#include <gtest/gtest.h>

using namespace zav;

namespace {

// Builds data sets in memory and checks what edits do to variable indexes, case counts, the
// modification state and copies. Most tests start from Make, which gives its variables equal case
// counts, then change the set through its own methods and read the result back. The fixture fixes
// the English locale, because expected texts such as "February" depend on it, and installs a
// scripted message sink, so a question asked during a call gets the answer a test has queued.
// Variables and cases both count from 1.
class DataSet : public ::testing::Test {
protected:
    TScopedLocale locale{EnglishLocale()};
    ScriptedMessageSink sink;
    // Takes sink by reference, so it has to be declared after it: sink is then built first and
    // destroyed last.
    ScopedMessageSink scopedSink{sink};
};

// A data set of the given types, each with cases cases holding 1..cases.
std::unique_ptr<TZav2Dat> Make(std::initializer_list<int> types, int cases = 3)
{
    auto data = std::make_unique<TZav2Dat>();
    for (int type : types) {
        // AddVariable returns null for a type it does not know, as 0 and 99 show below, so only
        // valid types may be listed. An empty name leaves the variable with a default one: the
        // summary test finds "Angles", "Linear" and "Date".
        TZavVariable *variable = data->AddVariable(type, "");
        // The value equals the case number, so case 2 of a month variable reads "February". With
        // cases 0 the loop does nothing and the variables stay empty.
        for (int i = 1; i <= cases; ++i)
            variable->SetAsInteger(i, i);
    }
    return data;
}

} // namespace

TEST_F(DataSet, NewDataSetIsEmpty)
{
    TZav2Dat data;
    EXPECT_EQ(data.GetVariableCount(), 0);
    EXPECT_EQ(data.GetCaseCount(), 0);
    // Index 0 is outside the range even in a filled set. An index out of range gives null, and an
    // empty name, rather than an exception.
    EXPECT_EQ(data.GetVariable(0), nullptr);
    EXPECT_EQ(data.GetVariable(1), nullptr);
    EXPECT_EQ(data.GetVarName(1), "");
    EXPECT_TRUE(data.FilteredStale);
    EXPECT_FALSE(data.IsLocked());
    EXPECT_EQ(data.AddVariable(0, "x"), nullptr);
    EXPECT_EQ(data.AddVariable(99, "x"), nullptr);

    // The last argument is capacity, not a case count: there is room for 50 cases while the count
    // stays 0. The variable's name comes from its type, not from the "T" passed in.
    auto single = TZav2Dat::CreateWithVariable(vtCircPercent, "T", 50);
    ASSERT_EQ(single->GetVariableCount(), 1);
    EXPECT_EQ(single->GetVarName(1), "Angles");
    EXPECT_EQ(single->GetVariable(1)->GetCapacity(), 50);
    EXPECT_EQ(single->GetCaseCount(), 0);
    EXPECT_EQ(TZav2Dat::CreateWithVariable(vtDayOfWeek, "T", 5)->GetVarName(1), "Day of week");
}

TEST_F(DataSet, CaseCountsMustAgree)
{
    auto data = Make({vtAngles, vtLinear});
    EXPECT_EQ(data->GetCaseCount(), 3);
    // Position -1 appends. The new variable has no cases while the others have 3, so there is no
    // common count to return and GetCaseCount throws.
    TZavVariable *added = data->AddVariable(vtTime, "", -1);
    EXPECT_EQ(added->Count, 0);
    EXPECT_THROW(data->GetCaseCount(), EZavDataNotSynced);
    data->DeleteVariables(3, 1);

    // Unlike AddVariable above, this brings the new variables up to the common count with missing
    // values. Two dates go in before position 1, so the angles move from 1 to 3.
    data->AddVariables(vtDate, 1, 2);
    ASSERT_EQ(data->GetVariableCount(), 4);
    EXPECT_EQ(data->GetCaseCount(), 3);
    EXPECT_TRUE(data->GetVariable(1)->IsMissing(3));
    EXPECT_EQ(data->GetVariable(2)->VarType, vtDate);
    EXPECT_EQ(data->GetVariable(3)->VarType, vtAngles);
}

TEST_F(DataSet, SubgroupingAndPairsFollowTheirVariables)
{
    auto data = Make({vtAngles, vtSubgroup, vtLinear});
    data->SetGrouping(data->GetVariable(2), dsNone);
    // The partner is passed as a variable but kept as an index in PairedVar, so it has to be
    // corrected whenever variables before it come or go.
    dynamic_cast<TZavFloat &>(*data->GetVariable(1)).SetPairedVar(data->GetVariable(3));
    ASSERT_TRUE(data->Grouping);

    // An insertion at the front moves everything by one: the subgrouping source goes from 2 to 3,
    // the angles from 1 to 2 and their partner from 3 to 4.
    data->AddVariable(vtLinear, "front", 1);
    EXPECT_EQ(data->Grouping->SourceIndex, 3);
    EXPECT_EQ(dynamic_cast<TZavFloat &>(*data->GetVariable(2)).GetPairedVar(), data->GetVariable(4));
    // Appending changes no earlier index, so the source stays at 3.
    data->AddVariable(vtLinear, "back", -1);
    EXPECT_EQ(data->Grouping->SourceIndex, 3);
    data->DeleteVariables(1, 1);
    EXPECT_EQ(data->Grouping->SourceIndex, 2);
    EXPECT_EQ(dynamic_cast<TZavFloat &>(*data->GetVariable(1)).PairedVar, 3);

    // Deleting a partner ends the pair; deleting the source ends the subgrouping.
    data->DeleteVariables(3, 1);
    EXPECT_FALSE(data->HasVectorPairs());
    data->DeleteVariables(2, 1);
    EXPECT_FALSE(data->Grouping);
    // Three variables made, two added and three deleted leave the angles and "back".
    EXPECT_EQ(data->GetVariableCount(), 2);
}

TEST_F(DataSet, ModificationCounter)
{
    TZav2Dat data;
    for (int k = 0; k < 3; ++k)
        data.SetModified(true);
    EXPECT_TRUE(data.IsModified());
    EXPECT_FALSE(data.Prepared);
    // As many undos as edits bring the count back to 0, which is the unmodified state.
    for (int k = 0; k < 3; ++k)
        data.SetModified(false);
    EXPECT_FALSE(data.IsModified());

    // An edit and its undo both change the data: the preparation and the
    // filtered copy are due again after either.
    for (const bool edit : {true, false}) {
        // Both flags are set by hand, as if preparation and filtering had just run, so that the
        // call has something to reset.
        data.Prepared = 1;
        data.FilteredStale = 0;
        data.SetModified(edit);
        EXPECT_FALSE(data.Prepared) << edit;
        EXPECT_TRUE(data.FilteredStale) << edit;
    }
    data.ClearModified();

    // Emptied for a file or a snapshot to fill it, the data set is due for
    // preparation again.
    data.Prepared = 1;
    data.FilteredStale = 0;
    data.ClearVariables();
    EXPECT_FALSE(data.Prepared);
    EXPECT_TRUE(data.FilteredStale);

    data.SetModified(true);
    data.ClearModified(); // a save
    // The save restarted the count at 0, so undoing an earlier edit takes it to -1. The data then
    // differ from what was saved, which is why a negative count also means modified.
    data.SetModified(false);
    EXPECT_EQ(data.ModifiedCount, -1);
    EXPECT_TRUE(data.IsModified());
}

TEST_F(DataSet, AssignMakesAnIndependentCopyWithoutSubgroupingOrLock)
{
    auto data = Make({vtMonthOfYear, vtSubgroup, vtLabel});
    data->Title = "Source";
    data->FileName = "/nowhere/source.zav";
    data->SetFilterActive(true);
    data->SetFilterVar(2);
    // A new set starts out stale, so 0 here shows that the flag is copied and not merely left at
    // its default.
    data->FilteredStale = 0;
    data->SetGrouping(data->GetVariable(2), dsNone);

    FilteredData->Assign(*data);
    EXPECT_EQ(FilteredData->Title, "Source");
    EXPECT_EQ(FilteredData->FilterVar, 2);
    EXPECT_EQ(FilteredData->FilteredStale, 0);
    EXPECT_FALSE(FilteredData->Grouping);
    EXPECT_FALSE(FilteredData->IsLocked());
    ASSERT_EQ(FilteredData->GetVariableCount(), 3);
    EXPECT_EQ(FilteredData->GetVariable(1)->GetAsString(2), "February");
    // A copied variable has to name the copy as its owner, not the set it came from.
    EXPECT_EQ(FilteredData->GetVariable(1)->Owner, FilteredData.get());

    // Changing the source to month 7 after the copy must leave the copy at month 2.
    data->GetVariable(1)->SetAsInteger(2, 7);
    EXPECT_EQ(FilteredData->GetVariable(1)->GetAsString(2), "February");
    // FilteredData outlives this test, so it is emptied again.
    FilteredData->ClearVariables();
}

TEST_F(DataSet, ContentQuestions)
{
    EXPECT_TRUE(Make({vtAngles, vtLinear})->HasCircularAndLinearVars());
    EXPECT_FALSE(Make({vtAngles, vtDate})->HasCircularAndLinearVars());
    // The circular variable is itself one of the two numeric ones: angles and a date are enough,
    // angles and a label are not. A date is numeric here although it did not count as linear
    // above.
    EXPECT_TRUE(Make({vtAngles, vtDate})->HasCircularAndTwoNumeric());
    EXPECT_FALSE(Make({vtAngles, vtLabel})->HasCircularAndTwoNumeric());
    EXPECT_TRUE(Make({vtAngles, vtAxial, vtLinear, vtCircPercent})->CanConvertXY());
    EXPECT_FALSE(Make({vtAngles, vtAxial, vtTime, vtLinear})->CanConvertXY());
    EXPECT_TRUE(Make({vtAngles, vtAngles})->AllSameType());
    // A linear variable between the circular ones does not disturb their agreement.
    EXPECT_TRUE(Make({vtTime, vtLinear, vtTime})->CircularTypesAgree());
    EXPECT_FALSE(Make({vtTime, vtAngles})->CircularTypesAgree());
    EXPECT_TRUE(Make({vtLinear, vtSubgroup, vtLinear})->IsSubgroupLayout());
    EXPECT_FALSE(Make({vtLinear, vtSubgroup, vtAngles})->IsSubgroupLayout());
    EXPECT_TRUE(Make({vtDate})->HasDateVariable());

    // Empty variables do not count as data.
    auto empty = Make({vtAngles, vtLinear}, 0);
    EXPECT_FALSE(empty->HasCircularData());
    EXPECT_FALSE(empty->HasCircularAndLinearData());
    auto one = Make({vtAngles, vtSubgroup});
    EXPECT_FALSE(one->HasTwoCircularSamples());
    // One circular variable is a single sample until a subgrouping divides it.
    one->SetGrouping(one->GetVariable(2), dsNone);
    EXPECT_TRUE(one->HasTwoCircularSamples());

    // CurrentData is a plain global pointer, so the set is released to it and deleted by hand
    // below. The linear variable is passed over, which makes the compass variable at position 2
    // the first circular one.
    CurrentData = Make({vtLinear, vtCompass, vtAngles}).release();
    EXPECT_EQ(FirstCircularType(), vtCompass);
    delete CurrentData;
    CurrentData = nullptr;
    EXPECT_EQ(FirstCircularType(), 0);
}

TEST_F(DataSet, SummaryLines)
{
    auto data = Make({vtAngles, vtLinear, vtDate}, 2);
    data->FileName = "/data/x.zav";
    data->Title = "Trial";
    data->GetVariable(3)->SetAsDateTime(1, EncodeDateInt(2021, 5, 3));
    data->GetVariable(3)->SetAsDateTime(2, EncodeDateInt(2021, 6, 3));
    data->SetGrouping(data->GetVariable(3), dsMonth);
    dynamic_cast<TZavFloat &>(*data->GetVariable(1)).SetPairedVar(data->GetVariable(2));
    data->GetVariable(2)->FilterRelation = frGreater;
    data->GetVariable(2)->SetFilterValue(TVariant(1.5));
    data->SetFilterVar(2);
    data->SetFilterActive(true);
    // The third entry is one string with line breaks inside it, holding the counts, the pairs and
    // the filter. A pair is followed by a comma and a space even when it is the last, and the
    // filter value 1.5 appears in quotes.
    EXPECT_EQ(data->GetSummary(),
              (std::vector<std::string>{"File: /data/x.zav", "Title: Trial",
                                        "3 variables and 2 cases, subgrouped by variable \"Date\"\r\n"
                                        "Vector pairs: Angles & Linear, \r\nFiltering: Linear > '1.5'",
                                        "Variables:", "  Angles - type Angles", "  Linear - type Linear",
                                        "  Date - type Date"}));
}

TEST_F(DataSet, DateSubgroupingSummaries)
{
    std::vector<std::pair<std::string, int>> changes;
    // The handler writes to the local vector by reference, so it is taken out again at the end of
    // the test.
    SetDataChangedHandler([&](const std::string &file, int kind) { changes.emplace_back(file, kind); });
    TZav2Dat data;
    auto &date = *data.AddVariable(vtDate, "D");
    date.SetAsDateTime(1, EncodeDateInt(2020, 12, 31)); // ISO week 53, day 366
    date.SetMissing(2);
    date.SetAsDateTime(3, EncodeDateInt(2021, 3, 1));

    data.SetGrouping(&date, dsMonth);
    ASSERT_TRUE(data.Grouping);
    // Month labels are a fixed set of 12, although only two months occur in the data. The missing
    // date of case 2 stays missing in the subgrouping.
    EXPECT_EQ(data.Grouping->GetLabelCount(), 12);
    EXPECT_EQ(data.Grouping->GetAsString(1), "December");
    EXPECT_TRUE(data.Grouping->IsMissing(2));
    EXPECT_EQ(changes.size(), 1u);
    data.SetGrouping(&date, dsMonth); // the same again: nothing happens
    EXPECT_EQ(changes.size(), 1u);

    data.SetGrouping(&date, dsWeek);
    EXPECT_EQ(data.Grouping->GetLabelCount(), 53);
    EXPECT_EQ(data.Grouping->GetAsString(1), "53");
    // 365 fixed labels and 366 appended: more than 20 subgroups, refused.
    sink.Answer(mrNo);
    data.SetGrouping(&date, dsDayOfYear);
    // The refusal does not fall back to the week subgrouping set before; the data set ends up with
    // none.
    EXPECT_FALSE(data.Grouping);
    EXPECT_NE(sink.Texts().back().find("will result in 366 subgroups"), std::string::npos);
    SetDataChangedHandler(nullptr);
}
