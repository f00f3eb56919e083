#include "stats/VonMises.h"

#include "foundation/MessageSink.h"
#include "foundation/PlxDLib.h"
#include "foundation/Rounding.h"
#include "foundation/StrFormat.h"

#include <array>
#include <chrono>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>

namespace zav {

namespace {

constexpr long double Pi = std::numbers::pi_v<long double>;
constexpr long double TwoPi = 2 * Pi;
constexpr long double CDFTolerance = 1e-20L;
constexpr long double InvCDFTolerance = 1e-9L;
constexpr int InvCDFMaxSteps = 1001;
constexpr int MaxStrips = 201;
constexpr long double NotEstimated = -999;

// Abramowitz and Stegun 9.8.1 to 9.8.4, highest power first.
constexpr std::array<long double, 7> I0Small = {0.0045813L, 0.0360768L, 0.2659732L, 1.2067492L,
                                                3.0899424L, 3.5156229L, 1.0L};
constexpr std::array<long double, 9> I0Large = {0.00392377L, -0.01647633L, 0.02635537L,
                                                -0.02057706L, 0.00916281L, -0.00157565L,
                                                0.00225319L, 0.01328592L, 0.39894228L};
constexpr std::array<long double, 7> I1Small = {0.00032411L, 0.00301532L, 0.02658733L, 0.15084934L,
                                                0.51498869L, 0.87890594L, 0.5L};
constexpr std::array<long double, 9> I1Large = {-0.00420059L, 0.01787654L, -0.02895312L,
                                                 0.02282967L,  -0.01031555L, 0.00163801L,
                                                 -0.00362018L, -0.03988024L, 0.39894228L};

// Six-point Gauss-Legendre nodes and weights (the nodes come in +- pairs).
constexpr std::array<long double, 3> GaussNodes = {0.238619186083197L, 0.661209386466265L,
                                                   0.932469514203152L};
constexpr std::array<long double, 3> GaussWeights = {0.467913934572691L, 0.360761573048139L,
                                                     0.171324492379170L};

template <size_t N>
long double horner(long double x, const std::array<long double, N> &c)
{
    long double r = 0;
    for (long double ci : c)
        r = r * x + ci;
    return r;
}

long double signOf(long double x)
{
    return (x > 0) - (x < 0);
}

std::mt19937_64 &generator()
{
    static std::mt19937_64 g(std::random_device{}());
    return g;
}

} // namespace

long double BesselI0(long double x)
{
    const long double ax = std::fabs(x);
    if (ax < 3.75L) {
        const long double t = x / 3.75L;
        return horner(t * t, I0Small);
    }
    return std::exp(ax) / std::sqrt(ax) * horner(3.75L / ax, I0Large);
}

long double BesselI1(long double x)
{
    // I1 is odd; the approximations hold for the magnitude.
    const long double ax = std::fabs(x);
    long double r;
    if (ax < 3.75L) {
        const long double t = ax / 3.75L;
        r = ax * horner(t * t, I1Small);
    } else {
        r = std::exp(ax) / std::sqrt(ax) * horner(3.75L / ax, I1Large);
    }
    return x < 0 ? -r : r;
}

long double BesselIn(int n, long double x)
{
    n = std::abs(n); // I(-n) = I(n)
    if (n == 0)
        return BesselI0(x);
    if (n == 1)
        return BesselI1(x);
    if (x == 0)
        return 0; // the recurrence below would divide by zero
    long double previous = BesselI0(x);
    long double current = BesselI1(x);
    for (int k = 1; k < n && current >= 0; ++k) {
        const long double next = previous - (2 * k / x) * current;
        previous = current;
        current = next;
    }
    return current < 0 ? 0 : current;
}

long double VonMisesConcentration(int n, double r)
{
    if (!(r >= 0 && r <= 1))
        throw Exception("Illegal R value in concentration");
    if (SameFloat(r, 1))
        return NotEstimated;
    const long double R = r;
    long double kappa;
    if (R < 0.53L)
        kappa = 2 * R + R * R * R + 5 * std::pow(R, 5) / 6;
    else if (R < 0.85L)
        kappa = -0.4L + 1.39L * R + 0.43L / (1 - R);
    else
        kappa = 1 / (R * R * R - 4 * R * R + 3 * R);
    if (n > 15)
        return kappa;
    // Small samples overestimate kappa. r = 0 (kappa 0) or n = 0 would
    // divide by zero: no estimate then.
    const long double ln = n;
    const long double denominator = kappa < 2 ? ln * kappa : ln * ln * ln + ln;
    if (denominator == 0)
        return NotEstimated;
    if (kappa < 2)
        return std::max(kappa - 2 / denominator, 0.0L);
    return (ln - 1) * (ln - 1) * (ln - 1) * kappa / denominator;
}

long double VonMisesCDFSeries(long double theta, long double kappa, long double tol)
{
    // I_k(kappa) by the same recurrence as BesselIn, run once for all
    // terms; the first negative value (the recurrence has become unstable)
    // contributes a zero term and ends the series. The series ends on the
    // bound I_k / k of a term rather than on the term itself: at angles
    // such as 90 or 120 degrees sin(k theta) vanishes for one k while the
    // later terms still matter.
    const long double i0 = BesselI0(kappa);
    long double previous = i0;
    long double current = BesselI1(kappa);
    long double sum = 0;
    for (int k = 1;; ++k) {
        if (k >= 2) {
            if (kappa == 0)
                break; // I_k(0) = 0 for k >= 1
            const long double next = previous - (2 * (k - 1) / kappa) * current;
            previous = current;
            current = next;
        }
        const long double bound = current < 0 ? 0 : current / k;
        sum += bound * std::sin(k * theta);
        if (bound < tol || !std::isfinite(bound))
            break;
    }
    return theta / TwoPi + sum / (Pi * i0);
}

long double VonMisesCDF(long double theta, long double mu, long double kappa)
{
    if (kappa > MaxVonMisesKappa)
        ErrorMsg(Format("Concentration value too large\r\n\r\nThe von Mises distribution can't be "
                        "calculated for concentration values greater than %d",
                        static_cast<int>(MaxVonMisesKappa)),
                 0, true);
    if (mu == 0)
        return VonMisesCDFSeries(theta, kappa, CDFTolerance);
    if (mu >= theta) {
        long double d = PosModFloat(theta - mu, TwoPi);
        if (d == 0)
            d = TwoPi;
        const long double e = PosModFloat(-mu, TwoPi);
        return VonMisesCDFSeries(d, kappa, CDFTolerance) - VonMisesCDFSeries(e, kappa, CDFTolerance);
    }
    return VonMisesCDFSeries(theta - mu, kappa, CDFTolerance) +
           VonMisesCDFSeries(PosModFloat(mu, TwoPi), kappa, CDFTolerance);
}

long double VonMisesInvCDF(long double p, long double mu, long double kappa)
{
    if (p <= 0)
        return mu - Pi;
    if (p >= 1)
        return mu + Pi;
    long double lo = 0;
    long double fLo = 0;
    long double hi = TwoPi;
    long double mid = 0;
    for (int step = 1; step <= InvCDFMaxSteps; ++step) {
        mid = (lo + hi) / 2;
        const long double f = VonMisesCDF(mid, mu, kappa);
        if (std::fabs(f - p) < InvCDFTolerance)
            break;
        if (signOf(f - p) == signOf(fLo - p)) {
            lo = mid;
            fLo = f;
        } else {
            hi = mid;
        }
    }
    return mid;
}

double RayleighCriticalR(int n, double alpha)
{
    const double l = std::log(alpha);
    const double z = -l - (2 * l + l * l) / (4.0 * n);
    return std::sqrt(z / n);
}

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
    if (j == count)
        j = count - 1;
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

void RandomizeUniform()
{
    generator().seed(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
}

void SeedUniformRandom(uint64_t seed)
{
    generator().seed(seed);
}

} // namespace zav
