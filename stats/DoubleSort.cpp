#include "stats/DoubleSort.h"

#include "base/LargeBlockAllocator.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace zav {

namespace {

// Below this many values the comparison sort is quicker than the passes.
constexpr std::size_t RadixThreshold = 512;
constexpr int DigitBits = 11;
constexpr int Digits = (64 + DigitBits - 1) / DigitBits;
constexpr std::size_t Buckets = std::size_t{1} << DigitBits;
constexpr std::uint64_t SignBit = std::uint64_t{1} << 63;

// Unsigned keys in the order of the numbers: negative numbers have every
// bit flipped, the others only their sign bit; -0 takes the key of +0.
std::uint64_t OrderedKey(double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    if (bits == SignBit)
        bits = 0;
    return (bits & SignBit) ? ~bits : bits | SignBit;
}

unsigned DigitOf(std::uint64_t key, int digit)
{
    return static_cast<unsigned>((key >> (digit * DigitBits)) & (Buckets - 1));
}

} // namespace

void SortDoubles(std::span<double> values)
{
    const std::size_t n = values.size();
    if (n < RadixThreshold) {
        std::sort(values.begin(), values.end());
        return;
    }
    std::vector<std::array<std::size_t, Buckets>> counts(Digits);
    for (auto &count : counts)
        count.fill(0);
    for (const double value : values) {
        const std::uint64_t key = OrderedKey(value);
        for (int d = 0; d < Digits; ++d)
            ++counts[std::size_t(d)][DigitOf(key, d)];
    }

    // Every pass writes each cell, so the scratch needs no clearing first.
    TLargeBlockAllocator<double> allocator;
    const auto release = [&](double *block) { allocator.deallocate(block, n); };
    const std::unique_ptr<double[], decltype(release)> scratch(allocator.allocate(n), release);
    double *from = values.data();
    double *to = scratch.get();
    for (int d = 0; d < Digits; ++d) {
        auto &count = counts[std::size_t(d)];
        // A digit shared by every value moves nothing.
        if (std::find(count.begin(), count.end(), n) != count.end())
            continue;
        std::size_t start = 0;
        for (std::size_t &c : count) {
            const std::size_t here = c;
            c = start;
            start += here;
        }
        for (std::size_t i = 0; i < n; ++i)
            to[count[DigitOf(OrderedKey(from[i]), d)]++] = from[i];
        std::swap(from, to);
    }
    if (from != values.data())
        std::copy(from, from + n, values.data());
}

} // namespace zav
