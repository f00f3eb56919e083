/*
 * Computes four statistics that compare samples of circular data, working on plain sums, counts or
 * sorted angles. The functions share no state and can be called in any order. Watson-Williams,
 * chi-squared and Mardia-Watson-Wheeler also derive an upper-tail probability, set to 1 outright
 * when the statistic is exactly 0; the two-sample U² leaves that step to its caller. The two
 * rank-based functions walk the samples in merged order, so their results hold only for input
 * sorted ascending.
 */
#include "stats/MultisampleMath.h"

#include "stats/ResultantLength.h"

#include "base/StrFormat.h"
#include "foundation/PlxDLib.h"
#include "stats/ResultValues.h"
#include "stats/SpecialFunctions.h"
#include "stats/VonMises.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <queue>
#include <utility>

namespace zav {

namespace {

// The overall resultant of the uniform scores must vanish to this.
constexpr double ScoreResultantTolerance = 1e-8;
// Expected class counts below this make the chi-squared approximation poor.
constexpr double SmallExpectedCount = 5;

} // namespace

EZavInvalidMWWRAll::EZavInvalidMWWRAll(double resultant)
    : Exception(Format("The overall R for the uniform scores of the Mardia-Watson-Wheeler test equals %g, not "
                       "0. This indicates a problem with the calculations.\r\n\r\nPlease report this to the "
                       "authors (using the \"Report\" button). Thank you",
                       resultant))
{
}

TWatsonWilliamsResult WatsonWilliamsF(std::span<const TSampleSums> samples, bool axial)
{
    TWatsonWilliamsResult result;
    const auto k = static_cast<int32_t>(samples.size());
    long double sumR = 0, c = 0, s = 0;
    for (const TSampleSums &sample : samples) {
        // Each sample adds the length of its own resultant, while c and s build the resultant of
        // all the data together. Samples that share a direction make sumR equal to r; F grows with
        // the excess of sumR over r.
        sumR += std::hypot(sample.SumCos, sample.SumSin);
        c += sample.SumCos;
        s += sample.SumSin;
        result.TotalN += sample.N;
    }
    const int32_t n = result.TotalN;
    result.Df1 = k - 1;
    result.Df2 = n - k;

    const long double r = std::hypot(c, s);
    // Below the tolerance s / r and c / r would be rounding noise, so only the grand mean is given
    // up; F does not need a direction.
    if (r < ResultantTolerance) {
        result.GrandMean = ResultNotCalculated;
    } else {
        result.GrandMean = static_cast<double>(VectorDirection(s / r, c / r));
        if (axial)
            result.GrandMean /= 2;
    }

    const long double pooledR = n > 0 ? SnapResultantLength(sumR / n) : 0;
    // A single sample makes k - 1 zero, and samples without spread leave n - sumR at zero or
    // rounding error; both are divisors of F.
    if (k < 2 || pooledR == 1) {
        result.F = result.P = ResultNotCalculated;
        return result;
    }
    // The resultants' sum cannot fall below the combined resultant; a
    // rounding difference would make F negative and P meaningless.
    const long double between = std::max(sumR - r, 0.0L);
    // Two samples of 10 with sumR 16 and r 15 give 18 * 1 / (1 * 4) = 4.5 before the correction.
    long double f = (n - k) * between / ((k - 1) * (n - sumR));
    const long double kappa = VonMisesConcentration(n, static_cast<double>(pooledR));
    // A kappa of 2 multiplies F by 1 + 3/16 = 1.1875. The guard keeps a kappa of 0 out of the
    // division.
    if (kappa > 0)
        f *= 1 + 3 / (8 * kappa);
    result.KappaAboveOne = kappa > 1;
    result.F = static_cast<double>(f);
    result.P = result.F == 0 ? 1 : FUpperP(result.Df1, result.Df2, result.F);
    return result;
}

TChiSquareResult ChiSquareKSample(const std::vector<std::vector<double>> &counts, int32_t classes, bool dropZero)
{
    TChiSquareResult result;
    const auto k = static_cast<int32_t>(counts.size());
    result.Df1 = (classes - 1) * (k - 1);

    std::vector<double> sampleTotals(k, 0.0);
    std::vector<double> classTotals(classes, 0.0);
    double total = 0;
    for (int32_t i = 0; i < k; ++i) {
        for (int32_t j = 0; j < classes; ++j) {
            sampleTotals[i] += counts[i][j];
            classTotals[j] += counts[i][j];
        }
        total += sampleTotals[i];
    }

    int32_t smallCells = 0;
    double sum = 0;
    for (int32_t j = 0; j < classes; ++j) {
        if (dropZero && classTotals[j] == 0) {
            // Three samples over 12 classes start with 11 * 2 = 22 degrees of freedom; one class
            // empty in all of them lowers this to 20.
            result.Df1 -= k - 1;
            continue;
        }
        for (int32_t i = 0; i < k; ++i) {
            // The count to expect if all samples had the same distribution: a class total of 6 and
            // a sample total of 20 among 60 observations give 2.
            const double expected = total > 0 ? classTotals[j] * sampleTotals[i] / total : 0;
            if (expected != 0) {
                const double d = counts[i][j] - expected;
                sum += d * d / expected;
            }
            // Cells of an empty class that was not dropped expect 0: they add nothing to the sum
            // but do count as small.
            if (expected < SmallExpectedCount)
                ++smallCells;
        }
    }
    result.ChiSquare = sum;
    result.P = sum == 0 ? 1 : ChiSquareUpperP(result.Df1, sum);
    // More than 20% of all the cells, counted over every class.
    result.SmallExpected = smallCells * 5 > classes * k;
    return result;
}

TMardiaWatsonWheelerResult MardiaWatsonWheelerW(std::span<const std::vector<double>> samples)
{
    TMardiaWatsonWheelerResult result;
    const auto k = static_cast<int32_t>(samples.size());
    // Merge the sorted samples; equal angles are ranked in sample order.
    using THead = std::pair<double, int32_t>; // angle, sample
    // Holds the next unranked angle of each unfinished sample. std::greater puts the smallest
    // angle on top, and equal angles compare by sample index.
    std::priority_queue<THead, std::vector<THead>, std::greater<>> heads;
    std::vector<std::size_t> next(static_cast<std::size_t>(k), 0);
    std::size_t total = 0;
    for (int32_t g = 0; g < k; ++g) {
        total += samples[g].size();
        if (!samples[g].empty())
            heads.emplace(samples[g][0], g);
    }
    std::vector<int32_t> sampleOfRank;
    sampleOfRank.reserve(total);
    while (!heads.empty()) {
        const int32_t g = heads.top().second;
        heads.pop();
        sampleOfRank.push_back(g);
        if (++next[g] < samples[g].size())
            heads.emplace(samples[g][next[g]], g);
    }

    const auto n = static_cast<int32_t>(total);
    result.TotalN = n;
    std::vector<long double> sumCos(k, 0.0L), sumSin(k, 0.0L);
    long double allCos = 0, allSin = 0;
    // Sums run in long double; each score needs only double trigonometry.
    const double step = 2 * std::numbers::pi / n;
    // The ranks are spread evenly over the whole circle: four observations score 90, 180, 270 and
    // 360 degrees, whose unit vectors cancel. A single observation cannot cancel and raises the
    // error below.
    for (int32_t rank = 1; rank <= n; ++rank) {
        const double score = step * rank;
        const long double cs = std::cos(score), sn = std::sin(score);
        const int32_t g = sampleOfRank[rank - 1];
        sumCos[g] += cs;
        sumSin[g] += sn;
        allCos += cs;
        allSin += sn;
    }
    const auto resultant = static_cast<double>(std::hypot(allCos, allSin));
    // Written as a negated comparison so that a NaN resultant raises as well.
    if (!(resultant <= ScoreResultantTolerance))
        throw EZavInvalidMWWRAll(resultant);

    // Each squared sample resultant is divided by the sample's size, so an empty sample would turn
    // W into NaN.
    long double w = 0;
    for (int32_t g = 0; g < k; ++g)
        w += (sumCos[g] * sumCos[g] + sumSin[g] * sumSin[g]) / static_cast<long double>(samples[g].size());
    result.W = static_cast<double>(2 * w);
    result.Df1 = 2 * (k - 1);
    result.P = result.W == 0 ? 1 : ChiSquareUpperP(result.Df1, result.W);
    return result;
}

double WatsonTwoSampleU2(std::span<const double> sorted1, std::span<const double> sorted2)
{
    const auto n1 = static_cast<long double>(sorted1.size());
    const auto n2 = static_cast<long double>(sorted2.size());
    const long double n = n1 + n2;
    std::size_t i = 0, j = 0;
    long double cum1 = 0, cum2 = 0, sumTD = 0, sumTD2 = 0;
    while (i < sorted1.size() || j < sorted2.size()) {
        double value;
        // The end of sorted2 is tested first, so neither array is read past its last element.
        if (j == sorted2.size() || (i < sorted1.size() && sorted1[i] <= sorted2[j]))
            value = sorted1[i];
        else
            value = sorted2[j];
        // Both cumulative counts move past all observations equal to value before d is taken, so
        // the order of tied angles cannot affect the result.
        long double t = 0;
        for (; i < sorted1.size() && sorted1[i] == value; ++i, ++t)
            ++cum1;
        for (; j < sorted2.size() && sorted2[j] == value; ++j, ++t)
            ++cum2;
        // For {10, 20} against {20, 30}, d is 0.5, 0.5 and 0 with weights 1, 2 and 1. The sums
        // become 1.5 and 0.75, and U² is 4/16 * (0.75 - 2.25/4) = 0.046875.
        const long double d = cum1 / n1 - cum2 / n2;
        sumTD += t * d;
        sumTD2 += t * d * d;
    }
    return static_cast<double>(n1 * n2 / (n * n) * (sumTD2 - sumTD * sumTD / n));
}

} // namespace zav
