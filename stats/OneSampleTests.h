#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace zav {

// The one-sample tests of uniformity and goodness of fit, over plain
// numbers: sample sizes, mean vector lengths, sorted angles in degrees and
// values of a distribution function. The statistics of a sample
// (TZavBasicStats) decide which tests apply and feed them.

struct TRayleighResult {
    double Z = 0;
    double P = 0;
};
// Z = n r²; P = e^-Z, with the small-sample correction below 50 cases.
// Both are -999 when P is no finite number; a negative P becomes 0.
TRayleighResult RayleighTest(int32_t n, double r);

struct TVTestResult {
    double V = 0;
    double U = 0;
    double P = 0;
};
// The V test against the expected mean expMean: V = r cos(mean - expMean),
// u = V sqrt(2n), P from the normal approximation with its small-sample
// terms, kept within 0..1. Angles in degrees; r = 0 gives V = 0 whatever
// the mean.
TVTestResult VTest(int32_t n, double r, double mean, double expMean);

// Rao's U: half the sum of the absolute differences between the spacings
// of the sorted angles (degrees, the last spacing round the circle) and
// 360/n.
double RaoSpacingStatistic(std::span<const double> sorted);
// Critical U at the seven levels for n cases: the table row for n, or
// linear interpolation in 1000/n between the rows around it; above 1000
// cases the last row. n must be at least 4.
std::array<double, 7> RaoCriticalValues(int32_t n);
// Band 0 ("> 0.99") when u lies below every critical value, else the first
// level j = 1..7 whose critical value u reaches.
int RaoBand(double u, const std::array<double, 7> &critical);
inline constexpr std::array<const char *, 8> RaoBandTexts{
    "> 0.99", "< 0.01", "< 0.05", "0.10 > p > 0.05", "0.50 > p > 0.10",
    "0.90 > p > 0.50", "0.95 > p > 0.90", "0.99 > p > 0.95"};

// U² = Σ (u_i - (2i - 1)/2n)² - n (ū - 0.5)² + 1/12n for the distribution
// function values u_i of the sorted angles.
double WatsonU2Statistic(std::span<const double> u);
// The modified statistic of the uniform case.
double WatsonUniformModification(double u2, int32_t n);
// Critical U² at the eight levels: the uniform row, or for the von Mises
// case the row of kappa interpolated in 1000/kappa.
std::array<double, 8> WatsonCriticalValues(bool vonMises, double kappa);
// Scanning from the smallest level (0.005) up, the first critical value
// that u2 reaches gives its band 8..1; band 0 ("> 0.5") below all.
int WatsonBand(double u2, const std::array<double, 8> &critical);
inline constexpr std::array<const char *, 9> WatsonBandTexts{
    "> 0.5", "0.5 > p > 0.25", "0.25 > p > 0.15", "0.15 > p > 0.1", "0.1 > p > 0.05",
    "< 0.05", "< 0.025", "< 0.01", "< 0.005"};

// Kuiper's V = (D+ + D-)(sqrt n + 0.155 + 0.24/sqrt n) for the
// distribution function values of the sorted angles.
double KuiperStatistic(std::span<const double> f);
int KuiperBand(double v);
inline constexpr std::array<const char *, 6> KuiperBandTexts{
    "> 0.15", "0.15 > p > 0.10", "0.10 > p > 0.05", "< 0.05", "< 0.025", "< 0.01"};

} // namespace zav
