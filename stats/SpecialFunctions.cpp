/*
 * Computes gamma and incomplete gamma and beta functions, and builds the normal, chi-squared and F
 * tail probabilities on them. Arguments are first moved to where a polynomial, series or continued
 * fraction works well, and the result is then transformed back. Large magnitudes go through
 * logarithms. Failures are reported through the shared MathErrorCode, which many functions here
 * clear on entry, so a nested call can wipe or replace a code and callers must read it before the
 * next call.
 */
#include "stats/SpecialFunctions.h"

#include "base/SafeMath.h"

#include <array>
#include <cmath>

namespace zav {

namespace {

constexpr double CFTolerance = 3 * MachEp;
constexpr double Big = 9.223372036854776e18; // 2^63: rescaling threshold
// The reciprocal of Big, so that scaling by one undoes scaling by the other.
constexpr double BigInv = 1.0842021724855044e-19;
constexpr double LnSqrt2Pi = 0.9189385332046728;
constexpr double Sqrt2Pi = 2.5066282746310007;
constexpr double LnPi = 1.1447298858494002;
constexpr double InvSqrt2Pi = 0.3989422804014327;
constexpr double InvSqrt2 = 0.7071067811865476;
constexpr double NearZero = 0.03125;
constexpr double LnGammaOverflow = 2.556348e305;
// Pi divided by this is about 1.798e308, the largest double; a smaller divisor would overflow in
// the reflection formula.
constexpr double GammaReflectionUnderflow = 1.7475689218952307e-308;
constexpr int IncBetaMaxSteps = 401;

// Stirling correction of Gamma, in 1/x.
constexpr std::array<double, 9> G1 = {
    0.0007147391378143611, -2.363848809501759e-05, -0.000595023755405633,
    6.989332260623193e-05, 0.0007840334842744753,  -0.00022947197478731854,
    -0.0026813271618763043, 0.003472222222230075,  0.08333333333333331};
// 1/Gamma near 0, x > 0.
constexpr std::array<double, 9> G2 = {
    -0.00119394505138151, 0.00722059947803691, -0.009622023360406271,
    -0.042197733607059154, 0.1665386113720805, -0.04200263503403344,
    -0.655878071520254,    0.5772156649015329, 1.0};
// 1/Gamma near 0, x < 0.
constexpr std::array<double, 9> G3 = {
    0.0011333741672438944, 0.00722083726189317, 0.009621911155035977,
    -0.04219773343731192,  -0.16653861139444134, -0.04200263503402113,
    0.6558780715202537,    0.5772156649015329,  -1.0};
// Stirling correction of ln Gamma, in 1/x^2.
constexpr std::array<double, 7> L1 = {
    0.004885026142432271,   -0.001880801938119377,  0.0008412723297322498,
    -0.0005952345851765688, 0.0007936507795855071, -0.0027777777777503497,
    0.08333333333333331};
// Gamma on [2, 3): numerator and denominator in x - 2.
constexpr std::array<double, 8> GP = {
    4.212760487471622e-05, 0.00045429319606080093, 0.004092666828394036,
    0.023853632434611083,  0.11130628160193616,    0.36295154366402393,
    0.8378004301573126,    1.0};
constexpr std::array<double, 9> GQ = {
    -1.3971485174761705e-05, 0.0002346584059160635, -0.0012377992466531523,
    -0.0007955933682494738,  0.02773706565840073,   -0.04633887671244534,
    -0.22435109056703292,    0.41501609505884557,   1.0};
// ln Gamma on [2, 3): numerator and monic denominator in x - 2.
constexpr std::array<double, 7> LB = {
    -2.1636908276438130e3, -8.7238715228435118e4, -1.1043268146914642e6,
    -6.1112250120052146e6, -1.6255680625437006e7, -2.0039374181038152e7,
    -8.8756667836507037e6};
// The leading coefficient 1 is left out, so these must be evaluated with EvalPolyMonic.
constexpr std::array<double, 7> LC = {
    -513.948148443537,     -3.4035708405343044e4, -6.2274411640662199e5,
    -4.8149403794118818e6, -1.7854332870450780e7, -3.1386464076561827e7,
    -2.0993367177578960e7};

bool isNonPositiveWhole(double x)
{
    return x <= 0 && x == std::floor(x);
}

// Distance of q from the nearest whole number, for the reflection formula.
double reflectionFraction(double q)
{
    // Gives 0 to 0.5, where the sine is not negative: 13.7 yields 14 - 13.7 = 0.3, and sin(0.3 pi)
    // equals sin(0.7 pi).
    const double p = std::floor(q);
    const double d = q - p;
    return d > 0.5 ? p + 1 - q : d;
}

// a ln x - x - ln Gamma(a): the log of the factor shared by both
// incomplete gamma expansions.
double incGammaLogFactor(double a, double x)
{
    return a * std::log(x) - x - LnGammaFunc(a);
}

// Arguments for which the expansions would never converge.
bool incGammaUndefined(double a, double x)
{
    return std::isnan(a) || std::isnan(x) || std::isinf(a);
}

// This is 1 / B(a, b). It is usable only while a + b stays within the range of GammaFunc; beyond
// that lnGammaRatio takes its place.
double gammaRatio(double a, double b)
{
    return GammaFunc(a + b) / (GammaFunc(a) * GammaFunc(b));
}

double lnGammaRatio(double a, double b)
{
    return LnGammaFunc(a + b) - LnGammaFunc(a) - LnGammaFunc(b);
}

// State of the continued fractions of the incomplete beta.
struct Convergents {
    double pkm2 = 0, qkm2 = 1, pkm1 = 1, qkm1 = 1;

    void step(double xk)
    {
        const double pk = pkm1 + pkm2 * xk;
        const double qk = qkm1 + qkm2 * xk;
        pkm2 = pkm1;
        pkm1 = pk;
        qkm2 = qkm1;
        qkm1 = qk;
    }

    // All four values get the same factor, so the quotient p/q that matters is unchanged.
    void scale(double factor)
    {
        pkm2 *= factor;
        pkm1 *= factor;
        qkm2 *= factor;
        qkm1 *= factor;
    }

    // Keeps the recurrence values clear of overflow and underflow.
    void rescale()
    {
        if (std::fabs(qkm1) + std::fabs(pkm1) > Big)
            scale(BigInv);
        if (std::fabs(qkm1) < BigInv || std::fabs(pkm1) < BigInv)
            scale(Big);
    }
};

// Runs a continued fraction whose two half-steps per term are given by
// the counters k[0..7], advanced by the increments d[0..7].
double incBetaFraction(double x, std::array<double, 8> k, const std::array<double, 8> &d)
{
    Convergents c;
    double estimate = 1;
    double r = 1;
    for (int n = 0; n < IncBetaMaxSteps; ++n) {
        // The recurrence advances twice per term, and only the convergent after the second
        // half-step is compared with the previous estimate.
        c.step(-x * k[0] * k[1] / (k[2] * k[3]));
        c.step(x * k[4] * k[5] / (k[6] * k[7]));
        // With a zero denominator r keeps its last value instead of becoming infinite.
        if (c.qkm1 != 0)
            r = c.pkm1 / c.qkm1;
        double t = 1;
        if (r != 0) {
            t = std::fabs((estimate - r) / r);
            estimate = r;
        }
        if (t < CFTolerance)
            return estimate;
        for (size_t i = 0; i < k.size(); ++i)
            k[i] += d[i];
        c.rescale();
    }
    // The last estimate is still returned, so only the error code shows that the steps ran out.
    MathErrorCode = MathNoConvergence;
    return estimate;
}

} // namespace

// Coefficients run from the highest power down: {2, 3} at x = 5 gives 2 * 5 + 3 = 13, while
// EvalPolyMonic puts a 1 in front and gives (5 + 2) * 5 + 3 = 38.
double EvalPoly(double x, std::span<const double> c)
{
    double r = 0;
    for (double ci : c)
        r = r * x + ci;
    return r;
}

double EvalPolyMonic(double x, std::span<const double> c)
{
    double r = 1;
    for (double ci : c)
        r = r * x + ci;
    return r;
}

double GammaSign(double x)
{
    if (x > 0)
        return 1;
    // Gamma changes sign at each pole on the negative side: -0.5 truncates to 0, even, so
    // negative; -1.5 truncates to 1, odd, so positive.
    return std::fmod(std::trunc(std::fabs(x)), 2.0) == 0 ? -1 : 1;
}

double StirlingGamma(double x)
{
    const double w = 1 / x;
    double c;
    if (x > 1024)
        c = 0.08333333333333333 +
            w * (0.003472222222222222 +
                 w * (-0.0026813271604938273 +
                      w * (-0.00022947209362139917 +
                           w * (0.0007840392217200666 + w * 6.972813758365857e-05))));
    else
        c = EvalPoly(w, G1);
    // The exponent is combined before exp is taken. At x = 171 the power alone would be e^876.7,
    // beyond a double, but subtracting x leaves e^705.7, which fits.
    return Sqrt2Pi * std::exp((x - 0.5) * std::log(x) - x) * (1 + w * c);
}

// z carries the factors gathered by the caller's recurrence. For negative x the table G3 ends in
// -1 and so supplies the sign that taking the magnitude removed.
double GammaNearZero(double z, double x)
{
    if (x == 0)
        return SetMathError(MathSingularity, MaxNum);
    const double ax = std::fabs(x);
    return z / (ax * EvalPoly(ax, x > 0 ? std::span<const double>(G2) : std::span<const double>(G3)));
}

double StirlingLnGamma(double x)
{
    double y = (x - 0.5) * std::log(x) - x + LnSqrt2Pi;
    // Beyond 1e10 the correction, about 1/(12x), is far below the rounding of y.
    if (x <= 1e10)
        y += EvalPoly(1 / (x * x), L1) / x;
    return y;
}

double GammaFunc(double x)
{
    MathErrorCode = MathOk;
    const double s = GammaSign(x);
    if (isNonPositiveWhole(x))
        return SetMathError(MathSingularity, s * MaxNum);
    if (x > MaxGam)
        return SetMathError(MathOverflow, MaxNum);
    if (std::fabs(x) > 13) {
        if (x > 0)
            return s * StirlingGamma(x);
        // Reflection: Gamma(x) Gamma(1 - x) = pi / sin(pi x).
        const double q = std::fabs(x);
        // Only the magnitude is formed here; the sign comes from s.
        const double m = std::fabs(q * std::sin(Pi * reflectionFraction(q))) * StirlingGamma(q);
        if (m <= GammaReflectionUnderflow)
            return SetMathError(MathOverflow, s * MaxNum);
        return s * Pi / m;
    }
    double z = 1;
    // Gamma(x) = (x - 1) Gamma(x - 1) brings x into [2, 3), with z collecting the factors: 4.5
    // becomes 2.5 with z = 3.5 * 2.5 = 8.75. The loops below step upwards and divide instead.
    while (x >= 3) {
        x -= 1;
        z *= x;
    }
    while (x < -NearZero) {
        z /= x;
        x += 1;
    }
    if (std::fabs(x) <= NearZero)
        return GammaNearZero(z, x);
    while (x < 2) {
        z /= x;
        x += 1;
    }
    if (x == 2)
        return z;
    x -= 2;
    return z * EvalPoly(x, GP) / EvalPoly(x, GQ);
}

// Returns the logarithm of the magnitude of Gamma; the sign for negative x is dropped and is
// available from GammaSign.
double LnGammaFunc(double x)
{
    MathErrorCode = MathOk;
    if (std::isnan(x))
        return SetMathError(MathDomainError, MaxNum); // the reduction below would never end
    if (isNonPositiveWhole(x))
        return SetMathError(MathSingularity, MaxNum);
    if (x > LnGammaOverflow)
        return SetMathError(MathOverflow, MaxNum);
    if (std::fabs(x) > 34) {
        if (x > 0)
            return StirlingLnGamma(x);
        const double q = std::fabs(x);
        const double m = q * std::sin(Pi * reflectionFraction(q));
        if (m == 0)
            return SetMathError(MathOverflow, GammaSign(x) * MaxNum);
        return LnPi - std::log(m) - StirlingLnGamma(q);
    }
    if (x >= 13)
        return StirlingLnGamma(x);
    double z = 1;
    while (x >= 3) {
        x -= 1;
        z *= x;
    }
    // Steps x upwards until it falls in [2, 3) or close enough to 0 for GammaNearZero.
    for (;;) {
        if (x >= 2) {
            if (x == 2)
                return std::log(std::fabs(z));
            x -= 2;
            return x * EvalPoly(x, LB) / EvalPolyMonic(x, LC) + std::log(std::fabs(z));
        }
        if (std::fabs(x) <= NearZero)
            return std::log(std::fabs(GammaNearZero(z, x)));
        z /= x;
        x += 1;
    }
}

double IncGammaP(double a, double x)
{
    MathErrorCode = MathOk;
    if (incGammaUndefined(a, x))
        return SetMathError(MathDomainError, 0);
    if (a <= 0 || x <= 0)
        return 0;
    // IncGammaQ sends back only arguments with x < 1 or x < a, the opposite of this condition, so
    // the two functions cannot call each other endlessly. Change both tests together.
    if (x > 1 && x > a)
        return 1 - IncGammaQ(a, x);
    const double ax = incGammaLogFactor(a, x);
    // LnGammaFunc has written the code in the meantime; clearing it leaves only what this function
    // itself reports.
    MathErrorCode = MathOk;
    if (ax < MinLog)
        return SetMathError(MathUnderflow, 0);
    // Sums 1 + x/(a+1) + x²/((a+1)(a+2)) + ... until a term no longer counts. For a = 1, x = 1 the
    // sum is e - 1, and times e^-1 that gives 0.632.
    double r = a;
    double c = 1;
    double s = 1;
    do {
        r += 1;
        c *= x / r;
        s += c;
    } while (c / s > MachEp);
    return s * std::exp(ax) / a;
}

double IncGammaQ(double a, double x)
{
    MathErrorCode = MathOk;
    if (incGammaUndefined(a, x))
        return SetMathError(MathDomainError, 1);
    if (a <= 0 || x <= 0)
        return 1;
    if (x < 1 || x < a)
        return 1 - IncGammaP(a, x);
    // The log factor would otherwise be infinity minus infinity.
    if (std::isinf(x))
        return 0;
    const double ax = incGammaLogFactor(a, x);
    MathErrorCode = MathOk;
    if (ax < MinLog)
        return SetMathError(MathUnderflow, 0);
    // Continued fraction by recurrence. For a = 1, x = 2 it starts at 3/6, the next convergent is
    // 14/28, also 0.5, and the loop ends; 0.5 * e^(ln 2 - 2) = 0.135, which is e^-2.
    double y = 1 - a;
    double z = x + y + 1;
    double c = 0;
    double pkm2 = 1;
    double qkm2 = x;
    double pkm1 = x + 1;
    double qkm1 = z * x;
    double ans = pkm1 / qkm1;
    double t;
    do {
        c += 1;
        y += 1;
        z += 2;
        const double yc = y * c;
        const double pk = pkm1 * z - pkm2 * yc;
        const double qk = qkm1 * z - qkm2 * yc;
        if (qk != 0) {
            const double r = pk / qk;
            t = std::fabs((ans - r) / r);
            ans = r;
        } else {
            t = 1;
        }
        pkm2 = pkm1;
        pkm1 = pk;
        qkm2 = qkm1;
        qkm1 = qk;
        if (std::fabs(pk) > Big) {
            pkm2 *= BigInv;
            pkm1 *= BigInv;
            qkm2 *= BigInv;
            qkm1 *= BigInv;
        }
    } while (t > MachEp);
    return ans * std::exp(ax);
}

// Power series in x, scaled by x^a / B(a, b). For a = 2, b = 1, x = 0.5 the terms after 1/a
// vanish: s = 0.5, the gamma ratio is 2, x^a is 0.25, and the result is 0.25.
double IncBetaSeries(double a, double b, double x)
{
    const double ai = 1 / a;
    double u = (1 - b) * x;
    double v = u / (a + 1);
    const double t1 = v;
    double t = u;
    double n = 2;
    double s = 0;
    const double tol = MachEp * ai;
    while (std::fabs(v) > tol) {
        u = (n - b) * x / n;
        t *= u;
        v = t / (a + n);
        s += v;
        n += 1;
    }
    s += t1 + ai;
    const double lx = a * std::log(x);
    // The direct product is used only while the gamma functions and the power stay in range;
    // otherwise the logarithms are added and a result too small becomes 0.
    if (a + b < MaxGam && std::fabs(lx) < MaxLog)
        return s * gammaRatio(a, b) * std::pow(x, a);
    const double l = lnGammaRatio(a, b) + lx + std::log(s);
    return l < MinLog ? 0 : std::exp(l);
}

double IncBetaCF1(double a, double b, double x)
{
    return incBetaFraction(x, {a, a + b, a, a + 1, 1, b - 1, a + 1, a + 2},
                           {1, 1, 2, 2, 1, -1, 2, 2});
}

double IncBetaCF2(double a, double b, double x)
{
    const double z = x / (1 - x);
    return incBetaFraction(z, {a, b - 1, a, a + 1, 1, a + b, a + 1, a + 2},
                           {1, -1, 2, 2, 1, 1, 2, 2});
}

double IncBeta(double a, double b, double x)
{
    MathErrorCode = MathOk;
    if (a <= 0 || b <= 0 || x < 0)
        return SetMathError(MathDomainError, 0);
    if (x > 1)
        return SetMathError(MathDomainError, 1);
    if (x == 0 || x == 1)
        return x;
    if (b * x <= 1 && x <= 0.95)
        return IncBetaSeries(a, b, x);

    // Work in the tail where the expansions converge; the swap is undone
    // at the end through 1 - result.
    double w = 1 - x;
    bool swapped = false;
    double result;
    // Uses I_x(a, b) = 1 - I_(1-x)(b, a). For a = 2, b = 4, x = 0.5 lies above 1/3, so a = 4, b =
    // 2 is computed instead: 0.1875, returned as 0.8125.
    if (x > a / (a + b)) {
        swapped = true;
        std::swap(a, b);
        std::swap(x, w);
    }
    if (swapped && b * x <= 1 && x <= 0.95) {
        result = IncBetaSeries(a, b, x);
    } else {
        // The sign of y picks the expansion; the second one works in x / (1 - x) and needs the
        // extra division by w.
        const double y = x * (a + b - 2) - (a - 1);
        const double v = y < 0 ? IncBetaCF1(a, b, x) : IncBetaCF2(a, b, x) / w;
        // The gamma functions below clear the code; a fraction that did
        // not converge must still be reported.
        const int32_t fractionCode = MathErrorCode;
        const double ly = a * std::log(x);
        const double lt = b * std::log(w);
        if (a + b < MaxGam && std::fabs(ly) < MaxLog && std::fabs(lt) < MaxLog) {
            const double powers = SafePower(w, b) * SafePower(x, a);
            result = powers / a * v * gammaRatio(a, b);
        } else {
            const double l = ly + lt + lnGammaRatio(a, b) + std::log(v / a);
            result = l < MinLog ? 0 : std::exp(l);
        }
        MathErrorCode = fractionCode;
    }
    if (!swapped)
        return result;
    // A vanishing tail gives 1 - MachEp instead of exactly 1.
    return result <= MachEp ? 1 - MachEp : 1 - result;
}

double ErfFunc(double x)
{
    // Squaring loses the sign of x, so it is put back afterwards.
    const double p = IncGammaP(0.5, x * x);
    return x < 0 ? -p : p;
}

double ErfcFunc(double x)
{
    if (x >= 0)
        return IncGammaQ(0.5, x * x);
    return 1 + IncGammaP(0.5, x * x);
}

double NormalDensity(double x)
{
    return InvSqrt2Pi * SafeExp(-x * x / 2);
}

double NormalTwoTailP(double x)
{
    MathErrorCode = MathOk;
    const double a = std::fabs(x);
    if (a == 0)
        return 1;
    const double b = a * InvSqrt2;
    // From 1 up the tail is computed directly, because subtracting from 1 would cost a small
    // probability its digits. For x = 1.96, b is 1.386 and the result about 0.05.
    return a >= 1 ? ErfcFunc(b) : 1 - ErfFunc(b);
}

double ChiSquareUpperP(int df, double x)
{
    MathErrorCode = MathOk;
    // With df = 2 and x = 6 this is Q(1, 3) = e^-3, about 0.0498.
    if (df > 0 && x > 0)
        return IncGammaQ(df / 2.0, x / 2);
    return SetMathError(MathDomainError, 0);
}

double FUpperP(int df1, int df2, double f)
{
    MathErrorCode = MathOk;
    // The upper tail of F is an incomplete beta with the degrees of freedom swapped. For df1 = 2,
    // df2 = 10, f = 4 the argument is 10/18, and I(5, 1) there is (10/18)^5, about 0.053.
    if (df1 > 0 && df2 > 0 && f > 0)
        return IncBeta(df2 / 2.0, df1 / 2.0, df2 / (df2 + df1 * f));
    return SetMathError(MathDomainError, 0);
}

} // namespace zav
