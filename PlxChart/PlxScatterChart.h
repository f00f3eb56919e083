#pragma once

// Point plots on Cartesian axes: points drawn with a symbol and colour per
// subgroup on linear or logarithmic axes, with a diagonal reference line
// for quantile plots.

#include "PlxChart/PlxBaseChart.h"

namespace zav {

class TPlxScatterChart : public TPlxBaseChart {
public:
    TPlxScatterChart();

    // ---- Fields, in the order the chart stream knows them ----
    uint8_t ReservedByte1 = 0;
    uint8_t ReservedByte2 = 0;
    int32_t ReservedInt = 0;
    uint8_t PlotStyle = 0; // 5: quantile and Q-Q plots, with a diagonal
    uint8_t ReservedByte3 = 0;
    int32_t PointCount = 0; // 0: every point of XData

    void SetPlotStyle(uint8_t v);

    const char *ClassName() const override { return "TPlxScatterChart"; }

protected:
    void WriteFields(TStream &stream, bool withData) const override;
    void ReadFields(TStream &stream, bool withData, uint16_t version) override;
    void DrawChart(TCanvas &canvas) override;
    void DrawLegend(TCanvas &canvas) override;

private:
    void drawPoints(TCanvas &canvas);
    // The size of a point symbol in pixels of the drawing's device.
    int symbolPixels() const;
};

// Stored pages of the two-sample scatterplot are recreated as this class.
class TPlxScatter2Plot : public TPlxScatterChart {
public:
    const char *ClassName() const override { return "TPlxScatter2Plot"; }
};

} // namespace zav
