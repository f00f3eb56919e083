#pragma once

#include <cstdint>
#include <vector>

namespace zav {

// Zero-based dynamic arrays of the statistics.
using TVector = std::vector<double>;
using TIntVector = std::vector<int32_t>;

// ub < 0 frees v; otherwise v holds ub + 1 zeros.
void AllocVector(TVector &v, int ub);

// Sum over i = lb..ub of (v[i] - x)^2; 0 when ub < lb. Indexes outside v
// raise ERangeError.
double SumSquaredDeviations(const TVector &v, int lb, int ub, double x);
// SumSquaredDeviations divided by the number of terms.
double MeanSquaredDeviation(const TVector &v, int lb, int ub, double x);

} // namespace zav
