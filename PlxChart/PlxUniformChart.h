#pragma once

// Distribution (quantile) plots of one sample against the uniform or the
// von Mises distribution, and two-sample Q-Q plots: the chart computes the
// plotted pairs from the sample and sets its own axes.

#include "PlxChart/PlxScatterChart.h"

namespace zav {

enum TDistKind : uint8_t { dkUniform, dkVonMises, dkTwoSample };

// The sine of half the angular distance of an angle from a centre, both in
// degrees; the distance runs the short way round, in (-180, 180], so an
// angle anticlockwise of the centre gives a negative value.
double HalfDistanceSine(double angle, double centre);

// The von Mises side of the last von Mises plot worked out, kept by the
// owner of many plots: it depends on the sample size and kappa alone, and
// the plots of one sample in a desktop, and Edit Graph with its undo and
// redo, ask for the same again.
class TVonMisesSides {
public:
    // The side for n points and kappa, worked out when it is not the kept one.
    const TPlxDynArrayDouble &Side(size_t n, double kappa);

private:
    size_t m_n = 0;
    double m_kappa = 0;
    TPlxDynArrayDouble m_values;
};

class TPlxUniformChart : public TPlxScatterChart {
public:
    // ---- Fields, in the order the chart stream knows them ----
    bool ExtendedAxes = false; // uniform plot extended past 0..1 by wrapped copies
    int32_t SampleCount = 0;
    int32_t PlotCount = 0;
    double Kappa = 0;
    double MeanAngle = 0; // degrees
    uint8_t DistKind = dkUniform;
    TPlxDynArrayDouble SampleData; // the sample's angles in degrees

    void SetExtendedAxes(bool v) { ExtendedAxes = v; }
    void SetKappa(double v) { Kappa = v; }
    void SetMeanAngle(double v) { MeanAngle = v; }
    void SetDistKind(uint8_t v) { DistKind = v; }
    void SetSampleCount(int32_t v) { SampleCount = v; }
    // Where the von Mises side is kept between plots (none: worked out
    // each time); it must outlive the chart.
    void SetVonMisesSides(TVonMisesSides *sides) { m_sides = sides; }
    void SetPlotCount(int32_t v) { PlotCount = v; }

    // Base data, then SampleData = y, SampleCount = count and the quantiles.
    // A one-sample plot keeps no copy of x and y as given: it computes
    // both from its sample.
    void SetData(const TPlxDynArrayDouble *x, const TPlxDynArrayDouble *y, int32_t selectedGroup, int32_t count,
                 const TStringList *names, const TPlxDynArrayInt *groupIndex,
                 const TPlxDynArrayDouble *weights) override;
    // SetData (none, angles, -1, count, names, groups, none) of a one-sample
    // plot, taking the angles and the group of each over without a copy.
    void SetSample(TPlxDynArrayDouble angles, int32_t count, const TStringList *names, TPlxDynArrayInt groups);
    // The plotted pairs in XData and YData, each point keeping the group of
    // the value it shows. A one-sample plot reads SampleData, a Q-Q plot its
    // two samples from XData and YData; either is left in plotted order, so
    // a repeated call gives the same pairs.
    void CalcQuantiles();

    const char *ClassName() const override { return "TPlxUniformChart"; }

protected:
    void DrawChart(TCanvas &canvas) override;
    void WriteFields(TStream &stream, bool withData) const override;
    void ReadFields(TStream &stream, bool withData, uint16_t version) override;

private:
    void drawQuantileAxes();
    void takeSample(TPlxDynArrayDouble angles, int32_t count, TPlxDynArrayInt groups);
    void calcOneSample(size_t n);
    void setVonMisesSide(size_t n);
    void calcTwoSample(size_t n);
    void extend(size_t n);

    TVonMisesSides *m_sides = nullptr;
};

} // namespace zav
