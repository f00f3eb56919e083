#include "platform/AtomicFile.h"

#include "base/Exceptions.h"
#include "base/StrFormat.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zav {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t UniqueLength = 6;
constexpr const char *TempMark = ".~";

std::string tempPattern(const fs::path &target)
{
    return target.string() + TempMark + std::string(UniqueLength, 'X');
}

int writeAll(int fd, std::string_view bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return ENOSPC;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// The replaced file's permissions, or for a new file what the user's umask
// allows; mkstemp alone would leave every file private to its owner.
mode_t modeFor(const fs::path &target)
{
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode))
        return info.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Removes the temporary files of target that no write holds: those a
// killed write left, whatever their age. A write under way keeps its file
// locked, so it is never taken for a leftover.
void removeLeftovers(const fs::path &target)
{
    const std::string prefix = target.filename().string() + TempMark;
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        std::error_code ignored;
        if (name.size() != prefix.size() + UniqueLength || !name.starts_with(prefix) ||
            !entry->is_regular_file(ignored))
            continue;
        const int fd = ::open(entry->path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(entry->path().c_str());
        ::close(fd);
    }
}

// A new name of the temporary pattern beside target that nothing holds
// yet; its file is removed again.
std::string freeTempName(const fs::path &target)
{
    std::string name = tempPattern(target);
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return {};
    ::close(fd);
    ::unlink(name.c_str());
    return name;
}

} // namespace

std::string PlainWriteFailure(int code)
{
    switch (code) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return "Error writing file; disk is full";
    case EACCES:
    case EPERM:
    case ETXTBSY:
    case EBUSY:
    case EWOULDBLOCK:
    case EISDIR:
        return "Cannot write to file; it may be read-only, on a read-only network drive, or already in use.";
    case EROFS:
        return "Cannot write to disk; it is write-protected.";
    case ENOMEDIUM:
        return "Cannot write to disk; there is no disk in the drive.";
    default:
        return {};
    }
}

std::string WriteFailureMessage(const fs::path &target, int code)
{
    std::string cause = PlainWriteFailure(code);
    if (cause.empty())
        cause = code == 0 ? Format("Error writing file %s", target.string())
                          : Format("Error writing file %s (%s)", target.string(), std::string(std::strerror(code)));
    std::error_code ignored;
    const std::string kept = fs::exists(target, ignored)
                                 ? Format("The file %s on disk was left as it was.", target.string())
                                 : Format("The file %s was not written.", target.string());
    return cause + "\r\n\r\n" + kept;
}

int TargetWriteError(const fs::path &target)
{
    struct stat info {};
    if (::stat(target.c_str(), &info) != 0)
        return errno == ENOENT ? 0 : errno;
    if (S_ISDIR(info.st_mode))
        return EISDIR;
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return EACCES;
    const int fd = ::open(target.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return errno;
    // Another holder that keeps the file to itself has it locked.
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return locked ? EWOULDBLOCK : 0;
}

fs::path BackupName(const fs::path &target, const std::string &backupExtension)
{
    fs::path backup = target;
    backup.replace_extension(backupExtension);
    return backup;
}

TAtomicFile::TAtomicFile(fs::path target, std::string backupExtension)
    : m_target(std::move(target)), m_backupExtension(std::move(backupExtension))
{
    if (const int refused = TargetWriteError(m_target))
        fail(refused);
    std::error_code ignored;
    m_existed = fs::exists(m_target, ignored);
    removeLeftovers(m_target);
    if (!m_backupExtension.empty())
        removeLeftovers(BackupName(m_target, m_backupExtension));
    m_temp = tempPattern(m_target);
    m_fd = ::mkstemp(m_temp.data());
    if (m_fd < 0)
        fail(errno);
    ::flock(m_fd, LOCK_EX | LOCK_NB);
    ::fchmod(m_fd, modeFor(m_target));
}

TAtomicFile::~TAtomicFile()
{
    if (m_fd < 0)
        return;
    ::unlink(m_temp.c_str());
    ::close(m_fd);
}

void TAtomicFile::fail(int code) const
{
    throw EFileNotWritten(WriteFailureMessage(m_target, code), code);
}

void TAtomicFile::Write(std::string_view bytes)
{
    if (const int failure = writeAll(m_fd, bytes))
        fail(failure);
}

void TAtomicFile::Commit(bool backup)
{
    if (::fsync(m_fd) != 0)
        fail(errno);
    // A writer that put the file back by its name (a library) may have
    // made it anew: the mode is given by name once more.
    ::chmod(m_temp.c_str(), modeFor(m_target));
    std::error_code ignored;
    if (backup && !m_backupExtension.empty() && fs::exists(m_target, ignored)) {
        try {
            KeepBackup(m_target, BackupName(m_target, m_backupExtension));
        } catch (const EInOutError &error) {
            // The backup's trouble, and what became of the file saved.
            throw EFileNotWritten(std::string(error.what()) + "\r\n" +
                                      Format("The file %s on disk was left as it was.", m_target.string()),
                                  error.code());
        }
    }
    if (::rename(m_temp.c_str(), m_target.c_str()) != 0)
        fail(errno);
    // The lock goes with the descriptor, once the file has its name.
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) {
        const int code = errno;
        throw EFileNotWritten(WriteFailureMessage(m_target, code), code);
    }
}

void WriteFileSafely(const fs::path &target, const std::function<void(TAtomicFile &file)> &write,
                     const std::string &backupExtension, bool backup)
{
    try {
        TAtomicFile file(target, backupExtension);
        write(file);
        file.Commit(backup);
    } catch (const EFileNotWritten &) {
        throw;
    } catch (const EInOutError &error) {
        throw EFileNotWritten(WriteFailureMessage(target, error.code()), error.code());
    }
}

void WriteFileAtomically(const fs::path &target, const std::string &bytes, bool createFolder)
{
    if (createFolder && !target.parent_path().empty()) {
        std::error_code ignored;
        fs::create_directories(target.parent_path(), ignored);
    }
    WriteFileSafely(target, [&bytes](TAtomicFile &file) { file.Write(bytes); });
}

void KeepBackup(const fs::path &source, const fs::path &backup)
{
    // A second name for the same file costs nothing and cannot be half
    // made; the commit then gives the target's name to the new file, so the
    // backup alone keeps the old one. File systems without links get a copy.
    if (TargetWriteError(backup) == 0) {
        if (const std::string link = freeTempName(backup); !link.empty() && ::link(source.c_str(), link.c_str()) == 0) {
            if (::rename(link.c_str(), backup.c_str()) == 0)
                return;
            ::unlink(link.c_str());
        }
    }
    CopyFileSafely(source, backup);
}

void CopyFileSafely(const fs::path &source, const fs::path &dest)
{
    WriteFileSafely(dest, [&source](TAtomicFile &file) {
        const int from = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
        if (from < 0)
            throw EInOutError(Format("Cannot open file \"%s\"", source.string()), errno);
        std::string buffer(64 * 1024, '\0');
        for (;;) {
            const ssize_t got = ::read(from, buffer.data(), buffer.size());
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                const int code = got < 0 ? errno : 0;
                ::close(from);
                if (code != 0)
                    throw EInOutError(Format("Cannot read file \"%s\"", source.string()), code);
                break;
            }
            try {
                file.Write(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
            } catch (...) {
                ::close(from);
                throw;
            }
        }
        struct stat info {};
        if (::stat(source.c_str(), &info) == 0) {
            const struct timespec times[2] = {info.st_atim, info.st_mtim};
            ::futimens(file.Handle(), times);
        }
    });
}

} // namespace zav
