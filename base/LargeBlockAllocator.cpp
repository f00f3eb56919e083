#include "base/LargeBlockAllocator.h"

#include <cstdint>
#include <mutex>
#include <sys/mman.h>
#include <vector>

namespace zav {

namespace {

// Freed blocks kept for the next request of the same size, up to this
// many bytes together: an analysis repeated, a sample after sample of a
// subgrouped analysis or a file read again then touch no new pages.
constexpr std::size_t KeptBytesLimit = std::size_t{64} << 20;

struct TKeptBlock {
    void *block;
    std::size_t length;
};

struct TKeptBlocks {
    TKeptBlocks() { blocks.reserve(KeptBytesLimit / LargeBlockSize + 1); }
    std::mutex mutex;
    std::vector<TKeptBlock> blocks; // oldest first
    std::size_t bytes = 0;
};

TKeptBlocks &Kept()
{
    static TKeptBlocks *kept = new TKeptBlocks; // outlives every static container
    return *kept;
}

// Blocks end on a huge page boundary as they start on one: a tail of
// small pages costs a page fault for every 4 kB of it, which on first
// touch takes several times as long as the huge pages before it together.
std::size_t HugePageRounded(std::size_t bytes)
{
    return (bytes + LargeBlockSize - 1) / LargeBlockSize * LargeBlockSize;
}

void *TakeKeptBlock(std::size_t length)
{
    TKeptBlocks &kept = Kept();
    const std::lock_guard lock(kept.mutex);
    for (auto it = kept.blocks.rbegin(); it != kept.blocks.rend(); ++it) {
        if (it->length != length)
            continue;
        void *block = it->block;
        kept.bytes -= length;
        kept.blocks.erase(std::next(it).base());
        return block;
    }
    return nullptr;
}

void *MapAlignedBlock(std::size_t length)
{
    // Mapped with a block's worth of slack, so that an aligned start can
    // be cut out of it; the slack before and after goes back at once.
    if (length > SIZE_MAX - LargeBlockSize)
        throw std::bad_alloc();
    const std::size_t mappedLength = length + LargeBlockSize;
    void *mapped = ::mmap(nullptr, mappedLength, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + LargeBlockSize - 1) & ~std::uintptr_t(LargeBlockSize - 1);
    if (aligned > start)
        ::munmap(mapped, aligned - start);
    if (const std::uintptr_t end = start + mappedLength; end > aligned + length)
        ::munmap(reinterpret_cast<void *>(aligned + length), end - (aligned + length));
    auto *block = reinterpret_cast<void *>(aligned);
#ifdef MADV_HUGEPAGE
    // Only advice: without huge pages the block works as well.
    ::madvise(block, length, MADV_HUGEPAGE);
#endif
    return block;
}

} // namespace

void *AllocateLargeBlock(std::size_t bytes)
{
    const std::size_t length = HugePageRounded(bytes);
    if (length < bytes)
        throw std::bad_alloc();
    if (void *block = TakeKeptBlock(length))
        return block;
    return MapAlignedBlock(length);
}

void FreeLargeBlock(void *block, std::size_t bytes) noexcept
{
    if (!block)
        return;
    TKeptBlocks &kept = Kept();
    const std::lock_guard lock(kept.mutex);
    // Room was reserved for every block the limit lets stay and one more.
    kept.blocks.push_back({block, HugePageRounded(bytes)});
    kept.bytes += kept.blocks.back().length;
    auto oldest = kept.blocks.begin();
    for (; kept.bytes > KeptBytesLimit; ++oldest) {
        ::munmap(oldest->block, oldest->length);
        kept.bytes -= oldest->length;
    }
    kept.blocks.erase(kept.blocks.begin(), oldest);
}

} // namespace zav
