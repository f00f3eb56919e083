/*
 * Holds the steps shared by the test results: counting observations, refusing empty samples, and
 * wording the status.
 */
#include "stats/PairTestResult.h"

#include "foundation/PlxDLib.h"

#include <array>

namespace zav {

// The table is indexed by the status code, so its order must follow TPairTestStatus.
std::string PairTestStatusText(uint8_t status)
{
    static constexpr std::array<const char *, 8> Texts = {
        "",
        "One or both samples does not have any data",
        "Concentration cannot be calculated for one or both samples.",
        "These grouped variables have different class widths",
        "Can't calculate; one or more samples have fewer than 10 observations",
        "Can't calculate; one or more samples have fewer than 5 observations",
        "Can't calculate; samples have different numbers of observations",
        "Can't calculate; the samples are a mixture of axial and vectorial types",
    };
    return status < Texts.size() ? Texts[status] : "";
}

TPairTestResult::TPairTestResult(std::unique_ptr<TStatsList> samples) : Samples(std::move(samples))
{
    const int32_t count = Samples->Count();
    MoreThanTwo = count > 2;
    ByGroup = count > 0 && Samples->Get(1)->GroupVar != nullptr;
    // One empty sample voids the total: sizes 12, 0, 9 give TotalN 0 and ptsNoData, and the third
    // is not looked at.
    for (int32_t i = 1; i <= count; ++i) {
        const int32_t n = Samples->Get(i)->GetN();
        if (n <= 0) {
            Status = ptsNoData;
            TotalN = 0;
            break;
        }
        TotalN += n;
    }
}

TPairTestResult::~TPairTestResult() = default;

std::string TPairTestResult::MatrixText(int decimals) const
{
    return FormatResultValue(decimals, true, P);
}

// Calculate is pure virtual here, so the base constructor cannot start it; a descendant calls Run
// once its own options are set.
void TPairTestResult::Run()
{
    if (Status != ptsNoData)
        Calculate();
}

} // namespace zav
