// The circular median: ties, even samples, axial data, rounding of
// symmetric samples, and agreement with the direct (quadratic) evaluation
// of the least mean deviation on random samples.
#include "stats/CircularMedian.h"

#include "base/Exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

using namespace zav;

namespace {

double median(std::vector<double> angles, bool axial = false)
{
    std::sort(angles.begin(), angles.end());
    return CircularMedian(angles, axial);
}

// The definition as it reads: every distinct angle is a candidate, its
// deviation summed directly over all angles; whole-degree data keep the
// sums exact, so ties are exact too.
double directMedian(const std::vector<double> &angles)
{
    std::vector<double> candidates = angles;
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    double best = 1e35;
    std::vector<double> minimisers;
    for (double x : candidates) {
        double d = 0;
        for (double y : angles)
            d += 180 - std::fabs(180 - std::fabs(y - x));
        if (d < best) {
            best = d;
            minimisers = {x};
        } else if (d == best) {
            minimisers.push_back(x);
        }
    }
    const bool even = angles.size() % 2 == 0;
    if (minimisers.size() == 1)
        return minimisers[0];
    if (!even || minimisers.size() > 2)
        return -999;
    const double a = minimisers[0] * M_PI / 180;
    const double b = minimisers[1] * M_PI / 180;
    const double s = std::sin(a) + std::sin(b);
    const double c = std::cos(a) + std::cos(b);
    if (std::hypot(s, c) < 1e-9)
        return -999;
    return std::fmod(std::atan2(s, c) * 180 / M_PI + 360, 360);
}

struct MedianCase {
    const char *what;
    std::vector<double> angles;
    bool axial;
    double expected;
};

} // namespace

TEST(CircularMedian, Cases)
{
    const std::vector<MedianCase> cases = {
        {"no angles", {}, false, -999},
        {"one angle", {42}, false, 42},
        {"odd, unique", {10, 20, 30, 40, 200}, false, 30},
        {"odd, across north", {350, 355, 5, 10, 20}, false, 5},
        {"three equally spaced: every candidate ties", {0, 120, 240}, false, -999},
        {"symmetric but not exact in binary", {10.1, 130.1, 250.1}, false, -999},
        {"symmetric, rounding the other way", {0.3, 120.3, 240.3}, false, -999},
        {"even, two tied candidates: their circular mean", {10, 20, 30, 40}, false, 25},
        {"even, tied candidates across north", {340, 350, 10, 20}, false, 0},
        {"even, four equally spaced", {0, 90, 180, 270}, false, -999},
        {"two opposite angles", {0, 180}, false, -999},
        {"two angles", {10, 50}, false, 30},
        // A repeated value of the first tied candidate must not push the
        // second out: the candidates are 20 and 30.
        {"even, repeated candidate", {10, 20, 20, 30, 30, 40}, false, 25},
        {"even, repeats of both", {20, 20, 30, 30}, false, 25},
        {"odd, repeated median", {10, 20, 20, 20, 300}, false, 20},
        // Axial (doubled) angles: 350 and 10 are the doubled 175 and 5,
        // whose mean in doubled space is 0, halved 0; halving first would
        // give 90.
        {"axial, even, across the doubled north", {350, 10}, true, 0},
        {"axial, odd", {20, 40, 60}, true, 20},
    };
    for (const MedianCase &c : cases) {
        SCOPED_TRACE(c.what);
        const double got = median(c.angles, c.axial);
        if (c.expected == -999)
            EXPECT_EQ(got, -999);
        else
            EXPECT_NEAR(std::remainder(got - c.expected, c.axial ? 180.0 : 360.0), 0, 1e-9) << got;
    }
}

TEST(CircularMedian, AgreesWithTheDirectDefinition)
{
    std::mt19937 random(7);
    // Whole degrees with many repeats, and coarse grids with many ties.
    for (int grid : {1, 15, 45, 90}) {
        std::uniform_int_distribution<int> angle(0, 359 / grid);
        for (int trial = 0; trial < 300; ++trial) {
            std::uniform_int_distribution<int> size(1, 25);
            std::vector<double> angles(static_cast<size_t>(size(random)));
            for (double &a : angles)
                a = angle(random) * grid;
            SCOPED_TRACE(::testing::PrintToString(angles));
            const double expected = directMedian(angles);
            const double got = median(angles);
            if (expected == -999)
                ASSERT_EQ(got, -999);
            else
                ASSERT_NEAR(std::remainder(got - expected, 360.0), 0, 1e-9) << got;
        }
    }
}

TEST(CircularMedian, ReachesTheAbortPointDuringALongSweep)
{
    std::vector<double> angles(200000);
    for (size_t i = 0; i < angles.size(); ++i)
        angles[i] = 360.0 * double(i) / double(angles.size());
    int calls = 0;
    EXPECT_NO_THROW(CircularMedian(angles, false, [&] { ++calls; }));
    EXPECT_GE(calls, 3);

    calls = 0;
    EXPECT_THROW(CircularMedian(angles, false,
                                [&] {
                                    if (++calls == 2)
                                        throw EAbort();
                                }),
                 EAbort);
}
