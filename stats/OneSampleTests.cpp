/*
 * Computes statistics for a single sample of directions and rates their significance. The Rayleigh
 * and V tests return a probability from a series approximation. Rao's, Watson's and Kuiper's
 * statistics are instead placed in a band between critical values, where band 0 means that no
 * critical value was reached. For Rao and Watson the caller obtains the critical values first and
 * passes them on to the band function; Kuiper's limits are fixed.
 */
#include "stats/OneSampleTests.h"

#include "stats/OneSampleTables.h"
#include "stats/ResultValues.h"
#include "stats/SpecialFunctions.h"

#include <algorithm>
#include <cmath>

namespace zav {

namespace {

constexpr double DegToRad = 0.017453292519943295;

// Critical values between two table rows, linear in 1000/x: f is 0 at
// the lower row's key and 1 at the upper row's.
template <size_t Columns>
std::array<double, Columns> interpolateRows(const double *lower, const double *upper, double x)
{
    // Between the keys 50 and 60, x = 55 gives (20 - 18.18) / (20 - 16.67) = 0.545, slightly
    // nearer the upper row than plain linear interpolation.
    const double f = (1000 / lower[0] - 1000 / x) / (1000 / lower[0] - 1000 / upper[0]);
    std::array<double, Columns> critical{};
    for (size_t j = 0; j < Columns; ++j)
        critical[j] = upper[j + 1] + (1 - f) * (lower[j + 1] - upper[j + 1]);
    return critical;
}

template <size_t Columns>
std::array<double, Columns> rowAsItStands(const double *row)
{
    std::array<double, Columns> critical{};
    std::copy(row + 1, row + 1 + Columns, critical.begin());
    return critical;
}

} // namespace

TRayleighResult RayleighTest(int32_t n, double r)
{
    const double z = n * r * r;
    double p = std::exp(-z);
    // The correction terms shrink as n grows and are left out from 50 on.
    if (n < 50) {
        const double n2 = double(n) * n;
        p *= 1 + (2 * z - z * z) / (4 * n) - (24 * z - 132 * z * z + 76 * z * z * z - 9 * z * z * z * z) / (288 * n2);
    }
    // With n = 0 the correction divides 0 by 0; the NaN is caught here.
    if (!std::isfinite(p) || !std::isfinite(z))
        return {ResultNotCalculated, ResultNotCalculated};
    // The series can overshoot below 0: n = 10 with r = 1 gives a factor of about -0.06.
    return {z, std::max(p, 0.0)};
}

TVTestResult VTest(int32_t n, double r, double mean, double expMean)
{
    // A zero mean vector has no direction, but its component along any
    // expected direction is 0 all the same.
    const double v = r == 0 ? 0 : r * std::cos((mean - expMean) * DegToRad);
    const double u = v * std::sqrt(2.0 * n);
    const double d = NormalTwoTailP(u);
    // d covers both tails. A d of 0.05 means phi = 0.975 for positive u and 0.025 for negative u.
    const double phi = u > 0 ? 1 - d / 2 : d / 2;
    const double u3 = u * u * u;
    const double u5 = u3 * u * u;
    const double u7 = u5 * u * u;
    const double n2 = double(n) * n;
    double p = 1 - phi + NormalDensity(u) * ((3 * u - u3) / (16 * n) + (15 * u + 305 * u3 - 125 * u5 + 9 * u7) / (4608 * n2));
    // The correction terms can push the approximation outside the range of a probability.
    p = std::clamp(p, 0.0, 1.0);
    return {v, u, p};
}

double RaoSpacingStatistic(std::span<const double> sorted)
{
    const size_t n = sorted.size();
    if (n == 0)
        return ResultNotCalculated;
    const double even = 360.0 / double(n);
    double sum = 0;
    for (size_t i = 0; i + 1 < n; ++i)
        sum += std::fabs(sorted[i + 1] - sorted[i] - even);
    // The arc from the last angle across 0 back to the first. Angles 0, 90 and 180 deviate from
    // 120 by 30, 30 and 60, giving U = 60.
    sum += std::fabs(sorted[0] + 360 - sorted[n - 1] - even);
    return sum / 2;
}

std::array<double, 7> RaoCriticalValues(int32_t n)
{
    const int last = RaoTableRows - 1;
    if (n > RaoTable[last][0])
        return rowAsItStands<7>(RaoTable[last]);
    // Finds the last row whose size does not exceed n: 55 stops at the row for 50 and is
    // interpolated towards 60.
    int i = last;
    while (i > 0 && RaoTable[i][0] > n)
        --i;
    if (RaoTable[i][0] == n || i == last)
        return rowAsItStands<7>(RaoTable[i]);
    return interpolateRows<7>(RaoTable[i], RaoTable[i + 1], n);
}

int RaoBand(double u, const std::array<double, 7> &critical)
{
    // The critical values fall from left to right, so the first one reached belongs to the
    // strictest level.
    for (int j = 0; j < 7; ++j)
        if (critical[size_t(j)] <= u)
            return j + 1;
    return 0;
}

double WatsonU2Statistic(std::span<const double> u)
{
    const size_t n = u.size();
    if (n == 0)
        return ResultNotCalculated;
    const double dn = double(n);
    long double sum = 0;
    long double squares = 0;
    for (size_t i = 0; i < n; ++i) {
        sum += u[i];
        // Compares each value with the middle of its step, for n = 4 with 1/8, 3/8, 5/8 and 7/8; u
        // must be sorted ascending.
        const long double d = u[i] - (2.0L * (i + 1) - 1) / (2 * dn);
        squares += d * d;
    }
    const long double mean = sum / dn;
    // Removing the mean's distance from 0.5 makes the statistic independent of where the circle is
    // cut.
    return double(squares - dn * (mean - 0.5L) * (mean - 0.5L) + 1 / (12 * dn));
}

double WatsonUniformModification(double u2, int32_t n)
{
    const double dn = n;
    return (u2 - 0.1 / dn + 0.1 / (dn * dn)) * (1 + 0.8 / dn);
}

std::array<double, 8> WatsonCriticalValues(bool vonMises, double kappa)
{
    if (!vonMises)
        return rowAsItStands<8>(WatsonTable[0]);
    const int last = WatsonTableRows - 1;
    int i = last;
    // Stops at row 1, because row 0 holds the uniform case and must not take part in the
    // interpolation.
    while (i > 1 && WatsonTable[i][0] > kappa)
        --i;
    if (WatsonTable[i][0] == kappa || i == last)
        return rowAsItStands<8>(WatsonTable[i]);
    return interpolateRows<8>(WatsonTable[i], WatsonTable[i + 1], kappa);
}

int WatsonBand(double u2, const std::array<double, 8> &critical)
{
    // Here the critical values rise with strictness, so the search starts at the far end.
    for (int j = 8; j >= 1; --j)
        if (critical[size_t(j - 1)] <= u2)
            return j;
    return 0;
}

double KuiperStatistic(std::span<const double> f)
{
    const size_t n = f.size();
    if (n == 0)
        return ResultNotCalculated;
    const double dn = double(n);
    double dPlus = -1e307;
    double dMinus = -1e307;
    // Each step's i + 1 over n is the next step's i over n.
    double below = 0;
    for (size_t i = 0; i < n; ++i) {
        const double above = double(i + 1) / dn;
        // The empirical distribution jumps at each value, so the gap above is measured after the
        // jump and the gap below before it.
        dPlus = std::max(dPlus, above - f[i]);
        dMinus = std::max(dMinus, f[i] - below);
        below = above;
    }
    const double root = std::sqrt(dn);
    return (dPlus + dMinus) * (root + 0.155 + 0.24 / root);
}

int KuiperBand(double v)
{
    static constexpr double limits[] = {1.537, 1.62, 1.747, 1.862, 2.001};
    int band = 0;
    // Reaching a limit exactly counts: 1.62 gives band 2. The bound on band is tested first to
    // stay inside the array.
    while (band < 5 && v >= limits[band])
        ++band;
    return band;
}

} // namespace zav
