#pragma once

namespace zav {

// Critical values of Watson's two-sample U² statistic. Each row holds the
// smaller sample size m, the larger n, then the critical values for the
// levels 0.50, 0.20, 0.10, 0.05, 0.02, 0.01, 0.005, 0.002 and 0.001; the
// value 1 marks a level that cannot be reached with these sizes.
// Rows 1-125 (indexes 0-124): m = 4..12 with their listed n; rows 126-137:
// equal sizes 14, 16, 18, 20, 25, 30, 35, 40, 50, 60, 80, 100; row 138:
// infinite sizes (the asymptotic values).
constexpr int WatsonU2TableRows = 138;
constexpr int WatsonU2FirstEqualRow = 125; // zero-based index of the 14/14 row
constexpr int WatsonU2InfinityRow = 137;   // zero-based index of the last row

extern const double WatsonU2Table[WatsonU2TableRows][11];

} // namespace zav
