#pragma once

#include "datamodel/Zav2Dat.h"

#include <array>
#include <cstdint>
#include <string>

namespace zav {

enum TFillKind : uint8_t {
    fkIdentical = 0,
    fkIncrementing = 1,
    fkRandom = 2,
    fkVonMises = 3,
    fkByDay = 5,
    fkByWeekday = 6,
    fkByWeek = 7,
    fkByMonth = 8,
    fkByYear = 9,
};

// Captions of the fill dialog, by kind; 4 heads the group of date kinds.
inline constexpr std::array<const char *, 10> FillKindCaptions{
    "Iden&tical", "In&crementing", "&Random", "&Von Mises Random", "&Date",
    "D&ay",       "&Weekday",      "Wee&k",   "&Month",            "&Year"};

// What the fill dialog asks for.
struct TFillDataParams {
    uint8_t FillKind = fkIdentical;
    int32_t Column = 0;
    int32_t FirstRow = 0;
    int32_t LastRow = 0;
    int32_t RowCount = 0;
    // The first value, the lower bound (random) or the mean direction (von Mises).
    std::string StartValue;
    // The increment, the upper bound (random) or the concentration (von
    // Mises); "0" for an identical fill.
    std::string StepValue;
};

// Fills cases FirstRow..LastRow of variable Column with generated values,
// in the user's unit of the variable. Incrementing values wrap round the
// variable's cycle in either direction. A start or step that cannot be
// read is refused with EConvertError before any case changes. The open
// windows are told to reload however the fill ends.
void FillData(TZav2Dat &data, const TFillDataParams &params);

} // namespace zav
