#pragma once

namespace zav {

// Critical values of the one-sample tests.

// Rao's spacing test: 70 rows of the sample size n (4..50, 60..200 by 10,
// 300..1000 by 100) followed by the critical U in degrees at the levels
// 0.01, 0.05, 0.10, 0.50, 0.90, 0.95 and 0.99 (falling from left to right).
constexpr int RaoTableRows = 70;
extern const double RaoTable[RaoTableRows][8];

// Watson's U² goodness of fit: rows of kappa followed by the critical U²
// at the levels 0.5, 0.25, 0.15, 0.10, 0.05, 0.025, 0.01 and 0.005. Row 0
// holds the uniform case (for the modified statistic, kappa 0); rows 1..7
// the von Mises case with estimated mean and concentration, 1e-15 and
// 1e307 standing for the limits of kappa.
constexpr int WatsonTableRows = 8;
extern const double WatsonTable[WatsonTableRows][9];

} // namespace zav
