/*
 * Runs one kind of test or correlation on sets of samples, keeps the result objects and copies
 * what a pairwise table needs into Matrix. A run first checks the target cell, then copies the
 * names it needs, and only then hands the samples over to a new result, which calculates itself
 * while being constructed. The finished result is stored in the cell, and in the mirrored cell of
 * a symmetric matrix. Matrix must therefore be sized before a run with a row of 0 or more; a
 * negative row bypasses it.
 */
#include "stats/PairTestList.h"

#include "base/Exceptions.h"
#include "base/StrFormat.h"
#include "datamodel/ZavFloat.h"
#include "foundation/PlxDLib.h"
#include "stats/Correlations.h"
#include "stats/MultisampleTests.h"
#include "stats/ResultValues.h"

namespace zav {

namespace {

std::string sampleName(const TZavBasicStats &sample, bool withGroup)
{
    if (withGroup && sample.GroupVar != nullptr)
        return sample.GetVarName() + " - " + sample.GroupName;
    return sample.GetVarName();
}

} // namespace

TPairTestList::TPairTestList(uint8_t kind, int decimals) : Kind(kind), m_decimals(decimals) {}

TPairTestResult *TPairTestList::Get(int32_t i) const
{
    if (i < 1 || i > Count())
        throw ERangeError(Format("List index out of bounds (%d)", i));
    return m_results[static_cast<size_t>(i - 1)].get();
}

// The result takes ownership of the samples. The circular-linear kind ends in the default branch,
// because it also needs a linear variable and is built by RunCircLinTest.
std::unique_ptr<TPairTestResult> TPairTestList::CreateResult(std::unique_ptr<TStatsList> samples) const
{
    switch (Kind) {
    case ptkWatsonWilliams:
        return std::make_unique<TFTestResult>(std::move(samples));
    case ptkChiSquare:
        return std::make_unique<TChiTestResult>(DropZero, std::move(samples), ChiClassWidth);
    case ptkMardiaWatsonWheeler:
        return std::make_unique<TMWWTestResult>(std::move(samples));
    case ptkWatsonU2:
        return std::make_unique<TWatsonU2TestResult>(std::move(samples));
    case ptkCircCircCorrelation:
        return std::make_unique<TCircCircCorrTestResult>(std::move(samples), Jackknife);
    default:
        throw ERangeError(Format("No pairwise test of kind %d", Kind));
    }
}

TPairTestResult &TPairTestList::RunTest(std::unique_ptr<TStatsList> samples, int32_t row, int32_t col,
                                        int32_t layer)
{
    std::string rowName, colName, layerName;
    if (row >= 0) {
        CheckStoreCell(row, col, layer);
        // With a single layer the group name has to tell the samples apart in the row and column
        // headings; with two or more it names the layer instead.
        const bool withGroup = Matrix.Layers == 1;
        rowName = sampleName(*samples->Get(1), withGroup);
        colName = sampleName(*samples->Get(2), withGroup);
        if (Matrix.Layers >= 2)
            layerName = samples->Get(1)->GroupName;
    }
    // The result is constructed before the vector grows, so an exception from a test leaves
    // m_results as it was. The names above must be read earlier, since samples is empty after the
    // move.
    m_results.push_back(CreateResult(std::move(samples)));
    // The result lives on the heap, so this reference stays valid when later runs make the vector
    // reallocate.
    TPairTestResult &result = *m_results.back();
    if (row >= 0)
        StoreInMatrix(result, row, col, layer, rowName, colName, layerName);
    return result;
}

TPairTestResult &TPairTestList::RunCircLinTest(std::unique_ptr<TStatsList> samples, const TZavFloat &linVar,
                                               int32_t row, int32_t col, int32_t layer, bool linearFirst)
{
    if (row >= 0)
        CheckStoreCell(row, col, layer);
    const TZavBasicStats &sample = *samples->Get(1);
    // Copied rather than referenced, because ownership of the sample passes to the result below
    // before the names are used.
    const std::string circName = sample.GetVarName();
    const std::string layerName = sample.GroupName;
    m_results.push_back(std::make_unique<TCircLinCorrTestResult>(std::move(samples), Jackknife, linVar));
    TPairTestResult &result = *m_results.back();
    if (row >= 0) {
        const std::string &rowName = linearFirst ? linVar.Name : circName;
        const std::string &colName = linearFirst ? circName : linVar.Name;
        StoreInMatrix(result, row, col, layer, rowName, colName, layerName);
    }
    return result;
}

void TPairTestList::StoreInMatrix(const TPairTestResult &result, int32_t row, int32_t col, int32_t layer,
                                  const std::string &rowName, const std::string &colName,
                                  const std::string &layerName)
{
    // A test that stopped has no statistic, whatever its fields hold.
    if (result.Status != ptsCalculated) {
        StoreResult(row, col, layer, rowName, colName, layerName, ResultNotCalculated, NotCalculatedText, false);
        return;
    }
    StoreResult(row, col, layer, rowName, colName, layerName, result.Statistic(),
                result.MatrixText(m_decimals), result.Unreliable());
}

void TPairTestList::CheckStoreCell(int32_t row, int32_t col, int32_t layer) const
{
    // A symmetric store needs both positions: in a matrix of 2 rows and 3 columns, cell (0, 2)
    // exists but its mirror (2, 0) does not, so the store is refused.
    Matrix.CheckCell(row, col, layer);
    if (Matrix.Symmetric)
        Matrix.CheckCell(col, row, layer);
}

void TPairTestList::StoreResult(int32_t row, int32_t col, int32_t layer, const std::string &rowName,
                                const std::string &colName, const std::string &layerName, double value,
                                const std::string &text, bool flag)
{
    CheckStoreCell(row, col, layer);
    TPairwiseMatrix &m = Matrix;

    std::string stored = text;
    // The special values are recognised by their formatted text, so the comparison must use the
    // same decimals as the text passed in.
    if (text == FormatResultValue(m_decimals, false, ResultNotCalculated))
        stored = NotCalculatedText;
    else if (text == FormatResultValue(m_decimals, false, ResultGroupedData))
        stored = GroupedDataText;

    m.Values[row][col][layer] = value;
    m.Texts[row][col][layer] = stored;
    m.Flags[row][col][layer] = flag;
    m.RowNames[row] = rowName;
    m.ColNames[col] = colName;
    m.LayerNames[layer] = layerName;
    // The names swap roles along with the indexes: what heads row 0 also heads column 0.
    if (m.Symmetric) {
        m.Values[col][row][layer] = value;
        m.Texts[col][row][layer] = stored;
        m.Flags[col][row][layer] = flag;
        m.RowNames[col] = colName;
        m.ColNames[row] = rowName;
    }
}

} // namespace zav
