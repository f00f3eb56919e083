#pragma once

// A full disk for the writes of one scope: the system's limit on the size
// of a file the process writes. A write past it fails with EFBIG, as a
// write to a full disk fails, without a file system of its own or root.

#include <csignal>
#include <sys/resource.h>

namespace zavtest {

class FullDisk {
public:
    explicit FullDisk(rlim_t bytes = 4096)
    {
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        struct rlimit small = m_saved;
        small.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FullDisk()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

private:
    struct rlimit m_saved {};
    void (*m_handler)(int) = SIG_DFL;
};

} // namespace zavtest
