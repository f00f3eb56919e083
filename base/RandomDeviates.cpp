/*
 * Draws uniform numbers from one shared generator, and von Mises deviates from a uniform source.
 * VonMisesStrips cuts 0 to pi into strips over which kappa (1 - cos t) rises by at most 1 and
 * integrates the density over them for their weights. VonMisesDeviate picks a strip by weight,
 * tries positions in it until one is accepted, and gives the angle a random sign.
 */
#include "base/RandomDeviates.h"

#include "base/Rounding.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>

namespace zav {

namespace {

constexpr long double Pi = std::numbers::pi_v<long double>;
constexpr int MaxStrips = 201;

// Six-point Gauss-Legendre nodes and weights (the nodes come in +- pairs).
constexpr std::array<long double, 3> GaussNodes = {0.238619186083197L, 0.661209386466265L,
                                                   0.932469514203152L};
constexpr std::array<long double, 3> GaussWeights = {0.467913934572691L, 0.360761573048139L,
                                                     0.171324492379170L};

std::mt19937_64 &generator()
{
    static std::mt19937_64 g(std::random_device{}());
    return g;
}

} // namespace

long double IntegrateVonMises(long double a, long double b, long double kappa)
{
    const long double c = (a + b) / 2;
    const long double h = (b - a) / 2;
    long double sum = 0;
    for (size_t i = 0; i < GaussNodes.size(); ++i)
        sum += GaussWeights[i] * (std::exp(kappa * std::cos(c + h * GaussNodes[i])) +
                                  std::exp(kappa * std::cos(c - h * GaussNodes[i])));
    return h * sum;
}

TVonMisesStrips VonMisesStrips(long double kappa)
{
    if (kappa < 0)
        throw EMathError("Invalid Value");
    const int m = Trunc(static_cast<double>(2 * kappa + 1));
    if (m > MaxStrips)
        throw EMathError("Invalid Value");
    TVonMisesStrips strips;
    // From 0 to pi the exponent falls by 2 kappa, here at most 1, so one strip is enough; this
    // also keeps kappa 0 out of the division below.
    if (kappa <= 0.5L) {
        strips.theta = {0, Pi};
        strips.weight = {1};
        return strips;
    }
    strips.theta.resize(static_cast<size_t>(m) + 1);
    strips.weight.resize(static_cast<size_t>(m));
    strips.theta[0] = 0;
    long double total = 0;
    for (int j = 1; j <= m; ++j) {
        // While j < m, j is at most 2 kappa, which keeps the argument of acos from going below -1.
        // With kappa 1.8, m is 4 and the last strip rises by only 0.6.
        strips.theta[j] = j < m ? std::acos(1 - j / kappa) : Pi;
        strips.weight[j - 1] = IntegrateVonMises(strips.theta[j - 1], strips.theta[j], kappa);
        total += strips.weight[j - 1];
    }
    for (long double &w : strips.weight)
        w /= total;
    return strips;
}

long double VonMisesDeviate(const TUniformSource &uniform, long double kappa)
{
    // A fill draws many deviates with one kappa: keep its strips.
    thread_local long double cachedKappa = std::numeric_limits<long double>::quiet_NaN();
    thread_local TVonMisesStrips strips;
    // NaN differs from any kappa, so the first call builds the strips. The key is set after them,
    // so a kappa that raises leaves the old pair matching.
    if (kappa != cachedKappa) {
        strips = VonMisesStrips(kappa);
        cachedKappa = kappa;
    }
    const size_t count = strips.weight.size();

    // Choose a strip with its probability, and a position inside it.
    long double u = uniform();
    size_t j = 0;
    for (; j < count; ++j) {
        u -= strips.weight[j];
        if (u < 0)
            break;
    }
    // Rounding in the weights can leave u at 0 or above after the last one.
    if (j == count)
        j = count - 1;
    // The remainder serves as the position: with weights 0.6 and 0.4, a draw of 0.7 ends at -0.3
    // in the second strip and gives 0.75.
    u = -u / strips.weight[j];

    const long double from = strips.theta[j];
    const long double width = strips.theta[j + 1] - from;
    for (;;) {
        const long double t = from + u * width;
        // Within the strip the density falls by exp(-h), h in [0, 1]:
        // a descending run of uniforms below h has odd length with
        // exactly that probability.
        const long double h = kappa * (1 - std::cos(t)) - static_cast<long double>(j);
        long double previous = h;
        int runLength = 1;
        long double v;
        for (;;) {
            v = uniform();
            if (v > previous)
                break;
            ++runLength;
            previous = v;
        }
        if (runLength % 2 == 1) {
            // The stopping uniform, rescaled to [0, 1), picks the side.
            const long double w = (v - previous) / (1 - previous) - 0.5L;
            return w < 0 ? -std::fabs(t) : std::fabs(t);
        }
        // Only the position is drawn again: the strip's weight is already its full probability, so
        // choosing a new strip would distort the shares.
        u = uniform();
    }
}

long double RandomVonMises(long double kappa)
{
    return VonMisesDeviate(UniformRandom, kappa);
}

double UniformRandom()
{
    // The top 53 bits as a fraction: never 1.
    return static_cast<double>(generator()() >> 11) * 0x1.0p-53;
}

double RandomWhole(double lo, double hi)
{
    // For 1 to 6, a draw of 0.99 gives 1 + floor(5.94) = 6; the minimum guards against a product
    // rounded up to the next whole number.
    return std::min(hi, lo + std::floor(UniformRandom() * (hi - lo + 1)));
}

void RandomizeUniform()
{
    generator().seed(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
}

void SeedUniformRandom(uint64_t seed)
{
    generator().seed(seed);
}

} // namespace zav
