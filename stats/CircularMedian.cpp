#include "stats/CircularMedian.h"

#include "foundation/PlxDLib.h"
#include "stats/ResultValues.h"

#include <cfloat>
#include <cmath>
#include <vector>

namespace zav {

namespace {

constexpr long double DegToRad = 0.017453292519943295L;
// Candidates between two calls of the abort point.
constexpr size_t AbortInterval = 65536;

// Σ over all angles of the angular distance to x, from running sums of
// the sorted angles. Below lo the angles lie more than 180 degrees under
// x, from hi on more than 180 over it; the distance then goes the other
// way round the circle. j is the first index holding x; the candidates
// come in ascending order, so lo, j and hi only move up.
struct TDeviationSweep {
    // The sum of a[0] .. a[at - 1], added in that order: the same number
    // whichever cursor reaches a position.
    struct TCursor {
        size_t at = 0;
        long double sum = 0;
        void pass(std::span<const double> a) { sum += a[at++]; }
    };

    std::span<const double> a;
    long double total = 0;
    TCursor lo;
    TCursor mid;
    TCursor hi;

    explicit TDeviationSweep(std::span<const double> sorted) : a(sorted)
    {
        for (const double x : a)
            total += x;
    }

    long double distanceSum(size_t j)
    {
        const size_t n = a.size();
        const long double x = a[j];
        while (lo.at < n && a[lo.at] < x - 180)
            lo.pass(a);
        while (mid.at < j)
            mid.pass(a);
        while (hi.at < n && a[hi.at] <= x + 180)
            hi.pass(a);
        const long double below = (long double)lo.at * (360 - x) + lo.sum;
        const long double left = (long double)(j - lo.at) * x - (mid.sum - lo.sum);
        const long double right = (hi.sum - mid.sum) - (long double)(hi.at - j) * x;
        const long double above = (long double)(n - hi.at) * (360 + x) - (total - hi.sum);
        return below + left + right + above;
    }
};

// Circular mean direction of two angles; -999 for opposite angles.
double meanOfTwo(double a, double b)
{
    const long double s = (std::sin(a * DegToRad) + std::sin(b * DegToRad)) / 2;
    const long double c = (std::cos(a * DegToRad) + std::cos(b * DegToRad)) / 2;
    const long double r = std::sqrt(s * s + c * c);
    if (r < 1e-12L)
        return ResultNotCalculated;
    return double(VectorDirection(s / r, c / r));
}

} // namespace

double CircularMedian(std::span<const double> sorted, bool axial, const std::function<void()> &abortPoint)
{
    const size_t n = sorted.size();
    if (abortPoint)
        abortPoint();
    if (n == 0)
        return ResultNotCalculated;

    TDeviationSweep sweep(sorted);
    // The sums are formed from terms up to 360 N in size: a few units in
    // the last place of that scale separate rounding from a real difference.
    const long double tolerance = 8 * DBL_EPSILON * 360.0L * (long double)n;

    long double best = 0;
    int minimisers = 0;
    double first = 0;
    double second = 0;
    size_t sinceAbortPoint = 0;
    for (size_t j = 0; j < n;) {
        if (abortPoint && ++sinceAbortPoint == AbortInterval) {
            sinceAbortPoint = 0;
            abortPoint();
        }
        const long double d = sweep.distanceSum(j);
        if (minimisers == 0 || d < best - tolerance) {
            best = d;
            minimisers = 1;
            first = sorted[j];
        } else if (d <= best + tolerance) {
            if (++minimisers == 2)
                second = sorted[j];
        }
        // Repeats of a value are the same candidate.
        const double x = sorted[j];
        while (j < n && sorted[j] == x)
            ++j;
    }

    double median;
    if (minimisers == 1)
        median = first;
    else if (n % 2 == 0 && minimisers == 2)
        median = meanOfTwo(first, second);
    else
        return ResultNotCalculated;
    if (median == ResultNotCalculated)
        return median;
    return axial ? median / 2 : median;
}

} // namespace zav
