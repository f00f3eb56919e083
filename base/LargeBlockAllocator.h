#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace zav {

// Blocks from this size up are mapped on their own, aligned to it, and
// offered to the kernel for transparent huge pages: a million cases then
// take a few 2 MB pages instead of thousands of 4 kB ones, each of which
// costs a page fault on its first touch.
constexpr std::size_t LargeBlockSize = std::size_t{1} << 21;

// Under the address sanitizer every block comes from the heap, where its
// bounds are checked.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool LargeBlocksMapped = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool LargeBlocksMapped = false;
#else
constexpr bool LargeBlocksMapped = true;
#endif
#else
constexpr bool LargeBlocksMapped = true;
#endif

// A block of at least `bytes` bytes, its contents unset; throws
// std::bad_alloc when the system has no room. Freed blocks are kept for a
// while (64 MB at most) to serve the next request of the same size.
void *AllocateLargeBlock(std::size_t bytes);
// Returns a block of AllocateLargeBlock, given the same size.
void FreeLargeBlock(void *block, std::size_t bytes) noexcept;

// Allocator for the containers that hold one element per case: large
// blocks as above, the rest from the heap as usual.
template <typename T>
class TLargeBlockAllocator {
public:
    using value_type = T;

    TLargeBlockAllocator() noexcept = default;
    template <typename U>
    TLargeBlockAllocator(const TLargeBlockAllocator<U> &) noexcept
    {
    }

    T *allocate(std::size_t n)
    {
        if (n > std::allocator_traits<std::allocator<T>>::max_size(std::allocator<T>()))
            throw std::bad_array_new_length();
        if (IsLarge(n))
            return static_cast<T *>(AllocateLargeBlock(n * sizeof(T)));
        return std::allocator<T>().allocate(n);
    }

    void deallocate(T *p, std::size_t n) noexcept
    {
        if (IsLarge(n))
            FreeLargeBlock(p, n * sizeof(T));
        else
            std::allocator<T>().deallocate(p, n);
    }

    template <typename U>
    bool operator==(const TLargeBlockAllocator<U> &) const noexcept
    {
        return true;
    }

private:
    static bool IsLarge(std::size_t n) { return LargeBlocksMapped && n >= LargeBlockSize / sizeof(T); }
};

template <typename T>
using TLargeVector = std::vector<T, TLargeBlockAllocator<T>>;

} // namespace zav
