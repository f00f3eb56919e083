/*
 * Checks the pages that TResultsWin writes by reading the cells back from its active sheet: text,
 * font style, borders, alignment and column widths. A test builds circular variables with
 * SampleData, puts their statistics or pair tests in a list, opens a window and hands the list to
 * one of its write methods. The helpers rowOf and column then look up labels in the first column,
 * and offsets from the row found lead to the values. A label that is absent gives row 0, which
 * some tests use to prove that a heading or note was left out.
 */
#include "tests/app/ResultsTestSupport.h"
#include "tests/stats/SampleBuilder.h"

#include "datamodel/ZavVarType.h"
#include "stats/MultisampleTests.h"
#include "stats/PairTestList.h"
#include "foundation/PlxDLib.h"

#include <numeric>

using namespace zav;
using namespace zavtest;

namespace {

// The three samples have 10, 11 and 12 cases, so a count on a page, such as "(10 & 11)", also
// tells which samples it belongs to.
const std::vector<double> S1 = {35, 45, 50, 55, 60, 70, 85, 95, 105, 120};
const std::vector<double> S2 = {75, 80, 90, 100, 110, 130, 135, 140, 150, 160, 165};
const std::vector<double> S3 = {10, 20, 25, 30, 40, 50, 55, 60, 65, 70, 80, 85};
// Little concentration for nine cases, yet every spread can be formed.
const std::vector<double> Spread = {0, 20, 40, 60, 80, 100, 120, 140, 160};

// Builds statistics with all seven options switched on, for tests that need values beyond what the
// Sample helper is asked for. The options are static, so the pointer passed to the constructor
// stays valid for as long as the returned object lives.
std::unique_ptr<TZavBasicStats> FullSample(const TZavCircular &var)
{
    static const TStatOptions everything{true, true, true, true, true, true, true};
    return std::make_unique<TZavBasicStats>(var, nullptr, "", 0, tdUniform, &everything, true);
}

class ResultsWritersTest : public ResultsFixture {};

// First column of a page with default options, from the heading row down. Each confidence interval
// takes two rows, and the empty text after its label stands for the second one. The first five
// entries are the block that remains when every box is off, so their order and number matter to
// that test as well.
const std::vector<std::string> DefaultLabels = {
    "Variable", "Data Type", "Number of Observations", "Data Grouped?", "Group Width (& Number of Groups)",
    "Mean Vector (\xC2\xB5)", "Length of Mean Vector (r)", "Concentration", "Circular Variance",
    "Circular Standard Deviation", "Standard Error of Mean", "95% Confidence Interval (-/+) for \xC2\xB5", "",
    "99% Confidence Interval (-/+) for \xC2\xB5", ""};

// Rows 1 and 2 hold the title and the start time, and the table begins in row 4. Each variable
// gets its own column from 2 on, in the order in which it was added to the list.
TEST_F(ResultsWritersTest, StatisticsPageListsTheDefaultBlocksInOrder)
{
    SampleData data;
    TStatsList list;
    list.Add(Sample(data.Circular("north", S1)));
    list.Add(Sample(data.Circular("south", S2)));
    TResultsWin *win = open();
    win->WriteBasicStats(TStatPageOptions{}, list);

    EXPECT_EQ(win->GetActiveSheet()->GetData(1, 1), "BASIC STATISTICS");
    // A reverse search limited to position 0 is a "starts with" test; the time that follows the
    // prefix differs from run to run.
    EXPECT_EQ(win->GetActiveSheet()->GetData(1, 2).rfind("Analysis begun: ", 0), 0u);
    const int first = rowOf(*win, "Variable");
    ASSERT_EQ(first, 4);
    std::vector<std::string> labels = column(*win, 1, first);
    // Cuts off whatever stands below the fifteen default labels. A shorter column would be padded
    // with empty text and so differ from the expected list, except at the last label, which is
    // empty itself.
    labels.resize(DefaultLabels.size());
    EXPECT_EQ(labels, DefaultLabels);
    EXPECT_EQ(win->GetActiveSheet()->GetData(2, first), "north");
    EXPECT_EQ(win->GetActiveSheet()->GetData(3, first), "south");
    EXPECT_EQ(win->GetActiveSheet()->Store().Font(2, first).Style, kGridFontBold);
    EXPECT_EQ(win->GetActiveSheet()->GetData(3, first + 1), "Angles");
    EXPECT_EQ(win->GetActiveSheet()->GetData(3, first + 2), "11");
    EXPECT_EQ(win->GetActiveSheet()->GetData(3, first + 3), "No");
    EXPECT_EQ(win->GetActiveSheet()->GetData(3, first + 4), "");
    // The 95% limits lie either side of the mean, in degrees.
    const std::string mean = win->GetActiveSheet()->GetData(2, first + 5);
    // The degree sign is two bytes in UTF-8, hence the last two characters. If the cell held fewer
    // than two bytes, substr would throw and the test would fail.
    EXPECT_EQ(mean.substr(mean.size() - 2), "\xC2\xB0");
    // The frozen rows run from the title down to the variable names, and the one frozen column
    // holds the labels, so both stay in view while the values scroll.
    EXPECT_EQ(win->GetActiveSheet()->GetRowsFrozen(), first);
    EXPECT_EQ(win->GetActiveSheet()->GetColsFrozen(), 1);
    // The message is only passing: the status text is empty again at the end, and just the
    // recorded history still shows that it appeared.
    EXPECT_EQ(status.text, "");
    EXPECT_NE(std::find(status.texts.begin(), status.texts.end(), "Displaying results..."), status.texts.end());
    EXPECT_EQ(win->GetActiveSheet()->UpdateCount(), 0);
}

TEST_F(ResultsWritersTest, EveryBoxOffKeepsVariableToGroupWidth)
{
    SampleData data;
    TStatsList list;
    list.Add(Sample(data.Circular("a", S1)));
    TStatPageOptions none;
    // Clears all the boxes that add blocks to the default page. The five leading rows have no box
    // of their own here and must still be written.
    none.MeanAng = none.LenVect = none.Conc = none.Variance = none.StdDev = none.StdErr = none.ConfInt = false;
    TResultsWin *win = open();
    win->WriteBasicStats(none, list);
    const std::vector<std::string> expected(DefaultLabels.begin(), DefaultLabels.begin() + 5);
    std::vector<std::string> labels = column(*win, 1, 4);
    // Makes sure that index 5 exists even if only five rows came back, so the check for nothing
    // after the group width can't read past the end.
    labels.resize(6);
    EXPECT_EQ(std::vector<std::string>(labels.begin(), labels.begin() + 5), expected);
    EXPECT_EQ(labels[5], "");
}

// Writes one value per row straight through WriteValue. Circular values are stored in degrees: 90
// is 90/360 = 0.25 of the circle, 25 percent, or 90/15 = 6 hours. In the same way 400 degrees is
// 26 hours and 40 minutes. A date is a day number, with 2 standing for the first day of 1900.
TEST_F(ResultsWritersTest, ValuesAreFormattedByType)
{
    TResultsWin *win = open();
    struct Case {
        int type;
        double value;
        std::string text;
        bool notCalculated, grouped;
    };
    // The last two cases are markers and not measurements: -999 means not calculated and -998
    // means not calculated because the data are grouped. Each must set its own flag and leave the
    // other alone, whatever the value type is.
    const std::vector<Case> cases = {
        {vtCircProport, 90, "0.25 (90\xC2\xB0)", false, false},
        {vtCircPercent, 90, "25 (90\xC2\xB0)", false, false},
        {vtAngles, 12.5, "12.5\xC2\xB0", false, false},
        {vtLinear, 0, "< 1E-12", false, false},
        {0, 0.1234, "0.123", false, false},
        {vtTime, 90, "06:00 (90\xC2\xB0)", false, false},
        // A spread of times longer than a day is a duration, not a clock time.
        {vtTime, 400, "26:40 (400\xC2\xB0)", false, false},
        {vtDate, 2, "01/01/1900", false, false},
        {vtAngles, -999, "*****", true, false},
        {vtLinear, -998, "-----", false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Both flags start as false for every case, so one raised by a marker can't carry over to
        // the next value.
        bool notCalculated = false, grouped = false;
        win->WriteValue(2, c.type, false, notCalculated, grouped, kGridFontItalic, c.value);
        EXPECT_EQ(win->GetActiveSheet()->GetData(2, win->GetRow()), c.text);
        EXPECT_EQ(notCalculated, c.notCalculated);
        EXPECT_EQ(grouped, c.grouped);
        // A marker ignores the font that was asked for and is written plain, while a real value
        // keeps the italic. Both are aligned to the right.
        const bool marker = c.notCalculated || c.grouped;
        EXPECT_EQ(win->GetActiveSheet()->Store().Font(2, win->GetRow()).Style, marker ? 0 : kGridFontItalic);
        EXPECT_EQ(win->GetActiveSheet()->Store().Align(2, win->GetRow()), TGridAlign::Right);
        win->NextRow(1);
    }
}

// Each of the three columns provokes a different remark. The grouped sample in column 2 has no Rao
// test, the single case in column 3 has no confidence interval, and the spread sample in column 4
// has values that are printed with a line through them.
TEST_F(ResultsWritersTest, MarkersBringTheirFootnotesAndLowConcentrationStrikesOut)
{
    SampleData data;
    TZavCircular &grouped = data.Circular("grouped", {10, 20, 20, 30, 40, 40, 50, 60, 70, 80});
    grouped.GroupWidth = 10;
    TStatsList list;
    list.Add(FullSample(grouped));
    list.Add(FullSample(data.Circular("single", {42})));
    list.Add(FullSample(data.Circular("spread", Spread)));
    TStatPageOptions options;
    // Rao's test isn't among the default blocks, so it is switched on to get a result that grouped
    // data rule out.
    options.RaoSpace = true;
    TResultsWin *win = open();
    win->WriteBasicStats(options, list);
    TPlxSpreadDLL *grid = win->GetActiveSheet();

    const int rao = rowOf(*win, "Rao's Spacing Test (U)");
    ASSERT_GT(rao, 0);
    EXPECT_EQ(grid->GetData(2, rao), "-----");
    const int ci = rowOf(*win, "95% Confidence Interval (-/+) for \xC2\xB5");
    EXPECT_EQ(grid->GetData(3, ci), "*****");
    EXPECT_EQ(grid->GetData(3, ci + 1), "*****");
    const int stdErr = rowOf(*win, "Standard Error of Mean");
    // Unlike a missing result, a struck one still shows its number. The line goes through the
    // standard error and the interval, while the concentration itself stays plain.
    EXPECT_NE(grid->GetData(4, stdErr), "*****");
    EXPECT_EQ(grid->Store().Font(4, stdErr).Style, kGridFontStrikeOut);
    EXPECT_EQ(grid->Store().Font(4, ci).Style, kGridFontStrikeOut);
    EXPECT_EQ(grid->Store().Font(4, rowOf(*win, "Concentration")).Style, 0);

    const int notes = rowOf(*win, "    ***** indicates that a result could not be calculated.");
    // The notes stand below the last block, in a fixed order: not calculated, grouped, then the
    // two lines about low concentration.
    ASSERT_GT(notes, rowOf(*win, "99% Confidence Interval (-/+) for \xC2\xB5"));
    EXPECT_EQ(grid->GetData(1, notes + 1),
              "    ----- indicates that a result could not be calculated because the data are grouped.");
    EXPECT_EQ(grid->GetData(1, notes + 2), "    Warning: values with a line through them may be unreliable");
    EXPECT_EQ(grid->GetData(1, notes + 3), "    because of low concentration (i.e. uniform distribution).");
    EXPECT_EQ(grid->Store().Font(1, notes).Style, kGridFontItalic);
}

// A sample spread evenly round the circle has no standard error at all:
// its cells say "*****" and nothing has a line through it to warn about.
TEST_F(ResultsWritersTest, LowConcentrationWarningOnlyWhenAValueIsStruck)
{
    SampleData data;
    TStatsList list;
    list.Add(FullSample(data.Circular("even", {0, 90, 180, 270})));
    TResultsWin *win = open();
    win->WriteBasicStats(TStatPageOptions{}, list);
    // The four directions cancel in pairs, 0 against 180 and 90 against 270, so the mean vector
    // has no length. Asserting low concentration first shows that the warning is missing because
    // no value is struck, and not because the sample failed to count as spread out.
    ASSERT_TRUE(list.Get(1)->IsLowConcentration());
    EXPECT_EQ(win->GetActiveSheet()->GetData(2, rowOf(*win, "Standard Error of Mean")), "*****");
    EXPECT_GT(rowOf(*win, "    ***** indicates that a result could not be calculated."), 0);
    EXPECT_EQ(rowOf(*win, "    Warning: values with a line through them may be unreliable"), 0);
    EXPECT_EQ(rowOf(*win, "    because of low concentration (i.e. uniform distribution)."), 0);
}

TEST_F(ResultsWritersTest, WatsonWilliamsMeansAreStruckBelowFivePercentOnly)
{
    SampleData data;
    const auto &a = data.Circular("a", S1);
    const auto &b = data.Circular("b", S2);
    for (double p : {0.049, 0.05}) {
        SCOPED_TRACE(p);
        TPairTestList list(ptkWatsonWilliams, 3);
        list.RunTest(Samples({&a, &b}), -1, 0, 0);
        // Overwrites the calculated probability, so that the outcome depends on the limit alone
        // and not on the data. Results in the list are counted from 1.
        list.Get(1)->P = p;
        // The cast is unchecked and relies on a Watson-Williams list holding TFTestResult objects.
        // The flag is fixed at true so that both rounds differ in p only.
        static_cast<TFTestResult *>(list.Get(1))->KappaAboveOne = true;
        TResultsWin *win = open(TResultKind::FTest);
        win->WriteTestResults(list);
        TPlxSpreadDLL *grid = win->GetActiveSheet();
        const int heading = rowOf(*win, "Variables (& observations)");
        ASSERT_GT(heading, 0);
        EXPECT_EQ(column(*win, 1, 1).front(), "WATSON-WILLIAMS F-TESTS");
        std::vector<std::string> headings;
        for (int col = 2; col <= 6; ++col)
            headings.push_back(grid->GetData(col, heading));
        EXPECT_EQ(headings, (std::vector<std::string>{"F", "p", "df", "df2", "Est. Mean"}));
        EXPECT_EQ(grid->GetData(1, heading + 1), "a & b (10 & 11)");
        // Column 1 fits the bold heading, wider than any label below it.
        EXPECT_GE(grid->GetColWidth(1), grid->GetMaxTextCellWidth(1, heading));
        // Only the mean in column 6 is struck; F in column 2 stays plain in both rounds.
        EXPECT_EQ(grid->Store().Font(6, heading + 1).Style, p < 0.05 ? kGridFontStrikeOut : 0);
        EXPECT_EQ(grid->Store().Font(2, heading + 1).Style, 0);
        const bool noted = rowOf(*win, "    Warning: estimated overall means with a line through them may be ") > 0;
        EXPECT_EQ(noted, p < 0.05);
        win->close();
    }
}

TEST_F(ResultsWritersTest, StatusTextsMultiSampleLabelsAndTheMatrix)
{
    SampleData data;
    const auto &a = data.Circular("a", S1);
    const auto &b = data.Circular("b", S2);
    const auto &c = data.Circular("c", S3);
    TPairTestList list(ptkMardiaWatsonWheeler, 3);
    // With -1 for the columns the matrix is square, here a and b both ways. The last number is the
    // count of layers.
    list.Matrix.SetSize(2, -1, 1);
    list.RunTest(Samples({&a, &b, &c}), -1, 0, 0);
    // The pair test names its place in the matrix, row 0, column 1 and layer 0, where the test of
    // all three samples passes -1 instead.
    list.RunTest(Samples({&a, &b}), 0, 1, 0);
    // Set after the test has run, as both samples do have at least 10 cases. The list then shows
    // the status text in place of the values, while the matrix keeps what the run stored.
    list.Get(2)->Status = ptsFewerThan10;
    TResultsWin *win = open(TResultKind::MardiaWatsonWheeler);
    win->WriteTestResults(list);
    TPlxSpreadDLL *grid = win->GetActiveSheet();

    const int multi = rowOf(*win, "Multi-sample test using:");
    ASSERT_GT(multi, 0);
    EXPECT_EQ(grid->GetData(1, multi + 1), "a (10)");
    EXPECT_EQ(grid->GetData(1, multi + 2), "b (11)");
    EXPECT_EQ(grid->GetData(1, multi + 3), "c (12)");
    EXPECT_NE(grid->GetData(2, multi + 3), "");   // the values stand on the last sample's row
    EXPECT_EQ(grid->GetData(1, multi + 4), "a & b (10 & 11)");
    EXPECT_EQ(grid->GetData(2, multi + 4), "Can't calculate; one or more samples have fewer than 10 observations");
    EXPECT_EQ(grid->GetData(3, multi + 4), "");

    const int matrix = rowOf(*win, "Results in matrix format");
    ASSERT_GT(matrix, 0);
    EXPECT_EQ(grid->Store().Font(1, matrix).Style, kGridFontBold);
    EXPECT_EQ(grid->GetData(1, matrix + 1), "W scores (lower half) and probabilities (upper half)");
    EXPECT_EQ(grid->GetData(2, matrix + 2), "a");
    EXPECT_EQ(grid->GetData(3, matrix + 2), "b");
    EXPECT_EQ(grid->GetData(1, matrix + 3), "a");
    EXPECT_EQ(grid->GetData(2, matrix + 3), "-----");
    // Column a of row b lies in the lower half and shows the score; the next check takes row a,
    // column b, in the upper half, for the probability text. The diagonal between them holds
    // dashes.
    EXPECT_EQ(grid->GetData(2, matrix + 4), FormatResultValue(3, false, list.Matrix.Values[1][0][0]));
    EXPECT_EQ(grid->GetData(3, matrix + 3), list.Matrix.Texts[0][1][0]);
    // The edges are bit flags, so the mask leaves out other borders that the cell may have.
    EXPECT_EQ(grid->Store().BorderEdges(2, matrix + 3) & (kGridBorderTop | kGridBorderLeft),
              kGridBorderTop | kGridBorderLeft);

    // One column makes no table.
    TPairTestList narrow(ptkMardiaWatsonWheeler, 3);
    narrow.Matrix.SetSize(2, 1, 1);
    narrow.RunTest(Samples({&a, &b}), -1, 0, 0);
    // The new page becomes the active sheet. Without it the search below would still find the
    // matrix heading of the first list.
    win->AddPage(TResultKind::MardiaWatsonWheeler, -1, "");
    win->WriteTestResults(narrow);
    EXPECT_EQ(rowOf(*win, "Results in matrix format"), 0);
}

// With two layers every matrix row takes two sheet rows, one for each layer: a stands at the first
// row and b two rows below it. The name of a row is written once, so the cell under a is empty. In
// the lower half the layer name precedes the value, as in "spring: 0.25".
TEST_F(ResultsWritersTest, LayeredMatrixNamesTheLayerInEveryValue)
{
    TPairTestList list(ptkWatsonU2, 3);
    list.Matrix.SetSize(2, -1, 2);
    list.StoreResult(0, 1, 0, "a", "b", "spring", 0.25, "0.2 > p > 0.1", false);
    // The final argument marks the result as doubtful, and its lower cell is struck even though it
    // holds only the marker for -999.
    list.StoreResult(0, 1, 1, "a", "b", "autumn", -999, "*****", true);
    TResultsWin *win = open(TResultKind::WatsonU2);
    win->WriteTestMatrix(list);
    TPlxSpreadDLL *grid = win->GetActiveSheet();
    const int first = rowOf(*win, "a");
    ASSERT_GT(first, 0);
    EXPECT_EQ(grid->GetData(3, first), "0.2 > p > 0.1");
    EXPECT_EQ(grid->GetData(1, first + 1), "");
    EXPECT_EQ(grid->GetData(3, first + 1), "*****");
    EXPECT_EQ(grid->GetData(1, first + 2), "b");
    EXPECT_EQ(grid->GetData(2, first + 2), "spring: 0.25");
    EXPECT_EQ(grid->GetData(2, first + 3), "autumn: *****");
    EXPECT_EQ(grid->Store().Font(2, first + 3).Style, kGridFontStrikeOut);
    EXPECT_EQ(grid->Store().Font(2, first + 2).Style, 0);
}

TEST_F(ResultsWritersTest, FrequencyTablesListOneTurnAndOneEndOfEachAxis)
{
    TResultsWin *win = open(TResultKind::FrequencyTable);
    // Axial: 36 classes of 10 degrees, every case counted at both ends.
    TPlx2dDynArrayDouble axial(1, std::vector<double>(36, 0));
    // The counts run 0, 1, 2 six times over, which makes 18 cases. Adding up both ends of each
    // axis would give 36, so the total shows that only the first half is listed.
    for (int i = 0; i < 18; ++i)
        axial[0][i] = axial[0][i + 18] = i % 3;
    win->WriteFreqTable(axial, {"All"}, false, false, false, true, "Axes", vtAxial);
    TPlxSpreadDLL *grid = win->GetActiveSheet();
    EXPECT_EQ(grid->GetData(1, rowOf(*win, "Graph title: Axes")), "Graph title: Axes");
    EXPECT_GT(rowOf(*win, "Variable type: Axial"), 0);
    const int heading = rowOf(*win, "Frequency bin");
    EXPECT_EQ(grid->GetData(1, heading + 1), "0.00 - <10.00");
    EXPECT_EQ(grid->GetData(1, heading + 18), "170.00 - <180.00");
    EXPECT_EQ(grid->GetData(1, heading + 19), "Total");
    EXPECT_EQ(grid->GetData(2, heading + 19), "18");
    double percentages = 0;
    for (int r = heading + 1; r <= heading + 18; ++r)
        percentages += std::stod(grid->GetData(3, r));
    // The tolerance leaves room for rounding in the printed cells, but not for two decimals: six
    // times 5.56 plus six times 11.11 would give 100.02.
    EXPECT_NEAR(percentages, 100, 0.01);

    // Two turns of proportions, with a group that has no case.
    TPlx2dDynArrayDouble doubled(2, std::vector<double>(40, 0));
    // Only the first group is filled. Forty classes over two turns make twenty for one turn, each
    // 1/20 = 0.05 wide.
    for (int i = 0; i < 20; ++i)
        doubled[0][i] = doubled[0][i + 20] = 1;
    win->AddPage(TResultKind::FrequencyTable, -1, "");
    win->WriteFreqTable(doubled, {"Males", "Females"}, false, false, true, true, "Shares", vtCircProport);
    const std::vector<std::string> bins = column(*win, 1, rowOf(*win, "Frequency bin") + 1);
    EXPECT_EQ(bins.front(), "0.00 - <0.05");
    EXPECT_EQ(bins[19], "0.95 - <1.00");
    EXPECT_EQ(bins[20], "Total");
    EXPECT_GT(rowOf(*win, "Full frequency table"), 0);
    const int females = rowOf(*win, "Group/Segment: Females");
    ASSERT_GT(females, 0);
    // A group without cases has no total to divide by, so its percentages are marked as not
    // calculated. The offsets 2 and 21 are its first and its twentieth class.
    EXPECT_EQ(win->GetActiveSheet()->GetData(3, females + 2), "*****");
    EXPECT_EQ(win->GetActiveSheet()->GetData(3, females + 21), "*****");

    // Centred angle classes wrap round the circle, the last ending at 360.
    TPlx2dDynArrayDouble squareRoots(1, {2, 1, 0, 3});
    win->AddPage(TResultKind::FrequencyTable, -1, "");
    win->WriteFreqTable(squareRoots, {""}, true, true, false, true, "Roots", vtAngles);
    const int bin = rowOf(*win, "Frequency bin");
    // Four classes are 90 degrees wide, and centring the first on 0 makes it run from 315 to 45.
    // The table shows counts and not the roots passed in: 2, 1, 0, 3 become 4, 1, 0, 9, with a
    // total of 14.
    EXPECT_EQ(win->GetActiveSheet()->GetData(1, bin + 1), "315.00 - <45.00");
    EXPECT_EQ(win->GetActiveSheet()->GetData(2, bin + 1), "4");
    EXPECT_EQ(win->GetActiveSheet()->GetData(2, bin + 5), "14");
    TPlx2dDynArrayDouble plain(1, {1, 1, 1, 1});
    win->AddPage(TResultKind::FrequencyTable, -1, "");
    win->WriteFreqTable(plain, {""}, false, false, false, true, "Plain", vtAngles);
    EXPECT_EQ(win->GetActiveSheet()->GetData(1, rowOf(*win, "Frequency bin") + 4), "270.00 - <360.00");
}

TEST_F(ResultsWritersTest, RowNumberColumnWidensFromAThousandRows)
{
    TResultsWin *win = open();
    TPlxSpreadDLL *grid = win->GetActiveSheet();
    // Read before the loop, because the later rounds widen column 0. The width follows the digits
    // in the row count: up to 999 nothing changes, four digits need 6 and five need 7.
    const double normal = grid->GetColWidth(0);
    for (const auto &[rows, width] : std::vector<std::pair<int, double>>{{999, normal}, {1000, 6}, {10000, 7}}) {
        grid->SetMaxRows(rows);
        win->SetNumberColumnWidth();
        EXPECT_EQ(grid->GetColWidth(0), width) << rows;
    }
}

// An empty list still gets its page title, and the message takes row 4, where the table would
// otherwise begin. This holds for statistics and for tests alike.
TEST_F(ResultsWritersTest, EmptyListsSayNothingWasCalculated)
{
    TStatsList none;
    TResultsWin *win = open();
    win->WriteBasicStats(TStatPageOptions{}, none);
    EXPECT_EQ(win->GetActiveSheet()->GetData(1, 4), "No statistics were calculated");
    TPairTestList tests(ptkChiSquare, 3);
    win->AddPage(TResultKind::ChiSquared, -1, "");
    win->WriteTestResults(tests);
    EXPECT_EQ(column(*win, 1, 1).front(), "CHI-SQUARED TESTS");
    EXPECT_EQ(win->GetActiveSheet()->GetData(1, 4), "No statistics were calculated");
}

} // namespace
