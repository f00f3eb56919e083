#include "base/Exceptions.h"
#include "platform/AtomicFile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

using namespace zav;
namespace fs = std::filesystem;

namespace {

size_t entriesIn(const fs::path &folder)
{
    return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

} // namespace

TEST(AtomicFile, WritesIntoAMissingFolderAndLeavesNoTemporaryFile)
{
    zavtest::TempDir dir;
    const fs::path target = dir.path() / "a" / "b" / "settings.ini";
    WriteFileAtomically(target, "x=1\r\n");
    EXPECT_EQ(zavtest::readFileBytes(target), "x=1\r\n");
    EXPECT_EQ(entriesIn(target.parent_path()), 1u);
}

// The new file takes the old one's place in one step: a reader that had
// the old file open goes on reading all of the old content, the next one
// gets all of the new.
TEST(AtomicFile, ReplacesTheTargetInOneStep)
{
    zavtest::TempDir dir;
    const fs::path target = dir.file("settings.ini");
    const std::string oldText(100000, 'o');
    zavtest::writeFileBytes(target, oldText);
    std::ifstream reader(target, std::ios::binary);
    ASSERT_TRUE(reader.good());

    WriteFileAtomically(target, "new");
    const std::string seen{std::istreambuf_iterator<char>(reader), std::istreambuf_iterator<char>()};
    EXPECT_EQ(seen, oldText);
    EXPECT_EQ(zavtest::readFileBytes(target), "new");
    EXPECT_EQ(entriesIn(dir.path()), 1u);
}

// When the rename cannot happen the target stays as it was and the
// temporary file goes.
TEST(AtomicFile, FailedWriteLeavesTheTargetAlone)
{
    zavtest::TempDir dir;
    const fs::path target = dir.file("taken");
    fs::create_directory(target);
    zavtest::writeFileBytes(target / "inside", "keep");
    EXPECT_THROW(WriteFileAtomically(target, "new"), EInOutError);
    EXPECT_EQ(zavtest::readFileBytes(target / "inside"), "keep");
    EXPECT_EQ(entriesIn(dir.path()), 1u);
}

// mkstemp makes its file private; a replaced file keeps its own
// permissions and a new one gets what the umask allows.
TEST(AtomicFile, KeepsTheReplacedFilesPermissions)
{
    zavtest::TempDir dir;
    const fs::path kept = dir.file("shared.txt");
    zavtest::writeFileBytes(kept, "old");
    fs::permissions(kept, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    WriteFileAtomically(kept, "new");
    EXPECT_EQ(fs::status(kept).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    const mode_t mask = ::umask(022);
    const fs::path fresh = dir.file("fresh.txt");
    WriteFileAtomically(fresh, "new");
    ::umask(mask);
    EXPECT_EQ(fs::status(fresh).permissions(), fs::perms(0644));
}

// A killed write leaves its temporary file unlocked: the next write of the
// same target (or of its backup) removes it whatever its age, while a
// write under way keeps its own locked, and nothing else is touched.
TEST(AtomicFile, TheNextWriteRemovesWhatKilledWritesOfTheTargetLeft)
{
    zavtest::TempDir dir;
    const auto target = dir.file("data.zav");
    zavtest::writeFileBytes(target, "old");
    const struct {
        const char *Name;
        bool Held, Removed;
    } files[] = {
        {"data.zav.~a1B2c3", false, true},
        {"data.~za.~b1B2c3", false, true}, // a part-copy of the backup
        {"data.zav.~d4E5f6", true, false}, // another write is under way
        {"data.zav.~toolong", false, false},
        {"other.zav.~a1B2c3", false, false},
        {"~PlxA1b2C3", false, false},
    };
    std::vector<int> held;
    for (const auto &f : files) {
        zavtest::writeFileBytes(dir.file(f.Name), "left");
        if (f.Held) {
            held.push_back(::open(dir.file(f.Name).c_str(), O_RDONLY));
            ASSERT_EQ(::flock(held.back(), LOCK_EX), 0);
        }
    }
    WriteFileSafely(target, [](TAtomicFile &file) { file.Write("new"); }, ".~za", true);
    for (const auto &f : files)
        EXPECT_EQ(fs::exists(dir.file(f.Name)), !f.Removed) << f.Name;
    EXPECT_EQ(zavtest::readFileBytes(target), "new");
    EXPECT_EQ(zavtest::readFileBytes(dir.file("data.~za")), "old");
    for (int fd : held)
        ::close(fd);
}

// A file the user made read-only is refused, whoever runs the program, and
// stays as it was, mode included; so is a file another holder keeps.
TEST(AtomicFile, AProtectedTargetIsRefusedAndKept)
{
    zavtest::TempDir dir;
    const fs::path target = dir.file("kept.xls");
    zavtest::writeFileBytes(target, "KEEP ME");
    fs::permissions(target, fs::perms(0444));
    try {
        WriteFileAtomically(target, "new");
        ADD_FAILURE() << "a read-only file was replaced";
    } catch (const EFileNotWritten &error) {
        EXPECT_EQ(std::string(error.what()),
                  "Cannot write to file; it may be read-only, on a read-only network drive, or already in use.\r\n\r\n"
                  "The file " + target.string() + " on disk was left as it was.");
    }
    EXPECT_EQ(zavtest::readFileBytes(target), "KEEP ME");
    EXPECT_EQ(fs::status(target).permissions(), fs::perms(0444));

    fs::permissions(target, fs::perms(0644));
    const int holder = ::open(target.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(holder, LOCK_SH), 0);
    EXPECT_THROW(WriteFileAtomically(target, "new"), EFileNotWritten);
    ::close(holder);
    EXPECT_EQ(zavtest::readFileBytes(target), "KEEP ME");
    EXPECT_EQ(entriesIn(dir.path()), 1u);
}

// A full disk, as the system reports it, reaches the user in the words of
// the error display, saying that the file on disk was kept.
TEST(AtomicFile, AFailedWriteSaysTheFileWasKept)
{
    zavtest::TempDir dir;
    const fs::path target = dir.file("data.zav");
    zavtest::writeFileBytes(target, "old");
    try {
        WriteFileSafely(target, [](TAtomicFile &file) {
            file.Write("half");
            throw EInOutError("Stream write error (No space left on device)", ENOSPC);
        });
        ADD_FAILURE() << "no failure reported";
    } catch (const EFileNotWritten &error) {
        EXPECT_EQ(std::string(error.what()), "Error writing file; disk is full\r\n\r\nThe file " + target.string() +
                                                 " on disk was left as it was.");
        EXPECT_EQ(error.code(), ENOSPC);
    }
    EXPECT_EQ(zavtest::readFileBytes(target), "old");
    EXPECT_EQ(entriesIn(dir.path()), 1u);
}

// A backup that cannot be replaced stops the save before the target is
// touched, and the message names both files.
TEST(AtomicFile, ABackupThatCannotBeReplacedKeepsTheTarget)
{
    zavtest::TempDir dir;
    const fs::path target = dir.file("data.zav");
    const fs::path backup = dir.file("data.~za");
    zavtest::writeFileBytes(target, "old");
    zavtest::writeFileBytes(backup, "older");
    fs::permissions(backup, fs::perms(0444));
    try {
        WriteFileSafely(target, [](TAtomicFile &file) { file.Write("new"); }, ".~za", true);
        ADD_FAILURE() << "saved over a backup that cannot be replaced";
    } catch (const EFileNotWritten &error) {
        EXPECT_EQ(std::string(error.what()),
                  "Cannot write to file; it may be read-only, on a read-only network drive, or already in use.\r\n\r\n"
                  "The file " + backup.string() + " on disk was left as it was.\r\nThe file " + target.string() +
                      " on disk was left as it was.");
    }
    EXPECT_EQ(zavtest::readFileBytes(target), "old");
    EXPECT_EQ(zavtest::readFileBytes(backup), "older");
    EXPECT_EQ(entriesIn(dir.path()), 2u);
}
