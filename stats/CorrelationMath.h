#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace zav {

// The arithmetic of the circular-circular and circular-linear
// correlations over paired angles in radians.

// Sums over a set of angle pairs (a, b) from which the circular-circular
// correlation is formed; pairs can be taken out again, so that each
// leave-one-out set costs one subtraction.
struct TCircPairSums {
    long double A = 0; // sum cos a cos b
    long double B = 0; // sum sin a sin b
    long double C = 0; // sum cos a sin b
    long double D = 0; // sum sin a cos b
    long double E = 0; // sum cos 2a
    long double F = 0; // sum sin 2a
    long double G = 0; // sum cos 2b
    long double H = 0; // sum sin 2b
    int32_t M = 0;     // number of pairs

    void Add(double a, double b) { Accumulate(a, b, 1); }
    void Remove(double a, double b) { Accumulate(a, b, -1); }
    // The correlation of the pairs held; 0 when the numerator or the
    // denominator vanishes (a constant angle, for instance).
    double Rho() const;

private:
    void Accumulate(double a, double b, int sign);
};

double CircCircRho(std::span<const double> a, std::span<const double> b);

struct TJackknifeVerdict {
    double Centre = 0;
    double HalfWidth = 0;
    // "< 0.05" when the 95% interval about the centre leaves out 0, "ns"
    // when it holds it, "*****" with fewer than 3 pairs.
    std::string Text;
};

// Jackknife test of a correlation rho of n pairs: the leave-one-out values
// give the bias-corrected centre n rho - (n - 1) mean and the standard
// jackknife half-width 1.96 sqrt((n - 1) v), v being the mean squared
// deviation of the leave-one-out values. The status controller may abort
// the loop.
TJackknifeVerdict CircCircJackknife(std::span<const double> a, std::span<const double> b, double rho);

// Pearson correlation of two equally long arrays in one pass of running
// means; -999 when either is constant (or the arrays are empty). Arrays of
// different lengths raise ERangeError.
double HugeArrayCorrelation(std::span<const double> x, std::span<const double> y);

struct TCircLinResult {
    // Multiple correlation of x on cos and sin of the angle; -999 when not
    // defined (fewer than 4 pairs, a constant variable).
    double R = 0;
    // From the regression F with 2 and n - 3 degrees of freedom.
    double P = 0;
};

TCircLinResult CircLinCorrelation(std::span<const double> sinTheta, std::span<const double> cosTheta,
                                  std::span<const double> x);

} // namespace zav
