// Containers of a million cases on large blocks: contents kept through
// growth, copies and shrinking; large blocks aligned for huge pages and
// made of whole ones; a freed block serves the next request that fits the
// same huge pages.
#include "base/LargeBlockAllocator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>

using namespace zav;

TEST(LargeBlockAllocator, VectorsKeepTheirContentsAcrossTheLargeBlockSize)
{
    constexpr size_t Large = LargeBlockSize / sizeof(double);
    TLargeVector<double> values(Large - 1);
    std::iota(values.begin(), values.end(), 0.0);
    for (size_t n : {Large, 4 * Large + 3, Large / 2, size_t{10}}) {
        const size_t before = values.size();
        values.resize(n, -1.0);
        SCOPED_TRACE(n);
        const size_t probe = std::min(n, Large - 1) - 1;
        EXPECT_EQ(values[probe], double(probe));
        if (n > before) {
            EXPECT_EQ(values.back(), -1.0);
        }
        const TLargeVector<double> copy(values);
        EXPECT_EQ(copy, values);
    }
}

TEST(LargeBlockAllocator, LargeBlocksAreAlignedAndReused)
{
    const size_t bytes = 3 * LargeBlockSize + 100;
    auto *block = static_cast<unsigned char *>(AllocateLargeBlock(bytes));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % LargeBlockSize, 0u);
    block[0] = 1;
    block[bytes - 1] = 2;
    FreeLargeBlock(block, bytes);
    auto *again = static_cast<unsigned char *>(AllocateLargeBlock(bytes));
    EXPECT_EQ(again, block);
    again[bytes - 1] = 3;
    FreeLargeBlock(again, bytes);
    const size_t wholePages = 4 * LargeBlockSize;
    auto *filled = static_cast<unsigned char *>(AllocateLargeBlock(wholePages - 8));
    EXPECT_EQ(filled, block);
    filled[wholePages - 1] = 4;
    FreeLargeBlock(filled, wholePages - 8);
}
