#include "stats/CircularMedian.h"

#include "foundation/PlxDLib.h"
#include "stats/ResultValues.h"

#include <cfloat>
#include <cmath>
#include <memory>
#include <vector>

namespace zav {

namespace {

constexpr long double DegToRad = 0.017453292519943295L;
// Candidates between two calls of the abort point.
constexpr size_t AbortInterval = 65536;

// Σ over all angles of the angular distance to x, from the running sums of
// the sorted angles. Below lo the angles lie more than 180 degrees under
// x, from hi on more than 180 over it; the distance then goes the other
// way round the circle. j is the first index holding x.
struct TDeviationSweep {
    std::span<const double> a;
    // prefix[k] = a[0] + ... + a[k - 1]; filled in one pass, never cleared.
    std::unique_ptr<long double[]> prefix;
    size_t lo = 0;
    size_t hi = 0;

    explicit TDeviationSweep(std::span<const double> sorted)
        : a(sorted), prefix(new long double[sorted.size() + 1])
    {
        prefix[0] = 0;
        for (size_t k = 0; k < a.size(); ++k)
            prefix[k + 1] = prefix[k] + a[k];
    }

    long double distanceSum(size_t j)
    {
        const size_t n = a.size();
        const long double x = a[j];
        while (lo < n && a[lo] < x - 180)
            ++lo;
        while (hi < n && a[hi] <= x + 180)
            ++hi;
        const long double below = (long double)lo * (360 - x) + prefix[lo];
        const long double left = (long double)(j - lo) * x - (prefix[j] - prefix[lo]);
        const long double right = (prefix[hi] - prefix[j]) - (long double)(hi - j) * x;
        const long double above = (long double)(n - hi) * (360 + x) - (prefix[n] - prefix[hi]);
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
