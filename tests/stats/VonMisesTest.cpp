// Reference values from R 4.2 with the circular package, printed with
// sprintf("%.15g", ...). The distribution function is checked against
// numerical integration of the density:
//   F <- function(theta, mu, k) integrate(function(t) exp(k*(cos(t-mu)-1)),
//          0, theta, rel.tol=1e-12, subdivisions=1000)$value /
//          (2*pi*besselI(k, 0, TRUE))
#include "stats/VonMises.h"

#include "base/Exceptions.h"
#include "base/RandomDeviates.h"
#include "foundation/MessageSink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <numbers>
#include <random>
#include <vector>

using namespace zav;

namespace {

constexpr double pi = std::numbers::pi;

struct Reference {
    const char *rExpression;
    std::function<long double()> call;
    double expected;
};

// The Bessel approximations hold about seven digits; the distribution
// function inherits that, amplified by the upward recurrence of I_n at
// large kappa.
void checkTable(const std::vector<Reference> &table, double tolerance, bool relative)
{
    for (const Reference &row : table) {
        SCOPED_TRACE(row.rExpression);
        const double got = static_cast<double>(row.call());
        const double scale = relative ? std::fabs(row.expected) : 1.0;
        EXPECT_NEAR(got, row.expected, tolerance * scale);
    }
}

// Uniform numbers from a script, for following one path of the generator.
TUniformSource scripted(std::deque<double> values)
{
    return [values]() mutable {
        const double v = values.front();
        values.pop_front();
        return v;
    };
}

} // namespace

TEST(VonMises, BesselFunctionsAgreeWithR)
{
    checkTable({
                   {"besselI(1,0)", [] { return BesselI0(1); }, 1.26606587775201},
                   {"besselI(3.7,0)", [] { return BesselI0(3.7); }, 8.7386175241694},
                   {"besselI(3.7,0)", [] { return BesselI0(-3.7); }, 8.7386175241694},
                   {"besselI(10,0)", [] { return BesselI0(10); }, 2815.71662846626},
                   {"besselI(1,1)", [] { return BesselI1(1); }, 0.565159103992485},
                   {"besselI(3.7,1)", [] { return BesselI1(3.7); }, 7.43574579653534},
                   {"besselI(10,1)", [] { return BesselI1(10); }, 2670.98830370126},
                   {"-besselI(10,1)", [] { return BesselI1(-10); }, -2670.98830370126},
                   {"besselI(3,2)", [] { return BesselIn(2, 3); }, 2.24521244092995},
                   {"besselI(10,5)", [] { return BesselIn(5, 10); }, 777.18828640326},
                   {"besselI(700,0,TRUE)*exp(700)", [] { return BesselI0(700); }, 1.52959334767187e+302},
                   // Beyond the range of double: long double carries it.
                   {"besselI(11000,0,TRUE)", [] { return BesselI0(11000) * std::exp(-11000.0L); },
                    0.00380380862312825},
               },
               3e-7, true);
}

TEST(VonMises, BesselInSpecialCases)
{
    EXPECT_EQ(BesselIn(0, 2), BesselI0(2));
    EXPECT_EQ(BesselIn(1, 2), BesselI1(2));
    EXPECT_EQ(BesselIn(-5, 10), BesselIn(5, 10));
    // Far beyond x the recurrence turns negative: reported as 0.
    // (besselI(0.5, 4) = 0.000164805549854824 is lost to the instability.)
    EXPECT_EQ(BesselIn(12, 0.5), 0);
    // I_n(0) = 0 for n >= 1, without dividing by zero.
    EXPECT_EQ(BesselIn(3, 0), 0);
}

TEST(VonMises, DistributionFunctionAgreesWithIntegration)
{
    checkTable({
                   {"F(0.5,0,0.3)", [] { return VonMisesCDF(0.5, 0, 0.3); }, 0.103759096534658},
                   {"F(2*pi/3,0,1)", [] { return VonMisesCDF(2 * pi / 3, 0, 1); }, 0.44174601245552},
                   // 90 degrees in long double: sin(2 theta) all but vanishes, and
                   // the terms after it still count.
                   {"F(pi/2,0,1)",
                    [] { return VonMisesCDF(90 * std::numbers::pi_v<long double> / 180, 0, 1); },
                    0.390246095882265},
                   {"F(pi/2,0,2)", [] { return VonMisesCDF(pi / 2, 0, 2); }, 0.4624765583466},
                   {"F(3,0,5)", [] { return VonMisesCDF(3, 0, 5); }, 0.499994331340078},
                   {"F(6,0,20)", [] { return VonMisesCDF(6, 0, 20); }, 0.604909992247187},
                   {"F(3,0,100)", [] { return VonMisesCDF(3, 0, 100); }, 0.5},
                   {"F(0.5,0,11000)", [] { return VonMisesCDF(0.5, 0, 11000); }, 0.5},
                   {"F(0.02,0,11000)", [] { return VonMisesCDF(0.02, 0, 11000); }, 0.482027935423204},
                   {"F(1,2,2)", [] { return VonMisesCDF(1, 2, 2); }, 0.0931124694142857},
                   // theta = mu: the mass between 0 and the mean.
                   {"F(2,2,2)", [] { return VonMisesCDF(2, 2, 2); }, 0.482690206369322},
                   {"F(4,1,0.5)", [] { return VonMisesCDF(4, 1, 0.5); }, 0.715603496834709},
                   {"F(5,5.5,10)", [] { return VonMisesCDF(5, 5.5, 10); }, 0.0700247517917306},
                   {"F(0.3,6,3)", [] { return VonMisesCDF(0.3, 6, 3); }, 0.148295207156789},
                   {"F(2*pi,1,4)", [] { return VonMisesCDF(2 * pi, 1, 4); }, 1},
                   {"F(2*pi,0,0.2)", [] { return VonMisesCDF(2 * pi, 0, 0.2); }, 1},
                   {"F(2*pi,3,50)", [] { return VonMisesCDF(2 * pi, 3, 50); }, 1},
                   // kappa 0 is the uniform distribution.
                   {"1/4", [] { return VonMisesCDF(pi / 2, 0, 0); }, 0.25},
                   {"uniroot(function(x) F(x,0,2)-0.3, c(0,2*pi), tol=1e-13)$root",
                    [] { return VonMisesInvCDF(0.3, 0, 2); }, 0.666881930349326},
                   {"uniroot(function(x) F(x,1,4)-0.75, c(0,2*pi), tol=1e-13)$root",
                    [] { return VonMisesInvCDF(0.75, 1, 4); }, 1.40962362773298},
               },
               3e-5, false);
}

TEST(VonMises, InverseOutsideTheOpenInterval)
{
    EXPECT_DOUBLE_EQ(static_cast<double>(VonMisesInvCDF(0, 1, 2)), 1 - pi);
    EXPECT_DOUBLE_EQ(static_cast<double>(VonMisesInvCDF(1, 1, 2)), 1 + pi);
}

TEST(VonMises, ConcentrationTooLargeEndsTheOperationWithAMessage)
{
    ScriptedMessageSink sink;
    ScopedMessageSink installed(sink);
    EXPECT_NO_THROW(VonMisesCDF(1, 0, 11000));
    EXPECT_THROW(VonMisesCDF(1, 0, 11000.5), EAbort);
    ASSERT_EQ(sink.Texts().size(), 1u);
    EXPECT_EQ(sink.Texts()[0], "Concentration value too large\r\n\r\nThe von Mises distribution can't be "
                               "calculated for concentration values greater than 11000");
}

TEST(VonMises, ConcentrationEstimate)
{
    checkTable({
                   {"A1inv(0.5)", [] { return VonMisesConcentration(20, 0.5); }, 1.15104166666667},
                   {"A1inv(0.5)-2/(10*A1inv(0.5))", [] { return VonMisesConcentration(10, 0.5); },
                    0.977286010558069},
                   {"A1inv(0.7)", [] { return VonMisesConcentration(16, 0.7); }, 2.00633333333333},
                   {"A1inv(0.9)", [] { return VonMisesConcentration(100, 0.9); }, 5.29100529100529},
                   {"(5-1)^3*A1inv(0.9)/(5^3+5)", [] { return VonMisesConcentration(5, 0.9); },
                    2.6048026048026},
                   {"max(A1inv(0.1)-2/(5*A1inv(0.1)),0)", [] { return VonMisesConcentration(5, 0.1); }, 0},
                   {"A1inv(0)", [] { return VonMisesConcentration(16, 0); }, 0},
                   // Cannot be estimated: perfect concentration, or r = 0 in a
                   // small sample (the correction divides by zero).
                   {"-999", [] { return VonMisesConcentration(20, 1); }, -999},
                   {"-999", [] { return VonMisesConcentration(20, 1 - 1e-13); }, -999},
                   {"-999", [] { return VonMisesConcentration(10, 0); }, -999},
               },
               1e-12, false);
    for (double r : {1.2, -0.1, std::nan("")}) {
        try {
            VonMisesConcentration(20, r);
            ADD_FAILURE() << "no exception for r = " << r;
        } catch (const Exception &e) {
            EXPECT_STREQ(e.what(), "Illegal R value in concentration");
        }
    }
}

TEST(VonMises, RayleighCriticalLength)
{
    // sqrt((-log(0.05)-(2*log(0.05)+log(0.05)^2)/(4*20))/20)
    EXPECT_NEAR(RayleighCriticalR(20, 0.05), 0.384606645301903, 1e-14);
    // sqrt((-log(0.01)-(2*log(0.01)+log(0.01)^2)/(4*8))/8)
    EXPECT_NEAR(RayleighCriticalR(8, 0.01), 0.727173986986827, 1e-14);
}

TEST(VonMises, StripsOfTheDeviateGenerator)
{
    const TVonMisesStrips single = VonMisesStrips(0.5);
    ASSERT_EQ(single.weight.size(), 1u);
    EXPECT_EQ(single.weight[0], 1);

    const long double kappa = 100.4L;
    const TVonMisesStrips strips = VonMisesStrips(kappa);
    ASSERT_EQ(strips.weight.size(), 201u);
    ASSERT_EQ(strips.theta.size(), 202u);
    EXPECT_EQ(strips.theta.front(), 0);
    EXPECT_DOUBLE_EQ(static_cast<double>(strips.theta.back()), pi);
    // Each boundary is where the exponent has dropped by one more.
    for (size_t j = 1; j + 1 < strips.theta.size(); ++j)
        EXPECT_NEAR(static_cast<double>(kappa * (1 - std::cos(strips.theta[j]))), j, 1e-9);
    long double total = 0;
    for (long double w : strips.weight)
        total += w;
    EXPECT_NEAR(static_cast<double>(total), 1, 1e-15);
    EXPECT_GT(strips.weight[0], strips.weight[1]);

    for (long double bad : {100.5L, -1.0L}) {
        try {
            RandomVonMises(bad);
            ADD_FAILURE() << "no exception for kappa " << static_cast<double>(bad);
        } catch (const EMathError &e) {
            EXPECT_STREQ(e.what(), "Invalid Value");
        }
    }
}

TEST(VonMises, IntegrationOfTheDensityKernel)
{
    // integrate(function(t) exp(2*cos(t)), 0, pi)$value = pi * besselI(2, 0)
    EXPECT_NEAR(static_cast<double>(IntegrateVonMises(0, pi / 4, 2) + IntegrateVonMises(pi / 4, pi / 2, 2) +
                                    IntegrateVonMises(pi / 2, pi, 2)),
                pi * 2.27958530233607, 1e-8);
}

TEST(VonMises, DeviateRejectsOnAnEvenRunAndTakesItsSignFromTheLastUniform)
{
    // kappa 0.3: one strip. 0.25 picks it and puts t at 0.75 pi, where
    // h = 0.3 (1 - cos t) = 0.512; 0.1 <= h and 0.6 > 0.1 give a run of
    // two: rejected. 0.5 moves t to pi/2 (h = 0.3); 0.2 and 0.1 descend,
    // 0.4 stops a run of three: accepted, and (0.4 - 0.1)/0.9 < 0.5 makes
    // it negative.
    const long double t = VonMisesDeviate(scripted({0.25, 0.1, 0.6, 0.5, 0.2, 0.1, 0.4}), 0.3L);
    EXPECT_NEAR(static_cast<double>(t), -pi / 2, 1e-15);
}

TEST(VonMises, DeviatesFollowTheDistribution)
{
    // Kolmogorov-Smirnov distance of 20000 deviates from the distribution
    // function; 1.63 / sqrt(n) is the 1% critical value. The seed is fixed,
    // so the outcome is too.
    std::mt19937_64 engine(20240611);
    const TUniformSource uniform = [&engine] {
        return static_cast<double>(engine() >> 11) * 0x1.0p-53;
    };
    for (long double kappa : {0.3L, 2.0L, 30.0L}) {
        SCOPED_TRACE(static_cast<double>(kappa));
        const int n = 20000;
        std::vector<double> angles;
        for (int i = 0; i < n; ++i) {
            const long double d = VonMisesDeviate(uniform, kappa);
            ASSERT_GT(d, -pi - 1e-12);
            ASSERT_LE(d, pi + 1e-12);
            angles.push_back(static_cast<double>(d < 0 ? d + 2 * pi : d));
        }
        std::sort(angles.begin(), angles.end());
        double distance = 0;
        for (int i = 0; i < n; i += 50) {
            const double f = static_cast<double>(VonMisesCDF(angles[i], 0, kappa));
            distance = std::max({distance, std::fabs(f - double(i) / n), std::fabs(f - double(i + 1) / n)});
        }
        EXPECT_LT(distance, 1.63 / std::sqrt(double(n)));
    }
}

TEST(VonMises, UniformRandomStaysBelowOne)
{
    SeedUniformRandom(7);
    const double first = UniformRandom();
    for (int i = 0; i < 1000; ++i) {
        const double u = UniformRandom();
        ASSERT_GE(u, 0);
        ASSERT_LT(u, 1);
    }
    SeedUniformRandom(7);
    EXPECT_EQ(UniformRandom(), first);
    EXPECT_NO_THROW(RandomVonMises(5));
}

// The inverse for many probabilities must give the angles of the one-by-one
// bisection: the plots drawn from it must not move. Each set goes in
// sorted, as a plot asks, and in an order that goes down and up.
TEST(VonMises, InverseOfManyProbabilitiesMatchesTheOneByOneInverse)
{
    const auto spread = [](int points) {
        std::vector<double> p = {0, 1e-12, 0.5, 1 - 1e-12, 1};
        for (int j = 1; j <= points; ++j)
            p.push_back(double(j) / double(points + 1));
        return p;
    };
    // Neighbours closer than the tolerance share all but the last
    // bisection steps, and some stop on the same angle.
    std::vector<double> close;
    for (int j = 0; j < 300; ++j)
        close.push_back(0.3 + j * 3e-10);
    for (int j = 0; j < 300; ++j)
        close.push_back(0.9 + j * 7e-8);
    struct Case {
        long double kappa;
        long double mu;
        std::vector<double> p;
    };
    const std::vector<Case> cases = {{0, pi, spread(50)},     {0.05, pi, spread(400)}, {0.7, pi, spread(400)},
                                     {1.5, pi, spread(600)},  {4, 2.5, spread(400)},   {20, pi, spread(300)},
                                     {150, pi, spread(120)},  {150, 0, spread(60)},    {700, pi, spread(40)},
                                     {0.7, 1, close},         {40, 1, close}};
    for (const Case &c : cases) {
        std::vector<double> p = c.p;
        std::sort(p.begin(), p.end());
        std::vector<double> mixed = p;
        std::reverse(mixed.begin(), mixed.begin() + mixed.size() / 2);
        for (const std::vector<double> &order : {p, mixed}) {
            const std::vector<double> fast = VonMisesInvCDFs(order, c.mu, c.kappa);
            ASSERT_EQ(fast.size(), order.size());
            for (size_t i = 0; i < order.size(); ++i) {
                SCOPED_TRACE(testing::Message() << "kappa " << double(c.kappa) << " mu " << double(c.mu) << " p "
                                                << order[i]);
                EXPECT_NEAR(fast[i], double(VonMisesInvCDF(order[i], c.mu, c.kappa)), 1e-9);
            }
        }
    }
}

// The progress a user sees rises while the work goes on and ends at the
// count; a cancel at the first report ends the work there.
TEST(VonMises, InverseOfManyProbabilitiesShowsItsProgressAndCanBeStopped)
{
    const std::vector<double> p(40000, 0.25);
    std::vector<size_t> reports;
    VonMisesInvCDFs(p, pi, 2, [&](size_t done) { reports.push_back(done); });
    EXPECT_GT(reports.size(), 1u);
    EXPECT_EQ(std::adjacent_find(reports.begin(), reports.end(), std::greater_equal<>()), reports.end());
    EXPECT_EQ(reports.back(), p.size());
    int calls = 0;
    EXPECT_THROW(VonMisesInvCDFs(p, pi, 2,
                                 [&](size_t) {
                                     ++calls;
                                     throw EAbort();
                                 }),
                 EAbort);
    EXPECT_EQ(calls, 1);

    ScriptedMessageSink sink;
    ScopedMessageSink installed(sink);
    EXPECT_THROW(VonMisesInvCDFs(p, pi, 11000.5), EAbort);
    EXPECT_NO_THROW(VonMisesInvCDFs(std::vector<double>{0, 1}, pi, 11000.5));
}
