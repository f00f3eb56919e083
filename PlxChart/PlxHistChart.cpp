/*
 * Turns cases into class frequencies, their range, and then the limits, divisions and labels of
 * the Y axis. CalcFrequencies fills FreqTable and leaves FreqTabMin, FreqTabMax and YDataMax
 * behind; SetFrequencyScale reads YDataMax as the 100% total, so it has to run afterwards. With
 * choArea a counted table holds square roots, which are squared again for totals and labels.
 */
#include "PlxChart/PlxHistChart.h"

#include "base/Rounding.h"
#include "foundation/PlxDLib.h"
#include "stats/FrequencyTable.h"

#include <algorithm>
#include <cmath>

namespace zav {

TPlxHistChart::TPlxHistChart() = default;

double TPlxHistChart::GetClassWidth() const
{
    // Point kinds count in one-degree classes, while ClassWidth keeps its stored value.
    return IsHistKind(HistType, hksPoint) ? 1.0 : ClassWidth;
}

bool TPlxHistChart::HasNonPositiveLogData() const
{
    return LogY && IsHistKind(HistType, hksCircLin) && FreqTable.size() > 1 && FreqTabMin < 0;
}

void TPlxHistChart::SetHistType(THistType v)
{
    setAndChange(HistType, v);
}

void TPlxHistChart::SetCircHistOpt(TCircHistOpt v)
{
    setAndChange(CircHistOpt, v);
}

void TPlxHistChart::SetNPlacement(TNPlaceType p)
{
    NPlacement = p;
    // A placement beyond the table keeps the current ZeroAngle.
    if (p < NPlacementAngles.size())
        ZeroAngle = NPlacementAngles[p];
}

// Counter-clockwise plotting mirrors the angle, so a class's start becomes its far edge and the
// width is subtracted to get the near one. With ZeroAngle 90 and width 10, x = 30 gives 360 - 10 -
// 300 = 50, the class covering 50 to 60; clockwise it gives 120.
double TPlxHistChart::ToPlotAngle(bool withClassWidth, double x) const
{
    const double c = withClassWidth ? GetClassWidth() : 0;
    if (Clockwise)
        return static_cast<double>(PosMod(360, x + ZeroAngle));
    return 360 - c - static_cast<double>(PosMod(360, x - ZeroAngle));
}

void TPlxHistChart::CalcFrequencies()
{
    if (IsHistKind(HistType, hksCircLin)) {
        // The table holds the cases themselves; the range follows their
        // linear values, which change between radius and area.
        if (FreqTable.size() > 1)
            CalcFrequencyRange(static_cast<int32_t>(FreqTable[1].size()), false, true, false);
        return;
    }
    // Restored on each pass, because an earlier unstacked pass may have left SeriesCount at 1.
    SeriesCount = SeriesCountValue;
    const double offset = CenterBars ? GetClassWidth() / 2 : 0;
    const bool doubled = IsHistKind(HistType, hksLinear) && LinHistOpt == lhoDouble;
    const bool stacked = IsHistKind(HistType, hksStacked);
    if (stacked) {
        BuildFrequencyTable(GetSeriesCount(), doubled, Axial, GetClassWidth(), FreqTable, nullptr, XData,
                            GroupIndex, -1, offset, ExcludeZeros);
    } else {
        // SelectedGroup -1 stands for all groups, like 0.
        const bool oneGroup = !GroupIndex.empty() && SelectedGroup > 0;
        BuildFrequencyTable(1, doubled, Axial, GetClassWidth(), FreqTable, nullptr, XData,
                            oneGroup ? std::span<const int32_t>(GroupIndex) : std::span<const int32_t>(),
                            oneGroup ? SelectedGroup : -1, offset, ExcludeZeros);
        if (GetSeriesCount() != 1)
            SeriesCount = 1;
    }
    // A sector's area grows with the square of its radius, so a frequency of 9 is kept as length
    // 3.
    if (CircHistOpt == choArea)
        for (auto &row : FreqTable)
            for (double &f : row)
                if (f > 0)
                    f = std::sqrt(f);
    // The class count covers one circle, 36 at width 10; columns beyond it enter neither range nor
    // total.
    CalcFrequencyRange(Round(360 / GetClassWidth()), stacked, false, CircHistOpt == choArea);
}

void TPlxHistChart::CalcFrequencyRange(int32_t classes, bool stacked, bool circLin, bool area)
{
    // Inverted start values let the first tracked value replace both; if nothing is tracked, they
    // stay inverted.
    FreqTabMax = -1E307;
    FreqTabMin = 1E307;
    YDataMax = 0;
    auto track = [this](double v) {
        FreqTabMax = std::max(FreqTabMax, v);
        FreqTabMin = std::min(FreqTabMin, v);
    };
    if (circLin) {
        if (FreqTable.size() > 1)
            for (int32_t i = 0; i < classes && static_cast<size_t>(i) < FreqTable[1].size(); ++i) {
                track(FreqTable[1][static_cast<size_t>(i)]);
                YDataMax += FreqTable[1][static_cast<size_t>(i)];
            }
    } else {
        for (int32_t i = 0; i < classes; ++i) {
            double sum = 0;
            for (const auto &row : FreqTable) {
                if (static_cast<size_t>(i) >= row.size())
                    continue;
                const double f = row[static_cast<size_t>(i)];
                if (!stacked)
                    track(f);
                // Squaring undoes the root, so YDataMax adds up frequencies rather than lengths.
                sum += area ? f * f : f;
            }
            if (stacked)
                track(sum);
            YDataMax += sum;
        }
        // The root is taken after stacking: stored lengths 3 and 4 sum to 9 + 16 = 25, a bar of
        // length 5, not 7.
        if (stacked && area) {
            FreqTabMax = std::sqrt(std::max(FreqTabMax, 0.0));
            FreqTabMin = std::sqrt(std::max(FreqTabMin, 0.0));
        }
    }
    if (Axial)
        YDataMax /= 2;
}

namespace {

constexpr double PercentFloor = 1e-300;

} // namespace

void TPlxHistChart::SetFrequencyScale(bool manual, double max, double min)
{
    const bool area = CircHistOpt == choArea;
    // Without data the total becomes 1, which keeps the percentages from dividing by zero.
    const double total = YDataMax > PercentFloor ? YDataMax : 1;
    double step = 0;
    YMax = max;
    YMin = min > 0 ? 0 : min;
    if (LogY) {
        // Lengths at or below 1 have no positive log and are left out; the
        // axis starts at 1 and reaches at least 10.
        YMin = 0;
        // The offset just below 0.5 rounds up to the next power of ten but keeps exact powers: 50
        // gives Round(2.19897) = 2, so the axis ends at 100 with divisions at 1, 10 and 100.
        YMax = std::isfinite(YMax) && YMax > 1 ? std::pow(10.0, Round(std::log10(YMax) + 0.499999)) : 10;
        YDivisions = Round(std::log10(YMax)) + 1;
    } else if (manual) {
        if (YMin < 0) {
            const double h = YMin >= -15 ? 1 : YMin >= -100 ? 5 : 50;
            // Rounds outward to a multiple of h and keeps exact multiples: -22 takes h = 5 and
            // becomes -25, while -20 stays.
            YMin = h * Trunc(YMin / h - 0.999);
        }
        if (!(YMax > YMin))
            YMax = YMin + 1;
        YDivisions = std::max(YDivisions, 2);
        step = (YMax - YMin) / (YDivisions - 1);
    } else {
        if (!(std::isfinite(YMax) && YMax > YMin))
            YMax = YMin + 1;
        TPlxInterval interval;
        if (!PercentScale) {
            interval = PlxInterval(3, 6, YMax, YMin);
            YMax = RoundToDecimals(4, interval.Hi);
        } else {
            // The interval is chosen on shares of the total, so that steps suit percentages; for
            // areas the unit is a root because positions are lengths.
            const double unit = area ? std::sqrt(total) : total;
            interval = PlxInterval(3, 6, YMax / unit, YMin);
            YMax = RoundToDecimals(4, interval.Hi * unit);
            interval.Step *= unit;
        }
        YMin = RoundToDecimals(4, interval.Lo);
        if (AutoYDivisions || YDivisions < 2) {
            step = RoundToDecimals(4, interval.Step);
            // Divisions count both end lines: 0 to 20 in steps of 5 makes 5.
            YDivisions = std::max(Round((YMax - YMin) / step) + 1, 2);
        } else {
            step = (YMax - YMin) / (YDivisions - 1);
        }
    }

    YLabels.clear();
    for (int32_t i = 0; i < YDivisions; ++i) {
        const double position = LogY ? std::pow(10.0, i) + YMin : step * i + YMin;
        // Area labels show frequencies at evenly spaced lengths: positions 0, 2 and 4 read 0, 4
        // and 16.
        const double value = area ? position * position : position;
        if (PercentScale && !LogY) {
            const double percent = manual ? value / total * 100 : RoundToDecimals(4, value / total) * 100;
            YLabels.push_back(FloatToStrDigits(YDecimals, percent) + "%");
        } else {
            YLabels.push_back(FloatToStrDigits(YDecimals, value));
        }
    }
}

} // namespace zav
