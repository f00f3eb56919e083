/*
 * Turns a data range into an axis scale with label texts and draws such a scale as ticks, grid
 * lines and labels along the left or bottom edge of a plot. MakeAxisLabels first settles min, max
 * and the tick count, then fills the labels from them, lowest first. The two drawing functions
 * take that count and the labels as plain arguments, so both must come from the same scale. They
 * walk from the high end of the axis to the low end, top down or right to left, and therefore read
 * the labels backwards.
 */
#include "PlxChart/ChartAxis.h"

#include "base/Rounding.h"
#include "foundation/PlxDLib.h"

#include <algorithm>
#include <cmath>

namespace zav {

namespace {

// The start values of an empty data range (see UpdateRanges) or data that
// are no numbers give a unit range.
bool hasRange(double min, double max)
{
    return std::isfinite(min) && std::isfinite(max) && min <= max && min < 3e38;
}

// A log axis multiplies by ten per label and ignores step: first 0.1 with 4 divisions gives 0.1,
// 1, 10 and 100.
void fillLabels(int32_t decimals, double first, double step, int32_t divisions, bool log, TStringList &labels)
{
    labels.clear();
    double value = first;
    for (int32_t i = 0; i < divisions; ++i) {
        labels.push_back(FloatToStrDigits(decimals, value));
        value = log ? value * 10 : value + step;
    }
}

void makeLogAxis(const TAxisData &axis, double &min, double &max, int32_t &divisions)
{
    // Values at or below zero cannot stand on a log axis: it starts from
    // the smallest positive one.
    double lo = axis.DataMin > 0 ? axis.DataMin : axis.DataMinPositive;
    // With no positive data the axis starts at 1. The negated test also catches a NaN, which fails
    // every comparison.
    if (!(lo > 0 && lo < 3e38))
        lo = 1;
    double hi = axis.DataMax;
    if (!(std::isfinite(hi) && hi >= lo))
        hi = lo;
    // Subtracting or adding almost a half makes Round go down for min and up for max, while an
    // exact power of ten stays put: 20 to 250 becomes 10 to 1000, and 1000 stays 1000.
    min = std::pow(10.0, Round(std::log10(lo) - 0.499999));
    max = std::pow(10.0, Round(std::log10(hi) + 0.499999));
    // Data of a single power of ten, such as 100 only, would give equal ends; it gets one decade,
    // 100 to 1000.
    if (max <= min)
        max = min * 10;
    divisions = Round(std::log10(max) - std::log10(min)) + 1;
}

} // namespace

void MakeAxisLabels(const TAxisData &axis, double &min, double &max, int32_t &divisions, TStringList &labels)
{
    if (axis.Log) {
        makeLogAxis(axis, min, max, divisions);
        fillLabels(axis.Decimals, min, 0, divisions, true, labels);
        return;
    }
    double step = 0;
    // True while the step from PlxInterval still fits min, max and divisions. Each repair below
    // clears it, so that the step is worked out again from the final values.
    bool keepStep = false;
    if (axis.AutoScale) {
        const bool data = hasRange(axis.DataMin, axis.DataMax);
        const TPlxInterval interval = PlxInterval(3, 8, data ? axis.DataMax : 1, data ? axis.DataMin : 0);
        min = interval.Lo;
        max = interval.Hi;
        // A nonzero count with AutoDivisions off is kept and the step follows from it: 0 to 10
        // with 5 divisions gives 2.5.
        if (axis.AutoDivisions || divisions == 0) {
            // Ticks are one more than the steps between them: 0 to 10 in steps of 2 needs 6.
            divisions = Round((interval.Hi - interval.Lo) / interval.Step) + 1;
            step = interval.Step;
            keepStep = true;
        }
    }
    if (!(max > min)) {
        max = min + 1;
        keepStep = false;
    }
    // Two is the least count for which the division by divisions - 1 below works.
    if (divisions < 2) {
        divisions = 2;
        keepStep = false;
    }
    if (!keepStep)
        step = (max - min) / (divisions - 1);
    fillLabels(axis.Decimals, min, step, divisions, false, labels);
}

namespace {

// Returns a reference, so the empty text for a missing label must be static to outlive the call. A
// list shorter than the tick count leaves the remaining ticks without text.
const std::string &labelAt(const TStringList &labels, int index)
{
    static const std::string none;
    return index >= 0 && static_cast<size_t>(index) < labels.size() ? labels[static_cast<size_t>(index)] : none;
}

// Without centring the first and last ticks lie on the plot's edges and get no grid line; centred
// ticks all lie inside.
bool gridAt(const TAxisTicks &ticks, int i, int divisions, bool centred)
{
    return ticks.Grid && (centred || (i != 0 && i != divisions - 1));
}

void drawLabel(TCanvas &canvas, int x, int y, const std::string &text, TTextAlign align, int rotation)
{
    canvas.TextAlign = align;
    canvas.Font.orientation = rotation * 10;
    canvas.TextOut(x, y, text);
}

} // namespace

// Centring moves the outer ticks in by half a slot. A height of 400 with 5 divisions gives d = 40
// and a spacing of 80, so ticks at 40, 120 and on to 360; uncentred they run from 0 to 400 in
// hundreds. Needs at least 2 divisions.
void DrawYTicks(TCanvas &canvas, const TAxisTicks &ticks, const TStringList &labels, int divisions, bool centred,
                int rotation)
{
    const int height = ticks.Bottom - ticks.Top;
    const int t = ticks.TickUnit;
    const int d = centred ? (height / divisions) / 2 : 0;
    const double spacing = double(height - 2 * d) / (divisions - 1);
    const int x = ticks.Left - 2 * t;
    for (int i = 0; i < divisions; ++i) {
        const int y = Round(ticks.Top + d + i * spacing);
        const std::string &label = labelAt(labels, divisions - 1 - i);
        canvas.Pen = ticks.AxesPen;
        canvas.Line({ticks.Left, y}, {ticks.Left - t, y});
        if (gridAt(ticks, i, divisions, centred)) {
            canvas.Pen = ticks.GridPen;
            canvas.Line({ticks.Left, y}, {ticks.Right, y});
        }
        const int h = canvas.TextHeight(label);
        // Text at 270 degrees has its top towards the axis, at 90 its bottom, so that edge is
        // anchored at x and the text extends away from the plot.
        if (rotation == 270)
            drawLabel(canvas, x, y, label, {THorzTextAlign::taCenter, TVertTextAlign::taTop}, rotation);
        else if (rotation == 90)
            drawLabel(canvas, x, y, label, {THorzTextAlign::taCenter, TVertTextAlign::taBottom}, rotation);
        else if (rotation == 0 || rotation >= 90)
            // Upright labels stand level with their tick.
            drawLabel(canvas, x, y - h / 2, label, {THorzTextAlign::taRight, TVertTextAlign::taTop}, rotation);
        else
            drawLabel(canvas, x, y, label, {THorzTextAlign::taRight, TVertTextAlign::taBaseline}, rotation);
    }
}

void DrawXTicks(TCanvas &canvas, const TAxisTicks &ticks, const TStringList &labels, int divisions, bool centred,
                bool sparse, int rotation)
{
    const int width = ticks.Right - ticks.Left;
    const int t = ticks.TickUnit;
    const int c = centred ? (width / divisions) / 2 : 0;
    const double spacing = double(width - 2 * c) / (divisions - 1);
    const int y = ticks.Bottom + 2 * t;
    for (int i = 0; i < divisions; ++i) {
        const int x = Round(ticks.Right - c - i * spacing);
        const std::string &label = labelAt(labels, divisions - 1 - i);
        canvas.Pen = ticks.AxesPen;
        canvas.Line({x, ticks.Bottom}, {x, ticks.Bottom + t});
        // A sparse axis draws grid lines only at ticks with a label; the tick marks themselves are
        // drawn regardless.
        if (gridAt(ticks, i, divisions, centred) && !(sparse && label.empty())) {
            canvas.Pen = ticks.GridPen;
            canvas.Line({x, ticks.Bottom}, {x, ticks.Top});
        }
        const int h = canvas.TextHeight(label);
        if (rotation == 0)
            drawLabel(canvas, x, y, label, {THorzTextAlign::taCenter, TVertTextAlign::taTop}, rotation);
        else if (rotation < 180)
            drawLabel(canvas, rotation > 45 ? x - h / 2 : x, y, label,
                      {THorzTextAlign::taRight, TVertTextAlign::taTop}, rotation);
        else
            drawLabel(canvas, rotation < 315 ? x + h / 2 : x, y, label,
                      {THorzTextAlign::taLeft, TVertTextAlign::taTop}, rotation);
    }
}

} // namespace zav
