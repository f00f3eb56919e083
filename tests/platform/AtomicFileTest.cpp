#include "base/Exceptions.h"
#include "platform/AtomicFile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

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

TEST(AtomicFile, TheNextWriteRemovesTheTemporariesOfAKilledOne)
{
    zavtest::TempDir dir;
    const auto target = dir.file("data.xlsx");
    const auto old = std::filesystem::file_time_type::clock::now() - StaleTemporaryAge - std::chrono::minutes(1);
    const struct {
        const char *Name;
        bool Old, Removed;
    } files[] = {
        {"data.xlsx.~a1B2c3", true, true},
        {"data.xlsx.~d4E5f6", false, false}, // another write may be under way
        {"data.xlsx.~toolong", true, false},
        {"other.xlsx.~a1B2c3", true, false},
    };
    for (const auto &f : files) {
        zavtest::writeFileBytes(dir.file(f.Name), "left");
        if (f.Old)
            std::filesystem::last_write_time(dir.file(f.Name), old);
    }
    WriteFileAtomically(target, "new");
    for (const auto &f : files)
        EXPECT_EQ(std::filesystem::exists(dir.file(f.Name)), !f.Removed) << f.Name;
}
