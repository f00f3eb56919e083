// Multisample tests against R's circular package (0.4-95) and stats::chisq.test
// where their definitions agree with ours; each reference carries the R
// expression that produced it. The pigeon data are circular::pigeons
// (initial orientations of displaced homing pigeons, three treatments).

#include "stats/MultisampleTests.h"
#include "stats/ResultantLength.h"

#include "SampleBuilder.h"
#include "stats/MultisampleMath.h"
#include "stats/ResultValues.h"

#include <gtest/gtest.h>

using namespace zav;
using namespace zavtest;

namespace {

const std::vector<double> PigeonsC = {306, 274, 8,   320, 352, 10,  350, 328, 2,  18,  324, 358, 334, 19,
                                      327, 92,  54,  350, 58,  131, 42,  86,  12, 336, 18,  342, 346, 48,
                                      46,  333, 10,  310, 14,  10,  1,   3,   354, 108, 46,  52,  334};
const std::vector<double> PigeonsOn = {292, 252, 324, 308, 79,  47,  292, 344, 4,   323, 146, 194, 298, 182,
                                       338, 158, 142, 52,  268, 106, 120, 38,  126, 138, 11,  106, 154};
const std::vector<double> PigeonsV1 = {342, 22, 322, 358, 356, 336, 294, 8,   17, 339, 354, 353, 40, 6,
                                       344, 6,  84,  304, 81,  88,  46,  4,   80, 334, 21,  124, 4,  16,
                                       4,   338, 44, 24,  102, 3,   70,  267, 349, 24, 358, 354};

// Three samples without ties (R ranks ties at random).
const std::vector<double> S1 = {35, 45, 50, 55, 60, 70, 85, 95, 105, 120};
const std::vector<double> S2 = {75, 80, 90, 100, 110, 130, 135, 140, 150, 160, 165};
const std::vector<double> S3 = {10, 20, 25, 30, 40, 65, 115, 125, 145, 155, 170, 200};

struct Pigeons {
    SampleData data;
    TZavCircular &c = data.Circular("c", PigeonsC);
    TZavCircular &on = data.Circular("on", PigeonsOn);
    TZavCircular &v1 = data.Circular("v1", PigeonsV1);
};

} // namespace

TEST(WatsonWilliams, AgreesWithRApartFromTheConcentrationEstimate)
{
    // R's watson.williams.test corrects F with the maximum-likelihood kappa
    // of the pooled angles about the grand mean (kappa.all); ours uses the
    // mean of the samples' resultant lengths, sum(R_i)/N, through A1inv.
    // raw <- ww$statistic / (1 + 3/(8*kt$kappa.all)) with
    //   ww <- watson.williams.test(circular(bearing, units="degrees"), treatment)
    //   kt <- circular:::EqualKappaTestRad(bearing*pi/180, treatment)
    // F <- raw * (1 + 3/(8*A1inv(sum(kt$rho*ns)/N))), pf(F, 2, 105, lower.tail=FALSE)
    Pigeons p;
    const TFTestResult result(Samples({&p.c, &p.on, &p.v1}));
    EXPECT_EQ(result.Status, 0);
    EXPECT_NEAR(result.F, 1.14587196330112, 1e-9);
    EXPECT_NEAR(result.P, 0.321889803892074, 1e-9);
    EXPECT_EQ(result.Df1, 2);
    EXPECT_EQ(result.Df2, 105);
    EXPECT_EQ(result.TotalN, 108);
    // (atan2(sum(sin(b)), sum(cos(b))) * 180/pi) %% 360 over all bearings
    EXPECT_NEAR(result.GrandMean, 9.98486082789404, 1e-9);
    EXPECT_TRUE(result.KappaAboveOne); // A1inv(0.5796) = 1.43
    EXPECT_TRUE(result.MoreThanTwo);
}

TEST(WatsonWilliams, StopsOnSamplesItCannotCompare)
{
    SampleData data;
    const auto &vectorial = data.Circular("vectorial", S1);
    const auto &axial = data.Circular("axial", S2, vtAxial);
    auto &grouped = data.Circular("grouped", {0, 15, 15, 30, 30, 45, 60, 60, 75, 90});
    grouped.GroupWidth = 15;
    const auto &identical = data.Circular("identical", {40, 40, 40, 40});

    const TFTestResult mixed(Samples({&vectorial, &axial}));
    EXPECT_EQ(mixed.Status, ptsMixedAxial);
    EXPECT_EQ(PairTestStatusText(mixed.Status),
              "Can't calculate; the samples are a mixture of axial and vectorial types");

    const TFTestResult wide(Samples({&vectorial, &grouped}));
    EXPECT_EQ(wide.Status, 0);
    EXPECT_EQ(wide.F, ResultGroupedData);
    EXPECT_EQ(wide.P, ResultGroupedData);
    EXPECT_EQ(wide.GrandMean, ResultNotCalculated);

    // r = 1 leaves kappa unestimated.
    const TFTestResult noKappa(Samples({&vectorial, &identical}));
    EXPECT_EQ(noKappa.Status, ptsNoConcentration);
    EXPECT_TRUE(noKappa.KappaMissing);

    const TFTestResult single(Samples({&vectorial}));
    EXPECT_EQ(single.F, ResultNotCalculated);
    EXPECT_EQ(single.P, ResultNotCalculated);
}

TEST(WatsonWilliams, OppositeMeansLeaveNoGrandMeanButAnF)
{
    SampleData data;
    const auto &east = data.Circular("east", {70, 80, 90, 100, 110, 85, 95});
    const auto &west = data.Circular("west", {250, 260, 270, 280, 290, 265, 275});
    const TFTestResult result(Samples({&east, &west}));
    EXPECT_EQ(result.GrandMean, ResultNotCalculated);
    EXPECT_GT(result.F, 100);
    EXPECT_LT(result.P, 1e-6);
}

TEST(WatsonWilliams, EqualMeansGiveFZeroAndPOne)
{
    // Mirror images about 90 degrees: equal means, so the resultants add up
    // exactly; rounding must not turn F negative (and P into 0).
    SampleData data;
    const auto &a = data.Circular("a", {60, 80, 100, 120, 85, 95});
    const auto &b = data.Circular("b", {120, 100, 80, 60, 95, 85});
    const TFTestResult result(Samples({&a, &b}));
    EXPECT_NEAR(result.F, 0, 1e-9);
    EXPECT_NEAR(result.P, 1, 1e-9);
}

TEST(WatsonWilliams, PooledLengthIsSnappedBeforeTheConcentration)
{
    // Resultants a rounding step longer than their samples: the pooled
    // length counts as 1 (no spread, no test) instead of reaching the
    // concentration estimate above 1.
    const TSampleSums overlong[] = {{10, 10 * (1 + 1e-15L), 0}, {10, 0, 10 * (1 + 1e-15L)}};
    const TWatsonWilliamsResult result = WatsonWilliamsF(overlong, false);
    EXPECT_EQ(result.F, ResultNotCalculated);
    EXPECT_EQ(result.P, ResultNotCalculated);
    EXPECT_NEAR(result.GrandMean, 45, 1e-9);

    EXPECT_EQ(SnapResultantLength(1 - 1e-13L), 1);
    EXPECT_EQ(SnapResultantLength(1e-13L), 0);
    EXPECT_EQ(SnapResultantLength(0.5L), 0.5L);
}

TEST(ChiSquare, AgreesWithRChisqTest)
{
    // tab <- table(treatment, cut(bearing, seq(0, 360, 30), right=FALSE));
    // class [210, 240) is empty in every sample.
    // chisq.test(tab[, colSums(tab) > 0]): X-squared 43.3940317225683, df 20,
    // p 0.00181276112788938; with the empty class kept the sum is the same and
    // pchisq(43.3940317225683, 22, lower.tail=FALSE) = 0.00421902233463113.
    Pigeons p;
    const TChiTestResult dropped(true, Samples({&p.c, &p.on, &p.v1}), 30);
    EXPECT_NEAR(dropped.ChiSquare, 43.3940317225683, 1e-9);
    EXPECT_EQ(dropped.Df1, 20);
    EXPECT_NEAR(dropped.P, 0.00181276112788938, 1e-10);
    EXPECT_TRUE(dropped.SmallExpected); // 27 of 33 cells expect fewer than 5
    EXPECT_EQ(dropped.ClassWidth, 30);

    const TChiTestResult kept(false, Samples({&p.c, &p.on, &p.v1}), 30);
    EXPECT_NEAR(kept.ChiSquare, 43.3940317225683, 1e-9);
    EXPECT_EQ(kept.Df1, 22);
    EXPECT_NEAR(kept.P, 0.00421902233463113, 1e-10);
}

TEST(ChiSquare, GroupedSamplesBringTheirClassWidth)
{
    SampleData data;
    auto &by20 = data.Circular("by20", {0, 20, 20, 40, 60, 60, 80, 100});
    auto &alsoBy20 = data.Circular("alsoBy20", {0, 0, 20, 40, 40, 60, 80, 80});
    auto &by10 = data.Circular("by10", {0, 10, 10, 20, 30, 30, 40, 50});
    const auto &plain = data.Circular("plain", S1);
    by20.GroupWidth = alsoBy20.GroupWidth = 20;
    by10.GroupWidth = 10;

    const TChiTestResult differing(false, Samples({&by20, &by10}), 30);
    EXPECT_EQ(differing.Status, ptsClassWidths);
    EXPECT_EQ(PairTestStatusText(differing.Status), "These grouped variables have different class widths");

    const TChiTestResult agreeing(false, Samples({&by20, &plain, &alsoBy20}), 45);
    EXPECT_EQ(agreeing.Status, 0);
    EXPECT_EQ(agreeing.ClassWidth, 20);
    EXPECT_EQ(agreeing.Df1, (18 - 1) * (3 - 1));
}

TEST(ChiSquare, AxialSamplesAreClassedOverHalfTheCircle)
{
    // 190 and 10 are one axis; with 30-degree classes the six classes of
    // 0..180 hold the counts, and both samples come out identical.
    SampleData data;
    const auto &a = data.Circular("a", {10, 40, 70, 100, 130, 160, 10, 40}, vtAxial);
    const auto &b = data.Circular("b", {190, 220, 250, 280, 310, 340, 190, 220}, vtAxial);
    const TChiTestResult result(false, Samples({&a, &b}), 30);
    EXPECT_EQ(result.Df1, (6 - 1) * (2 - 1));
    EXPECT_EQ(result.ChiSquare, 0);
    EXPECT_EQ(result.P, 1);
    const std::vector<double> classes = {2, 2, 1, 1, 1, 1};
    for (int i = 1; i <= 2; ++i)
        EXPECT_EQ(std::vector<double>(result.Samples->Get(i)->FreqTable[0].begin(),
                                      result.Samples->Get(i)->FreqTable[0].begin() + 6),
                  classes);
}

TEST(ChiSquare, DroppedClassesAndSmallExpectedCounts)
{
    // Two samples, 12 classes, class 5 empty in both: 11 - 1 degrees of freedom.
    std::vector<std::vector<double>> counts = {{5, 5, 5, 5, 5, 0, 5, 5, 5, 5, 5, 5},
                                               {6, 6, 6, 6, 6, 0, 6, 6, 6, 6, 6, 6}};
    EXPECT_EQ(ChiSquareKSample(counts, 12, true).Df1, 10);
    EXPECT_EQ(ChiSquareKSample(counts, 12, false).Df1, 11);

    // Every class holds three times as many of sample 1 as of sample 2, so
    // the expected counts are 3/4 and 1/4 of the class total: a class of 4
    // puts both its cells below 5, a class of 8 only sample 2's. 24 cells,
    // and 5 is more than a fifth of them while 4 is not.
    const std::vector<std::vector<double>> four = {{3, 3, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
                                                   {1, 1, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10}};
    const std::vector<std::vector<double>> five = {{3, 3, 6, 30, 30, 30, 30, 30, 30, 30, 30, 30},
                                                   {1, 1, 2, 10, 10, 10, 10, 10, 10, 10, 10, 10}};
    EXPECT_FALSE(ChiSquareKSample(four, 12, false).SmallExpected);
    EXPECT_TRUE(ChiSquareKSample(five, 12, false).SmallExpected);
}

TEST(MardiaWatsonWheeler, AgreesWithRForThreeSamples)
{
    // watson.wheeler.test(circular(c(S1, S2, S3), units="degrees"),
    //                     factor(rep(1:3, c(10, 11, 12))))
    SampleData data;
    const TMWWTestResult result(Samples({&data.Circular("s1", S1), &data.Circular("s2", S2),
                                         &data.Circular("s3", S3)}));
    EXPECT_NEAR(result.W, 15.6795839801725, 1e-9);
    EXPECT_NEAR(result.P, 0.00348067637222371, 1e-10);
    EXPECT_EQ(result.Df1, 4);
    EXPECT_EQ(result.TotalN, 33);
    EXPECT_TRUE(result.Message.empty());
}

TEST(MardiaWatsonWheeler, SmallSamplesAreRemovedWhileMoreThanTwoRemain)
{
    // Two samples by the k-sample form 2 sum((C^2 + S^2)/n), which is R's
    // two-sample W times N/(N - 1):
    // r <- rank(c(S1, S2)) * 2*pi/21; C <- tapply(cos(r), g, sum); ...
    const double twoSampleW = 3.86218353768001;
    SampleData data;
    const auto &s1 = data.Circular("s1", S1);
    const auto &s2 = data.Circular("s2", S2);
    const auto &nine = data.Circular("nine", {1, 2, 3, 4, 5, 6, 7, 8, 9});

    const TMWWTestResult removed(Samples({&s1, &s2, &nine}));
    EXPECT_EQ(removed.Status, 0);
    EXPECT_EQ(removed.Message, "Some samples have fewer than 10 observations; these have been removed");
    EXPECT_EQ(removed.Samples->Count(), 2);
    EXPECT_EQ(removed.TotalN, 21);
    EXPECT_EQ(removed.Df1, 2);
    EXPECT_NEAR(removed.W, twoSampleW, 1e-9);
    EXPECT_NEAR(removed.P, 0.144989816677229, 1e-10); // pchisq(W, 2, lower.tail=FALSE)

    const TMWWTestResult tooFew(Samples({&s1, &nine}));
    EXPECT_EQ(tooFew.Status, ptsFewerThan10);
    EXPECT_EQ(tooFew.W, ResultNotCalculated);
    EXPECT_EQ(tooFew.P, ResultNotCalculated);
}

TEST(MardiaWatsonWheeler, GroupedDataAndTheConsistencyMessage)
{
    SampleData data;
    auto &grouped = data.Circular("grouped", {0, 10, 10, 20, 30, 30, 40, 50, 50, 60});
    grouped.GroupWidth = 10;
    const TMWWTestResult result(Samples({&data.Circular("s1", S1), &grouped}));
    EXPECT_EQ(result.W, ResultGroupedData);
    EXPECT_EQ(result.P, ResultGroupedData);

    EXPECT_STREQ(EZavInvalidMWWRAll(0.5).what(),
                 "The overall R for the uniform scores of the Mardia-Watson-Wheeler test equals 0.5, not 0. "
                 "This indicates a problem with the calculations.\r\n\r\nPlease report this to the authors "
                 "(using the \"Report\" button). Thank you");
}

TEST(WatsonU2TwoSample, AgreesWithRWithoutTies)
{
    struct Case {
        const std::vector<double> &second;
        double u2; // watson.two.test(circular(S1, units="degrees"), circular(second, ...))$statistic
        int32_t m, n;
        const char *band; // from the (m, n) row of the table
    } const cases[] = {
        {S2, 0.145743145743146, 10, 11, "0.2 > p > 0.1"},
        {S3, 0.291287878787879, 10, 12, "< 0.005"},
    };
    for (const Case &c : cases) {
        SampleData data;
        const TWatsonU2TestResult result(Samples({&data.Circular("s1", S1), &data.Circular("s", c.second)}));
        EXPECT_NEAR(result.U2, c.u2, 1e-12);
        EXPECT_EQ(result.Df1, c.m);
        EXPECT_EQ(result.Df2, c.n);
        EXPECT_EQ(result.P, -1);
        EXPECT_EQ(result.PText, c.band);
    }
}

TEST(WatsonU2TwoSample, TiesSmallSamplesAndGroupedData)
{
    SampleData data;
    const auto &s1 = data.Circular("s1", S1);
    const TWatsonU2TestResult same(Samples({&s1, &data.Circular("copy", S1)}));
    EXPECT_NEAR(same.U2, 0, 1e-15);
    EXPECT_EQ(same.PText, "> 0.5");

    // One tie across the samples (30), by hand from the tie-weighted sums:
    // d = 1/5, 2/5, 2/5 (t = 2), 3/5, 4/5, 3/5, 2/5, 1/5, 0;
    // sum t d = 20/5, sum t d^2 = 52/25; U2 = 25/100 (52/25 - 4^2/10) = 0.12.
    const TWatsonU2TestResult tie(
        Samples({&data.Circular("a", {10, 20, 30, 40, 50}), &data.Circular("b", {30, 60, 70, 80, 90})}));
    EXPECT_NEAR(tie.U2, 0.12, 1e-15);

    const TWatsonU2TestResult four(Samples({&s1, &data.Circular("four", {1, 2, 3, 4})}));
    EXPECT_EQ(four.Status, ptsFewerThan5);
    EXPECT_EQ(four.U2, ResultNotCalculated);
    EXPECT_EQ(four.PText, "*****");

    auto &grouped = data.Circular("grouped", {0, 10, 10, 20, 30, 30});
    grouped.GroupWidth = 10;
    const TWatsonU2TestResult onGroups(Samples({&s1, &grouped}));
    EXPECT_EQ(onGroups.U2, ResultGroupedData);
    EXPECT_EQ(onGroups.PText, "-----");
}

TEST(MultisampleTests, OneSampleIsNotCompared)
{
    SampleData data;
    const auto &s1 = data.Circular("s1", S1);
    const TMWWTestResult mww(Samples({&s1}));
    EXPECT_EQ(mww.W, ResultNotCalculated);
    EXPECT_EQ(mww.P, ResultNotCalculated);
    const TWatsonU2TestResult u2(Samples({&s1}));
    EXPECT_EQ(u2.U2, ResultNotCalculated);
    EXPECT_EQ(u2.PText, "*****");
}

TEST(WatsonU2TwoSample, AxialSamplesAreComparedAsEntered)
{
    // 10 and 190 are one axis: as axial data the two samples are identical.
    SampleData data;
    const auto &a = data.Circular("a", {10, 40, 70, 100, 130}, vtAxial);
    const auto &b = data.Circular("b", {190, 220, 250, 280, 310}, vtAxial);
    const TWatsonU2TestResult result(Samples({&a, &b}));
    EXPECT_NEAR(result.U2, 0, 1e-15);
}
