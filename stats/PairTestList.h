#pragma once

#include "stats/PairTestResult.h"
#include "stats/PairwiseMatrix.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zav {

class TZavFloat;

// Which test or correlation a runner makes (the results page kind).
enum TPairTestKind : uint8_t {
    ptkWatsonWilliams = 2,
    ptkChiSquare = 3,
    ptkMardiaWatsonWheeler = 4,
    ptkWatsonU2 = 5,
    ptkCircCircCorrelation = 6,
    ptkCircLinCorrelation = 7,
};

// Runs one kind of multisample test or correlation, once for all samples
// or once per pair, keeping every result and filling the pairwise matrix
// from which the results page prints its table.
class TPairTestList {
public:
    // decimals: the results window's decimals, for the probability texts
    // stored in the matrix.
    TPairTestList(uint8_t kind, int decimals);
    TPairTestList(const TPairTestList &) = delete;
    TPairTestList &operator=(const TPairTestList &) = delete;

    uint8_t Kind;
    // Chi-squared: leave out classes empty in every sample.
    bool DropZero = false;
    // Circular-circular correlation: add the jackknife test.
    bool Jackknife = false;
    double ChiClassWidth = 20.0;
    TPairwiseMatrix Matrix;

    int32_t Count() const { return static_cast<int32_t>(m_results.size()); }
    // Result i, 1-based; ERangeError outside 1..Count.
    TPairTestResult *Get(int32_t i) const;
    void SetChiClassWidth(double width) { ChiClassWidth = width; }

    // Runs a test of kinds 2 to 6 on the samples and keeps the result. A
    // row below 0 is a run over all samples; otherwise the result goes into
    // the matrix at (row, col, layer). A test that raises keeps nothing.
    TPairTestResult &RunTest(std::unique_ptr<TStatsList> samples, int32_t row, int32_t col, int32_t layer);
    // The circular-linear correlation of the one sample with linVar. With
    // linearFirst the linear variable names the row, else the column.
    TPairTestResult &RunCircLinTest(std::unique_ptr<TStatsList> samples, const TZavFloat &linVar, int32_t row,
                                    int32_t col, int32_t layer, bool linearFirst);
    // Stores a cell (and its mirror when the matrix is symmetric); texts of
    // the not-calculated and grouped-data values become "*****" and "-----".
    void StoreResult(int32_t row, int32_t col, int32_t layer, const std::string &rowName,
                     const std::string &colName, const std::string &layerName, double value,
                     const std::string &text, bool flag);

private:
    // Before a run, so that a matrix of the wrong size keeps no result.
    void CheckStoreCell(int32_t row, int32_t col, int32_t layer) const;
    std::unique_ptr<TPairTestResult> CreateResult(std::unique_ptr<TStatsList> samples) const;
    // The value, text and flag a result puts into the matrix.
    void StoreInMatrix(const TPairTestResult &result, int32_t row, int32_t col, int32_t layer,
                       const std::string &rowName, const std::string &colName, const std::string &layerName);

    int m_decimals;
    std::vector<std::unique_ptr<TPairTestResult>> m_results;
};

} // namespace zav
