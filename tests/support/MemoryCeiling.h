#pragma once

// A ceiling on the memory the process may take while it stands: the
// address space mapped when it is set plus the bytes given (RLIMIT_AS).
// An allocation past it fails with std::bad_alloc, so a test shows that
// a shape of file is read within a bound of memory without timing it.
// The old limit comes back when the ceiling goes.

#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>

namespace zavtest {

class MemoryCeiling {
public:
    explicit MemoryCeiling(uint64_t bytes)
    {
        ::getrlimit(RLIMIT_AS, &m_saved);
        rlimit ceiling = m_saved;
        ceiling.rlim_cur = static_cast<rlim_t>(MappedBytes() + bytes);
        if (m_saved.rlim_max != RLIM_INFINITY && ceiling.rlim_cur > m_saved.rlim_max)
            ceiling.rlim_cur = m_saved.rlim_max;
        ::setrlimit(RLIMIT_AS, &ceiling);
    }
    ~MemoryCeiling() { ::setrlimit(RLIMIT_AS, &m_saved); }
    MemoryCeiling(const MemoryCeiling &) = delete;
    MemoryCeiling &operator=(const MemoryCeiling &) = delete;

private:
    static uint64_t MappedBytes()
    {
        unsigned long long pages = 0;
        if (std::FILE *statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%llu", &pages) != 1)
                pages = 0;
            std::fclose(statm);
        }
        return pages * static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
    }

    rlimit m_saved{};
};

} // namespace zavtest
