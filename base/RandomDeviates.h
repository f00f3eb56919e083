#pragma once

#include "base/Exceptions.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace zav {

// The program's one uniform random generator and the von Mises deviates
// drawn from it, for the fill command and the tests alike. Angles are in
// radians.

// A calculation refused for its argument ("Invalid Value").
class EMathError : public Exception {
public:
    using Exception::Exception;
};

// Integral from a to b of exp(kappa cos t), six-point Gauss-Legendre.
long double IntegrateVonMises(long double a, long double b, long double kappa);

// Strips of the deviate generator: boundaries theta[0] = 0 < ... <
// theta[m] = pi, with kappa (1 - cos t) rising by 1 per strip, and the
// share of probability of each strip (weight[j - 1] for strip j).
struct TVonMisesStrips {
    std::vector<long double> theta;
    std::vector<long double> weight;
};
// Raises EMathError for kappa < 0 or kappa >= 100.5.
TVonMisesStrips VonMisesStrips(long double kappa);

// A source of uniform numbers in [0, 1).
using TUniformSource = std::function<double()>;

// One deviate in (-pi, pi], centred on 0 (Dagpunar's strip method with
// acceptance by comparing uniform numbers).
long double VonMisesDeviate(const TUniformSource &uniform, long double kappa);
// VonMisesDeviate drawing from UniformRandom.
long double RandomVonMises(long double kappa);

// The program's uniform generator, in [0, 1).
double UniformRandom();
// A whole number lo..hi, both included, drawn from UniformRandom.
double RandomWhole(double lo, double hi);
// Seeds it from the clock (before a fill) or with a fixed seed (tests).
void RandomizeUniform();
void SeedUniformRandom(uint64_t seed);

} // namespace zav
