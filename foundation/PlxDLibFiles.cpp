// The file and folder routines of PlxDLib.h.
#include "foundation/PlxDLib.h"

#include "base/StrFormat.h"
#include "foundation/Stream.h"
#include "platform/AtomicFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace zav {

namespace {

// Bytes copyStream moves per read. Its buffer has this size however large the file is.
constexpr int64_t CopyChunk = 64 * 1024;
constexpr int64_t TextSampleSize = 10000;

// The error_code overload keeps a temporary folder setting that names no directory from throwing;
// /tmp is the answer then.
std::string tempFolder()
{
    std::error_code ec;
    const fs::path folder = fs::temp_directory_path(ec);
    return ec ? std::string("/tmp") : folder.string();
}

// A new empty file "<folder>/<prefix>XXXXXX"; its name, or "" with errno
// set when it cannot be made.
std::string createUniqueFile(const std::string &folder, const std::string &prefix)
{
    // mkstemp needs the six X at the very end and overwrites them in place, so pattern must be a
    // writable string and holds the real name afterwards.
    std::string pattern = (fs::path(folder) / (prefix + "XXXXXX")).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return {};
    ::close(fd);
    return pattern;
}

// Copies from the current position of from up to its end, at the current position of to. Only the
// bytes really read are written, so a short last chunk adds no padding: with full reads, 150000
// bytes go over as 65536, 65536 and 18928.
void copyStream(TStream &from, TStream &to)
{
    std::string buffer(static_cast<size_t>(CopyChunk), '\0');
    for (;;) {
        const int64_t got = from.Read(buffer.data(), CopyChunk);
        if (got <= 0)
            return;
        to.WriteBuffer(buffer.data(), got);
    }
}

// Days since 30 December 1899 in local time.
double toDateTime(const struct timespec &when)
{
    struct tm local {};
    const time_t seconds = when.tv_sec;
    if (!::localtime_r(&seconds, &local))
        return 0;
    // tm_gmtoff is the zone's offset in seconds east of UTC, so the sum counts wall-clock seconds.
    // With an offset of 3600, second 82800 becomes 86400, which is one whole day and gives 25570.
    const double localSeconds = static_cast<double>(seconds) + static_cast<double>(local.tm_gmtoff) +
                                static_cast<double>(when.tv_nsec) / 1e9;
    constexpr double UnixEpochDays = 25569; // 1 January 1970
    return UnixEpochDays + localSeconds / 86400.0;
}

} // namespace

int GetFileAccessCode(const std::string &fileName)
{
    // A result of 0 does not tell whether the file is there, so existence is asked separately.
    // Errors without a code of their own pass through as positive errno values and cannot collide
    // with the negative fa codes.
    switch (const int code = TargetWriteError(fileName)) {
    case 0:
        return fs::exists(fileName) ? faReadWrite : faNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
        return faAccessDenied;
    case ETXTBSY:
    case EWOULDBLOCK:
        return faInUse;
    default:
        return code;
    }
}

bool CanWriteFile(const std::string &fileName)
{
    const int code = GetFileAccessCode(fileName);
    return code == faReadWrite || code == faNotFound;
}

// Finds out by really creating a file and deleting it again, so the answer comes from the file
// system and not from permission bits. A name without a folder, such as "a.txt", has an empty
// parent path and stands for the current folder.
bool CanWriteToFolder(const std::string &fileName)
{
    fs::path folder = fs::path(fileName).parent_path();
    if (folder.empty())
        folder = ".";
    const std::string probe = createUniqueFile(folder.string(), "~Plx");
    if (probe.empty())
        return false;
    ::unlink(probe.c_str());
    return true;
}

void MakeBackupFile(const std::string &fileName, const std::string &newExt, bool move)
{
    const fs::path target = BackupName(fileName, newExt);
    // These overloads report a failure here instead of throwing.
    std::error_code ignored;
    if (move) {
        fs::remove(target, ignored);
        fs::rename(fileName, target, ignored);
        return;
    }
    KeepBackup(fileName, target);
}

int CopyFileKeepDate(const std::string &source, const std::string &dest)
{
    CopyFileSafely(source, dest);
    return 0;
}

void AppendFileToFile(const std::string &target, const std::string &source, uint8_t separator)
{
    // Both files are opened before the first write, so a source that cannot be opened leaves
    // target as it was.
    TFileStream to(target, fmOpenReadWrite | fmShareDenyNone);
    TFileStream from(source, fmOpenRead | fmShareDenyNone);
    // Without the seek the separator and the copy would overwrite the start of target. The
    // separator is written even when source is empty.
    to.Seek(0, TSeekOrigin::End);
    to.WriteByte(separator);
    copyStream(from, to);
    to.Flush();
}

std::string MakeTempFileName()
{
    const std::string folder = tempFolder();
    std::string name = createUniqueFile(folder, "~Plx");
    if (name.empty()) {
        // errno is saved first, because building the message may change it.
        const int code = errno;
        throw EFOpenError(Format("Cannot create a temporary file in \"%s\". %s", folder, std::strerror(code)),
                          code);
    }
    return name;
}

TTempFile::TTempFile() : m_fileName(MakeTempFileName()) {}

TTempFile::~TTempFile()
{
    if (!m_fileName.empty())
        ::unlink(m_fileName.c_str());
}

TTempFile::TTempFile(TTempFile &&other) noexcept : m_fileName(std::move(other.m_fileName))
{
    // A moved-from string may still hold its text. Clearing it keeps the destructor of other from
    // deleting the file that now belongs to this object.
    other.m_fileName.clear();
}

TTempFile &TTempFile::operator=(TTempFile &&other) noexcept
{
    // The file owned so far is deleted before the new name is taken over. Without the self test,
    // an object assigned to itself would delete its own file.
    if (this != &other) {
        if (!m_fileName.empty())
            ::unlink(m_fileName.c_str());
        m_fileName = std::move(other.m_fileName);
        other.m_fileName.clear();
    }
    return *this;
}

bool SameFileName(const std::string &a, const std::string &b)
{
    return a == b;
}

std::string FileNameWithoutExt(const std::string &fileName)
{
    // Only the last extension goes: "/d/a.tar.gz" gives "a.tar".
    return fs::path(fileName).stem().string();
}

double FileDateOrDefault(const std::string &fileName)
{
    struct stat info {};
    if (::stat(fileName.c_str(), &info) != 0)
        return 0;
    return toDateTime(info.st_mtim);
}

bool FindMovedFile(std::string &fileName, const std::string &refFile)
{
    std::error_code ec;
    if (fs::exists(fileName, ec))
        return true;
    // The name may come from a file written on another system: its folders
    // may be separated by either slash.
    const std::size_t cut = fileName.find_last_of("/\\");
    const std::string baseName = cut == std::string::npos ? fileName : fileName.substr(cut + 1);
    // With refFile "/home/u/x.zav", the name "C:\data\a.dat" is looked for as "/home/u/a.dat".
    const fs::path candidate = fs::path(refFile).parent_path() / baseName;
    if (fs::exists(candidate, ec)) {
        fileName = candidate.string();
        return true;
    }
    return false;
}

std::string GetAppDataDir(const std::string &appTitle)
{
    fs::path base;
    // A relative XDG_DATA_HOME is ignored, as it would depend on the current folder; HOME is tried
    // next.
    if (const char *xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        base = xdg;
    else if (const char *home = std::getenv("HOME"); home && *home)
        base = fs::path(home) / ".local" / "share";
    else
        return tempFolder();
    const fs::path dir = base / "Dravikon" / appTitle;
    std::error_code ec;
    // A failure to create the folder is not reported. The name is returned all the same, and the
    // caller meets the error when using it.
    fs::create_directories(dir, ec);
    return dir.string();
}

// Each round drops one leading folder and rebuilds the result. With maxLen 15,
// "/home/user/docs/a.txt" (21) becomes "/.../user/docs/a.txt" (20) and then "/.../docs/a.txt"
// (15). Smaller limits lead on to "/.../a.txt", ".../a.txt" and at last "a.txt", which is returned
// even if it is still too long.
std::string ShortenPathName(const std::string &path, int maxLen)
{
    const auto lastSlash = path.find_last_of('/');
    if (lastSlash == std::string::npos)
        return path;
    std::string folder = path.substr(0, lastSlash + 1);
    const std::string name = path.substr(lastSlash + 1);
    std::string drive;
    if (folder.size() >= 2 && folder[1] == ':') {
        drive = folder.substr(0, 2);
        folder.erase(0, 2);
    }
    std::string result = path;
    const std::string dots = ".../";
    while ((!folder.empty() || !drive.empty()) && static_cast<int>(result.size()) > maxLen) {
        if (folder == "/" + dots) {
            drive.clear();
            folder = dots;
        } else if (!folder.empty()) {
            if (folder == "/") {
                folder.clear();
            } else {
                const bool leading = folder.front() == '/';
                if (leading)
                    folder.erase(0, 1);
                // The dots of the previous round must come off first. Otherwise the search below
                // would find their own slash, put the same dots back and never end.
                if (folder.compare(0, dots.size(), dots) == 0)
                    folder.erase(0, dots.size());
                const auto slash = folder.find('/');
                folder = slash == std::string::npos ? std::string() : dots + folder.substr(slash + 1);
                if (leading && !folder.empty())
                    folder.insert(0, "/");
            }
        }
        if (folder.empty())
            drive.clear();
        result = drive + folder + name;
    }
    return result;
}

std::string ExpandLongPath(const std::string &fileName)
{
    std::error_code ec;
    // lexically_normal works on the text alone: ".." removes the folder before it without
    // following symbolic links.
    const fs::path full = fs::absolute(fileName, ec).lexically_normal();
    if (ec || !fs::exists(full, ec))
        throw Exception(Format("Path %s does not exist!", full.string()));
    return full.string();
}

bool IsUnixTextFile(const std::string &fileName, bool silent)
{
    TFileStream file(fileName, fmOpenRead | fmShareDenyNone);
    const int64_t size = file.Size();
    if (size < 1) {
        if (silent)
            throw EAbort();
        throw Exception(Format("File %s is empty (length is zero bytes)", fileName));
    }
    // size is at least 1 here, so the sample has a last byte to overwrite.
    std::string sample(static_cast<size_t>(std::min(size, TextSampleSize)), '\0');
    file.ReadBuffer(sample.data(), static_cast<int64_t>(sample.size()));
    sample.back() = '\0'; // the last byte of the sample is never looked at
    return std::strchr(sample.c_str(), '\r') == nullptr;
}

std::string IOErrorText(const EInOutError &error)
{
    // The type is tested before the code, so a read error gets this text whatever code it carries.
    if (dynamic_cast<const EReadError *>(&error))
        return "Disk read error, read past end of file";
    switch (error.code()) {
    case ENOENT:
        return "File not found";
    case ENOTDIR:
        return "Path not found";
    case EMFILE:
    case ENFILE:
        return "Too many open files";
    case EACCES:
    case EPERM:
    case EROFS:
        return "File access denied";
    case EBADF:
        return "Invalid file handle";
    case EXDEV:
        return "Cannot rename across drives";
    case ENOSPC:
    case EDQUOT:
        return "Disk write error, disk full";
    default:
        return error.what();
    }
}

} // namespace zav
