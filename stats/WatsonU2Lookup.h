#pragma once

#include <array>
#include <string>

namespace zav {

// Critical values of Watson's two-sample U² for samples of m and n
// observations, and the probability band a statistic falls in.

// The nine critical values for the levels 0.50, 0.20, 0.10, 0.05, 0.02,
// 0.01, 0.005, 0.002 and 0.001 (1 where a level cannot be reached), for
// sample sizes m <= n. Small samples take their exact row; from 13 on the
// equal-size rows are interpolated in 100/m; sizes without a row take the
// asymptotic values.
std::array<double, 9> WatsonU2CriticalValues(int m, int n);

// 0 (above 0.5) to 9 (below 0.001): the highest level whose critical
// value U² reaches.
int WatsonU2Band(double u2, const std::array<double, 9> &critical);

inline constexpr std::array<const char *, 10> WatsonU2BandTexts = {
    "> 0.5", "0.5 > p > 0.2", "0.2 > p > 0.1", "0.1 > p > 0.05", "< 0.05",
    "< 0.02", "< 0.01", "< 0.005", "< 0.002", "< 0.001"};

} // namespace zav
