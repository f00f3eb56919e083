#pragma once

#include <cstdint>

namespace zav {

// Nearest integer, halves to even (2.5 -> 2, 3.5 -> 4), as the program
// rounds everywhere. A result outside the 32-bit range, or a NaN, raises
// ERangeError instead of undefined behaviour.
int32_t Round(double x);
int64_t Round64(double x);

// Toward zero, with the same range check.
int32_t Trunc(double x);
int64_t Trunc64(double x);

} // namespace zav
