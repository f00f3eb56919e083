#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace zav {

// Variable type codes, stored as one byte in files and snapshots.
enum TZavVarType : uint8_t {
    vtUnknown = 0,
    vtAngles = 1,
    vtAxial = 2,
    vtCircProport = 3,
    vtCircPercent = 4,
    vtTime = 5,
    vtDayOfWeek = 6,
    vtMonthOfYear = 7,
    vtWeekOfYear = 8,
    vtDayOfYear = 9,
    vtCompass = 10,
    vtDate = 11,
    vtLinear = 12,
    vtLabel = 13,
    vtSubgroup = 14,
};

inline constexpr int VarTypeCount = 15;

// The type's name in files, dialogs and default variable names.
inline constexpr std::array<const char *, VarTypeCount> VarTypeNames{
    "Unknown",     "Angles",        "Axial",        "Circ. Proportional", "Circ. Percentage",
    "Time",        "Day of week",   "Month of year", "Week of year",      "Day of year",
    "Compass Direction", "Date",    "Linear",       "Label",              "Subgroup"};

// Menu captions of the change-type dialog ("&" marks the accelerator).
inline constexpr std::array<const char *, VarTypeCount> VarTypeCaptions{
    "&Unknown",     "&Angles",        "A&xial",         "Circ. &Proportional", "Circ. Pe&rcentage",
    "&Time",        "Da&y of week",   "&Month of year", "&Week of year",       "Day o&f year",
    "&Compass Direction", "&Date",    "&Linear",        "La&bel",              "Sub&Group"};

std::string VarTypeName(int code);
// The code whose name matches without regard to case; 0 when none does.
TZavVarType TypeNameToCode(const std::string &name);

// Codes 1..10: the classes under TZavCircular.
constexpr bool IsCircularType(int code) { return code >= vtAngles && code <= vtCompass; }
// Codes 1..5: the kinds whose data may be grouped.
constexpr bool IsGroupableType(int code) { return code >= vtAngles && code <= vtTime; }
// Codes 1..4 and 12: the numeric types of the X/Y conversion.
constexpr bool IsXYNumericType(int code) { return (code >= vtAngles && code <= vtCircPercent) || code == vtLinear; }
// Codes 1..12: the classes that store one double per case.
constexpr bool IsNumberType(int code) { return code >= vtAngles && code <= vtLinear; }

} // namespace zav
