/*
 * Waits for an advisory file lock to become free, then spawns the opener and turns its exit status
 * into the runner's own result. The arguments are checked before the wait, so a wrong call fails
 * at once.
 */
#include "platform/UpdateRunner.h"

#include "platform/InstanceMarker.h"

#include <filesystem>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace zav {

std::string MarkerFileFor(const std::string &markerName)
{
    return (std::filesystem::path(UserInstanceMarkerFile()).parent_path() / markerName).string();
}

// Tests the lock by taking it for a moment without blocking; closing the descriptor gives it up
// again. A file that cannot be opened counts as free.
bool MarkerFree(const std::string &lockFile)
{
    const int fd = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return true;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

// The lock is tested before the clock, so even a limit of zero gets one try.
bool WaitForMarkerFree(const std::string &lockFile, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!MarkerFree(lockFile)) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

TRunUpdateResult RunUpdate(const std::string &installer, const std::string &markerName,
                           std::chrono::milliseconds limit, const std::string &opener)
{
    if (installer.empty() || markerName.empty() || !std::filesystem::is_regular_file(installer))
        return ruUsage;
    if (!WaitForMarkerFree(MarkerFileFor(markerName), limit))
        return ruStillRunning;
    // argv needs writable character arrays, hence the local copies.
    std::string program = opener, argument = installer;
    char *argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    if (::posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ) != 0)
        return ruOpenFailed;
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return ruOpenFailed;
    return ruStarted;
}

} // namespace zav
