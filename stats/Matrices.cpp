/*
 * Allocates zero-filled vectors and averages squared deviations from a given value over an
 * inclusive index range.
 */
#include "stats/Matrices.h"

#include "base/Exceptions.h"
#include "base/StrFormat.h"

namespace zav {

void AllocVector(TVector &v, int ub)
{
    if (ub < 0) {
        // Swapping with an empty temporary releases the storage, which clear() would keep.
        TVector().swap(v);
        return;
    }
    v.assign(static_cast<size_t>(ub) + 1, 0.0);
}

double SumSquaredDeviations(const TVector &v, int lb, int ub, double x)
{
    if (ub < lb)
        return 0;
    // Empty ranges have returned already, so checking both ends covers each index between them.
    if (lb < 0 || static_cast<size_t>(ub) >= v.size())
        throw ERangeError(Format("Range check error (vector index %d..%d, size %d)", lb, ub,
                                 static_cast<int>(v.size())));
    double sum = 0;
    for (int i = lb; i <= ub; ++i) {
        const double d = v[static_cast<size_t>(i)] - x;
        sum += d * d;
    }
    return sum;
}

double MeanSquaredDeviation(const TVector &v, int lb, int ub, double x)
{
    if (ub < lb)
        return 0; // no terms: nothing to divide
    return SumSquaredDeviations(v, lb, ub, x) / (ub - lb + 1);
}

} // namespace zav
