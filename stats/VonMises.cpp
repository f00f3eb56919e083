#include "stats/VonMises.h"

#include "base/Rounding.h"
#include "base/StrFormat.h"
#include "foundation/MessageSink.h"
#include "foundation/PlxDLib.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>

namespace zav {

namespace {

constexpr long double Pi = std::numbers::pi_v<long double>;
constexpr long double TwoPi = 2 * Pi;
constexpr long double CDFTolerance = 1e-20L;
constexpr long double InvCDFTolerance = 1e-9L;
constexpr int InvCDFMaxSteps = 1001;
// Cells of the inverse's table of the distribution function, and the
// rounding its double values add.
constexpr size_t TableCells = 8192;
constexpr double TableRounding = 1e-13;
// Probabilities between two calls of the inverse's progress callback.
constexpr size_t InverseBlock = 16384;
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


// The terms of VonMisesCDFSeries: for k = 1, 2, ... the bound I_k(kappa) / k
// that multiplies sin(k theta). I_k comes from the recurrence of BesselIn,
// run once for all terms; the first negative value (the recurrence has
// become unstable) gives a zero term and ends the series. The series ends
// on the bound of a term rather than on the term itself: at angles such as
// 90 or 120 degrees sin(k theta) vanishes for one k while later terms
// still matter. The cut depends on kappa alone, never on theta.
template <class Term>
void forEachSeriesBound(long double kappa, long double tol, Term term)
{
    long double previous = BesselI0(kappa);
    long double current = BesselI1(kappa);
    for (int k = 1;; ++k) {
        if (k >= 2) {
            if (kappa == 0)
                break; // I_k(0) = 0 for k >= 1
            const long double next = previous - (2 * (k - 1) / kappa) * current;
            previous = current;
            current = next;
        }
        const long double bound = current < 0 ? 0 : current / k;
        term(k, bound);
        if (bound < tol || !std::isfinite(bound))
            break;
    }
}

void checkConcentration(long double kappa)
{
    if (kappa > MaxVonMisesKappa)
        ErrorMsg(Format("Concentration value too large\r\n\r\nThe von Mises distribution can't be "
                        "calculated for concentration values greater than %d",
                        static_cast<int>(MaxVonMisesKappa)),
                 0, true);
}

// The inverse's bisection over [0, 2 pi] for one probability, a step at a
// time: Next gives the angle whose F(theta) - p the next Take needs. It
// stops at the first angle within InvCDFTolerance of p, or after
// InvCDFMaxSteps steps, with that angle in Mid.
struct TBisection {
    TBisection(long double p, long double mu)
        : P(p)
    {
        Done = p <= 0 || p >= 1;
        if (p <= 0)
            Mid = mu - Pi;
        else if (p >= 1)
            Mid = mu + Pi;
    }

    long double Next() { return Mid = (Lo + Hi) / 2; }

    void Take(long double distance)
    {
        ++Step;
        if (std::fabs(distance) < InvCDFTolerance) {
            Done = true;
            return;
        }
        if (signOf(distance) == signOf(DLo)) {
            Lo = Mid;
            DLo = distance;
        } else {
            Hi = Mid;
        }
        Done = Step >= InvCDFMaxSteps;
    }

    long double P;
    long double Lo = 0;
    long double DLo = -P; // F(0) - p
    long double Hi = TwoPi;
    long double Mid = 0;
    int Step = 0;
    bool Done = false;
};

// The distribution function of VonMisesCDF for one mu and kappa, fast: the
// same series as coefficients c_k of sin(k t), summed by Clenshaw's
// recurrence, since F(theta) = G(theta - mu) + G(mu) with G(t) = t / 2 pi
// + sum c_k sin(k t); and beside it a cubic Hermite table of F over
// [0, 2 pi] with a bound on its error in each cell. The inverse asks the
// table first and sums the series only where the table's answer is too
// close to call.
class TCDFTable {
public:
    TCDFTable(long double mu, long double kappa)
        : m_mu(mu)
    {
        const long double scale = Pi * BesselI0(kappa);
        forEachSeriesBound(kappa, CDFTolerance, [&](int, long double bound) { m_sine.push_back(bound / scale); });
        m_cosine.resize(m_sine.size());
        for (size_t k = 0; k < m_sine.size(); ++k)
            m_cosine[k] = static_cast<long double>(k + 1) * m_sine[k];
        m_atMu = seriesG(mu);
        build();
    }

    long double Exact(long double theta) const { return seriesG(theta - m_mu) + m_atMu; }

    // F(theta) from the table, read in doubles, and the bound on its
    // error in theta's cell (the angle's last bits and the rounding are
    // within TableRounding).
    double Approx(double theta, double &error) const
    {
        const double s = theta * m_cellsPerRadian;
        const size_t cell = std::min(static_cast<size_t>(s), TableCells - 1);
        const double u = s - static_cast<double>(cell);
        const double v = 1 - u;
        error = m_error[cell];
        return m_value[cell] * v * v * (1 + 2 * u) + m_value[cell + 1] * u * u * (1 + 2 * v) +
               m_step * u * v * (m_slope[cell] * v - m_slope[cell + 1] * u);
    }

private:
    // Sum of c_k sin(k t) (or of k c_k cos(k t)) by Clenshaw's recurrence.
    static long double clenshaw(const std::vector<long double> &c, long double t, bool cosine)
    {
        const long double twoCos = 2 * std::cos(t);
        long double b1 = 0;
        long double b2 = 0;
        for (size_t k = c.size(); k-- > 0;) {
            const long double b0 = c[k] + twoCos * b1 - b2;
            b2 = b1;
            b1 = b0;
        }
        return cosine ? b1 * twoCos / 2 - b2 : b1 * std::sin(t);
    }

    long double seriesG(long double t) const { return t / TwoPi + clenshaw(m_sine, t, false); }
    long double slope(long double theta) const { return 1 / TwoPi + clenshaw(m_cosine, theta - m_mu, true); }

    void build()
    {
        const long double step = TwoPi / TableCells;
        m_step = static_cast<double>(step);
        m_cellsPerRadian = static_cast<double>(TableCells / TwoPi);
        m_value.resize(TableCells + 1);
        m_slope.resize(TableCells + 1);
        m_error.resize(TableCells);
        for (size_t i = 0; i <= TableCells; ++i) {
            m_value[i] = static_cast<double>(Exact(i * step));
            m_slope[i] = static_cast<double>(slope(i * step));
        }
        // The Hermite error peaks near the middle of a cell; four times
        // what it is there, plus the rounding, bounds it.
        for (size_t i = 0; i < TableCells; ++i) {
            const double middle = (m_value[i] + m_value[i + 1]) / 2 + m_step * (m_slope[i] - m_slope[i + 1]) / 8;
            const long double error = std::fabs(middle - Exact((i + 0.5L) * step));
            m_error[i] = static_cast<double>(4 * error) + TableRounding;
        }
    }

    long double m_mu;
    long double m_atMu = 0;
    double m_step = 0;
    double m_cellsPerRadian = 0;
    std::vector<long double> m_sine;
    std::vector<long double> m_cosine;
    std::vector<double> m_value;
    std::vector<double> m_slope;
    std::vector<double> m_error;
};

// The inverse's bisection for many probabilities, run in doubles (the
// angles it stops at are within 1e-15 of the long double bisection's). It
// keeps the path of the last bisection, one step per depth. For a larger
// probability every step that went up (F below p) goes up again, so only
// the steps that went down, and the last one, need a look: the new
// bisection goes on from the first of them that decides otherwise. The
// series is not monotone to the last digit where the density vanishes,
// so each of those steps is asked in turn. Sorted probabilities close
// together share all but their last few steps.
class TBisectionPath {
public:
    explicit TBisectionPath(const TCDFTable &table)
        : m_table(table)
    {
    }

    // The angle in [0, 2 pi] where the bisection for p in (0, 1) stops.
    double Inverse(double p)
    {
        size_t depth = resumeDepth(p);
        m_lastP = p;
        while (!m_down.empty() && m_down.back() >= depth)
            m_down.pop_back();
        double lo = depth == 0 ? 0 : m_nodes[depth].Lo;
        double hi = depth == 0 ? static_cast<double>(TwoPi) : m_nodes[depth].Hi;
        for (;; ++depth) {
            TNode &n = node(depth, lo, hi);
            const int side = sideOf(n, p);
            if (side == 0 || depth + 1 >= static_cast<size_t>(InvCDFMaxSteps)) {
                m_length = depth + 1;
                return n.Theta;
            }
            if (side < 0) {
                lo = n.Theta;
            } else {
                hi = n.Theta;
                m_down.push_back(depth);
            }
        }
    }

private:
    struct TNode {
        double Lo = 0;
        double Hi = 0;
        double Theta = -1;
        double Approx = 0;
        double Error = 0;
        bool HasExact = false;
        long double Exact = 0;
    };

    // The depth from which the last path no longer holds for p: 0 for a
    // smaller p, else the first step down that no longer goes down, else
    // the last step, which stopped for the last p.
    size_t resumeDepth(double p)
    {
        if (m_length == 0 || p < m_lastP)
            return 0;
        const auto turns = std::find_if(m_down.begin(), m_down.end(),
                                        [&](size_t depth) { return sideOf(m_nodes[depth], p) <= 0; });
        return turns == m_down.end() ? m_length - 1 : *turns;
    }

    // The step at a depth bisecting [lo, hi], its table value kept while
    // the angle stays the same.
    TNode &node(size_t depth, double lo, double hi)
    {
        if (depth >= m_nodes.size())
            m_nodes.resize(depth + 1);
        TNode &n = m_nodes[depth];
        const double theta = (lo + hi) / 2;
        if (n.Theta != theta) {
            n = TNode{.Lo = lo, .Hi = hi, .Theta = theta};
            n.Approx = m_table.Approx(theta, n.Error);
        }
        return n;
    }

    // 0 when F(theta) is within the tolerance of p, else the sign of
    // F(theta) - p: from the table when it settles both questions, else
    // from the series.
    int sideOf(TNode &n, double p) const
    {
        const double d = n.Approx - p;
        const double margin = std::fabs(std::fabs(d) - static_cast<double>(InvCDFTolerance));
        if (margin > n.Error)
            return std::fabs(d) < static_cast<double>(InvCDFTolerance) ? 0 : (d < 0 ? -1 : 1);
        if (!n.HasExact) {
            n.Exact = m_table.Exact(n.Theta);
            n.HasExact = true;
        }
        const long double e = n.Exact - p;
        return std::fabs(e) < InvCDFTolerance ? 0 : (e < 0 ? -1 : 1);
    }

    const TCDFTable &m_table;
    std::vector<TNode> m_nodes; // the last path, by depth
    size_t m_length = 0;        // its steps
    std::vector<size_t> m_down; // the depths where it went down
    double m_lastP = 0;
};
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
    long double sum = 0;
    forEachSeriesBound(kappa, tol, [&](int k, long double bound) { sum += bound * std::sin(k * theta); });
    return theta / TwoPi + sum / (Pi * BesselI0(kappa));
}

long double VonMisesCDF(long double theta, long double mu, long double kappa)
{
    checkConcentration(kappa);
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
    TBisection bisection(p, mu);
    while (!bisection.Done)
        bisection.Take(VonMisesCDF(bisection.Next(), mu, kappa) - p);
    return bisection.Mid;
}

std::vector<double> VonMisesInvCDFs(std::vector<double> p, long double mu, long double kappa,
                                    const std::function<void(size_t)> &afterBlock)
{
    if (std::any_of(p.begin(), p.end(), [](double v) { return v > 0 && v < 1; }))
        checkConcentration(kappa);
    std::optional<TCDFTable> table;
    std::optional<TBisectionPath> path;
    for (size_t i = 0; i < p.size(); ++i) {
        const double q = p[i];
        if (q <= 0 || q >= 1) {
            p[i] = static_cast<double>(q <= 0 ? mu - Pi : mu + Pi);
        } else {
            if (!table) {
                table.emplace(mu, kappa);
                path.emplace(*table);
            }
            p[i] = path->Inverse(q);
        }
        const size_t done = i + 1;
        if (afterBlock && (done % InverseBlock == 0 || done == p.size()))
            afterBlock(done);
    }
    return p;
}

double RayleighCriticalR(int n, double alpha)
{
    const double l = std::log(alpha);
    const double z = -l - (2 * l + l * l) / (4.0 * n);
    return std::sqrt(z / n);
}

} // namespace zav
