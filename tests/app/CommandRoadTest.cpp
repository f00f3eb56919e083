// What the command road offers beyond the analyses, for the graph commands:
// the sample modes, force-median, the switch to the drawing phase and
// messages that let the command go on; and a preparation that fails.

#include "CommandFixture.h"

#include "app/CommandRoad.h"
#include "base/Exceptions.h"
#include "datamodel/ZavCircular.h"
#include "editor/DataEditor.h"
#include "foundation/StatusCtrls.h"
#include "foundation/ui/DocumentWindows.h"
#include "platform/grid/ui/PlxSpreadDLL.h"
#include "stats/ResultValues.h"
#include "stats/StatsList.h"

using namespace zav;
using namespace zavtest;

namespace {

// Each test takes a command road through a five-case data set: preparation, sample building, then
// the busy and drawing phases. The roads mostly live in an inner block, because ending the road is
// part of what is tested: the checks after the block look at the messages, the status bar, the
// busy state and the number of command notices it leaves behind. A road whose preparation fails
// must end in the same orderly way.
class Road : public CommandTest<TextStatusBar> {
protected:
    Road()
    {
        // Variable 1 holds the angles and variable 2 the labels. Case 4 has an empty label on
        // purpose, so that it belongs to neither a nor b.
        data = &UseNamed(MakeData({{vtAngles, "Wind", {"10", "20", "30", "350", "15"}},
                                   {vtSubgroup, "Site", {"a", "b", "a", "", "b"}}}));
    }

    static TSelChoices GroupedBySite()
    {
        TSelChoices choices;
        choices.Rows = {{1, true}};
        choices.Grouping = true;
        // Variables are numbered from 1, so 2 is Site.
        choices.GroupVar = 2;
        return choices;
    }

    // Puts what matters of each sample into one string: the prefix tells that the sample has a
    // group variable, the rest is its label. Thus "grouped " with nothing after it differs from
    // "", a sample with no grouping at all.
    static std::vector<std::string> Names(const TStatsList &list)
    {
        std::vector<std::string> names;
        // The list counts from 1, unlike the vector it is copied to.
        for (int32_t i = 1; i <= list.Count(); ++i)
            names.push_back((list.Get(i)->GroupVar ? "grouped " : "") + list.Get(i)->GroupName);
        return names;
    }

    TZav2Dat *data = nullptr;
};

} // namespace

TEST_F(Road, EachSampleModeAndForcedMedian)
{
    {
        TCommandRoad road;
        road.PrepareData(GroupedBySite());
        const TZavCircular &wind = road.RowCircular({1, true});
        EXPECT_TRUE(road.IsSourceRow({2, true}));
        // Only a and b count as labels; the empty one of case 4 does not, though it gets a sample
        // of its own below.
        EXPECT_EQ(road.LabelCount(), 2);

        struct Case {
            TSampleMode mode;
            std::vector<std::string> names;
        };
        // Single gives one sample without a group variable. PerLabel gives one for each label and
        // a last one, "No group", for case 4. CarryingGrouping gives one sample that keeps the
        // group variable but has no label.
        for (const Case &c : {Case{TSampleMode::Single, {""}},
                              Case{TSampleMode::PerLabel, {"grouped a", "grouped b", "grouped No group"}},
                              Case{TSampleMode::CarryingGrouping, {"grouped "}}}) {
            // A fresh list for each mode, since AddSamples appends to the list it is given.
            TStatsList list;
            road.AddSamples(list, wind, c.mode, TSampleParams{});
            EXPECT_EQ(Names(list), c.names);
        }
        TSampleParams forced;
        forced.ForceMedian = true;
        // The same sample is made with and without the flag, so the difference in the median can
        // come only from ForceMedian.
        EXPECT_NE(road.MakeSample(wind, false, "", forced)->GetMedian(), ResultNotCalculated);
        EXPECT_EQ(road.MakeSample(wind, false, "", TSampleParams{})->GetMedian(), ResultNotCalculated);
        // A row without a circular variable ends the command quietly.
        EXPECT_THROW(road.RowCircular({2, true}), EAbort);
        // The data set has two variables, so row 7 names none; this ends the command in the same
        // way.
        EXPECT_THROW(road.RowVariable({7, true}), EAbort);
    }
    // Two aborted lookups and several samples still add up to one notice for the whole road.
    EXPECT_EQ(commandNotices, 1);

    // Without a subgrouping every mode gives one sample of all cases.
    TCommandRoad road;
    road.PrepareData(TSelChoices{{{1, true}}, false, 0, dsNone});
    TStatsList list;
    road.AddSamples(list, road.RowCircular({1, true}), TSampleMode::PerLabel, TSampleParams{});
    road.AddSamples(list, road.RowCircular({1, true}), TSampleMode::CarryingGrouping, TSampleParams{});
    // Both modes added to the same list, hence two entries, and neither carries a group variable.
    EXPECT_EQ(Names(list), (std::vector<std::string>{"", ""}));
    EXPECT_TRUE(road.GroupNames().empty());
}

TEST_F(Road, TheDrawingPhaseAndMessagesKeepTheRoadGoing)
{
    {
        TCommandRoad road;
        road.PrepareData(GroupedBySite());
        road.GoBusy(3);
        EXPECT_EQ(bar.text, "Calculating statistics...");
        // One step is taken first, so that position 0 after the switch shows that the progress was
        // really reset.
        road.Step();
        road.SwitchToDrawing(5);
        EXPECT_EQ(bar.text, "Drawing graphs...");
        EXPECT_EQ(StatusCtrls->MaxProgress(), 5);
        EXPECT_EQ(StatusCtrls->Position(), 0);
        road.Inform("Cannot create von Mises distribution plot for Wind");
        road.Step(5);
        // The message neither threw nor ended the busy state, so the steps after it still run.
        EXPECT_TRUE(StatusCtrls->Busy());
    }
    EXPECT_EQ(Messages(), std::vector<std::string>{"Cannot create von Mises distribution plot for Wind"});
    EXPECT_EQ(bar.text, "");
    EXPECT_FALSE(StatusCtrls->Busy());
    EXPECT_EQ(commandNotices, 1);
}

TEST_F(Road, NoDataLeftAfterFilteringEndsThroughTheRestore)
{
    data->GetVariable(1)->FilterRelation = frGreater;
    // The largest angle is 350, so no case is greater than 355 and the filter leaves nothing.
    data->GetVariable(1)->SetFilterValue(TVariant(355.0));
    data->SetFilterVar(1);
    data->SetFilterActive(true);
    {
        TCommandRoad road;
        EXPECT_THROW(road.PrepareData(GroupedBySite()), EAbort);
    }
    ASSERT_EQ(Messages().size(), 1u);
    // Finding the text at position 0 checks only how the message begins; its remainder is left
    // open.
    EXPECT_EQ(Messages()[0].rfind("No data left after filtering", 0), 0u);
    // The failed preparation must leave the user's own data set as the current one.
    EXPECT_EQ(CurrentData, data);
    EXPECT_EQ(commandNotices, 1);
    EXPECT_FALSE(StatusCtrls->Busy());
}

TEST_F(Road, AnEntryBeingTypedInTheDataEditorIsEndedFirst)
{
    auto *editor = new TDataEditor(data);
    editor->show();
    editor->Sheet->SetEditMode(true);
    ASSERT_TRUE(editor->Sheet->IsEditing());
    {
        TCommandRoad road;
        // Constructing the road is enough to end the entry; no data have been prepared yet.
        EXPECT_FALSE(editor->Sheet->IsEditing());
    }
    delete editor;
    EXPECT_EQ(DataEditor, nullptr);
}
