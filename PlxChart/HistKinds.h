#pragma once

// The kinds of histogram and rose chart, the sets of kinds that share a
// drawing rule, and the option enumerations and name tables of the
// histogram dialogs.

#include <array>
#include <cstdint>

namespace zav {

enum THistType : uint8_t {
    htLin,             // linear histogram
    htStackLin,        // linear histogram, series stacked
    htRose,            // one wedge per class from the centre
    htCirc,            // bars standing on a basal circle
    htRaw,             // symbols stacked inward from the circle
    htArrow,           // one arrow per class
    htStackCirc,       // circular histogram, series stacked
    htStackRose,       // rose, series stacked
    htStepCirc,        // circular histogram, stepped bar widths
    htStackRaw,        // raw data, series stacked
    htCircLinArrow,    // one arrow per case, length = linear value
    htCircLinBar,      // one bar per case on the basal circle
    htCircLinWedge,    // one wedge per case
    htCircLinScatter,  // one symbol per case at radius = linear value
    htRawOuter,        // raw data stacked outward from a circle near the rim
    htStackRawOuter,   // the same, series stacked
    htRawCenter,       // raw data stacked outward from a basal circle
    htStackRawCenter,  // the same, series stacked
};
inline constexpr int HistTypeCount = 18;

// Sets of kinds, as bits of HistKindSets.
enum THistKindSet : uint8_t {
    hksLinear = 1,
    hksBasalCircle = 2,
    hksStacked = 4,
    hksPoint = 8,
    hksRaw = 16,
    hksSymbol = 32,
    hksCircLin = 64,
};

inline constexpr std::array<uint8_t, HistTypeCount> HistKindSets = {
    hksLinear,                                                       // htLin
    hksLinear | hksStacked,                                          // htStackLin
    0,                                                               // htRose
    hksBasalCircle,                                                  // htCirc
    hksPoint | hksRaw | hksSymbol,                                   // htRaw
    hksSymbol,                                                       // htArrow
    hksBasalCircle | hksStacked,                                     // htStackCirc
    hksStacked,                                                      // htStackRose
    hksBasalCircle | hksStacked,                                     // htStepCirc
    hksStacked | hksPoint | hksRaw | hksSymbol,                      // htStackRaw
    hksSymbol | hksCircLin,                                          // htCircLinArrow
    hksBasalCircle | hksCircLin,                                     // htCircLinBar
    hksCircLin,                                                      // htCircLinWedge
    hksPoint | hksSymbol | hksCircLin,                               // htCircLinScatter
    hksBasalCircle | hksPoint | hksRaw | hksSymbol,                  // htRawOuter
    hksBasalCircle | hksStacked | hksPoint | hksRaw | hksSymbol,     // htStackRawOuter
    hksBasalCircle | hksPoint | hksRaw | hksSymbol,                  // htRawCenter
    hksBasalCircle | hksStacked | hksPoint | hksRaw | hksSymbol,     // htStackRawCenter
};

// Whether the kind belongs to the set; a kind outside the table to none.
constexpr bool IsHistKind(THistType type, THistKindSet set)
{
    return type < HistTypeCount && (HistKindSets[type] & set) != 0;
}
constexpr bool IsCircularKind(THistType type)
{
    return !IsHistKind(type, hksLinear);
}
constexpr bool IsOuterRawKind(THistType type)
{
    return type == htRawOuter || type == htStackRawOuter;
}

enum TLinHistOpt : uint8_t { lhoNorm, lhoHalf, lhoDouble };
enum TCircHistOpt : uint8_t { choRadius, choArea };
enum TNPlaceType : uint8_t {
    nptTop,
    nptRight,
    nptLeft,
    nptBottom,
    nptTopRight,
    nptTopLeft,
    nptBottomRight,
    nptBottomLeft,
};

// Bearing of 0 degrees for each placement.
inline constexpr std::array<double, 8> NPlacementAngles = {0, 90, 270, 180, 45, 315, 135, 225};

inline constexpr std::array<const char *, 8> NPlacementNames = {
    "Top", "Right", "Left", "Bottom", "Top Right", "Top Left", "Bottom Right", "Bottom Left"};

inline constexpr std::array<const char *, 5> MinorDivisionNames = {
    "Basic \u2013 90\u00b0/E/6:00", "Coarse - 45\u00b0/NE/3:00", "Medium - 22.5\u00b0/NNE/1:30",
    "Fine - 10\u00b0/1:00", "No Grid"};

// Statistics lines (StatsKind).
enum TStatsKind : uint8_t {
    skNone,
    skMean,
    skMean95,
    skMean99,
    skRVector,
    skWeightedMean,
    skWeightedRVector,
};

} // namespace zav
