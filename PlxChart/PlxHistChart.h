#pragma once

// One chart class for every circular graph and the linear histograms:
// rose diagrams, circular, arrow and raw-data histograms, their stacked
// forms, circular-linear plots and linear histograms, chosen by HistType.
//
// Bearings are degrees clockwise from straight up; a point at bearing b and
// radius r from the centre (cx, cy) lies at (cx + Round(r sin b),
// cy - Round(r cos b)).

#include "PlxChart/HistKinds.h"
#include "PlxChart/PlxBaseHistChart.h"

namespace zav {

class TPlxHistChart : public TPlxBaseHistChart {
public:
    TPlxHistChart();

    // ---- Fields, in the order the chart stream knows them ----
    THistType HistType = htRose;
    int32_t LegacySize = 0;
    TCircHistOpt CircHistOpt = choRadius;
    bool LegacyFlag = false;
    bool CompassAgainstLinear = false;
    double ZeroPercent = 0;
    bool ExcludeZeros = false;
    TLinHistOpt LinHistOpt = lhoNorm;
    double UserMaxY = 0;
    double ZeroAngle = 0;
    TNPlaceType NPlacement = nptTop;
    bool Clockwise = true;
    // Computed while drawing.
    int32_t Radius = 0;
    int32_t SymbolPx = 0;
    int32_t ArrowPx = 0;
    int32_t TickLength = 0;
    int32_t ObsPerSymbol = 0;
    uint8_t MinorDivisions = 0; // 0 basic .. 4 no grid; 0 draws no angular ticks
    bool LabelMinorDivisions = false;
    bool CyclicLabels = false;
    int32_t LabelledDivisions = 0; // n > 0: ticks at multiples of 360/n; -n: n named classes
    bool FixedClassWidth = false;
    bool CompassLabels = false;
    int32_t CircleDiameter = 0; // 0 no basal circle, else its radius is Radius / CircleDiameter
    double FreqTabMin = 0;
    double FreqTabMax = 0;

    double GetClassWidth() const override;
    bool HasNonPositiveLogData() const override;

    void SetHistType(THistType v);
    void SetCircHistOpt(TCircHistOpt v);
    // Stores the placement and the bearing of 0 degrees it stands for.
    void SetNPlacement(TNPlaceType p);
    void SetLinHistOpt(TLinHistOpt v) { LinHistOpt = v; }
    void SetUserMaxY(double v) { UserMaxY = v; }
    void SetMinorDivisions(uint8_t v) { MinorDivisions = v; }
    void SetLabelMinorDivisions(bool v) { LabelMinorDivisions = v; }
    void SetCyclicLabels(bool v) { CyclicLabels = v; }
    void SetLabelledDivisions(int32_t v) { LabelledDivisions = v; }
    void SetFixedClassWidth(bool v) { FixedClassWidth = v; }
    void SetCompassLabels(bool v) { CompassLabels = v; }
    void SetCircleDiameter(int32_t v) { CircleDiameter = v; }
    void SetClockwise(bool v) { Clockwise = v; }
    void SetExcludeZeros(bool v) { ExcludeZeros = v; }
    void SetZeroPercent(double v) { ZeroPercent = v; }
    void SetCompassAgainstLinear(bool v) { CompassAgainstLinear = v; }

    // The bearing at which data angle x is drawn; with the class width,
    // the bearing of the first edge of the class that starts at x, so that
    // the class covers [result, result + width) in either direction.
    double ToPlotAngle(bool withClassWidth, double x) const;
    // Counts the data into FreqTable (circular-linear kinds keep the table
    // their builder filled).
    void CalcFrequencies();
    // FreqTabMin, FreqTabMax and the total frequency (YDataMax).
    void CalcFrequencyRange(int32_t classes, bool stacked, bool circLin, bool area);
    // YMin, YMax, YDivisions and YLabels of the frequency axis.
    void SetFrequencyScale(bool manual, double max, double min);

    const char *ClassName() const override { return "TPlxHistChart"; }

protected:
    void DrawChart(TCanvas &canvas) override;
    void DrawLegend(TCanvas &canvas) override;
    void DrawAxes(TCanvas &canvas) override;
    void WriteFields(TStream &stream, bool withData) const override;
    void ReadFields(TStream &stream, bool withData, uint16_t version) override;

private:
    // The derived values and older layouts put right after loading.
    void repairAfterLoad(uint16_t version);

private:
    friend class THistDrawing;
};

} // namespace zav
