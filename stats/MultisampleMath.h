#pragma once

#include "base/Exceptions.h"

#include <cstdint>
#include <span>
#include <vector>

namespace zav {

// The arithmetic of the multisample tests over plain numbers, apart from
// how samples are selected and checked. Angles are in degrees.

// The uniform scores of the Mardia-Watson-Wheeler test do not add up to a
// zero resultant: the calculation went wrong.
class EZavInvalidMWWRAll : public Exception {
public:
    explicit EZavInvalidMWWRAll(double resultant);
};

// What the Watson-Williams test needs of one sample.
struct TSampleSums {
    int32_t N = 0;
    long double SumCos = 0;
    long double SumSin = 0;
};

struct TWatsonWilliamsResult {
    double F = 0;
    double P = 0;
    // Direction of the combined resultant, degrees; -999 when it has none.
    double GrandMean = 0;
    // The pooled concentration estimate exceeds 1.
    bool KappaAboveOne = false;
    int32_t TotalN = 0;
    int32_t Df1 = 0;
    int32_t Df2 = 0;
};

// F with the small-concentration correction, for two or more samples. F
// and P are -999 when the test is not defined: fewer than two samples, or
// samples without spread (the pooled mean resultant length is 1). The
// grand mean is halved for axial data.
TWatsonWilliamsResult WatsonWilliamsF(std::span<const TSampleSums> samples, bool axial);

struct TChiSquareResult {
    double ChiSquare = 0;
    double P = 0;
    int32_t Df1 = 0;
    // More than a fifth of the cells expect fewer than 5 observations.
    bool SmallExpected = false;
};

// Chi-squared test of k samples over the first classes of their class
// counts (counts[sample][class]); dropZero leaves out the classes that are
// empty in every sample, each taking k - 1 degrees of freedom with it.
TChiSquareResult ChiSquareKSample(const std::vector<std::vector<double>> &counts, int32_t classes, bool dropZero);

struct TMardiaWatsonWheelerResult {
    double W = 0;
    double P = 0;
    int32_t Df1 = 0;
    int32_t TotalN = 0;
};

// Uniform-scores test of k samples of angles, each sorted ascending (tied
// angles are ranked in sample order, without correction). Raises
// EZavInvalidMWWRAll when the scores' resultant is not 0 within 1e-8.
TMardiaWatsonWheelerResult MardiaWatsonWheelerW(std::span<const std::vector<double>> samples);

// Watson's two-sample U² of two samples of angles sorted ascending, with
// ties handled by weighting each distinct value by its number of
// observations.
double WatsonTwoSampleU2(std::span<const double> sorted1, std::span<const double> sorted2);

} // namespace zav
