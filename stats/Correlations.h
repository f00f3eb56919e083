#pragma once

#include "stats/PairTestResult.h"

namespace zav {

class TZavFloat;

// The correlations walk the cases of the data variables themselves, so
// that the values stay paired case by case; a case counts when every value
// is present and, for samples selected by a subgroup, its group matches
// each sample's.

// Circular-circular correlation of the data variables of the first two
// samples, optionally with a jackknife test.
class TCircCircCorrTestResult : public TPairTestResult {
public:
    TCircCircCorrTestResult(std::unique_ptr<TStatsList> samples, bool jackknife);

    bool Jackknife = false;
    double Rho = 0;

    double Statistic() const override { return Rho; }
    std::string MatrixText(int) const override { return PText; }

protected:
    void Calculate() override;
};

// Circular-linear correlation of the first sample's data variable with a
// linear variable, with its probability from the regression F.
class TCircLinCorrTestResult : public TPairTestResult {
public:
    TCircLinCorrTestResult(std::unique_ptr<TStatsList> samples, bool jackknife, const TZavFloat &linVar);

    // Kept with the result; this correlation has no jackknife.
    bool Jackknife = false;
    double R = 0;

    double Statistic() const override { return R; }
    std::string MatrixText(int) const override { return PText; }

protected:
    void Calculate() override;
};

} // namespace zav
