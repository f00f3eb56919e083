#pragma once

namespace zav {

// Values a statistic takes when it has no number: not calculated (too few
// cases, an undefined direction, a failed estimate) or undefined for data
// recorded in classes. Results pages and charts show them as the texts
// below instead of numbers.
inline constexpr double ResultNotCalculated = -999;
inline constexpr double ResultGroupedData = -998;

inline constexpr const char *NotCalculatedText = "*****";
inline constexpr const char *GroupedDataText = "-----";

} // namespace zav
