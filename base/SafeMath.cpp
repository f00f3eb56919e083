/*
 * Computes exponentials, logarithms, angles and powers, testing arguments against limits and
 * reporting failures through the shared MathErrorCode. SafePower settles trivial cases first,
 * passes whole exponents to SafeIntPower and uses the logarithm for the rest, which needs a
 * positive base. The power functions do not clear an earlier code, so a caller that tests it must
 * clear it beforehand.
 */
#include "base/SafeMath.h"

#include <cmath>
#include <cstdlib>

namespace zav {

int32_t MathErrorCode = MathOk;
uint8_t ZeroSign = 1;

double SetMathError(int32_t code, double value)
{
    MathErrorCode = code;
    return value;
}

double SignOf(double x)
{
    if (x > 0)
        return 1;
    if (x < 0)
        return -1;
    return ZeroSign;
}

namespace {

// e^y with the limits shared by SafeExp and SafeExp10.
double checkedExp(double y)
{
    if (y < MinLog)
        return SetMathError(MathUnderflow, 0);
    if (y > MaxLog)
        return SetMathError(MathOverflow, MaxNum);
    return std::exp(y);
}

} // namespace

double SafeExp(double x)
{
    MathErrorCode = MathOk;
    return checkedExp(x);
}

double SafeExp10(double x)
{
    MathErrorCode = MathOk;
    return checkedExp(x * Ln10);
}

double SafeLog2(double x)
{
    MathErrorCode = MathOk;
    if (x > 0)
        return std::log(x) * InvLn2;
    if (x == 0)
        return SetMathError(MathSingularity, -MaxNum);
    return SetMathError(MathDomainError, -MaxNum);
}

double SafeArcTan2(double y, double x)
{
    MathErrorCode = MathOk;
    if (x == 0) {
        if (y == 0)
            return 0;
        return y > 0 ? PiHalf : -PiHalf;
    }
    const double t = std::atan(y / x);
    if (x >= 0)
        return t;
    // The arctangent covers only the right half-plane, so a negative x shifts it by pi: y = 1, x =
    // -1 gives -pi/4 + pi = 3pi/4.
    return y >= 0 ? t + Pi : t - Pi;
}

bool PowerSpecialCase(double &r, double base, double exponent)
{
    if (exponent == 1) {
        r = base;
        return true;
    }
    if (exponent == 0) {
        r = 1; // 0^0 counts as 1 as well
        return true;
    }
    if (base != 0)
        return false;
    r = exponent > 0 ? 0 : SetMathError(MathSingularity, MaxNum);
    return true;
}

double SafeIntPower(double base, int32_t n)
{
    double r;
    if (PowerSpecialCase(r, base, n))
        return r;
    // Squaring a base of magnitude at most 1 cannot overflow; a larger
    // base is replaced by its reciprocal and the inversion flips.
    bool invert = n < 0;
    // For 2^3 the base becomes 0.5, the loop yields 0.125 and the inversion gives 8; for 2^-3 the
    // two inversions cancel and 0.125 is returned directly.
    if (std::fabs(base) > 1) {
        invert = !invert;
        base = 1 / base;
    }
    r = 1;
    // Widened to 64 bits because the magnitude of the lowest int32_t does not fit in 32.
    for (int64_t k = std::llabs(static_cast<int64_t>(n)); k > 0; k /= 2) {
        if (k % 2 == 1)
            r *= base;
        base *= base;
    }
    if (!invert)
        return r;
    // Also catches an r that has shrunk to 0, before the division.
    if (std::fabs(r) < InvMaxNum)
        return SetMathError(MathOverflow, SignOf(r) * MaxNum);
    return 1 / r;
}

double SafePower(double base, double exponent)
{
    double r;
    if (PowerSpecialCase(r, base, exponent))
        return r;
    // The bound comes first so that the cast stays in range; larger whole exponents take the
    // logarithm.
    if (std::fabs(exponent) < 2147483647.0 && exponent == std::trunc(exponent))
        return SafeIntPower(base, static_cast<int32_t>(exponent));
    if (base > 0) {
        const double l = exponent * std::log(base);
        if (l < MinLog)
            return SetMathError(MathUnderflow, 0);
        if (l > MaxLog)
            return SetMathError(MathOverflow, MaxNum);
        return std::exp(l);
    }
    return SetMathError(MathDomainError, 0);
}

} // namespace zav
