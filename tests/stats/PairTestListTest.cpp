/*
 * Checks how a list of two-sample tests writes its runs into a matrix of rows, columns and layers.
 * Where a cell is to be filled, the matrix is sized first; then StoreResult puts in a ready
 * result, or RunTest and RunCircLinTest calculate one from samples and store it, and the test
 * reads back values, texts, flags and names. Matrix indices count from 0, while Get numbers the
 * results from 1.
 */
#include "stats/PairTestList.h"

#include "SampleBuilder.h"
#include "base/Exceptions.h"
#include "foundation/PlxDLib.h"
#include "stats/MultisampleTests.h"
#include "stats/ResultValues.h"

#include <gtest/gtest.h>

using namespace zav;
using namespace zavtest;

namespace {

// The samples overlap between 75 and 120 degrees, which keeps p for the pair well away from 0 and
// 1.
const std::vector<double> S1 = {35, 45, 50, 55, 60, 70, 85, 95, 105, 120};
const std::vector<double> S2 = {75, 80, 90, 100, 110, 130, 135, 140, 150, 160, 165};

} // namespace

TEST(PairwiseMatrix, SetSizeShapesEveryCube)
{
    TPairwiseMatrix m;
    EXPECT_TRUE(m.Symmetric);
    // A column count of -1 means as many columns as rows, so (3, -1, 2) gives 3 x 3 x 2.
    m.SetSize(3, -1, 2);
    EXPECT_EQ(m.Rows, 3);
    EXPECT_EQ(m.Cols, 3);
    EXPECT_EQ(m.Layers, 2);
    EXPECT_EQ(m.Values.size(), 3u);
    EXPECT_EQ(m.Texts[2][2].size(), 2u);
    EXPECT_EQ(m.Flags[2].size(), 3u);
    EXPECT_EQ(m.Values[0][1].size(), 2u);
    EXPECT_EQ(m.RowNames.size(), 3u);
    EXPECT_EQ(m.ColNames.size(), 3u);
    EXPECT_EQ(m.LayerNames.size(), 2u);

    // Unequal rows and columns show up a swap of the two. The three refused cells below each have
    // one index equal to its size, the first value out of range; (1, 3, 0) is the last cell of 2 x
    // 4 x 1.
    m.SetSize(2, 4, 1);
    EXPECT_EQ(m.Values[1].size(), 4u);
    EXPECT_THROW(m.CheckCell(2, 0, 0), ERangeError);
    EXPECT_THROW(m.CheckCell(0, 4, 0), ERangeError);
    EXPECT_THROW(m.CheckCell(0, 0, 1), ERangeError);
    EXPECT_NO_THROW(m.CheckCell(1, 3, 0));
}

TEST(PairTestList, SymmetricStoresFillTheMirrorCell)
{
    TPairTestList list(ptkWatsonWilliams, 3);
    list.Matrix.SetSize(3, -1, 1);
    // Cell (0, 1) is the one stored, so what is read at (1, 0) can come from the mirroring alone.
    list.StoreResult(0, 1, 0, "a", "b", "", 2.5, "0.031", true);
    EXPECT_EQ(list.Matrix.Values[1][0][0], 2.5);
    EXPECT_EQ(list.Matrix.Texts[1][0][0], "0.031");
    EXPECT_TRUE(list.Matrix.Flags[1][0][0]);
    EXPECT_EQ(list.Matrix.RowNames[0], "a");
    EXPECT_EQ(list.Matrix.RowNames[1], "b");
    EXPECT_EQ(list.Matrix.ColNames[0], "a");
    EXPECT_EQ(list.Matrix.ColNames[1], "b");

    // Index 2 is still untouched here. With mirroring off, a store at (0, 2) must leave (2, 0) and
    // the name of row 2 as SetSize made them.
    list.Matrix.Symmetric = false;
    list.StoreResult(0, 2, 0, "a", "c", "", 1.0, "0.5", false);
    EXPECT_EQ(list.Matrix.Values[2][0][0], 0);
    EXPECT_EQ(list.Matrix.RowNames[2], "");
    EXPECT_THROW(list.StoreResult(3, 0, 0, "x", "y", "", 0, "", false), ERangeError);
}

TEST(PairTestList, MarkerProbabilitiesAreStoredAsTheirTexts)
{
    TPairTestList list(ptkChiSquare, 3);
    list.Matrix.SetSize(2, -1, 1);
    list.StoreResult(0, 1, 0, "a", "b", "", -999, FormatResultValue(3, true, -999), false);
    EXPECT_EQ(list.Matrix.Texts[0][1][0], "*****");
    // The same cell is stored again: the new text must replace the asterisks in the mirror cell
    // too.
    list.StoreResult(0, 1, 0, "a", "b", "", -998, FormatResultValue(3, true, -998), false);
    EXPECT_EQ(list.Matrix.Texts[1][0][0], "-----");
}

TEST(PairTestList, PairwiseRunsFillTheMatrix)
{
    SampleData data;
    const auto &a = data.Circular("a", S1);
    const auto &b = data.Circular("b", S2);
    const auto &empty = data.Circular("empty", {Missing, Missing});

    TPairTestList list(ptkMardiaWatsonWheeler, 3);
    list.Matrix.SetSize(3, -1, 1);
    // This reference is read after the next run, so a result must keep its address while the list
    // grows.
    const TPairTestResult &ab = list.RunTest(Samples({&a, &b}), 0, 1, 0);
    // A pair whose first sample has no data is not calculated, and shows
    // as not calculated rather than as a statistic of 0.
    const TPairTestResult &none = list.RunTest(Samples({&empty, &a}), 2, 0, 0);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Get(2), &none);
    EXPECT_THROW(list.Get(3), ERangeError);

    // The cast relies on the list's kind, ptkMardiaWatsonWheeler; if the kind changes, the result
    // type must change with it.
    EXPECT_EQ(list.Matrix.Values[0][1][0], static_cast<const TMWWTestResult &>(ab).W);
    EXPECT_EQ(list.Matrix.Texts[1][0][0], "0.145"); // p = 0.144989816677229
    EXPECT_EQ(list.Matrix.RowNames[1], "b");

    EXPECT_EQ(none.Status, ptsNoData);
    // The second sample has ten angles, yet the total of a pair that was not calculated stays 0.
    EXPECT_EQ(none.TotalN, 0);
    EXPECT_EQ(PairTestStatusText(none.Status), "One or both samples does not have any data");
    EXPECT_EQ(list.Matrix.Values[2][0][0], ResultNotCalculated);
    EXPECT_EQ(list.Matrix.Texts[0][2][0], "*****");
}

TEST(PairTestList, AMultisampleRunStoresNothing)
{
    SampleData data;
    TPairTestList list(ptkWatsonU2, 3);
    const auto &a = data.Circular("a", S1);
    const auto &b = data.Circular("b", S2);
    // Row and column -1 mean no cell: the result is kept in the list and the unsized matrix stays
    // as it is.
    list.RunTest(Samples({&a, &b}), -1, -1, 0);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Matrix.Rows, 0);
    // A pairwise run needs a matrix that holds its cell.
    EXPECT_THROW(list.RunTest(Samples({&a, &b}), 0, 1, 0), ERangeError);
    // The refused run must not leave a result behind.
    EXPECT_EQ(list.Count(), 1);
}

TEST(PairTestList, NamesCarryTheGroupWithOneLayerAndNameTheLayersOtherwise)
{
    SampleData data;
    std::vector<double> anglesA, anglesB;
    std::vector<std::string> labels;
    for (int i = 0; i < 20; ++i) {
        anglesA.push_back(10 + 7 * i);
        anglesB.push_back(30 + 11 * i);
        // Even cases go south and odd ones north, ten of each, which is the TotalN expected at the
        // end.
        labels.push_back(i % 2 ? "north" : "south");
    }
    const auto &a = data.Circular("a", anglesA);
    const auto &b = data.Circular("b", anglesB);
    const auto &group = data.Group("site", labels);

    TPairTestList oneLayer(ptkCircCircCorrelation, 3);
    oneLayer.Matrix.SetSize(2, -1, 1);
    oneLayer.RunTest(Samples({&a, &b}, &group, "north"), 0, 1, 0);
    EXPECT_EQ(oneLayer.Matrix.RowNames[0], "a - north");
    EXPECT_EQ(oneLayer.Matrix.ColNames[1], "b - north");
    EXPECT_EQ(oneLayer.Matrix.Texts[0][1][0], "-");
    EXPECT_TRUE(oneLayer.Get(1)->ByGroup);

    // With two layers one row name serves both groups, so the group name moves to LayerNames.
    TPairTestList layered(ptkCircCircCorrelation, 3);
    layered.Matrix.SetSize(2, -1, 2);
    layered.RunTest(Samples({&a, &b}, &group, "north"), 0, 1, 0);
    layered.RunTest(Samples({&a, &b}, &group, "south"), 0, 1, 1);
    EXPECT_EQ(layered.Matrix.RowNames[0], "a");
    EXPECT_EQ(layered.Matrix.LayerNames[0], "north");
    EXPECT_EQ(layered.Matrix.LayerNames[1], "south");
    EXPECT_EQ(layered.Get(1)->TotalN, 10);
}

TEST(PairTestList, CircularLinearRunsAreNotMirrored)
{
    SampleData data;
    const auto &theta = data.Circular("wind", {327, 91, 88, 305, 344, 270, 67, 21, 281, 8});
    const auto &x = data.Linear("ozone", {28.0, 85.2, 80.5, 4.7, 45.9, 12.7, 72.5, 56.6, 31.5, 112.0});
    TPairTestList list(ptkCircLinCorrelation, 3);
    // Rows hold the linear variable and columns the circular one, so a cell has no mirror with the
    // same meaning.
    list.Matrix.Symmetric = false;
    list.Matrix.SetSize(1, 1, 1);
    auto one = std::make_unique<TStatsList>();
    one->Add(Sample(theta));
    const TPairTestResult &result = list.RunCircLinTest(std::move(one), x, 0, 0, 0, true);
    EXPECT_TRUE(result.IsCorrelation);
    EXPECT_EQ(list.Matrix.RowNames[0], "ozone");
    EXPECT_EQ(list.Matrix.ColNames[0], "wind");
    EXPECT_EQ(list.Matrix.Values[0][0][0], result.Statistic());
}

TEST(PairTestList, WatsonWilliamsFlagsLowPooledConcentration)
{
    SampleData data;
    const auto &spread1 = data.Circular("s1", {0, 60, 130, 200, 250, 310, 20, 100, 170, 280});
    const auto &spread2 = data.Circular("s2", {30, 90, 150, 220, 270, 340, 50, 120, 190, 300});
    const auto &tight1 = data.Circular("t1", {40, 45, 50, 55, 60, 42, 48, 52, 58, 50});
    const auto &tight2 = data.Circular("t2", {60, 65, 70, 75, 80, 62, 68, 72, 78, 70});
    TPairTestList list(ptkWatsonWilliams, 3);
    list.Matrix.SetSize(2, -1, 2);
    list.RunTest(Samples({&spread1, &spread2}), 0, 1, 0);
    list.RunTest(Samples({&tight1, &tight2}), 0, 1, 1);
    // Both runs went to cell (0, 1) but to different layers, so the flag of the spread pair must
    // not carry over to the tight one.
    EXPECT_TRUE(list.Matrix.Flags[0][1][0]);
    EXPECT_FALSE(list.Matrix.Flags[0][1][1]);
}
