#include "stats/CorrelationMath.h"

#include "base/Exceptions.h"
#include "base/StrFormat.h"
#include "foundation/StatusCtrls.h"
#include "stats/Matrices.h"
#include "stats/ResultValues.h"
#include "stats/SpecialFunctions.h"

#include <algorithm>
#include <cmath>

namespace zav {

namespace {

// Relative to the squared number of pairs, the scale of both the
// numerator and each factor of the denominator.
constexpr long double ZeroTolerance = 1e-12L;
// The jackknife lets the user cancel after this many leave-one-out values.
constexpr int32_t AbortPointEvery = 100;
constexpr double Normal975 = 1.96;
// Rounding may carry R² this far outside [0, 1], or short of 1.
constexpr double SquareSlack = 1e-12;

} // namespace

void TCircPairSums::Accumulate(double a, double b, int sign)
{
    // Sums run in long double; the terms need only double trigonometry,
    // and the double angles follow from the single ones.
    const long double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
    A += sign * ca * cb;
    B += sign * sa * sb;
    C += sign * ca * sb;
    D += sign * sa * cb;
    E += sign * (ca * ca - sa * sa);
    F += sign * 2 * sa * ca;
    G += sign * (cb * cb - sb * sb);
    H += sign * 2 * sb * cb;
    M += sign;
}

double TCircPairSums::Rho() const
{
    const long double m2 = static_cast<long double>(M) * M;
    const long double tolerance = ZeroTolerance * std::max(m2, 1.0L);
    const long double numerator = 4 * (A * B - C * D);
    const long double first = m2 - E * E - F * F;
    const long double second = m2 - G * G - H * H;
    if (std::fabs(numerator) <= tolerance || first <= tolerance || second <= tolerance)
        return 0;
    return static_cast<double>(numerator / std::sqrt(first * second));
}

double CircCircRho(std::span<const double> a, std::span<const double> b)
{
    TCircPairSums sums;
    for (std::size_t i = 0; i < a.size(); ++i)
        sums.Add(a[i], b[i]);
    return sums.Rho();
}

TJackknifeVerdict CircCircJackknife(std::span<const double> a, std::span<const double> b, double rho)
{
    TJackknifeVerdict verdict;
    const auto n = static_cast<int32_t>(a.size());
    if (n < 3) {
        verdict.Text = NotCalculatedText;
        return verdict;
    }
    TCircPairSums all;
    for (int32_t i = 0; i < n; ++i)
        all.Add(a[i], b[i]);

    TVector leaveOneOut(n);
    long double sum = 0;
    for (int32_t k = 0; k < n; ++k) {
        if (k % AbortPointEvery == 0 && StatusCtrls)
            StatusCtrls->ProcessMessages();
        TCircPairSums rest = all;
        rest.Remove(a[k], b[k]);
        leaveOneOut[k] = rest.Rho();
        sum += leaveOneOut[k];
    }
    const auto mean = static_cast<double>(sum / n);
    const double v = MeanSquaredDeviation(leaveOneOut, 0, n - 1, mean);
    verdict.Centre = n * rho - (n - 1) * mean;
    verdict.HalfWidth = Normal975 * std::sqrt((n - 1) * v);
    const bool excludesZero = verdict.Centre - verdict.HalfWidth > 0 || verdict.Centre + verdict.HalfWidth < 0;
    verdict.Text = excludesZero ? "< 0.05" : "ns";
    return verdict;
}

double HugeArrayCorrelation(std::span<const double> x, std::span<const double> y)
{
    if (x.size() != y.size())
        throw ERangeError(Format("Correlation of arrays of %d and %d values", static_cast<int>(x.size()),
                                 static_cast<int>(y.size())));
    long double mx = 0, my = 0, sxx = 0, syy = 0, sxy = 0;
    for (std::size_t k = 0; k < x.size(); ++k) {
        const long double i = static_cast<long double>(k) + 1;
        const long double dx = x[k] - mx, dy = y[k] - my;
        const long double weight = (i - 1) / i;
        sxx += dx * dx * weight;
        syy += dy * dy * weight;
        sxy += dx * dy * weight;
        mx += dx / i;
        my += dy / i;
    }
    if (sxx * syy == 0)
        return ResultNotCalculated;
    return static_cast<double>(sxy / std::sqrt(sxx * syy));
}

TCircLinResult CircLinCorrelation(std::span<const double> sinTheta, std::span<const double> cosTheta,
                                  std::span<const double> x)
{
    constexpr TCircLinResult notCalculated{ResultNotCalculated, ResultNotCalculated};
    const auto n = static_cast<int32_t>(x.size());
    // Three parameters fit three pairs exactly: the regression needs a fourth.
    if (n < 4)
        return notCalculated;
    const double rxs = HugeArrayCorrelation(x, sinTheta);
    const double rxc = HugeArrayCorrelation(x, cosTheta);
    const double rcs = HugeArrayCorrelation(cosTheta, sinTheta);
    if (rxs == ResultNotCalculated || rxc == ResultNotCalculated || rcs == ResultNotCalculated)
        return notCalculated;
    double r2 = (rxc * rxc + rxs * rxs - 2 * rxc * rxs * rcs) / (1 - rcs * rcs);
    if (!std::isfinite(r2) || r2 < -SquareSlack || r2 > 1 + SquareSlack)
        return notCalculated;
    r2 = std::clamp(r2, 0.0, 1.0);

    TCircLinResult result;
    // A perfect fit: the F statistic would divide by zero.
    if (r2 >= 1 - SquareSlack) {
        result.R = 1;
        result.P = 0;
        return result;
    }
    result.R = std::sqrt(r2);
    // R² is the multiple R² of x on cos and sin: the regression F has 2 and
    // n - 3 degrees of freedom.
    const double f = (n - 3) * r2 / (2 * (1 - r2));
    result.P = f == 0 ? 1 : FUpperP(2, n - 3, f);
    return result;
}

} // namespace zav
