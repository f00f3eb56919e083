#pragma once

// Cartesian axis helpers shared by the charts: tick labels generated from
// a data range (linear, automatic or logarithmic) and the ticks, grid
// lines and labels along the left and bottom edges of a plot.

#include "platform/Canvas.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zav {

using TStringList = std::vector<std::string>;

// What an axis scale is made from.
struct TAxisData {
    bool Log = false;
    bool AutoScale = true;
    bool AutoDivisions = false;
    int32_t Decimals = 0;
    double DataMin = 0;
    double DataMax = 0;
    double DataMinPositive = 0;
};

// Fills min, max, divisions and labels (lowest first). A log axis runs
// between powers of ten around the positive data, an automatic one over
// nice steps of the data range, a manual one from min to max. Every axis
// gets at least 2 divisions and a maximum above its minimum.
void MakeAxisLabels(const TAxisData &axis, double &min, double &max, int32_t &divisions, TStringList &labels);

// The plot rectangle and pens the ticks are drawn with.
struct TAxisTicks {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int TickUnit = 0;
    TPen AxesPen;
    TPen GridPen;
    bool Grid = false;
};

// Ticks, grid lines and labels (labels[0] at the bottom or left) of
// divisions ticks; rotation is the labels' angle in degrees, 0..359.
void DrawYTicks(TCanvas &canvas, const TAxisTicks &ticks, const TStringList &labels, int divisions, bool centred,
                int rotation);
void DrawXTicks(TCanvas &canvas, const TAxisTicks &ticks, const TStringList &labels, int divisions, bool centred,
                bool sparse, int rotation);

} // namespace zav
