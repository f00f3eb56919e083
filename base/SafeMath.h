#pragma once

#include <cstdint>

namespace zav {

// Elementary functions that never raise a floating-point fault: an argument
// out of range yields a fixed default value and leaves a code in
// MathErrorCode, which callers test after the call when they need to know.

// Codes kept in MathErrorCode.
constexpr int32_t MathOk = 0;
constexpr int32_t MathDomainError = -1;
constexpr int32_t MathSingularity = -2;
constexpr int32_t MathOverflow = -3;
constexpr int32_t MathUnderflow = -4;
constexpr int32_t MathNoConvergence = -6;

// Code of the last call; one value for the whole process (the statistics
// run on the user-interface thread only).
extern int32_t MathErrorCode;
// The sign SignOf reports for zero.
extern uint8_t ZeroSign;

constexpr double MaxNum = 1.797693134862315e308;   // overflow value
constexpr double MinLog = -708.3964185322641;      // below it e^x underflows
constexpr double MaxLog = 709.782712893384;        // above it e^x overflows
constexpr double InvMaxNum = 5.562684646268006e-309;
constexpr double Ln10 = 2.302585092994046;
constexpr double InvLn2 = 1.4426950408889634;
constexpr double Pi = 3.141592653589793;
constexpr double PiHalf = 1.5707963267948966;

// Stores code in MathErrorCode and returns value.
double SetMathError(int32_t code, double value);

// 1 for x > 0, -1 for x < 0, ZeroSign for 0.
double SignOf(double x);

// The functions below clear MathErrorCode first.
double SafeExp(double x);
double SafeExp10(double x);
double SafeLog2(double x);
double SafeArcTan2(double y, double x);

// True with r set when base^exponent is one of the trivial cases
// (exponent 1 or 0, base 0); 0 to a negative power sets code -2.
bool PowerSpecialCase(double &r, double base, double exponent);

// These two set a code on failure but leave it alone on success.
double SafeIntPower(double base, int32_t n);
double SafePower(double base, double exponent);

} // namespace zav
