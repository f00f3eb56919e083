#pragma once

// What every histogram and rose chart shares: the class width, the mean
// vector with its length and confidence intervals, the weighted mean, the
// statistics-line kind, the Rayleigh critical circle, the frequency table
// and the statistics of the subgroups.

#include "PlxChart/PlxBaseChart.h"
#include "PlxChart/SubStats.h"

namespace zav {

class TPlxBaseHistChart : public TPlxBaseChart {
public:
    TPlxBaseHistChart();

    // ---- Fields, in the order the chart stream knows them ----
    bool Axial = false;
    bool LowConcentration = false;
    double MeanVector = 0; // degrees, or -999 (none)
    double ConfInt95 = 0;  // half-widths in degrees
    double ConfInt99 = 0;
    uint8_t StatsKind = 0; // TStatsKind
    double ClassWidth = 10;
    double VectorLength = 0;
    bool CenterBars = false;
    bool TwoVariable = false;
    double ReservedDouble = 0;
    bool VarArrowhead = false;
    bool ShowSubgroupMeans = false;
    bool RotateSymbols = false;
    uint8_t VarType = 0;
    int32_t DaysInYear = 0;
    int32_t WeeksInYear = 0;
    double WeightedMeanVector = 0;
    std::string WeightVarName;
    double VarRange = 360; // set by the builders; the angle labels of the X axis run over it
    bool ShowAngularGrid = false;
    bool ShowRadialGrid = false;
    uint8_t LabelYGrid = 0; // 0 all, 1 top, 2 left, 3 right, 4 bottom, 5 vertical, 6 horizontal, 7 none
    double CriticalP = 0;
    bool PlotCritical = false;
    int32_t SampleSize = 0;
    double WeightedRScaled = 0;
    double WeightedR = 0;
    // [series][class]; circular-linear kinds: row 0 angles, row 1 linear
    // values, one column per case.
    TPlx2dDynArrayDouble FreqTable;
    TSubStatsList SubStats;

    virtual double GetClassWidth() const { return ClassWidth; }

    // A width that divides the circle (half of it for axial data) into
    // whole classes, between 1 and 90.
    void SetClassWidth(double width);
    // -999 (no mean) or 0..360; others raise "Illegal value for a mean
    // vector (%g)".
    void SetMeanVector(double x);
    void SetWeightedMeanVector(double x);
    // 0..1; values within 1e-9 outside are rounding and are clamped, others
    // raise "Illegal value for a vector length (%g)".
    void SetVectorLength(double x);
    void SetStatsKind(uint8_t kind);

    void SetAxial(bool v) { Axial = v; }
    void SetCenterBars(bool v) { CenterBars = v; }
    void SetTwoVariable(bool v) { TwoVariable = v; }
    void SetVarArrowhead(bool v) { VarArrowhead = v; }
    void SetShowSubgroupMeans(bool v) { ShowSubgroupMeans = v; }
    void SetRotateSymbols(bool v) { RotateSymbols = v; }
    void SetVarType(uint8_t v) { VarType = v; }
    void SetLowConcentration(bool v) { LowConcentration = v; }
    void SetConfInt95(double v) { ConfInt95 = v; }
    void SetConfInt99(double v) { ConfInt99 = v; }
    void SetWeightedR(double v) { WeightedR = v; }
    void SetWeightedRScaled(double v) { WeightedRScaled = v; }
    void SetSampleSize(int32_t v) { SampleSize = v; }
    void SetCriticalP(double v) { CriticalP = v; }
    void SetPlotCritical(bool v) { PlotCritical = v; }
    void SetShowAngularGrid(bool v) { ShowAngularGrid = v; }
    void SetShowRadialGrid(bool v) { ShowRadialGrid = v; }
    void SetLabelYGrid(uint8_t v) { LabelYGrid = v; }
    void SetWeightVarName(const std::string &v) { WeightVarName = v; }
    void SetDaysInYear(int32_t v) { DaysInYear = v; }
    void SetWeeksInYear(int32_t v) { WeeksInYear = v; }
    void SetVarRange(double v) { VarRange = v; }

protected:
    void WriteFields(TStream &stream, bool withData) const override;
    void ReadFields(TStream &stream, bool withData, uint16_t version) override;
};

} // namespace zav
