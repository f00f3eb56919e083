#pragma once

#include "base/LargeBlockAllocator.h"
#include "datamodel/ZavCircular.h"
#include "foundation/GraphConsts.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zav {

// The optional results the statistics options ask for, named after the
// check boxes of the options dialog.
struct TStatOptions {
    bool MedianAng = false;
    bool Rayl = false;
    bool VTest = false;
    bool RaoSpace = false;
    bool WatsonsU2 = false;
    bool Kuipers = false;
    bool ChiSq = false;
};

// Reference distribution of Watson's and Kuiper's tests.
enum TTestDist : uint8_t { tdUniform = 0, tdVonMises = 1 };

// The group name that selects the cases whose group is missing; the
// sample is then named NoGroupName.
inline const std::string MissingGroupName = "ZAVMissing\xFF";
inline constexpr const char *NoGroupName = "No group";

// The statistics of one sample of circular data: one circular variable,
// all its cases or those of one subgroup (or of the missing group),
// weighted by the linear variable paired with it when there is one. The
// constructor copies the usable cases and calculates every descriptive
// statistic and the tests the options ask for; the results writers and
// chart builders read them through the getters. A result that could not
// be formed is ResultNotCalculated (-999), a test undefined for data
// recorded in classes ResultGroupedData (-998), and their band texts
// "*****" and "-----".
//
// Axial data are analysed as doubled angles; directions and spreads are
// halved back.
class TZavBasicStats {
public:
    // groupVar null or groupName empty: all cases; groupName
    // MissingGroupName: the cases without group; otherwise the cases whose
    // group label is groupName. expMean (degrees) is the expected mean of
    // the V test; options null runs no test and no median unless
    // forceMedian. Raises "Invalid angle encountered (%g)" for an angle
    // outside 0..360, and lets a user abort (the status controller's
    // silent abort) through from the median and the von Mises tests.
    TZavBasicStats(const TZavCircular &dataVar, const TZavVariable *groupVar, const std::string &groupName,
                   double expMean, TTestDist testDist, const TStatOptions *options, bool forceMedian);
    TZavBasicStats(const TZavBasicStats &) = delete;
    TZavBasicStats &operator=(const TZavBasicStats &) = delete;

    // The data variable the sample came from and the subgrouping it was
    // selected by; both belong to the data set.
    const TZavCircular *DataVar;
    const TZavVariable *GroupVar;
    std::string GroupName;
    // The selected cases, of the data variable's class.
    std::unique_ptr<TZavCircular> WorkVar;
    // The selected cases of the paired length variable, in the same order.
    std::unique_ptr<TZavFloat> WeightVar;
    // Largest value, mean and standard deviation of the whole paired
    // variable; -999 without a pair.
    double WeightMax;
    double WeightMean;
    double WeightStdDev;
    // Class counts of the chi-squared test.
    TPlx2dDynArrayDouble FreqTable;

    // Angle i (1-based) of the sorted sample; doubled for axial data.
    double GetSortedAngle(int32_t i) const;
    TZavVarType GetDataType() const { return WorkVar->VarType; }
    bool IsAxial() const { return WorkVar->Axial != 0; }
    const std::string &GetVarName() const { return VarName; }
    int32_t GetN() const { return N; }
    long double GetSumCos() const { return SumCos; }
    long double GetSumSin() const { return SumSin; }
    long double GetMeanAngle() const { return MeanAngle; }
    long double GetWeightedR() const { return WeightedR; }
    long double GetWeightedMeanAngle() const { return WeightedMeanAngle; }
    long double GetWeightedRScaled() const { return WeightedRScaled; }
    long double GetR() const { return R; }
    long double GetKappa() const { return Kappa; }
    long double GetCircVariance() const { return CircVariance; }
    long double GetCircStdDev() const { return CircStdDev; }
    long double GetStdError() const { return StdError; }
    long double GetConfInt95() const { return ConfInt95; }
    long double GetConfInt99() const { return ConfInt99; }
    long double GetMedian() const { return Median; }
    long double GetRayleighP() const { return RayleighP; }
    double GetRayleighZ() const { return RayleighZ; }
    double GetVTestP() const { return VTestP; }
    double GetVTestU() const { return VTestU; }
    double GetVTestV() const { return VTestV; }
    double GetRaoU() const { return RaoU; }
    const std::string &GetRaoPText() const { return RaoPText; }
    double GetWatsonU2() const { return WatsonU2; }
    const std::string &GetWatsonPText() const { return WatsonPText; }
    std::string GetTestDistName() const;
    double GetKuiperV() const { return KuiperV; }
    const std::string &GetKuiperPText() const { return KuiperPText; }
    double GetChiSquare() const { return ChiSquare; }
    double GetChiSquareP() const { return ChiSquareP; }
    // Too little concentration for the mean direction to mean much:
    // kappa < 0.4, or < 1 with fewer than 25 cases, < 1.5 with fewer than
    // 15, < 2 with fewer than 10 (an unknown kappa counts as below 0.4).
    bool IsLowConcentration() const;

private:
    void SelectCases(const TZavVariable *groupVar, const std::string &groupName);
    void CollectAngles();
    void Calculate(const TStatOptions *options, bool forceMedian);
    void ResetResults();
    void CalcSums();
    void CalcMeanVector();
    // Halves a direction or spread of axial data back.
    long double Unaxial(long double value) const { return IsAxial() ? value / 2 : value; }
    void CalcWeightedMean();
    void CalcSpread();
    void CalcMedian();
    void CalcRayleigh();
    void CalcVTest();
    void CalcRaoSpacing();
    // Distribution function values of the sorted angles, worked out once
    // for the tests that read them; nothing when the reference
    // distribution cannot be used for this sample.
    const TLargeVector<double> *DistributionValues();
    bool FillDistributionValues(TLargeVector<double> &values) const;
    void CalcWatsonU2();
    void CalcKuiper();
    void CalcChiSquare();
    bool IsGrouped() const { return WorkVar->IsGrouped(); }

    // The sample's angles in case order (degrees, 360 as 0; kept only for
    // weighted samples) and the
    // analysed angles sorted ascending (doubled for axial data).
    TLargeVector<double> Angles;
    TLargeVector<double> SortedAngles;
    enum TDistValuesState { dvUnknown, dvReady, dvUnusable };
    TDistValuesState DistValuesState = dvUnknown;
    TLargeVector<double> DistValues;
    std::string VarName;
    long double SumCos = 0;
    long double SumSin = 0;
    long double WSumCos = 0;
    long double WSumSin = 0;
    int32_t N = 0;
    long double MeanAngle;
    long double WeightedMeanAngle;
    long double R;
    long double WeightedR;
    long double Kappa;
    long double CircVariance;
    long double CircStdDev;
    long double StdError;
    long double ConfInt95;
    long double ConfInt99;
    long double Median;
    long double RayleighP;
    long double WeightedRScaled;
    double RayleighZ;
    double VTestU;
    double VTestV;
    double VTestP;
    double RaoU;
    std::string RaoPText;
    double WatsonU2;
    std::string WatsonPText;
    double KuiperV;
    std::string KuiperPText;
    double ChiSquare;
    double ChiSquareP;
    double ExpMean;
    TTestDist TestDist;
};

} // namespace zav
