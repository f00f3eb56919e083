// The one-sample tests over plain numbers: probabilities and their limits,
// the critical-value tables with their interpolation, and the band texts.
// Reference values from R 4.2 (package circular 0.4-95) where noted:
//   vt  <- function(n, V) { u <- V*sqrt(2*n); 1 - pnorm(u) + dnorm(u)*((3*u-u^3)/(16*n)
//            + (15*u+305*u^3-125*u^5+9*u^7)/(4608*n^2)) }
//   ray <- function(n, r) { z <- n*r^2; exp(-z)*(1+(2*z-z^2)/(4*n)
//            -(24*z-132*z^2+76*z^3-9*z^4)/(288*n^2)) }
#include "stats/OneSampleTests.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zav;

TEST(OneSampleTests, RayleighCorrectsBelowFiftyCasesOnly)
{
    // sprintf("%.15g", ray(49, 0.3)); exp(-50*0.09)
    const TRayleighResult at49 = RayleighTest(49, 0.3);
    EXPECT_NEAR(at49.Z, 4.41, 1e-12);
    EXPECT_NEAR(at49.P, 0.0114845876445974, 1e-15);
    const TRayleighResult at50 = RayleighTest(50, 0.3);
    EXPECT_NEAR(at50.Z, 4.5, 1e-12);
    EXPECT_NEAR(at50.P, 0.0111089965382423, 1e-15);
    // ray(10, 1) = -2.9e-06: a correction below zero is no probability.
    // rayleigh.test(circular(rep(0,10), units="degrees"))$p.value is 0 too.
    EXPECT_EQ(RayleighTest(10, 1).P, 0);
    EXPECT_EQ(RayleighTest(5, 0).P, 1);
}

TEST(OneSampleTests, VTestProbabilityStaysWithinZeroAndOne)
{
    // vt(6, 1) = -2.98e-05 and vt(6, -1) = 1.0000298: six identical angles
    // on the expected mean and against it; R's rayleigh.test with mu
    // reports 0 and 1.
    const TVTestResult on = VTest(6, 1, 0, 0);
    EXPECT_NEAR(on.V, 1, 1e-15);
    EXPECT_NEAR(on.U, 3.4641016151377544, 1e-14);
    EXPECT_EQ(on.P, 0);
    EXPECT_EQ(VTest(6, 1, 180, 0).P, 1);
    // vt(20, 0.3): r = 0.6 at 60 degrees from the expected 0.
    const TVTestResult inside = VTest(20, 0.6, 60, 0);
    EXPECT_NEAR(inside.V, 0.3, 1e-15);
    EXPECT_NEAR(inside.P, 0.0286492708166185, 1e-12);
    // No mean direction: no component along the expected one.
    const TVTestResult none = VTest(8, 0, -999, 90);
    EXPECT_EQ(none.V, 0);
    EXPECT_NEAR(none.P, 0.5, 1e-15);
}

TEST(OneSampleTests, RaoStatisticOfEvenSpacingIsZero)
{
    EXPECT_EQ(RaoSpacingStatistic(std::vector<double>{0, 90, 180, 270}), 0);
    // Spacings 10, 10, 340 against 120: (110 + 110 + 220) / 2.
    EXPECT_DOUBLE_EQ(RaoSpacingStatistic(std::vector<double>{0, 10, 20}), 220);
}

TEST(OneSampleTests, RaoCriticalValuesComeFromTheTableOrBetweenItsRows)
{
    const std::array<double, 7> row4{221.14, 186.45, 168.02, 111.72, 61.41, 48.62, 27.86};
    const std::array<double, 7> row50{160.53, 151.70, 147.05, 130.93, 115.37, 111.08, 103.17};
    const std::array<double, 7> row1000{138.84, 136.94, 135.92, 132.36, 128.83, 127.83, 125.97};
    EXPECT_EQ(RaoCriticalValues(4), row4);
    EXPECT_EQ(RaoCriticalValues(50), row50);
    EXPECT_EQ(RaoCriticalValues(1000), row1000);
    EXPECT_EQ(RaoCriticalValues(1200), row1000);

    // N = 55 lies between the rows for 50 and 60, linear in 1000/n:
    // f = (20 - 1000/55) / (20 - 1000/60), value = T60 + (1 - f)(T50 - T60).
    const std::array<double, 7> row60{158.15, 150.12, 145.88, 131.18, 116.96, 113.02, 105.75};
    const double f = (20 - 1000.0 / 55) / (20 - 1000.0 / 60);
    const std::array<double, 7> got = RaoCriticalValues(55);
    for (size_t j = 0; j < 7; ++j)
        EXPECT_NEAR(got[j], row60[j] + (1 - f) * (row50[j] - row60[j]), 1e-12) << j;
    EXPECT_NEAR(got[0], 159.2318181818182, 1e-9);
}

TEST(OneSampleTests, RaoBands)
{
    const std::array<double, 7> row4 = RaoCriticalValues(4);
    const std::vector<std::pair<double, std::string>> cases = {
        {0, "> 0.99"},           {27.86, "0.99 > p > 0.95"}, {50, "0.95 > p > 0.90"},
        {61.41, "0.90 > p > 0.50"}, {120, "0.50 > p > 0.10"}, {170, "0.10 > p > 0.05"},
        {186.45, "< 0.05"},      {221.14, "< 0.01"},         {300, "< 0.01"},
    };
    for (const auto &[u, text] : cases)
        EXPECT_EQ(RaoBandTexts[size_t(RaoBand(u, row4))], text) << u;
}

TEST(OneSampleTests, WatsonCriticalValues)
{
    const std::array<double, 8> uniform{0.069, 0.105, 0.131, 0.152, 0.187, 0.222, 0.268, 0.304};
    EXPECT_EQ(WatsonCriticalValues(false, 3), uniform);
    const std::array<double, 8> kappa1{0.035, 0.049, 0.059, 0.066, 0.079, 0.092, 0.110, 0.122};
    EXPECT_EQ(WatsonCriticalValues(true, 1), kappa1);

    // kappa 0.75 between the rows for 0.5 and 1, linear in 1000/kappa.
    const std::array<double, 8> kappaHalf{0.031, 0.042, 0.050, 0.056, 0.066, 0.077, 0.090, 0.100};
    const double f = (2000 - 1000 / 0.75) / (2000 - 1000);
    const std::array<double, 8> got = WatsonCriticalValues(true, 0.75);
    for (size_t j = 0; j < 8; ++j)
        EXPECT_NEAR(got[j], kappa1[j] + (1 - f) * (kappaHalf[j] - kappa1[j]), 1e-15) << j;

    // Above 4 the last row stands for an infinite kappa.
    const std::array<double, 8> kappa4{0.047, 0.067, 0.082, 0.093, 0.113, 0.132, 0.158, 0.178};
    const std::array<double, 8> limit{0.048, 0.069, 0.084, 0.096, 0.117, 0.137, 0.164, 0.184};
    const std::array<double, 8> at8 = WatsonCriticalValues(true, 8);
    for (size_t j = 0; j < 8; ++j)
        EXPECT_NEAR(at8[j], limit[j] + 0.5 * (kappa4[j] - limit[j]), 1e-12) << j;
}

TEST(OneSampleTests, WatsonBands)
{
    const std::array<double, 8> uniform = WatsonCriticalValues(false, 0);
    const std::vector<std::pair<double, std::string>> cases = {
        {0.01, "> 0.5"},          {0.069, "0.5 > p > 0.25"}, {0.11, "0.25 > p > 0.15"},
        {0.14, "0.15 > p > 0.1"}, {0.16, "0.1 > p > 0.05"},  {0.187, "< 0.05"},
        {0.25, "< 0.025"},        {0.27, "< 0.01"},          {0.304, "< 0.005"},
    };
    for (const auto &[u2, text] : cases)
        EXPECT_EQ(WatsonBandTexts[size_t(WatsonBand(u2, uniform))], text) << u2;
}

TEST(OneSampleTests, KuiperBandsStartAtTheirLimits)
{
    const std::vector<std::pair<double, std::string>> cases = {
        {1.536, "> 0.15"}, {1.537, "0.15 > p > 0.10"}, {1.62, "0.10 > p > 0.05"},
        {1.747, "< 0.05"}, {1.862, "< 0.025"},         {2.001, "< 0.01"},
    };
    for (const auto &[v, text] : cases)
        EXPECT_EQ(KuiperBandTexts[size_t(KuiperBand(v))], text) << v;
}
