/*
 * Screens lists of samples for four comparison tests and stores the outcome in the result object's
 * fields. Each constructor passes its list to the base class and then calls Run(). Calculate()
 * rejects unsuitable data by setting a status or a special result value and returning early;
 * otherwise it extracts sums, counts or sorted angles, hands them to the plain arithmetic
 * functions and copies back what they return. The order of the checks matters, since the first one
 * that fails decides what is reported.
 */
#include "stats/MultisampleTests.h"

#include "base/Rounding.h"
#include "foundation/PlxDLib.h"
#include "stats/FrequencyTable.h"
#include "stats/MultisampleMath.h"
#include "stats/ResultValues.h"
#include "stats/WatsonU2Lookup.h"

#include <algorithm>
#include <vector>

namespace zav {

namespace {

// Watson-Williams is not used on data recorded in classes wider than this.
constexpr double WatsonWilliamsMaxClassWidth = 10;
constexpr int32_t MWWMinSampleSize = 10;
constexpr int32_t WatsonU2MinSampleSize = 5;

bool isGrouped(const TZavBasicStats &sample)
{
    return sample.WorkVar->IsGrouped();
}

double classWidth(const TZavBasicStats &sample)
{
    return sample.WorkVar->GetGroupWidth();
}

// The sample's sorted angles, axial ones halved back from their doubled form.
std::vector<double> sortedAngles(const TZavBasicStats &sample)
{
    std::vector<double> angles(static_cast<size_t>(sample.GetN()));
    // Halving keeps the ascending order that the rank-based tests rely on.
    const double scale = sample.IsAxial() ? 0.5 : 1;
    for (int32_t i = 1; i <= sample.GetN(); ++i)
        angles[static_cast<size_t>(i - 1)] = sample.GetSortedAngle(i) * scale;
    return angles;
}

bool mixesAxialAndVectorial(const TStatsList &samples)
{
    bool axial = false, vectorial = false;
    // The conditional selects which flag to set, so both end up true only if both kinds occur. An
    // empty list is not mixed.
    for (int32_t i = 1; i <= samples.Count(); ++i)
        (samples.Get(i)->IsAxial() ? axial : vectorial) = true;
    return axial && vectorial;
}

int32_t totalN(const TStatsList &samples)
{
    int32_t n = 0;
    for (int32_t i = 1; i <= samples.Count(); ++i)
        n += samples.Get(i)->GetN();
    return n;
}

} // namespace

TFTestResult::TFTestResult(std::unique_ptr<TStatsList> samples) : TPairTestResult(std::move(samples))
{
    // Called here rather than in the base constructor, where a virtual call would not reach this
    // class's Calculate() and the field initialisers would afterwards overwrite the results.
    Run();
}

void TFTestResult::Calculate()
{
    if (mixesAxialAndVectorial(*Samples)) {
        Status = ptsMixedAxial;
        return;
    }
    // Set ahead of the early returns below, so that a test without a result does not also report
    // itself as unreliable.
    KappaAboveOne = true;
    KappaMissing = false;
    for (int32_t i = 1; i <= Samples->Count(); ++i) {
        // A negative kappa means that the sample has no estimate; one such sample stops the whole
        // test.
        if (Samples->Get(i)->GetKappa() < 0) {
            KappaMissing = true;
            Status = ptsNoConcentration;
            return;
        }
    }
    std::vector<TSampleSums> sums;
    for (int32_t i = 1; i <= Samples->Count(); ++i) {
        const TZavBasicStats &sample = *Samples->Get(i);
        // A width of exactly 10 still passes. One wider sample is enough to withhold F, P and the
        // grand mean.
        if (classWidth(sample) > WatsonWilliamsMaxClassWidth) {
            F = P = ResultGroupedData;
            GrandMean = ResultNotCalculated;
            return;
        }
        sums.push_back({sample.GetN(), sample.GetSumCos(), sample.GetSumSin()});
    }
    // Mixed lists were refused above, so AllAxial() settles for all samples whether the grand mean
    // is halved.
    const TWatsonWilliamsResult result = WatsonWilliamsF(sums, Samples->AllAxial());
    F = result.F;
    P = result.P;
    GrandMean = result.GrandMean;
    KappaAboveOne = result.KappaAboveOne;
    Df1 = result.Df1;
    Df2 = result.Df2;
}

TChiTestResult::TChiTestResult(bool dropZero, std::unique_ptr<TStatsList> samples, double width)
    : TPairTestResult(std::move(samples)), DropZero(dropZero)
{
    // Must precede Run(): Calculate() takes ClassWidth as it finds it unless a grouped sample
    // replaces it.
    ClassWidth = FitClassWidth(Samples->AllAxial(), width);
    Run();
}

void TChiTestResult::Calculate()
{
    // Grouped samples fix the class width, and must agree on it.
    double groupedWidth = 0;
    for (int32_t i = 1; i <= Samples->Count(); ++i) {
        const TZavBasicStats &sample = *Samples->Get(i);
        if (!isGrouped(sample))
            continue;
        // Zero means that no grouped sample has been met yet. Ungrouped samples were skipped
        // because they can be counted at any width.
        if (groupedWidth != 0 && classWidth(sample) != groupedWidth) {
            Status = ptsClassWidths;
            return;
        }
        groupedWidth = classWidth(sample);
    }
    if (groupedWidth != 0)
        ClassWidth = groupedWidth;

    const bool axial = Samples->AllAxial();
    // Axial angles are counted in both directions, so the second half of a row repeats the first.
    // Width 30 therefore compares 6 classes instead of 12, and each observation enters once.
    const int32_t classes = Round((axial ? 180 : 360) / ClassWidth);
    std::vector<std::vector<double>> counts;
    for (int32_t i = 1; i <= Samples->Count(); ++i) {
        TZavBasicStats &sample = *Samples->Get(i);
        // With one row and no groups, the wanted group -1 matches each case. The table stays in
        // the sample, and counts receives a copy of its only row.
        BuildFrequencyTable(1, false, axial, ClassWidth, sample.FreqTable, sample.WorkVar.get(), {}, {}, -1, 0,
                            false);
        counts.push_back(sample.FreqTable[0]);
    }
    const TChiSquareResult result = ChiSquareKSample(counts, classes, DropZero);
    ChiSquare = result.ChiSquare;
    P = result.P;
    Df1 = result.Df1;
    SmallExpected = result.SmallExpected;
}

TMWWTestResult::TMWWTestResult(std::unique_ptr<TStatsList> samples) : TPairTestResult(std::move(samples))
{
    Run();
}

void TMWWTestResult::Calculate()
{
    // Goes backwards because Delete(i) shifts only the samples after i, which have been checked
    // already.
    for (int32_t i = Samples->Count(); i >= 1; --i) {
        const TZavBasicStats &sample = *Samples->Get(i);
        if (isGrouped(sample)) {
            W = P = ResultGroupedData;
            return;
        }
        if (sample.GetN() >= MWWMinSampleSize)
            continue;
        // A comparison needs two samples, so a small one cannot be dropped any more. Sizes 12, 8
        // and 7 lose the 7 first and then stop here at the 8.
        if (Samples->Count() <= 2) {
            W = P = ResultNotCalculated;
            Status = ptsFewerThan10;
            return;
        }
        Samples->Delete(i);
        Message = SmallSamplesRemovedMsg;
    }
    // The removed samples no longer count.
    TotalN = totalN(*Samples);
    // Set after the removals, so it describes the samples that are really compared.
    MoreThanTwo = Samples->Count() > 2;
    // One sample has nothing to be compared with; its W would be rounding
    // noise with no degrees of freedom.
    if (Samples->Count() < 2) {
        W = P = ResultNotCalculated;
        return;
    }

    std::vector<std::vector<double>> angles;
    for (int32_t i = 1; i <= Samples->Count(); ++i)
        angles.push_back(sortedAngles(*Samples->Get(i)));
    const TMardiaWatsonWheelerResult result = MardiaWatsonWheelerW(angles);
    W = result.W;
    P = result.P;
    Df1 = result.Df1;
}

TWatsonU2TestResult::TWatsonU2TestResult(std::unique_ptr<TStatsList> samples)
    : TPairTestResult(std::move(samples))
{
    Run();
}

void TWatsonU2TestResult::Calculate()
{
    if (Samples->Count() < 2) {
        U2 = P = ResultNotCalculated;
        PText = NotCalculatedText;
        return;
    }
    const TZavBasicStats &first = *Samples->Get(1);
    const TZavBasicStats &second = *Samples->Get(2);
    if (isGrouped(first) || isGrouped(second)) {
        U2 = P = ResultGroupedData;
        PText = GroupedDataText;
        return;
    }
    if (first.GetN() < WatsonU2MinSampleSize || second.GetN() < WatsonU2MinSampleSize) {
        U2 = P = ResultNotCalculated;
        PText = NotCalculatedText;
        Status = ptsFewerThan5;
        return;
    }
    U2 = WatsonTwoSampleU2(sortedAngles(first), sortedAngles(second));
    // The smaller size goes first into the lookup. U2 itself is the same whichever sample comes
    // first.
    Df1 = std::min(first.GetN(), second.GetN());
    Df2 = std::max(first.GetN(), second.GetN());
    P = -1;
    PText = WatsonU2BandTexts[WatsonU2Band(U2, WatsonU2CriticalValues(Df1, Df2))];
}

} // namespace zav
