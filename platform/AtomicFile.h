#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace zav {

// The one way a file is replaced. The new content goes to a temporary file
// beside the target, named after it (the target's name, ".~" and six
// characters), which is synced and renamed over the target only when every
// write and the close succeeded; the target is always the old file or the
// new one, never a mixture, and keeps its permissions. A target that cannot
// be written is refused before anything is written. While a write is under
// way its temporary file is locked; whatever an earlier, killed write of the
// same target (or of its backup) left unlocked is removed by the next write,
// and nothing else is touched. Every failure reaches the caller as
// EFileNotWritten with the user's message.

// The user's words for a write that failed with the system's error code
// ("Error writing file; disk is full", "Cannot write to file; ..."), or
// empty when the code names no cause the user can mend.
std::string PlainWriteFailure(int code);

// The message of a write of target that failed with the code: the cause in
// the user's words and that the file on disk was left as it was.
std::string WriteFailureMessage(const std::filesystem::path &target, int code);

// Why target cannot be replaced, as an error code, or 0 when it can: it
// does not exist, or it is a file with a write permission that opens for
// writing and that nobody holds. A file without any write permission is
// read-only for whoever runs the program, root included: the user made it
// so. EACCES for such a file, EWOULDBLOCK for one another holder keeps
// locked, EISDIR for a folder, else the code of the failed open.
int TargetWriteError(const std::filesystem::path &target);

// One write of a file under way.
class TAtomicFile {
public:
    // Refuses a target that cannot be written (TargetWriteError); removes
    // what killed writes of the target and of its backup left; makes the
    // temporary file, locked until this object goes. backupExtension (".~za")
    // names the backup a commit may keep; empty for none.
    explicit TAtomicFile(std::filesystem::path target, std::string backupExtension = {});
    ~TAtomicFile();
    TAtomicFile(const TAtomicFile &) = delete;
    TAtomicFile &operator=(const TAtomicFile &) = delete;

    const std::filesystem::path &Target() const { return m_target; }
    const std::string &TempName() const { return m_temp; }
    // The temporary file's descriptor, open for reading and writing.
    int Handle() const { return m_fd; }
    void Write(std::string_view bytes);
    // Syncs and closes the temporary file; with backup, the old target is
    // kept under the backup name first; then the temporary file takes the
    // target's place.
    void Commit(bool backup = false);

private:
    [[noreturn]] void fail(int code) const;

    std::filesystem::path m_target;
    std::string m_backupExtension;
    std::string m_temp;
    int m_fd = -1;
    bool m_existed = false;
};

// Writes target through a TAtomicFile: write fills the temporary file
// (through its name or the TAtomicFile), then the commit. A file error of
// either reaches the caller as EFileNotWritten with the user's message;
// other exceptions (a cancel, a refusal) pass unchanged; the temporary file
// never outlives the call.
void WriteFileSafely(const std::filesystem::path &target, const std::function<void(TAtomicFile &file)> &write,
                     const std::string &backupExtension = {}, bool backup = false);

// The whole content at once; the folder is created when absent if
// createFolder is set, otherwise a missing folder is a failure.
void WriteFileAtomically(const std::filesystem::path &target, const std::string &bytes, bool createFolder = true);

// The name of target's backup: its extension replaced by backupExtension.
std::filesystem::path BackupName(const std::filesystem::path &target, const std::string &backupExtension);

// Copies source to dest through the same road, with source's file times.
void CopyFileSafely(const std::filesystem::path &source, const std::filesystem::path &dest);
// Keeps source as backup: a second name (hard link) for the same file where
// the file system allows it, else a copy.
void KeepBackup(const std::filesystem::path &source, const std::filesystem::path &backup);

} // namespace zav
