/*
 * Correlates two circular variables, or a circular and a linear one, by pairing values that share
 * a case number. Each constructor ends with Run, and the Calculate override does the work: it
 * checks that the case counts agree, gathers the usable cases into parallel arrays, and hands
 * these to the functions of CorrelationMath. The samples supply only the data variables and the
 * group selection; their own copied and sorted cases are not used, since those no longer line up
 * between variables.
 */
#include "stats/Correlations.h"

#include "datamodel/CircConvert.h"
#include "datamodel/ZavCircular.h"
#include "stats/CorrelationMath.h"
#include "stats/ResultValues.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace zav {

namespace {

constexpr double DegToRad = std::numbers::pi / 180;
// P of a result given as a verdict text.
constexpr double PAsText = -1;

bool holdsNoValue(const TZavVariable &var, int32_t i)
{
    return var.IsMissing(i) || var.IsEmpty(i);
}

// Case i belongs to the sample: always without a subgroup; a case without
// group only to the missing-group sample; others by their label.
bool inSample(const TZavBasicStats &sample, int32_t i)
{
    // An empty group name selects everything, even when a grouping variable is set.
    if (sample.GroupVar == nullptr || sample.GroupName.empty())
        return true;
    if (holdsNoValue(*sample.GroupVar, i))
        return sample.GroupName == NoGroupName;
    return sample.GroupVar->GetAsString(i) == sample.GroupName;
}

// The angle of case i in radians; axial angles reduced into [0, 180).
double caseAngle(const TZavCircular &var, int32_t i)
{
    double angle = var.GetAngle(i);
    if (var.Axial)
        angle = DoubleAxialAngle(angle) / 2;
    return angle * DegToRad;
}

} // namespace

TCircCircCorrTestResult::TCircCircCorrTestResult(std::unique_ptr<TStatsList> samples, bool jackknife)
    : TPairTestResult(std::move(samples)), Jackknife(jackknife)
{
    IsCorrelation = true;
    // Run belongs in this body, because during the base constructor a virtual call could not reach
    // this class's Calculate.
    Run();
}

void TCircCircCorrTestResult::Calculate()
{
    const TZavBasicStats &first = *Samples->Get(1);
    const TZavBasicStats &second = *Samples->Get(2);
    const TZavCircular &varA = *first.DataVar;
    const TZavCircular &varB = *second.DataVar;
    if (varA.GetCount() != varB.GetCount()) {
        Rho = P = ResultNotCalculated;
        PText = NotCalculatedText;
        Status = ptsUnequalCounts;
        return;
    }
    std::vector<double> a, b;
    for (int32_t i = 1; i <= varA.GetCount(); ++i) {
        // One unusable value drops the case from both arrays, keeping a[k] and b[k] from the same
        // case; CircCircRho relies on their equal length.
        if (holdsNoValue(varA, i) || holdsNoValue(varB, i) || !inSample(first, i) || !inSample(second, i))
            continue;
        a.push_back(caseAngle(varA, i));
        b.push_back(caseAngle(varB, i));
    }
    TotalN = static_cast<int32_t>(a.size());
    if (a.empty()) {
        Rho = P = ResultNotCalculated;
        PText = NotCalculatedText;
        return;
    }
    Rho = CircCircRho(a, b);
    P = PAsText;
    if (!Jackknife) {
        PText = "-";
        return;
    }
    PText = CircCircJackknife(a, b, Rho).Text;
    // With two pairs, for example, Rho is still calculated but the verdict is "*****", so P
    // changes from -1 to -999.
    if (PText == NotCalculatedText)
        P = ResultNotCalculated;
}

TCircLinCorrTestResult::TCircLinCorrTestResult(std::unique_ptr<TStatsList> samples, bool jackknife,
                                               const TZavFloat &linVar)
    : TPairTestResult(std::move(samples)), Jackknife(jackknife)
{
    IsCorrelation = true;
    // Set before Run, since Calculate dereferences it; only the address is kept, so the variable
    // must outlive its use here.
    LinVar = &linVar;
    Run();
}

void TCircLinCorrTestResult::Calculate()
{
    const TZavBasicStats &sample = *Samples->Get(1);
    const TZavCircular &circ = *sample.DataVar;
    if (circ.GetCount() != LinVar->GetCount()) {
        R = P = ResultNotCalculated;
        PText = NotCalculatedText;
        Status = ptsUnequalCounts;
        return;
    }
    std::vector<double> sinTheta, cosTheta, x;
    for (int32_t i = 1; i <= circ.GetCount(); ++i) {
        if (holdsNoValue(circ, i) || holdsNoValue(*LinVar, i) || !inSample(sample, i))
            continue;
        const double theta = caseAngle(circ, i);
        sinTheta.push_back(std::sin(theta));
        cosTheta.push_back(std::cos(theta));
        x.push_back(LinVar->GetDat(i));
    }
    TotalN = static_cast<int32_t>(x.size());
    // No separate branch for an empty sample is needed: under four cases both R and P come back as
    // -999.
    const TCircLinResult result = CircLinCorrelation(sinTheta, cosTheta, x);
    R = result.R;
    P = result.P;
    if (R == ResultNotCalculated)
        PText = NotCalculatedText;
}

} // namespace zav
