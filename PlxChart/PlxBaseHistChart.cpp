/*
 * Guards the values a histogram draws its statistics from. Each range check runs before the store,
 * so a rejected value raises and leaves the old one in place. SetStatsKind also calls Changed(),
 * while the other setters only store.
 */
#include "PlxChart/PlxBaseHistChart.h"

#include "base/Exceptions.h"
#include "base/StrFormat.h"
#include "foundation/PlxDLib.h"
#include "stats/ResultValues.h"

#include <algorithm>

namespace zav {

namespace {

constexpr double VectorLengthSlack = 1e-9;

void checkAngle(double x, const char *message)
{
    // Written as a negated range so that NaN, which fails both comparisons, is rejected too.
    if (x != ResultNotCalculated && !(x >= 0 && x <= 360))
        throw Exception(Format(message, x));
}

} // namespace

TPlxBaseHistChart::TPlxBaseHistChart()
{
    SetClassWidth(10);
    XMax = 360;
    StatsLinesColor = clBlack;
}

void TPlxBaseHistChart::SetClassWidth(double width)
{
    // The fit uses the current Axial, so Axial has to be set first; SetAxial does not refit the
    // width.
    ClassWidth = FitClassWidth(Axial, width);
}

void TPlxBaseHistChart::SetMeanVector(double x)
{
    checkAngle(x, "Illegal value for a mean vector (%g)");
    MeanVector = x;
}

void TPlxBaseHistChart::SetWeightedMeanVector(double x)
{
    checkAngle(x, "Illegal value for a weighted mean vector (%g)");
    WeightedMeanVector = x;
}

void TPlxBaseHistChart::SetVectorLength(double x)
{
    if (!(x >= -VectorLengthSlack && x <= 1 + VectorLengthSlack))
        throw Exception(Format("Illegal value for a vector length (%g)", x));
    VectorLength = std::clamp(x, 0.0, 1.0);
}

void TPlxBaseHistChart::SetStatsKind(uint8_t kind)
{
    setAndChange(StatsKind, kind);
}

} // namespace zav
