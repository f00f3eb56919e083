#pragma once

#include "stats/PairTestResult.h"

namespace zav {

// The tests that compare two or more samples of circular data. Each runs
// once, at construction, on the samples it is given (and then owns).

// Watson-Williams F test of equal mean directions.
class TFTestResult : public TPairTestResult {
public:
    explicit TFTestResult(std::unique_ptr<TStatsList> samples);

    double F = 0;
    // Direction of the pooled resultant, degrees.
    double GrandMean = 0;
    // A sample's concentration could not be estimated.
    bool KappaMissing = false;
    // The pooled concentration exceeds 1; otherwise the test is unreliable.
    bool KappaAboveOne = false;

    double Statistic() const override { return F; }
    bool Unreliable() const override { return !KappaAboveOne; }

protected:
    void Calculate() override;
};

// Chi-squared test of equal distributions over classes of equal width.
class TChiTestResult : public TPairTestResult {
public:
    // width is fitted to a whole number of classes; grouped samples bring
    // their own class width instead.
    TChiTestResult(bool dropZero, std::unique_ptr<TStatsList> samples, double width);

    double ChiSquare = 0;
    // Classes empty in every sample are left out.
    bool DropZero = false;
    // More than 20% of the cells expect fewer than 5 observations.
    bool SmallExpected = false;
    double ClassWidth = 0;

    double Statistic() const override { return ChiSquare; }
    bool Unreliable() const override { return SmallExpected; }

protected:
    void Calculate() override;
};

// Mardia-Watson-Wheeler uniform-scores test. Samples with fewer than 10
// observations are removed while more than two remain.
class TMWWTestResult : public TPairTestResult {
public:
    explicit TMWWTestResult(std::unique_ptr<TStatsList> samples);

    double W = 0;

    double Statistic() const override { return W; }

protected:
    void Calculate() override;
};

// Watson's two-sample U² test on the first two samples; the probability
// is a band from the table of critical values (P is -1, PText the band).
// Df1 and Df2 hold the smaller and the larger sample size.
class TWatsonU2TestResult : public TPairTestResult {
public:
    explicit TWatsonU2TestResult(std::unique_ptr<TStatsList> samples);

    double U2 = 0;

    double Statistic() const override { return U2; }
    std::string MatrixText(int) const override { return PText; }

protected:
    void Calculate() override;
};

inline constexpr const char *SmallSamplesRemovedMsg =
    "Some samples have fewer than 10 observations; these have been removed";

} // namespace zav
