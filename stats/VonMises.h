#pragma once

#include "base/Exceptions.h"

#include <functional>
#include <vector>

namespace zav {

// The von Mises (circular normal) distribution shared by the statistics
// and the charts (its deviates are in base/RandomDeviates.h). Angles are in
// radians; concentrations up to 11000 need long double, whose exponent
// range holds I0(11000) ~ e^11000.

constexpr long double MaxVonMisesKappa = 11000;

// Modified Bessel functions of the first kind (polynomial approximations,
// about seven significant digits).
long double BesselI0(long double x);
long double BesselI1(long double x);
// I_n(x) by upward recurrence from I0 and I1; the recurrence is unstable
// beyond n ~ x, so it stops at the first negative term and returns 0.
long double BesselIn(int n, long double x);

// Estimate of kappa from the mean vector length r of n angles, with the
// small-sample correction for n <= 15. -999 when it cannot be estimated
// (r = 1, or r = 0 with a small sample). r outside [0, 1] raises.
long double VonMisesConcentration(int n, double r);

// Integral from 0 to theta of the density centred on 0, by its Fourier
// series; terms are added until one falls below tol.
long double VonMisesCDFSeries(long double theta, long double kappa, long double tol);
// P(0 <= X <= theta) for X von Mises(mu, kappa) on [0, 2 pi). A kappa
// above 11000 is reported through ErrorMsg and ends the operation.
long double VonMisesCDF(long double theta, long double mu, long double kappa);
// The angle in [0, 2 pi] where VonMisesCDF reaches p (by bisection);
// mu - pi for p <= 0 and mu + pi for p >= 1.
long double VonMisesInvCDF(long double p, long double mu, long double kappa);
// VonMisesInvCDF of each of many probabilities, with the same angles
// (within 1e-9), at a fraction of the cost: the distribution function is
// tabled once for mu and kappa, the series is summed only for the
// bisection steps that the table cannot settle, and each bisection starts
// where it leaves the path of the one before (most of it when p is
// sorted). The angles are written over the probabilities, so that a
// million of them need no second array. afterBlock (when set) is called
// with the count done after every block of probabilities and after the
// last: the caller's progress and abort point.
std::vector<double> VonMisesInvCDFs(std::vector<double> p, long double mu, long double kappa,
                                    const std::function<void(size_t)> &afterBlock = {});

// Mean vector length at which the Rayleigh test of n angles reaches the
// level alpha (small-sample approximation of the critical value).
double RayleighCriticalR(int n, double alpha);

} // namespace zav
