#include "platform/AtomicFile.h"

#include "base/Exceptions.h"
#include "base/StrFormat.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zav {

namespace {

[[noreturn]] void fail(const std::filesystem::path &target, int code)
{
    throw EInOutError(Format("Cannot write file \"%s\": %s", target.string(), std::string(std::strerror(code))), code);
}

int writeAll(int fd, const std::string &bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// The replaced file's permissions, or for a new file what the user's umask
// allows; mkstemp alone would leave every file private to its owner.
mode_t modeFor(const std::filesystem::path &target)
{
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode))
        return info.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

void RemoveStaleTemporaries(const std::filesystem::path &target)
{
    namespace fs = std::filesystem;
    const std::string prefix = target.filename().string() + ".~";
    const auto oldest = fs::file_time_type::clock::now() - StaleTemporaryAge;
    std::error_code error;
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        std::error_code ignored;
        if (name.size() == prefix.size() + 6 && name.starts_with(prefix) && entry->is_regular_file(ignored) &&
            entry->last_write_time(ignored) < oldest)
            fs::remove(entry->path(), ignored);
    }
}

void WriteFileAtomically(const std::filesystem::path &target, const std::string &bytes, bool createFolder)
{
    const auto folder = target.parent_path();
    if (createFolder && !folder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
    }
    std::string temp = target.string() + ".~XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        fail(target, errno);
    int failure = ::fchmod(fd, modeFor(target)) == 0 ? 0 : errno;
    if (failure == 0)
        failure = writeAll(fd, bytes);
    if (failure == 0 && ::fsync(fd) != 0)
        failure = errno;
    if (::close(fd) != 0 && failure == 0)
        failure = errno;
    if (failure == 0 && ::rename(temp.c_str(), target.c_str()) != 0)
        failure = errno;
    if (failure != 0) {
        ::unlink(temp.c_str());
        fail(target, failure);
    }
    RemoveStaleTemporaries(target);
}

} // namespace zav
