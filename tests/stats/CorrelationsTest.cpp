// Circular-circular and circular-linear correlation. References come from
// R 4 by the expressions in the comments: the circular-circular rho by its
// defining sums and, independently, by the pairwise form
// sum_{i,j} sin(a_i - a_j) sin(b_i - b_j) / sqrt(sum sin^2(a_i - a_j) sum sin^2(b_i - b_j));
// the circular-linear R and p by lm() of the linear variable on cos and sin
// of the angle, on Fisher's wind direction and ozone data (circular::fisherB18).

#include "stats/Correlations.h"

#include "SampleBuilder.h"
#include "base/Exceptions.h"
#include "foundation/StatusCtrls.h"
#include "stats/CorrelationMath.h"
#include "stats/PairTestList.h"
#include "stats/ResultValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace zav;
using namespace zavtest;

namespace {

const std::vector<double> WindDirection = {327, 91, 88, 305, 344, 270, 67, 21, 281, 8,
                                           204, 86, 333, 18, 57, 6, 11, 27, 84};
const std::vector<double> Ozone = {28.0, 85.2, 80.5, 4.7,  45.9, 12.7, 72.5, 56.6, 31.5, 112.0,
                                   20.0, 72.5, 16.0, 45.9, 32.6, 56.6, 52.6, 91.8, 55.2};

const std::vector<double> PairsA = {10, 35, 60, 80, 120, 150, 200, 230, 290, 330};
const std::vector<double> PairsB = {25, 40, 90, 70, 150, 140, 230, 260, 280, 350};

std::vector<double> radians(const std::vector<double> &degrees)
{
    std::vector<double> r;
    for (double d : degrees)
        r.push_back(d * std::numbers::pi / 180);
    return r;
}

} // namespace

TEST(CircLinCorrelation, WindAndOzoneAgreeWithTheRegressionF)
{
    // fit <- summary(lm(x ~ cos(t) + sin(t))), t = theta*pi/180:
    // sqrt(fit$r.squared) = 0.722491999669737, F = 8.73621574012259 on 2 and 16
    // df, pf(F, 2, 16, lower.tail=FALSE) = 0.00272559780972824. (Without the
    // factor 2 in F's denominator p would be 9.5e-5.)
    SampleData data;
    const auto &theta = data.Circular("wind", WindDirection);
    const auto &ozone = data.Linear("ozone", Ozone);
    const TCircLinCorrTestResult result(Samples({&theta}), false, ozone);
    EXPECT_EQ(result.Status, 0);
    EXPECT_TRUE(result.IsCorrelation);
    EXPECT_EQ(result.LinVar, &ozone);
    EXPECT_EQ(result.TotalN, 19);
    EXPECT_NEAR(result.R, 0.722491999669737, 1e-12);
    EXPECT_NEAR(result.P, 0.00272559780972824, 1e-12);
}

TEST(CircLinCorrelation, PearsonCorrelationEdges)
{
    // cor(c(1, 2, 3, 4), c(2, 4, 5, 9)) = 11/sqrt(5 * 26) = 0.96476...
    const std::vector<double> x = {1, 2, 3, 4}, y = {2, 4, 5, 9};
    EXPECT_NEAR(HugeArrayCorrelation(x, y), 11 / std::sqrt(5.0 * 26), 1e-15);
    EXPECT_EQ(HugeArrayCorrelation(x, std::vector<double>{3, 3, 3, 3}), ResultNotCalculated);
    EXPECT_EQ(HugeArrayCorrelation({}, {}), ResultNotCalculated);
    EXPECT_THROW(HugeArrayCorrelation(x, std::vector<double>{1, 2}), ERangeError);
}

TEST(CircLinCorrelation, UndefinedCases)
{
    SampleData data;
    const auto &theta = data.Circular("theta", {10, 80, 150, 220, 290});
    const TCircLinCorrTestResult constant(Samples({&theta}), false, data.Linear("constant", {4, 4, 4, 4, 4}));
    EXPECT_EQ(constant.R, ResultNotCalculated);
    EXPECT_EQ(constant.P, ResultNotCalculated);
    EXPECT_EQ(constant.PText, "*****");

    // Three pairs are fitted exactly by the two regressors and a constant.
    const TCircLinCorrTestResult three(Samples({&theta}), false,
                                       data.Linear("three", {1, 5, Missing, 2, Missing}));
    EXPECT_EQ(three.TotalN, 3);
    EXPECT_EQ(three.R, ResultNotCalculated);
    EXPECT_EQ(three.P, ResultNotCalculated);

    const TCircLinCorrTestResult shorter(Samples({&theta}), false, data.Linear("shorter", {1, 2, 3, 4}));
    EXPECT_EQ(shorter.Status, ptsUnequalCounts);
    EXPECT_EQ(shorter.R, ResultNotCalculated);

    // x = 3 cos(theta) + 2: a perfect fit, p exactly 0.
    std::vector<double> x;
    for (double d : {10, 80, 150, 220, 290})
        x.push_back(3 * std::cos(d * std::numbers::pi / 180) + 2);
    const TCircLinCorrTestResult perfect(Samples({&theta}), false, data.Linear("perfect", x));
    EXPECT_EQ(perfect.R, 1);
    EXPECT_EQ(perfect.P, 0);
}

TEST(CircLinCorrelation, TheNoGroupSampleKeepsTheCasesWithoutGroup)
{
    SampleData data;
    const std::vector<double> angles = {10, 80, 150, 220, 290, 40, 120, 200, 300, 350, 30, 100, 250, 330};
    const std::vector<double> x = {1, 3, 2, 5, 4, 7, 6, 9, 8, 1, 2, 6, 4, 3};
    const std::vector<std::string> labels = {"a", "", "a", "", "b", "", "a", "", "b", "", "a", "", "b", ""};
    const auto &theta = data.Circular("theta", angles);
    const auto &lin = data.Linear("x", x);
    const auto &group = data.Group("g", labels);

    // The same correlation over the seven cases without a group, by hand.
    std::vector<double> s, c, xs;
    for (size_t i = 0; i < angles.size(); ++i) {
        if (!labels[i].empty())
            continue;
        s.push_back(std::sin(angles[i] * std::numbers::pi / 180));
        c.push_back(std::cos(angles[i] * std::numbers::pi / 180));
        xs.push_back(x[i]);
    }
    const TCircLinCorrTestResult noGroup(Samples({&theta}, &group, MissingGroupName), false, lin);
    EXPECT_EQ(noGroup.TotalN, 7);
    EXPECT_DOUBLE_EQ(noGroup.R, CircLinCorrelation(s, c, xs).R);

    const TCircLinCorrTestResult groupA(Samples({&theta}, &group, "a"), false, lin);
    EXPECT_EQ(groupA.TotalN, 4);
}

TEST(CircCircCorrelation, RhoAgreesWithItsPairwiseDefinition)
{
    // fl(a, b) by the defining sums = pw(a, b) by the pairwise form
    SampleData data;
    const TCircCircCorrTestResult result(Samples({&data.Circular("a", PairsA), &data.Circular("b", PairsB)}), false);
    EXPECT_EQ(result.TotalN, 10);
    EXPECT_NEAR(result.Rho, 0.916049739042721, 1e-12);
    EXPECT_EQ(result.PText, "-");
    EXPECT_EQ(result.P, -1);
}

TEST(CircCircCorrelation, JackknifeIntervalHasTheStandardWidth)
{
    // loo <- sapply(1:n, function(k) fl(a[-k], b[-k])); v <- mean((loo - mean(loo))^2)
    // centre n*rho - (n-1)*mean(loo), half-width 1.96*sqrt((n-1)*v)
    struct Case {
        const char *what;
        std::vector<double> a, b;
        double rho, centre, halfWidth;
        const char *text;
    } const cases[] = {
        {"strong", PairsA, PairsB, 0.916049739042721, 0.916214798760443, 0.0525599110123367, "< 0.05"},
        // 1.96*sqrt(v/n) = 0.0335 would call this one significant.
        {"weak",
         {356, 143, 42, 25, 88, 285, 122, 350, 60, 165, 62, 83},
         {48, 135, 53, 178, 113, 115, 282, 13, 193, 198, 359, 61},
         0.0583032298454823,
         0.0568814222812379,
         0.3849356625205538,
         "ns"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const auto a = radians(c.a), b = radians(c.b);
        const TJackknifeVerdict verdict = CircCircJackknife(a, b, CircCircRho(a, b));
        EXPECT_NEAR(CircCircRho(a, b), c.rho, 1e-12);
        EXPECT_NEAR(verdict.Centre, c.centre, 1e-12);
        EXPECT_NEAR(verdict.HalfWidth, c.halfWidth, 1e-12);
        EXPECT_EQ(verdict.Text, c.text);

        SampleData data;
        const TCircCircCorrTestResult result(Samples({&data.Circular("a", c.a), &data.Circular("b", c.b)}), true);
        EXPECT_EQ(result.PText, c.text);
        EXPECT_EQ(result.P, -1);
    }
}

TEST(CircCircCorrelation, LeaveOneOutValuesMatchRecalculation)
{
    // Five pairs: each of the five leave-one-out sets holds four pairs.
    const auto a = radians({10, 50, 100, 200, 300});
    const auto b = radians({20, 70, 90, 230, 280});
    TCircPairSums all;
    for (size_t i = 0; i < a.size(); ++i)
        all.Add(a[i], b[i]);
    for (size_t k = 0; k < a.size(); ++k) {
        TCircPairSums rest = all;
        rest.Remove(a[k], b[k]);
        std::vector<double> ra, rb;
        for (size_t i = 0; i < a.size(); ++i)
            if (i != k) {
                ra.push_back(a[i]);
                rb.push_back(b[i]);
            }
        EXPECT_EQ(rest.M, 4);
        EXPECT_NEAR(rest.Rho(), CircCircRho(ra, rb), 1e-14) << k;
    }
}

TEST(CircCircCorrelation, EdgeCases)
{
    SampleData data;
    const auto &a = data.Circular("a", PairsA);
    const TCircCircCorrTestResult same(Samples({&a, &data.Circular("copy", PairsA)}), false);
    EXPECT_NEAR(same.Rho, 1, 1e-12);

    const TCircCircCorrTestResult constant(
        Samples({&data.Circular("constant", std::vector<double>(10, 45)), &a}), false);
    EXPECT_EQ(constant.Rho, 0);

    // No case where both are present.
    const auto &firstHalf = data.Circular("first", {10, 20, Missing, Missing});
    const auto &secondHalf = data.Circular("second", {Missing, Missing, 30, 40});
    const TCircCircCorrTestResult none(Samples({&firstHalf, &secondHalf}), true);
    EXPECT_EQ(none.TotalN, 0);
    EXPECT_EQ(none.Rho, ResultNotCalculated);
    EXPECT_EQ(none.PText, "*****");

    // Two pairs leave one pair per jackknife set: no verdict.
    const TCircCircCorrTestResult two(
        Samples({&data.Circular("x", {10, 20, Missing}), &data.Circular("y", {15, 40, 50})}), true);
    EXPECT_EQ(two.TotalN, 2);
    EXPECT_EQ(two.PText, "*****");
    EXPECT_EQ(two.P, ResultNotCalculated);

    const TCircCircCorrTestResult unequal(Samples({&a, &data.Circular("short", {1, 2, 3})}), false);
    EXPECT_EQ(unequal.Status, ptsUnequalCounts);
    EXPECT_EQ(unequal.Rho, ResultNotCalculated);
    EXPECT_EQ(PairTestStatusText(unequal.Status), "Can't calculate; samples have different numbers of observations");
}

TEST(CircCircCorrelation, AxialAnglesAreReducedToHalfACircle)
{
    // 190 is the axis of 10: the axial variable correlates with the angles
    // reduced into [0, 180) as if they had been entered so.
    SampleData data;
    const auto &axial = data.Circular("axial", {190, 35, 240, 80, 300, 150, 20, 230, 110, 330}, vtAxial);
    const auto &reduced = data.Circular("reduced", {10, 35, 60, 80, 120, 150, 20, 50, 110, 150});
    const auto &b = data.Circular("b", PairsB);
    const TCircCircCorrTestResult fromAxial(Samples({&axial, &b}), false);
    const TCircCircCorrTestResult fromReduced(Samples({&reduced, &b}), false);
    EXPECT_NEAR(fromAxial.Rho, fromReduced.Rho, 1e-12);
}

TEST(CircCircCorrelation, TheJackknifeCanBeCancelled)
{
    SampleData data;
    std::vector<double> a, b;
    for (int i = 0; i < 250; ++i) {
        a.push_back(i * 1.4);
        b.push_back(i * 1.3);
    }
    const auto &va = data.Circular("a", a);
    const auto &vb = data.Circular("b", b);
    AbortConfirmingStatusBar bar;
    StatusCtrls = std::make_unique<TStatusCtrls>(bar);

    // One abort point per 100 leave-one-out values.
    TCircCircCorrTestResult(Samples({&va, &vb}), true);
    EXPECT_EQ(bar.pumps, 3);

    TPairTestList list(ptkCircCircCorrelation, 3);
    list.Jackknife = true;
    StatusCtrls->AbortRequested = true;
    EXPECT_THROW(list.RunTest(Samples({&va, &vb}), -1, -1, 0), EAbort);
    EXPECT_EQ(list.Count(), 0);
    StatusCtrls.reset();
}
