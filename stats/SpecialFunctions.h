#pragma once

#include <span>

namespace zav {

// Gamma, incomplete gamma and beta, the error function and the normal,
// chi-squared and F probabilities behind every p-value the program shows.
// None of them raises: trouble ends in a default value and a code in
// MathErrorCode (base/SafeMath.h).

constexpr double MaxGam = 171.624376956302;         // largest argument of Gamma
constexpr double MachEp = 2.220446049250313e-16;    // series tolerance

// c[0] x^n + c[1] x^(n-1) + ... + c[n], n = c.size() - 1.
double EvalPoly(double x, std::span<const double> c);
// x^n + c[0] x^(n-1) + ... + c[n-1], n = c.size().
double EvalPolyMonic(double x, std::span<const double> c);

// Sign of Gamma(x): 1 for x > 0, alternating between the poles below 0.
double GammaSign(double x);
double StirlingGamma(double x);
// z * Gamma(x) for |x| <= 1/32.
double GammaNearZero(double z, double x);
double StirlingLnGamma(double x);

double GammaFunc(double x);
// ln |Gamma(x)|.
double LnGammaFunc(double x);

// Regularised incomplete gamma P(a, x) and its complement Q(a, x).
double IncGammaP(double a, double x);
double IncGammaQ(double a, double x);

// The three expansions behind IncBeta.
double IncBetaSeries(double a, double b, double x);
double IncBetaCF1(double a, double b, double x);
double IncBetaCF2(double a, double b, double x);
// Regularised incomplete beta I_x(a, b).
double IncBeta(double a, double b, double x);

double ErfFunc(double x);
double ErfcFunc(double x);
double NormalDensity(double x);
// P(|Z| >= |x|) for a standard normal Z.
double NormalTwoTailP(double x);
// Upper tail of chi-squared with df degrees of freedom; 0 with code -1
// unless df and x are positive.
double ChiSquareUpperP(int df, double x);
// Upper tail of F(df1, df2); 0 with code -1 unless all three are positive.
double FUpperP(int df1, int df2, double f);

} // namespace zav
