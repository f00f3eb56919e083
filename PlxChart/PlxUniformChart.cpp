#include "PlxChart/PlxUniformChart.h"

#include "base/Rounding.h"
#include "base/StrFormat.h"
#include "foundation/PlxDLib.h"
#include "foundation/StatusCtrls.h"
#include "stats/VonMises.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <numeric>
#include <optional>
#include <span>

namespace zav {

namespace {

constexpr double Pi = std::numbers::pi;

// Values with their positions, sorted by value and, among equal values,
// by position. A chart read back keeps its sample in plotted order.
using TValuesAt = std::vector<std::pair<double, size_t>>;

void sortByValue(TValuesAt &values)
{
    if (!std::is_sorted(values.begin(), values.end()))
        std::sort(values.begin(), values.end());
}

TValuesAt valuesAt(std::span<const double> values)
{
    TValuesAt result;
    result.reserve(values.size());
    for (size_t i = 0; i < values.size(); ++i)
        result.emplace_back(values[i], i);
    return result;
}

// The group of the case at a position, 0 without groups.
int32_t groupAt(const TPlxDynArrayInt &groups, size_t i)
{
    return i < groups.size() ? groups[i] : 0;
}

// While the von Mises quantiles of a sample are worked out, the bar shows
// how far they are, and each step is an abort point; the running
// operation's own total and position come back afterwards.
class TQuantileProgress {
public:
    explicit TQuantileProgress(size_t n)
        : m_on(StatusCtrls && StatusCtrls->Busy())
    {
        if (!m_on)
            return;
        m_total = StatusCtrls->MaxProgress();
        m_position = StatusCtrls->Position();
        StatusCtrls->ResetProgress();
        StatusCtrls->SetMaxProgress(static_cast<int64_t>(n));
    }
    ~TQuantileProgress()
    {
        // Without events: a destructor cannot pass an abort on.
        if (m_on && StatusCtrls) {
            StatusCtrls->ResetProgress();
            StatusCtrls->SetMaxProgress(m_total);
        }
    }
    TQuantileProgress(const TQuantileProgress &) = delete;
    TQuantileProgress &operator=(const TQuantileProgress &) = delete;

    void Done(size_t done)
    {
        if (m_on)
            StatusCtrls->SetProgress(static_cast<int64_t>(done));
    }
    // The operation's total and position again (an abort point).
    void Finish()
    {
        if (!m_on)
            return;
        m_on = false;
        StatusCtrls->ResetProgress();
        StatusCtrls->SetMaxProgress(m_total);
        StatusCtrls->SetProgress(m_position);
    }

private:
    bool m_on;
    int64_t m_total = 0;
    int64_t m_position = 0;
};

// The sample's angles and their groups put in the plotted order of the
// values; the pairs' room holds each angle and group on the way. The
// groups, when there are any, become one per point.
void takePlottedOrder(TValuesAt &plotted, TPlxDynArrayDouble &sample, TPlxDynArrayInt &groups)
{
    for (auto &[value, position] : plotted) {
        const int32_t group = groupAt(groups, position);
        value = sample[position];
        position = static_cast<size_t>(static_cast<uint32_t>(group));
    }
    if (!groups.empty())
        groups.resize(plotted.size());
    for (size_t j = 0; j < plotted.size(); ++j) {
        sample[j] = plotted[j].first;
        if (!groups.empty())
            groups[j] = static_cast<int32_t>(static_cast<uint32_t>(plotted[j].second));
    }
}

// The values sorted, the sample's angles and their groups taken along. A
// sample read back is in plotted order already and needs no pairs.
void sortWithSample(TPlxDynArrayDouble &values, TPlxDynArrayDouble &sample, TPlxDynArrayInt &groups)
{
    if (std::is_sorted(values.begin(), values.end())) {
        if (!groups.empty())
            groups.resize(values.size(), 0);
        return;
    }
    TValuesAt plotted = valuesAt(values);
    std::sort(plotted.begin(), plotted.end());
    for (size_t j = 0; j < plotted.size(); ++j)
        values[j] = plotted[j].first;
    takePlottedOrder(plotted, sample, groups);
}

// The plotting positions (j + 1) / (n + 1), written over the values.
void setPlottingPositions(TPlxDynArrayDouble &values, size_t n)
{
    values.clear();
    values.reserve(n);
    for (size_t j = 0; j < n; ++j)
        values.push_back(double(j + 1) / double(n + 1));
}

// The von Mises side of a plot, sin((F^-1(p) - pi) / 2) for mean pi,
// written over the plotting positions p.
void setVonMisesQuantiles(TPlxDynArrayDouble &values, double kappa)
{
    TQuantileProgress progress(values.size());
    values = VonMisesInvCDFs(std::move(values), Pi, kappa, [&](size_t done) { progress.Done(done); });
    progress.Finish();
    for (double &theta : values)
        theta = std::sin((theta - Pi) / 2);
}

} // namespace

const TPlxDynArrayDouble &TVonMisesSides::Side(size_t n, double kappa)
{
    if (m_n != n || m_kappa != kappa) {
        // Nothing is kept while the side is worked out: an abort leaves none.
        m_kappa = std::numeric_limits<double>::quiet_NaN();
        setPlottingPositions(m_values, n);
        setVonMisesQuantiles(m_values, kappa);
        m_n = n;
        m_kappa = kappa;
    }
    return m_values;
}

double HalfDistanceSine(double angle, double centre)
{
    double d = std::fmod(angle - centre, 360.0);
    if (d > 180)
        d -= 360;
    else if (d <= -180)
        d += 360;
    return std::sin(d * Pi / 360);
}

void TPlxUniformChart::SetData(const TPlxDynArrayDouble *x, const TPlxDynArrayDouble *y, int32_t selectedGroup,
                               int32_t count, const TStringList *names, const TPlxDynArrayInt *groupIndex,
                               const TPlxDynArrayDouble *weights)
{
    if (DistKind != dkTwoSample) {
        // Both axes are computed from the sample alone.
        TPlxScatterChart::SetData(nullptr, nullptr, selectedGroup, count, names, nullptr, weights);
        takeSample(y ? *y : TPlxDynArrayDouble{}, count, groupIndex ? *groupIndex : TPlxDynArrayInt{});
        return;
    }
    TPlxScatterChart::SetData(x, y, selectedGroup, count, names, groupIndex, weights);
    SampleData = YData;
    SampleCount = count;
    CalcQuantiles();
}

void TPlxUniformChart::SetSample(TPlxDynArrayDouble angles, int32_t count, const TStringList *names,
                                 TPlxDynArrayInt groups)
{
    TPlxScatterChart::SetData(nullptr, nullptr, -1, count, names, nullptr, nullptr);
    takeSample(std::move(angles), count, std::move(groups));
}

void TPlxUniformChart::takeSample(TPlxDynArrayDouble angles, int32_t count, TPlxDynArrayInt groups)
{
    GroupIndex = std::move(groups);
    SampleData = std::move(angles);
    SampleCount = count;
    CalcQuantiles();
}

void TPlxUniformChart::CalcQuantiles()
{
    const size_t n = static_cast<size_t>(std::max(SampleCount, 0));
    if (DistKind == dkTwoSample)
        calcTwoSample(n);
    else
        calcOneSample(std::min(n, SampleData.size()));
    // A two-sample plot is never extended: its points are read back from
    // the plotted arrays, which must hold the pairs alone.
    if (ExtendedAxes && DistKind != dkTwoSample)
        extend(std::min({n, XData.size(), YData.size()}));
    else
        PlotCount = static_cast<int32_t>(XData.size());
    UpdateRanges();
}

void TPlxUniformChart::calcOneSample(size_t n)
{
    YData.clear();
    YData.reserve(n);
    for (size_t i = 0; i < n; ++i)
        YData.push_back(DistKind == dkVonMises ? HalfDistanceSine(SampleData[i], MeanAngle) : SampleData[i] / 360);
    sortWithSample(YData, SampleData, GroupIndex);
    if (DistKind == dkVonMises)
        setVonMisesSide(n);
    else
        setPlottingPositions(XData, n);
}

void TPlxUniformChart::setVonMisesSide(size_t n)
{
    if (m_sides) {
        XData = m_sides->Side(n, Kappa);
        return;
    }
    setPlottingPositions(XData, n);
    setVonMisesQuantiles(XData, Kappa);
}

void TPlxUniformChart::calcTwoSample(size_t n)
{
    // Both samples are read from the plotted arrays, so that a chart whose
    // axes were exchanged recomputes the exchanged pairs. Cut to n values
    // they give the same pairs again on every later call.
    TValuesAt first = valuesAt(XData);
    sortByValue(first);
    TPlxDynArrayDouble second = YData;
    std::stable_sort(second.begin(), second.end());
    const size_t a = first.size();
    const size_t b = second.size();
    n = std::min({n, a, b});

    XData.assign(n, 0);
    YData.assign(n, 0);
    TPlxDynArrayInt groups(n, 0);
    for (size_t l = 0; l < n; ++l) {
        size_t i = l;
        size_t k = l;
        // The larger sample is read at the matching quantile positions.
        if (a < b)
            k = static_cast<size_t>(Trunc64(static_cast<double>((l + 0.5L) / a * b)));
        else if (a > b)
            i = static_cast<size_t>(Trunc64(static_cast<double>((l + 0.5L) / b * a)));
        i = std::min(i, a - 1);
        k = std::min(k, b - 1);
        XData[l] = first[i].first;
        YData[l] = second[k];
        groups[l] = groupAt(GroupIndex, first[i].second);
    }
    if (!GroupIndex.empty())
        GroupIndex = std::move(groups);
}

void TPlxUniformChart::extend(size_t n)
{
    const size_t e = static_cast<size_t>(std::max(Round(0.2 * double(n)), 0));
    const bool groups = !GroupIndex.empty();
    XData.resize(n + 2 * e);
    YData.resize(n + 2 * e);
    if (groups)
        GroupIndex.resize(n + 2 * e, 0);
    for (size_t j = 0; j < e && j < n; ++j) {
        const size_t above = n + j;
        const size_t below = n + e + j;
        const size_t last = n - 1 - j;
        XData[above] = XData[j] + 1;
        YData[above] = YData[j] + 1;
        XData[below] = XData[last] - 1;
        YData[below] = YData[last] - 1;
        if (groups) {
            GroupIndex[above] = GroupIndex[j];
            GroupIndex[below] = GroupIndex[last];
        }
    }
    PlotCount = static_cast<int32_t>(XData.size());
}

void TPlxUniformChart::DrawChart(TCanvas &canvas)
{
    PointCount = ExtendedAxes ? PlotCount : SampleCount;
    drawQuantileAxes();
    if (DistKind == dkUniform && XAxisTitle == "Von Mises Quantiles")
        XAxisTitle = "Uniform Quantiles";
    else if (DistKind == dkVonMises && XAxisTitle == "Uniform Quantiles")
        XAxisTitle = "Von Mises Quantiles";
    TPlxScatterChart::DrawChart(canvas);
}

void TPlxUniformChart::drawQuantileAxes()
{
    double step = 0;
    if (DistKind == dkUniform) {
        const bool beyond = std::min(XDataMin, YDataMin) < -0.2 || std::max(XDataMax, YDataMax) > 1.2;
        if (ExtendedAxes && beyond) {
            const TPlxInterval interval =
                PlxInterval(4, 8, std::max(XDataMax, YDataMax), std::min(XDataMin, YDataMin));
            XMin = YMin = interval.Lo;
            XMax = YMax = interval.Hi;
            step = interval.Step;
            if (AutoScaleX)
                XDivisions = Trunc((XMax - XMin) / step) + 1;
        } else {
            XMin = YMin = ExtendedAxes ? -0.2 : 0;
            XMax = YMax = ExtendedAxes ? 1.2 : 1;
            step = 0.2;
            if (AutoScaleX)
                XDivisions = ExtendedAxes ? 8 : 6;
        }
        if (!AutoScaleX)
            step = 0;
    } else {
        XMin = YMin = -1;
        XMax = YMax = 1;
        step = 0.5;
        if (AutoXDivisions)
            XDivisions = 5;
        else
            step = 0;
    }
    XDivisions = std::max(XDivisions, 2);
    if (step == 0)
        step = (XMax - XMin) / (XDivisions - 1);
    YDivisions = XDivisions;
    YDecimals = XDecimals;

    auto labels = [&](double min, int32_t decimals) {
        TStringList result{Format("%g", min)};
        for (int32_t k = 1; k < XDivisions; ++k)
            result.push_back(FloatToStrDigits(decimals, min + k * step));
        return result;
    };
    XLabels = labels(XMin, XDecimals);
    YLabels = labels(YMin, YDecimals);
}

} // namespace zav
