#pragma once

#include "datamodel/Zav2Dat.h"

#include <cstdint>

namespace zav {

// The largest data set the editor lets a command build. Past these the
// memory of an ordinary machine runs out long before the 32-bit case
// indexes would, so a command that would pass one is refused, unchanged.
inline constexpr int64_t MaxDataCases = 100'000'000;
inline constexpr int64_t MaxDataVariables = 100'000;
inline constexpr int64_t MaxDataCells = 400'000'000;

// Raises Exception "The data set would become too large ..." when a data
// set of the given size would pass a limit; sizes are counted in 64 bits.
void CheckDataSetSize(int64_t cases, int64_t variables);
// The same for data grown to at least the given size (a size below the
// current one keeps the current one).
void CheckDataSetGrowth(const TZav2Dat &data, int64_t cases, int64_t variables);

} // namespace zav
