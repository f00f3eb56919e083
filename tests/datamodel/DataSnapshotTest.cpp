// The binary snapshot of a data set (with its vector pairs) and the block
// copies between data sets that the undo items keep.

#include "DataSetFixture.h"

#include "datamodel/DataSnapshot.h"
#include "datamodel/ZavCircular.h"
#include "datamodel/ZavGroup.h"

#include <cstring>

using namespace zav;
using namespace zavtest;

namespace {

class Snapshot : public DataSetTest {
protected:
    static std::string Saved(const TZav2Dat &data)
    {
        TMemoryStream stream;
        SaveToStream(data, stream);
        return stream.Bytes();
    }
    static void Load(TZav2Dat &data, const std::string &bytes)
    {
        TMemoryStream stream(bytes);
        LoadFromStream(data, stream);
    }
};

TZavFloat &Number(TZav2Dat &data, int32_t i)
{
    return dynamic_cast<TZavFloat &>(*data.GetVariable(i));
}

int32_t Int32At(const std::string &bytes, size_t at)
{
    int32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

} // namespace

TEST_F(Snapshot, RoundTripKeepsVariablesPairsAndFilterRelationsButNotTheWorkingState)
{
    auto data = MakeData({{vtLinear, "Len", {"1.5", "", "3"}},
                          {vtSubgroup, "Site", {"north", "south", ""}},
                          {vtAngles, "Dir", {"0", "90", "180"}},
                          {vtDate, "When", {"01/02/2021", "", "03/04/2021"}},
                          {vtLabel, "Note", {"a", "", "c"}}});
    data->Title = "Trial run";
    data->GetVariable(1)->Decimals = 1;
    dynamic_cast<TZavCircular &>(*data->GetVariable(3)).GroupWidth = 90;
    Number(*data, 3).SetPairedVar(data->GetVariable(1));
    data->SetFilterActive(true);
    data->SetFilterVar(3);
    data->GetVariable(3)->FilterRelation = frGreater;
    data->GetVariable(3)->SetFilterValue(TVariant(90.0));
    data->GetVariable(5)->FilterRelation = frContains;
    data->GetVariable(5)->SetFilterValue(TVariant(std::string("b")));
    data->SetGrouping(data->GetVariable(2), dsNone);

    TZav2Dat copy;
    copy.AddVariable(vtTime, "stale");
    Load(copy, Saved(*data));
    EXPECT_EQ(copy.Title, "Trial run");
    EXPECT_EQ(Names(copy), Names(*data));
    for (int32_t i = 1; i <= 5; ++i) {
        EXPECT_EQ(copy.GetVariable(i)->VarType, data->GetVariable(i)->VarType);
        EXPECT_EQ(copy.GetVariable(i)->Decimals, data->GetVariable(i)->Decimals);
        EXPECT_EQ(Cells(copy, i), Cells(*data, i)) << "variable " << i;
    }
    EXPECT_EQ(dynamic_cast<TZavGroup &>(*copy.GetVariable(2)).Labels,
              (std::vector<std::string>{"north", "south"}));
    EXPECT_EQ(dynamic_cast<TZavCircular &>(*copy.GetVariable(3)).GroupWidth, 90);
    EXPECT_EQ(Number(copy, 3).GetPairedVar(), copy.GetVariable(1));
    // The filter switch and variable belong to the data set, not to the
    // snapshot; the relations and values travel with their variables, so
    // that an undo leaves the filter as it was.
    EXPECT_FALSE(copy.FilterActive);
    EXPECT_EQ(copy.FilterVar, 0);
    EXPECT_EQ(copy.GetVariable(3)->FilterRelation, frGreater);
    EXPECT_EQ(copy.GetVariable(3)->GetFilterValue(), TVariant(90.0));
    EXPECT_EQ(copy.GetVariable(5)->FilterRelation, frContains);
    EXPECT_EQ(copy.GetVariable(5)->GetFilterValue(), TVariant(std::string("b")));
    EXPECT_EQ(copy.GetVariable(1)->FilterRelation, frNone);
    EXPECT_FALSE(copy.Grouping);
}

TEST_F(Snapshot, Layout)
{
    auto data = MakeData({{vtAngles, "A", {"10"}}, {vtLinear, "L", {"2"}}});
    data->Title = "T";
    Number(*data, 1).SetPairedVar(data->GetVariable(2));
    const std::string bytes = Saved(*data);
    // The settled groupings come last: none.
    const size_t end = bytes.size() - 4;
    EXPECT_EQ(Int32At(bytes, end), 0);
    EXPECT_EQ(Int32At(bytes, 0), 1);
    EXPECT_EQ(bytes[4], 'T');
    EXPECT_EQ(Int32At(bytes, 5), 2);
    EXPECT_EQ(bytes[9], char(vtAngles));
    // The pairs follow the variables: one pair, variable 1 with variable
    // 2; then the filter relations: none.
    EXPECT_EQ(Int32At(bytes, end - 16), 1);
    EXPECT_EQ(Int32At(bytes, end - 12), 1);
    EXPECT_EQ(Int32At(bytes, end - 8), 2);
    EXPECT_EQ(Int32At(bytes, end - 4), 0);

    // One relation: index, relation byte, form byte, value.
    data->GetVariable(2)->FilterRelation = frLess;
    data->GetVariable(2)->SetFilterValue(TVariant(2.5));
    const std::string filtered = Saved(*data);
    ASSERT_EQ(filtered.size(), bytes.size() + 14);
    EXPECT_EQ(Int32At(filtered, end - 4), 1);
    EXPECT_EQ(Int32At(filtered, end), 2);
    EXPECT_EQ(filtered[end + 4], char(frLess));
    EXPECT_EQ(filtered[end + 5], 0);
    double value = 0;
    std::memcpy(&value, filtered.data() + end + 6, 8);
    EXPECT_EQ(value, 2.5);

    // A snapshot that ends before its pairs loads without them.
    TZav2Dat copy;
    Load(copy, bytes.substr(0, end - 16));
    EXPECT_EQ(copy.GetVariableCount(), 2);
    EXPECT_FALSE(copy.HasVectorPairs());
    // A relation count beyond the bytes left is a read error.
    std::string overstated = bytes;
    overstated[end - 4] = 9;
    EXPECT_THROW(Load(copy, overstated), EReadError);
}

// An undo puts back the grouping the user settled, even where the answer
// was "not grouped" (no class width to tell it by).
TEST_F(Snapshot, SettledGroupingsComeBack)
{
    auto data = MakeData({{vtAngles, "Settled", {"0", "90"}}, {vtLinear, "L", {"2", "3"}}, {vtAngles, "Open", {"0", "90"}}});
    dynamic_cast<TZavCircular &>(*data->GetVariable(1)).SetGroupingAsked(true);
    TZav2Dat copy;
    Load(copy, Saved(*data));
    EXPECT_TRUE(dynamic_cast<TZavCircular &>(*copy.GetVariable(1)).GroupingAsked);
    EXPECT_FALSE(dynamic_cast<TZavCircular &>(*copy.GetVariable(3)).GroupingAsked);
}

TEST_F(Snapshot, DamagedSnapshots)
{
    auto data = MakeData({{vtAngles, "A", {"10"}}, {vtLinear, "L", {"2"}}});
    std::string bytes = Saved(*data);
    const size_t secondType = bytes.find(char(vtLinear), 10 + 4 + 1 + 4 + 1);
    ASSERT_NE(secondType, std::string::npos);

    std::string unknown = bytes;
    unknown[secondType] = 15;
    TZav2Dat copy;
    try {
        Load(copy, unknown);
        ADD_FAILURE() << "unknown type accepted";
    } catch (const EZavUnknownVariableType &e) {
        EXPECT_STREQ(e.what(), "An unknown variable type has been read from the stream.");
    }
    // A snapshot that fails half-way leaves the data set as it was.
    EXPECT_EQ(Names(copy), (std::vector<std::string>{}));

    EXPECT_THROW(Load(copy, bytes.substr(0, secondType + 3)), EReadError);
    std::string huge = bytes;
    huge[5] = '\x7f';
    EXPECT_THROW(Load(copy, huge), EReadError);
}

TEST_F(Snapshot, BlockCopiesAndPasteBack)
{
    auto data = MakeData({{vtAngles, "A", {"10", "20", "30"}},
                          {vtCircPercent, "P", {"10", "50", ""}},
                          {vtSubgroup, "G", {"x", "y", "x"}}});
    TZav2Dat block;
    CopyBlockTo(*data, block, 2, 3, 2, 9);
    EXPECT_EQ(Names(block), (std::vector<std::string>{"P", "G"}));
    EXPECT_EQ(Cells(block, 1), (std::vector<std::string>{"50.000", ""}));
    EXPECT_EQ(Cells(block, 2), (std::vector<std::string>{"y", "x"}));

    // Back as new cases above case 1, from the first column on: values
    // travel in the user's unit (50 per cent into angles gives 50), and a
    // label pasted over a number column is no number.
    PasteData(*data, block, -1, 1);
    EXPECT_EQ(data->GetCaseCount(), 5);
    EXPECT_EQ(Cells(*data, 1), (std::vector<std::string>{"50.000", "", "10.000", "20.000", "30.000"}));
    EXPECT_EQ(Cells(*data, 2), (std::vector<std::string>{"", "", "10.000", "50.000", ""}));
    EXPECT_EQ(Cells(*data, 3), (std::vector<std::string>{"", "", "x", "y", "x"}));

    // Over cases at the end of the same columns: the data set grows.
    PasteData(*data, block, 2, 5);
    EXPECT_EQ(data->GetCaseCount(), 6);
    EXPECT_EQ(Cells(*data, 2), (std::vector<std::string>{"", "", "10.000", "50.000", "50.000", ""}));
    EXPECT_EQ(Cells(*data, 3), (std::vector<std::string>{"", "", "x", "y", "y", "x"}));
    EXPECT_EQ(Cells(*data, 1).back(), "");

    // Whole variables go back in as columns.
    TZav2Dat columns;
    CopyBlockTo(*data, columns, 1, 1, 0, 0);
    data->DeleteVariables(1, 1);
    PasteData(*data, columns, 1, 0);
    EXPECT_EQ(Names(*data), (std::vector<std::string>{"A", "P", "G"}));
    EXPECT_EQ(Cells(*data, 1), (std::vector<std::string>{"50.000", "", "10.000", "20.000", "30.000", ""}));
    EXPECT_EQ(data->GetCaseCount(), 6);
}

TEST_F(Snapshot, DeletedColumnsComeBackWithThePairsTheyHead)
{
    auto data = MakeData({{vtAngles, "A", {"10"}},
                          {vtAngles, "B", {"20"}},
                          {vtLinear, "L", {"1"}},
                          {vtLinear, "M", {"2"}}});
    Number(*data, 1).SetPairedVar(data->GetVariable(3));
    Number(*data, 2).SetPairedVar(data->GetVariable(1));
    TZav2Dat block;
    CopyBlockTo(*data, block, 1, 2, 0, 0);
    data->DeleteVariables(1, 2);
    PasteData(*data, block, 1, 0);
    ASSERT_EQ(Names(*data), (std::vector<std::string>{"A", "B", "L", "M"}));
    EXPECT_EQ(Number(*data, 1).GetPairedVar(), data->GetVariable(3));
    EXPECT_EQ(Number(*data, 2).GetPairedVar(), data->GetVariable(1));

    // Elsewhere, a pair inside the block follows it.
    PasteData(*data, block, 5, 0);
    EXPECT_EQ(Names(*data), (std::vector<std::string>{"A", "B", "L", "M", "A", "B"}));
    EXPECT_EQ(Number(*data, 6).GetPairedVar(), data->GetVariable(5));
}

// A snapshot that fails anywhere, even inside its last variable, leaves
// the data set exactly as it was; a label index beyond the label list
// (it once stayed behind, shown as "-2147483648") is never kept.
TEST_F(Snapshot, AFailedLoadLeavesTheDataSetAsItWas)
{
    auto source = MakeData({{vtLinear, "L", {"1", "2"}}, {vtSubgroup, "G", {"x", "y"}}});
    const std::string bytes = Saved(*source);
    TZavGroup &group = dynamic_cast<TZavGroup &>(*source->GetVariable(2));
    group.Data.SetItem(2, INT32_MAX);
    const std::string badIndex = Saved(*source);

    auto data = MakeData({{vtAngles, "Before", {"10", "20", "30"}}});
    data->Title = "Kept";
    for (const std::string &damaged : {badIndex, bytes.substr(0, bytes.size() - 20)}) {
        EXPECT_THROW(Load(*data, damaged), EReadError);
        EXPECT_EQ(data->Title, "Kept");
        EXPECT_EQ(Names(*data), (std::vector<std::string>{"Before"}));
        EXPECT_EQ(Cells(*data, 1), (std::vector<std::string>{"10.000", "20.000", "30.000"}));
    }
    Load(*data, bytes);
    EXPECT_EQ(Names(*data), (std::vector<std::string>{"L", "G"}));
    EXPECT_EQ(Cells(*data, 2), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(data->GetVariable(2)->Owner, data.get());
}
