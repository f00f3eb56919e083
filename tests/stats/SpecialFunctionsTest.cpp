// Reference values from R 4.2 (printed with sprintf("%.17g", ...)); the R
// expression behind each row is its label.
#include "stats/Matrices.h"
#include "stats/SpecialFunctions.h"

#include "base/Exceptions.h"
#include "base/SafeMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <algorithm>
#include <string>

using namespace zav;

namespace {

// One row of the comparison with R. The call is wrapped in a function without arguments, so that
// functions with different parameter lists fit one table and run only when the loop reaches them.
struct Reference {
    const char *rExpression;
    std::function<double()> call;
    double expected;
};

// Every row is checked relatively; the tails reach down to 1e-164.
double relativeError(double got, double expected)
{
    // The floor of 1e-300 keeps an expected 0 from dividing by zero. It lies far below the
    // smallest value in the table, about 1.9e-164, so it does not loosen the check of any row.
    return std::fabs(got - expected) / std::max(std::fabs(expected), 1e-300);
}

} // namespace

TEST(SpecialFunctions, AgreeWithR)
{
    // The arguments are not in R's order: pgamma(2, 3) is IncGammaP(3, 2), and pchisq, pf and
    // pbeta likewise take x first where the functions here take it last. LnGammaFunc gives the
    // logarithm of the absolute value: gamma(-2.5) is about -0.945, and the row expects -0.056.
    // Base R has no error function, so those rows are written with pnorm, using erf(x) =
    // 2*pnorm(x*sqrt(2)) - 1.
    const Reference table[] = {
        {"gamma(5)", [] { return GammaFunc(5); }, 24},
        {"gamma(0.5)", [] { return GammaFunc(0.5); }, 1.7724538509055161},
        {"gamma(-0.5)", [] { return GammaFunc(-0.5); }, -3.5449077018110322},
        {"gamma(1e-5)", [] { return GammaFunc(1e-5); }, 99999.422794225553},
        {"gamma(-0.01)", [] { return GammaFunc(-0.01); }, -100.58719796441079},
        {"gamma(2.5)", [] { return GammaFunc(2.5); }, 1.329340388179137},
        {"gamma(10.3)", [] { return GammaFunc(10.3); }, 716430.68906237779},
        {"gamma(-12.7)", [] { return GammaFunc(-12.7); }, -1.3570129246842711e-09},
        {"gamma(25.5)", [] { return GammaFunc(25.5); }, 3.0867705405286649e+24},
        {"gamma(-20.25)", [] { return GammaFunc(-20.25); }, -8.5690326638851019e-19},
        {"gamma(170.5)", [] { return GammaFunc(170.5); }, 5.5620924145600654e+305},
        {"lgamma(100)", [] { return LnGammaFunc(100); }, 359.1342053695754},
        {"lgamma(0.5)", [] { return LnGammaFunc(0.5); }, 0.57236494292470008},
        {"lgamma(1e-5)", [] { return LnGammaFunc(1e-5); }, 11.512919692895826},
        {"lgamma(1.5)", [] { return LnGammaFunc(1.5); }, -0.12078223763524518},
        {"lgamma(2.7)", [] { return LnGammaFunc(2.7); }, 0.43482055365510458},
        {"lgamma(7.3)", [] { return LnGammaFunc(7.3); }, 7.1478925230222492},
        {"lgamma(20)", [] { return LnGammaFunc(20); }, 39.339884187199495},
        {"lgamma(-0.02)", [] { return LnGammaFunc(-0.02); }, 3.9238995549922238},
        {"lgamma(-2.5)", [] { return LnGammaFunc(-2.5); }, -0.056243716497674033},
        {"lgamma(-40.3)", [] { return LnGammaFunc(-40.3); }, -110.07548100733776},
        {"lgamma(1e6)", [] { return LnGammaFunc(1e6); }, 12815504.569147611},
        {"pgamma(2, 3)", [] { return IncGammaP(3, 2); }, 0.3233235838169366},
        {"pgamma(0.1, 0.5)", [] { return IncGammaP(0.5, 0.1); }, 0.34527915398142295},
        {"pgamma(30, 25)", [] { return IncGammaP(25, 30); }, 0.84275797276160835},
        {"pgamma(4, 10, lower.tail=FALSE)", [] { return IncGammaQ(10, 4); }, 0.99186775720306608},
        {"pchisq(5.991464547107982, 2, lower.tail=FALSE)", [] { return ChiSquareUpperP(2, 5.991464547107982); }, 0.05},
        {"pchisq(3.2, 1, lower.tail=FALSE)", [] { return ChiSquareUpperP(1, 3.2); }, 0.073638270120302773},
        {"pchisq(15, 7, lower.tail=FALSE)", [] { return ChiSquareUpperP(7, 15); }, 0.035999404763428777},
        {"pchisq(0.5, 10, lower.tail=FALSE)", [] { return ChiSquareUpperP(10, 0.5); }, 0.99999338828943896},
        {"pchisq(200, 150, lower.tail=FALSE)", [] { return ChiSquareUpperP(150, 200); }, 0.0039731859708216086},
        {"pchisq(1e-3, 3, lower.tail=FALSE)", [] { return ChiSquareUpperP(3, 1e-3); }, 0.99999159208094202},
        {"pchisq(800, 11, lower.tail=FALSE)", [] { return ChiSquareUpperP(11, 800); }, 1.8946173330115299e-164},
        {"pf(4.9646027436, 1, 10, lower.tail=FALSE)", [] { return FUpperP(1, 10, 4.9646027436); }, 0.050000000002486451},
        {"pf(2.5, 3, 20, lower.tail=FALSE)", [] { return FUpperP(3, 20, 2.5); }, 0.088843751937689272},
        {"pf(0.3, 5, 7, lower.tail=FALSE)", [] { return FUpperP(5, 7, 0.3); }, 0.89815576432788469},
        {"pf(10, 2, 2, lower.tail=FALSE)", [] { return FUpperP(2, 2, 10); }, 0.090909090909090898},
        {"pf(1.2, 40, 60, lower.tail=FALSE)", [] { return FUpperP(40, 60, 1.2); }, 0.25749564155902621},
        {"pf(50, 1, 1, lower.tail=FALSE)", [] { return FUpperP(1, 1, 50); }, 0.0894385219503155},
        {"pf(0.01, 4, 100, lower.tail=FALSE)", [] { return FUpperP(4, 100, 0.01); }, 0.99979880643998498},
        {"pbeta(0.3, 2, 5)", [] { return IncBeta(2, 5, 0.3); }, 0.57982500000000015},
        {"pbeta(0.9, 0.5, 0.5)", [] { return IncBeta(0.5, 0.5, 0.9); }, 0.79516723530086664},
        {"pbeta(0.97, 3, 0.2)", [] { return IncBeta(3, 0.2, 0.97); }, 0.3518593394954499},
        {"pbeta(0.5, 30, 30)", [] { return IncBeta(30, 30, 0.5); }, 0.5},
        {"pbeta(0.01, 0.1, 50)", [] { return IncBeta(0.1, 50, 0.01); }, 0.94116459013117026},
        {"pbeta(0.999, 200, 2)", [] { return IncBeta(200, 2, 0.999); }, 0.98237859537436278},
        {"2*pnorm(-1.959963984540054)", [] { return NormalTwoTailP(1.959963984540054); }, 0.05},
        {"2*pnorm(-0.3)", [] { return NormalTwoTailP(-0.3); }, 0.76417715562209465},
        {"2*pnorm(-0.999)", [] { return NormalTwoTailP(0.999); }, 0.3177946912826366},
        {"2*pnorm(-2.5)", [] { return NormalTwoTailP(2.5); }, 0.01241933065155227},
        {"2*pnorm(-6)", [] { return NormalTwoTailP(-6); }, 1.9731752900753962e-09},
        {"2*pnorm(0.5*sqrt(2))-1", [] { return ErfFunc(0.5); }, 0.52049987781304652},
        {"1-2*pnorm(0.5*sqrt(2))", [] { return ErfFunc(-0.5); }, -0.52049987781304652},
        {"2*pnorm(-1.5*sqrt(2))", [] { return ErfcFunc(1.5); }, 0.033894853524689246},
        {"2-2*pnorm(-1.5*sqrt(2))", [] { return ErfcFunc(-1.5); }, 1.9661051464753108},
        {"dnorm(1.3)", [] { return NormalDensity(1.3); }, 0.17136859204780736},
    };
    double worst = 0;
    std::string worstRow;
    for (const Reference &row : table) {
        SCOPED_TRACE(row.rExpression);
        // Called once and kept, because MathErrorCode is shared by the functions and must still
        // belong to this row when it is checked below.
        const double got = row.call();
        const double error = relativeError(got, row.expected);
        // An absolute limit would accept 0 for the row near 1e-164; relatively, 0 is off by 1 and
        // fails. A NaN fails as well, since no comparison with it is true.
        EXPECT_LT(error, 1e-12) << "got " << got;
        EXPECT_EQ(MathErrorCode, MathOk);
        // A NaN never gets in here, so the summary line does not show it; the failed check above
        // does. If all rows agree exactly, the name stays empty.
        if (error > worst) {
            worst = error;
            worstRow = row.rExpression;
        }
    }
    // Printed on success too, to show how much room is left below the limit of 1e-12.
    std::printf("worst relative error %.3g at %s\n", worst, worstRow.c_str());
}

TEST(SpecialFunctions, OutOfRangeArgumentsGiveDefaultsAndCodes)
{
    // Like Reference, with the error code the call must leave behind. The value alone does not
    // tell a caller what happened: ChiSquareUpperP(2, 0) and IncBeta(2, 3, 0) both give 0, the
    // first with MathDomainError and the second with MathOk.
    struct Row {
        const char *what;
        std::function<double()> call;
        double expected;
        int32_t code;
    };
    const Row rows[] = {
        {"gamma(0)", [] { return GammaFunc(0); }, -MaxNum, MathSingularity},
        {"gamma(-2)", [] { return GammaFunc(-2); }, -MaxNum, MathSingularity},
        {"gamma(172)", [] { return GammaFunc(172); }, MaxNum, MathOverflow},
        {"lgamma(0)", [] { return LnGammaFunc(0); }, MaxNum, MathSingularity},
        {"lgamma(-3)", [] { return LnGammaFunc(-3); }, MaxNum, MathSingularity},
        {"lgamma(1e306)", [] { return LnGammaFunc(1e306); }, MaxNum, MathOverflow},
        {"chi-squared at 0", [] { return ChiSquareUpperP(2, 0); }, 0, MathDomainError},
        {"chi-squared with 0 df", [] { return ChiSquareUpperP(0, 3); }, 0, MathDomainError},
        {"F at 0", [] { return FUpperP(1, 10, 0); }, 0, MathDomainError},
        {"incomplete beta above 1", [] { return IncBeta(2, 3, 1.2); }, 1, MathDomainError},
        {"incomplete beta below 0", [] { return IncBeta(2, 3, -0.1); }, 0, MathDomainError},
        {"incomplete beta with a = 0", [] { return IncBeta(0, 3, 0.5); }, 0, MathDomainError},
        {"incomplete beta at 1", [] { return IncBeta(2, 3, 1); }, 1, MathOk},
        {"incomplete beta at 0", [] { return IncBeta(2, 3, 0); }, 0, MathOk},
        {"two-tail at 0", [] { return NormalTwoTailP(0); }, 1, MathOk},
        {"P(0, x)", [] { return IncGammaP(0, 2); }, 0, MathOk},
        {"Q(a, 0)", [] { return IncGammaQ(2, 0); }, 1, MathOk},
        {"P(a, infinity)", [] { return IncGammaP(2, INFINITY); }, 1, MathOk},
        // Undefined arguments would otherwise spin in the expansions.
        {"P(NaN, x)", [] { return IncGammaP(NAN, 2); }, 0, MathDomainError},
        {"Q(a, NaN)", [] { return IncGammaQ(2, NAN); }, 1, MathDomainError},
        {"lgamma(NaN)", [] { return LnGammaFunc(NAN); }, MaxNum, MathDomainError},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        // No row expects MathUnderflow, so a function that leaves the code untouched fails. The
        // rows with MathOk thus prove that success clears an older error.
        MathErrorCode = MathUnderflow;
        // Compared exactly, because these are fixed defaults and limits rather than
        // approximations. NaN arguments must give an ordinary number: P gives 0 and Q gives 1, so
        // a returned NaN would fail here. The call has to come before the code is read.
        EXPECT_EQ(row.call(), row.expected);
        EXPECT_EQ(MathErrorCode, row.code);
    }
}

TEST(SpecialFunctions, IncompleteBetaReportsAFractionThatDoesNotConverge)
{
    // With huge parameters the continued fraction needs far more than its
    // 401 terms; the code survives the gamma functions that follow it.
    IncBeta(1e12, 1e12, 0.5000001);
    // The returned value is ignored; only the code counts. The argument is just 1e-7 above the
    // middle of a symmetric distribution whose standard deviation is about 3.5e-7, so it lies in
    // the bulk, where the number of terms needed grows with the square root of the parameters,
    // about a million here.
    EXPECT_EQ(MathErrorCode, MathNoConvergence);
}

TEST(Matrices, VectorsAndSquaredDeviations)
{
    TVector v;
    // The second argument is the highest index, not the count: 3 gives elements 0 to 3, all zero.
    AllocVector(v, 3);
    // An assertion that stops the test, as the next line reads v[3].
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[3], 0);
    v = {1, 2, 3, 6};
    // Both bounds are included and the last argument is the centre: elements 1 to 3 are 2, 3 and
    // 6, which deviate from 2 by 0, 1 and 4.
    EXPECT_DOUBLE_EQ(SumSquaredDeviations(v, 1, 3, 2), 0 + 1 + 16);
    // The divisor is the number of elements, 4, and not one less: 14 / 4 = 3.5.
    EXPECT_DOUBLE_EQ(MeanSquaredDeviation(v, 0, 3, 3), (4 + 1 + 0 + 9) / 4.0);
    // A first index above the last is an empty range. It gives 0 for the sum and also for the
    // mean, where the count of 0 must not become a divisor.
    EXPECT_EQ(SumSquaredDeviations(v, 2, 1, 0), 0);
    EXPECT_EQ(MeanSquaredDeviation(v, 2, 1, 0), 0);
    // Index 4 is one past the end of the four elements, and is refused rather than read.
    EXPECT_THROW(SumSquaredDeviations(v, 0, 4, 0), ERangeError);
    // By the same rule a highest index of -1 means no elements, so the four values held until now
    // are dropped.
    AllocVector(v, -1);
    EXPECT_TRUE(v.empty());
}
