#include "stats/BasicStats.h"

#include "stats/ResultantLength.h"

#include "base/Exceptions.h"
#include "base/SafeMath.h"
#include "base/StrFormat.h"
#include "datamodel/CircConvert.h"
#include "datamodel/VariableRegistry.h"
#include "datamodel/ZavConsts.h"
#include "datamodel/ZavMarkers.h"
#include "foundation/PlxDLib.h"
#include "foundation/StatusCtrls.h"
#include "stats/CircularMedian.h"
#include "stats/DoubleSort.h"
#include "stats/FrequencyTable.h"
#include "stats/OneSampleTests.h"
#include "stats/ResultValues.h"
#include "stats/SpecialFunctions.h"
#include "stats/VonMises.h"

#include <algorithm>
#include <cmath>

namespace zav {

namespace {

constexpr double DegToRad = 0.017453292519943295;
constexpr double RadToDeg = 57.29577951308232;
// Grouped data: classes of at least this width correct r.
constexpr double CorrectedWidth = 30;
// Distribution function values between two abort points.
constexpr size_t AbortInterval = 65536;
// What TZavFloat::GetMaxValue gives when no case holds a value.
constexpr double NoMaximum = -3.4e38;

bool holdsValue(const TZavVariable &variable, int32_t i)
{
    return i <= variable.Count && !variable.IsMissing(i) && !variable.IsEmpty(i);
}


void abortPoint()
{
    if (StatusCtrls)
        StatusCtrls->ProcessMessages();
}

} // namespace

TZavBasicStats::TZavBasicStats(const TZavCircular &dataVar, const TZavVariable *groupVar,
                               const std::string &groupName, double expMean, TTestDist testDist,
                               const TStatOptions *options, bool forceMedian)
    : DataVar(&dataVar), GroupVar(groupVar), ExpMean(expMean), TestDist(testDist)
{
    // Made without room: the copy brings the cases and their storage.
    std::unique_ptr<TZavVariable> work = CreateVariableLike(dataVar, dataVar.Owner, 0, dataVar.Name);
    WorkVar.reset(static_cast<TZavCircular *>(work.release()));
    WorkVar->Assign(dataVar);
    if (const TZavFloat *paired = dataVar.GetPairedVar()) {
        WeightVar = std::make_unique<TZavFloat>(paired->Owner, 0, paired->Name);
        WeightVar->Assign(*paired);
    }
    SelectCases(groupVar, groupName);
    CollectAngles();
    GroupName = groupVar && groupName == MissingGroupName ? NoGroupName : groupName;
    VarName = WorkVar->Name;
    Calculate(options, forceMedian);
}

void TZavBasicStats::SelectCases(const TZavVariable *groupVar, const std::string &groupName)
{
    const bool byGroup = groupVar && !groupName.empty();
    const bool missingGroup = byGroup && groupName == MissingGroupName;
    // The kept cases move to the front of the copies in one pass; a case
    // beyond the weights' own count (a shorter partner) has a missing weight.
    const int32_t count = WorkVar->Count;
    const int32_t weightCount = WeightVar ? WeightVar->Count : 0;
    if (WeightVar && WeightVar->GetCapacity() < count)
        WeightVar->SetLength(count, -1);
    double *cells = WorkVar->Data.Data();
    double *weights = WeightVar ? WeightVar->Data.Data() : nullptr;
    const TZavFloat &work = *WorkVar;
    int32_t kept = 0;
    for (int32_t i = 1; i <= count; ++i) {
        if (work.IsMissing(i) || work.IsEmpty(i))
            continue;
        if (missingGroup && holdsValue(*groupVar, i))
            continue;
        if (byGroup && !missingGroup && (!holdsValue(*groupVar, i) || groupVar->GetAsString(i) != groupName))
            continue;
        cells[kept] = cells[i - 1];
        if (weights)
            weights[kept] = i <= weightCount ? weights[i - 1] : MissingValue;
        ++kept;
    }
    // Every kept case holds a value, so the count needs no check of them.
    WorkVar->SetLength(kept, -1);
    if (WeightVar)
        WeightVar->SetLength(kept, kept);
}

void TZavBasicStats::CollectAngles()
{
    N = WorkVar->Count;
    // The angles in case order serve only the weighted mean.
    Angles.resize(WeightVar ? static_cast<size_t>(N) : 0);
    SortedAngles.clear();
    SortedAngles.reserve(static_cast<size_t>(N));
    const bool axial = IsAxial();
    for (int32_t i = 1; i <= N; ++i) {
        // Week and day-of-year variables store numbers: their angles are
        // what the statistics need.
        double a = WorkVar->GetAngle(i);
        if (!(a >= 0 && a <= 360))
            throw Exception(Format("Invalid angle encountered (%g)", a));
        if (a == 360)
            a = 0;
        if (WeightVar)
            Angles[size_t(i - 1)] = a;
        SortedAngles.push_back(axial ? DoubleAxialAngle(a) : a);
    }
    // Every statistic and test reads this one sorted copy.
    SortDoubles(SortedAngles);
}

double TZavBasicStats::GetSortedAngle(int32_t i) const
{
    if (i < 1 || i > N)
        throw ERangeError(Format("Sorted angle %d is outside 1..%d", i, N));
    return SortedAngles[size_t(i - 1)];
}

std::string TZavBasicStats::GetTestDistName() const
{
    return DistributionNames.at(TestDist);
}

bool TZavBasicStats::IsLowConcentration() const
{
    const long double k = Kappa;
    return k < 0.4L || (k < 1 && N < 25) || (k < 1.5L && N < 15) || (k < 2 && N < 10);
}

void TZavBasicStats::Calculate(const TStatOptions *options, bool forceMedian)
{
    ResetResults();
    CalcSums();
    if (N == 0)
        return;
    CalcMeanVector();
    // Without a mean direction the sample has no weighted mean, spread or
    // median to report either.
    if (R != 0) {
        CalcWeightedMean();
        CalcSpread();
        if (forceMedian || (options && options->MedianAng))
            CalcMedian();
    }
    if (!options)
        return;
    // The tests of uniformity run also when the mean vector has no
    // direction: that is where they matter most.
    if (options->Rayl)
        CalcRayleigh();
    if (options->VTest)
        CalcVTest();
    if (options->RaoSpace)
        CalcRaoSpacing();
    if (options->WatsonsU2)
        CalcWatsonU2();
    if (options->Kuipers)
        CalcKuiper();
    if (options->ChiSq)
        CalcChiSquare();
}

void TZavBasicStats::ResetResults()
{
    MeanAngle = WeightedMeanAngle = R = WeightedR = Kappa = ResultNotCalculated;
    CircVariance = CircStdDev = StdError = ConfInt95 = ConfInt99 = ResultNotCalculated;
    Median = RayleighP = WeightedRScaled = ResultNotCalculated;
    RayleighZ = VTestU = VTestV = VTestP = RaoU = WatsonU2 = KuiperV = ChiSquare = ChiSquareP = ResultNotCalculated;
    WeightMax = WeightMean = WeightStdDev = ResultNotCalculated;
    RaoPText = WatsonPText = KuiperPText = NotCalculatedText;
    FreqTable.clear();
    DistValuesState = dvUnknown;
    DistValues.clear();
}

void TZavBasicStats::CalcSums()
{
    // Sorted, repeated angles come together: each distinct angle's cosine
    // and sine are worked out once and added as often as it occurs, in the
    // same order as before.
    SumCos = SumSin = 0;
    double previous = 0;
    double c = 1;
    double s = 0;
    for (const double a : SortedAngles) {
        if (a != previous || std::signbit(a) != std::signbit(previous)) {
            const double radians = a * DegToRad;
            c = std::cos(radians);
            s = std::sin(radians);
            previous = a;
        }
        SumCos += c;
        SumSin += s;
    }
}

void TZavBasicStats::CalcMeanVector()
{
    const long double c = SumCos / N;
    const long double s = SumSin / N;
    R = SnapResultantLength(std::sqrt(c * c + s * s));
    // A zero mean vector has no direction and no concentration.
    if (R == 0)
        return;
    MeanAngle = Unaxial(VectorDirection(s / R, c / R));
    if (IsGrouped()) {
        const double width = WorkVar->GetGroupWidth();
        if (width >= CorrectedWidth) {
            const long double half = width * Pi / 360;
            R = std::min(R * half / std::sin(half), 1.0L);
        }
    }
    Kappa = VonMisesConcentration(N, double(R));
}

void TZavBasicStats::CalcWeightedMean()
{
    const TZavFloat *paired = DataVar->GetPairedVar();
    if (!paired || !WeightVar)
        return;
    WeightMean = paired->GetMean();
    WeightStdDev = paired->GetStdDev();
    const double maximum = paired->GetMaxValue();
    WeightMax = maximum == NoMaximum ? ResultNotCalculated : maximum;

    // Cases whose length is missing do not count.
    WSumCos = WSumSin = 0;
    long double weightSum = 0;
    int32_t weighted = 0;
    for (int32_t i = 1; i <= N; ++i) {
        if (!holdsValue(*WeightVar, i))
            continue;
        const double w = WeightVar->GetDat(i);
        const double a = Angles[size_t(i - 1)];
        const double radians = (IsAxial() ? DoubleAxialAngle(a) : a) * DegToRad;
        WSumCos += w * std::cos(radians);
        WSumSin += w * std::sin(radians);
        weightSum += std::fabs(w);
        ++weighted;
    }
    if (weighted == 0)
        return;
    const long double cw = WSumCos / weighted;
    const long double sw = WSumSin / weighted;
    const long double length = std::sqrt(cw * cw + sw * sw);
    // Relative to the mean weight, as r is relative to 1.
    const bool zero = length <= ResultantTolerance * (weightSum / weighted);
    WeightedR = zero ? 0 : length;
    WeightedRScaled = WeightMax > 0 ? WeightedR / WeightMax : ResultNotCalculated;
    if (!zero)
        WeightedMeanAngle = Unaxial(VectorDirection(sw / length, cw / length));
}

void TZavBasicStats::CalcSpread()
{
    if (Kappa == ResultNotCalculated)
        return;
    CircVariance = Unaxial(1 - R);
    CircStdDev = Unaxial(std::sqrt(-2 * std::log(R)) * RadToDeg);
    if (Kappa <= 0)
        return;
    StdError = Unaxial(RadToDeg / std::sqrt(Kappa * R * N));
    ConfInt95 = 1.9604L * StdError;
    ConfInt99 = 2.5762L * StdError;
    if (ConfInt95 > 360)
        StdError = ConfInt95 = ConfInt99 = ResultNotCalculated;
}

void TZavBasicStats::CalcMedian()
{
    Median = CircularMedian(SortedAngles, IsAxial(), abortPoint);
}

void TZavBasicStats::CalcRayleigh()
{
    const TRayleighResult result = RayleighTest(N, double(R));
    RayleighZ = result.Z;
    RayleighP = result.P;
}

void TZavBasicStats::CalcVTest()
{
    // Axes are compared as doubled angles, where r was measured: the
    // expected axis 190 is the axis 10, and a perpendicular axis lies
    // opposite the mean.
    const double factor = IsAxial() ? 2 : 1;
    const TVTestResult result = VTest(N, double(R), factor * double(MeanAngle), factor * ExpMean);
    VTestV = result.V;
    VTestU = result.U;
    VTestP = result.P;
}

void TZavBasicStats::CalcRaoSpacing()
{
    if (IsGrouped()) {
        RaoU = ResultGroupedData;
        RaoPText = GroupedDataText;
        return;
    }
    if (N < 4)
        return;
    RaoU = RaoSpacingStatistic(SortedAngles);
    RaoPText = RaoBandTexts[size_t(RaoBand(RaoU, RaoCriticalValues(N)))];
}

const TLargeVector<double> *TZavBasicStats::DistributionValues()
{
    if (DistValuesState == dvUnknown)
        DistValuesState = FillDistributionValues(DistValues) ? dvReady : dvUnusable;
    return DistValuesState == dvReady ? &DistValues : nullptr;
}

bool TZavBasicStats::FillDistributionValues(TLargeVector<double> &values) const
{
    values.resize(SortedAngles.size());
    if (TestDist == tdUniform) {
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = SortedAngles[i] / 360;
        return true;
    }
    if (Kappa == ResultNotCalculated || Kappa == 0 || Kappa > MaxVonMisesKappa)
        return false;
    // The sorted angles of axial data are doubled, and so is their mean.
    const long double mu = (IsAxial() ? 2 * MeanAngle : MeanAngle) * DegToRad;
    // The series behind each value is long: repeated angles reuse the
    // value of the first, and the user can cancel between stretches.
    for (size_t i = 0; i < values.size(); ++i) {
        if (i % AbortInterval == 0)
            abortPoint();
        if (i > 0 && SortedAngles[i] == SortedAngles[i - 1]) {
            values[i] = values[i - 1];
            continue;
        }
        values[i] = double(VonMisesCDF(SortedAngles[i] * DegToRad, mu, Kappa));
    }
    return true;
}

void TZavBasicStats::CalcWatsonU2()
{
    if (IsGrouped()) {
        WatsonU2 = ResultGroupedData;
        WatsonPText = GroupedDataText;
        return;
    }
    if (N < 10)
        return;
    const TLargeVector<double> *values = DistributionValues();
    if (!values)
        return;
    const bool vonMises = TestDist == tdVonMises;
    // Watson's statistic takes rounding below 0 as 0.
    if (std::any_of(values->begin(), values->end(), [](double f) { return f < 0; })) {
        TLargeVector<double> raised(*values);
        for (double &f : raised)
            f = std::max(f, 0.0);
        WatsonU2 = WatsonU2Statistic(raised);
    } else {
        WatsonU2 = WatsonU2Statistic(*values);
    }
    if (!vonMises)
        WatsonU2 = WatsonUniformModification(WatsonU2, N);
    WatsonPText = WatsonBandTexts[size_t(WatsonBand(WatsonU2, WatsonCriticalValues(vonMises, double(Kappa))))];
}

void TZavBasicStats::CalcKuiper()
{
    if (IsGrouped()) {
        KuiperV = ResultGroupedData;
        KuiperPText = GroupedDataText;
        return;
    }
    const TLargeVector<double> *values = DistributionValues();
    if (!values)
        return;
    KuiperV = KuiperStatistic(*values);
    KuiperPText = KuiperBandTexts[size_t(KuiperBand(KuiperV))];
}

void TZavBasicStats::CalcChiSquare()
{
    if (!IsGrouped())
        return;
    const int32_t classes = WorkVar->GetGroupCount();
    if (classes < 1 || double(N) / classes < 2)
        return;
    // Axial classes must tile the half circle: with a width such as 24 the
    // last class is half as wide as the others and shares its cases with
    // the first, so no count can be expected to be N/m.
    if (IsAxial() && std::fabs(classes * WorkVar->GetGroupWidth() - 180) > 1e-9)
        return;
    const double expected = double(N) / classes;
    BuildFrequencyTable(1, false, IsAxial(), WorkVar->GetGroupWidth(), FreqTable, WorkVar.get(), {}, {}, -1, 0,
                        false);
    const std::vector<double> &observed = FreqTable.front();
    double chi = 0;
    for (size_t k = 0; k < size_t(classes); ++k)
        chi += (observed[k] - expected) * (observed[k] - expected) / expected;
    ChiSquare = chi;
    ChiSquareP = chi == 0 ? 1 : ChiSquareUpperP(classes - 1, chi);
}

} // namespace zav
