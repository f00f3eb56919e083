/*
 * Runs tables of calls through one helper that plants an error code, makes the call, then compares
 * the result and the code left in the shared MathErrorCode. The first table starts from an
 * overflow code to show that success clears it, the second from a clean one. The last test covers
 * SignOf, which reads the shared ZeroSign, and the setter of the error code.
 */
#include "base/SafeMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

using namespace zav;

namespace {

struct Case {
    const char *what;
    // Deferred, so that check can plant its code first; a call made while the table is built would
    // set MathErrorCode too early.
    std::function<double()> call;
    double expected;
    int32_t code;
};

// A stale code from a previous call must not leak into the functions that
// clear it; the power functions keep it on success, so those rows start
// from a clean code.
void check(const Case &c, int32_t before)
{
    SCOPED_TRACE(c.what);
    MathErrorCode = before;
    const double got = c.call();
    EXPECT_DOUBLE_EQ(got, c.expected);
    EXPECT_EQ(MathErrorCode, c.code);
}

} // namespace

TEST(SafeMath, ClearingFunctionsGiveDefaultsAndCodes)
{
    const double pi = std::numbers::pi;
    // The arctangent rows pass y before x. For (1, -1) the point lies in the second quadrant, so 3
    // * pi / 4 is due, where the plain arctangent of the ratio -1 would give -pi / 4.
    const Case cases[] = {
        {"exp(-709) underflows", [] { return SafeExp(-709); }, 0, MathUnderflow},
        {"exp(710) overflows", [] { return SafeExp(710); }, MaxNum, MathOverflow},
        {"exp(1)", [] { return SafeExp(1); }, std::numbers::e, MathOk},
        {"exp10(2)", [] { return SafeExp10(2); }, 100, MathOk},
        {"exp10(309) overflows", [] { return SafeExp10(309); }, MaxNum, MathOverflow},
        {"exp10(-308) underflows", [] { return SafeExp10(-308); }, 0, MathUnderflow},
        {"log2(8)", [] { return SafeLog2(8); }, 3, MathOk},
        {"log2(0) singular", [] { return SafeLog2(0); }, -MaxNum, MathSingularity},
        {"log2(-1) domain", [] { return SafeLog2(-1); }, -MaxNum, MathDomainError},
        {"atan2(0, 0)", [] { return SafeArcTan2(0, 0); }, 0, MathOk},
        {"atan2(1, 0)", [] { return SafeArcTan2(1, 0); }, pi / 2, MathOk},
        {"atan2(-1, 0)", [] { return SafeArcTan2(-1, 0); }, -pi / 2, MathOk},
        {"atan2(1, 1)", [] { return SafeArcTan2(1, 1); }, pi / 4, MathOk},
        {"atan2(1, -1)", [] { return SafeArcTan2(1, -1); }, 3 * pi / 4, MathOk},
        {"atan2(0, -1)", [] { return SafeArcTan2(0, -1); }, pi, MathOk},
        {"atan2(-1, -1)", [] { return SafeArcTan2(-1, -1); }, -3 * pi / 4, MathOk},
    };
    for (const Case &c : cases)
        check(c, MathOverflow);
}

TEST(SafeMath, PowersGiveDefaultsAndCodes)
{
    // A negative base needs a whole exponent: (-2)^3 is -8. The last row guards the negation of
    // the exponent, since 2147483648 does not fit in 32 signed bits.
    const Case cases[] = {
        {"(-8)^(1/3) is no real number", [] { return SafePower(-8, 1.0 / 3); }, 0, MathDomainError},
        {"(-2)^3 through the integer power", [] { return SafePower(-2, 3); }, -8, MathOk},
        {"0^-1 singular", [] { return SafePower(0, -1); }, MaxNum, MathSingularity},
        {"0^0", [] { return SafePower(0, 0); }, 1, MathOk},
        {"0^2.5", [] { return SafePower(0, 2.5); }, 0, MathOk},
        {"5^1", [] { return SafePower(5, 1); }, 5, MathOk},
        {"2^0.5", [] { return SafePower(2, 0.5); }, std::numbers::sqrt2, MathOk},
        {"2^-0.5", [] { return SafePower(2, -0.5); }, 1 / std::numbers::sqrt2, MathOk},
        {"10^400.5 overflows", [] { return SafePower(10, 400.5); }, MaxNum, MathOverflow},
        {"10^-400.5 underflows", [] { return SafePower(10, -400.5); }, 0, MathUnderflow},
        {"2^10", [] { return SafeIntPower(2, 10); }, 1024, MathOk},
        {"2^-2", [] { return SafeIntPower(2, -2); }, 0.25, MathOk},
        {"(-0.5)^-3", [] { return SafeIntPower(-0.5, -3); }, -8, MathOk},
        // |base| > 1: the loop runs on 0.1 and no inversion follows, so
        // the tiny result underflows quietly.
        {"10^-400 underflows quietly", [] { return SafeIntPower(10, -400); }, 0, MathOk},
        {"0.1^-400 overflows", [] { return SafeIntPower(0.1, -400); }, MaxNum, MathOverflow},
        {"10^400 overflows", [] { return SafeIntPower(10, 400); }, MaxNum, MathOverflow},
        {"1^most negative int", [] { return SafeIntPower(1, INT32_MIN); }, 1, MathOk},
    };
    for (const Case &c : cases)
        check(c, MathOk);
}

TEST(SafeMath, SignOfZeroFollowsZeroSign)
{
    EXPECT_EQ(ZeroSign, 1);
    EXPECT_EQ(SignOf(0), 1);
    EXPECT_EQ(SignOf(-3), -1);
    EXPECT_EQ(SignOf(2), 1);
    ZeroSign = 0;
    EXPECT_EQ(SignOf(0), 0);
    // ZeroSign outlives the test, and the first assertion expects 1, so a repeated run in this
    // process depends on this reset.
    ZeroSign = 1;
    // The setter stores the code and hands back its second argument, so a caller can record an
    // error and return a default in one expression.
    EXPECT_EQ(SetMathError(MathNoConvergence, 7), 7);
    EXPECT_EQ(MathErrorCode, MathNoConvergence);
}
