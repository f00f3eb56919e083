#pragma once

// A folder on a disk of its own that a test can fill: a small tmpfs
// mounted for the test's life and unmounted after it. Mounting needs root,
// which CI has; elsewhere Mounted() is false and the test skips.

#include "tests/support/TestSupport.h"

#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <string>

namespace zavtest {

class SmallDisk {
public:
    explicit SmallDisk(std::size_t bytes) : m_path(m_dir.path() / "disk")
    {
        std::filesystem::create_directory(m_path);
        const std::string options = "size=" + std::to_string(bytes);
        m_mounted = ::geteuid() == 0 && ::mount("tmpfs", m_path.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(m_path.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool Mounted() const { return m_mounted; }
    const std::filesystem::path &path() const { return m_path; }
    std::filesystem::path file(const std::string &name) const { return m_path / name; }

    // Fills the disk with a file of its own until about room bytes are free.
    void LeaveFree(std::size_t room) const
    {
        struct statvfs info {};
        ::statvfs(m_path.c_str(), &info);
        const std::size_t free = static_cast<std::size_t>(info.f_bavail) * info.f_frsize;
        writeFileBytes(m_path / "filler", std::string(free > room ? free - room : 0, 'f'));
    }

private:
    TempDir m_dir;
    std::filesystem::path m_path;
    bool m_mounted = false;
};

} // namespace zavtest
