#pragma once

#include "stats/StatsList.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zav {

class TZavFloat;

// Why a multisample test or correlation was not calculated.
enum TPairTestStatus : uint8_t {
    ptsCalculated = 0,
    ptsNoData = 1,            // a sample has no data
    ptsNoConcentration = 2,   // a sample's concentration could not be estimated
    ptsClassWidths = 3,       // grouped samples with different class widths
    ptsFewerThan10 = 4,       // a sample has fewer than 10 observations
    ptsFewerThan5 = 5,        // a sample has fewer than 5 observations
    ptsUnequalCounts = 6,     // paired variables of different lengths
    ptsMixedAxial = 7,        // axial and vectorial samples mixed
};

// The text the results page shows for a status; empty for 0 and unknown
// codes.
std::string PairTestStatusText(uint8_t status);

// The common part of the results of the multisample tests and the
// correlations: the samples they ran on (owned), the total number of
// observations, the degrees of freedom and the probability. A descendant
// sets its options in its constructor and then calls Run, so that every
// result is calculated once, at construction.
class TPairTestResult {
public:
    virtual ~TPairTestResult();
    TPairTestResult(const TPairTestResult &) = delete;
    TPairTestResult &operator=(const TPairTestResult &) = delete;

    std::unique_ptr<TStatsList> Samples;
    // The first sample was selected by a subgroup.
    bool ByGroup = false;
    bool MoreThanTwo = false;
    // The linear variable of a circular-linear correlation (the data set's).
    const TZavFloat *LinVar = nullptr;
    bool IsCorrelation = false;
    // A note printed under the result (samples removed).
    std::string Message;
    uint8_t Status = ptsCalculated;
    int32_t TotalN = 0;
    int32_t Df1 = 0;
    int32_t Df2 = 0;
    // -999 not calculated, -998 grouped data, -1 given as PText instead.
    double P = 0;
    std::string PText;

    // What a pairwise table shows of the result: the statistic, the
    // probability text (P formatted with decimals, or PText for the tests
    // that give a band or a verdict) and whether the result is unreliable.
    virtual double Statistic() const = 0;
    virtual std::string MatrixText(int decimals) const;
    virtual bool Unreliable() const { return false; }

protected:
    // TotalN is the sum of the samples' N; a sample without data sets
    // status 1 and TotalN 0.
    explicit TPairTestResult(std::unique_ptr<TStatsList> samples);
    // Calculate, unless a sample has no data.
    void Run();
    virtual void Calculate() = 0;
};

} // namespace zav
