/*
 * Holds a shared lock through one open descriptor, where -1 means no marker; two functions build
 * the lock file paths from environment folders.
 */
#include "platform/InstanceMarker.h"

#include <cstdlib>
#include <filesystem>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zav {

namespace {

// An empty variable counts as unset; /tmp is the last resort.
std::string folderOf(const char *variable)
{
    const char *value = std::getenv(variable);
    if (value && *value)
        return value;
    std::error_code error;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(error);
    return error ? std::string("/tmp") : temp.string();
}

} // namespace

TInstanceMarker::TInstanceMarker(const std::string &lockFile) : m_lockFile(lockFile)
{
    // Every user may open the system-wide marker, as with the original
    // named objects.
    const mode_t previous = ::umask(0);
    m_fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    ::umask(previous);
    // flock needs no write access, so a file this user may only read still serves.
    if (m_fd < 0)
        m_fd = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
    // With LOCK_NB an exclusive holder makes the attempt fail at once instead of blocking the
    // caller.
    if (m_fd >= 0 && ::flock(m_fd, LOCK_SH | LOCK_NB) != 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

TInstanceMarker::~TInstanceMarker()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::string UserInstanceMarkerFile()
{
    return (std::filesystem::path(folderOf("XDG_RUNTIME_DIR")) / InstanceMutexName).string();
}

std::string GlobalInstanceMarkerFile()
{
    // The backslash is an ordinary file name character here, not a folder separator.
    return (std::filesystem::path(folderOf("TMPDIR")) / (std::string("Global\\") + InstanceMutexName)).string();
}

} // namespace zav
