// The running-program marker: a shared lock that any number of programs
// hold together and that an installer's exclusive lock runs into.
#include "platform/InstanceMarker.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace zav;

namespace {

bool exclusiveLockPossible(const std::string &file)
{
    const int fd = ::open(file.c_str(), O_RDONLY);
    if (fd < 0)
        return true;
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return locked;
}

} // namespace

TEST(InstanceMarker, TwoProgramsHoldTheMarkerTogetherAndAnInstallerSeesIt)
{
    zavtest::TempDir dir;
    const std::string file = dir.file(InstanceMutexName).string();
    {
        TInstanceMarker first(file);
        TInstanceMarker second(file);
        EXPECT_TRUE(first.Held());
        EXPECT_TRUE(second.Held());
        EXPECT_FALSE(exclusiveLockPossible(file));
    }
    EXPECT_TRUE(exclusiveLockPossible(file));
}

TEST(InstanceMarker, AMarkerThatCannotBeMadeIsIgnored)
{
    TInstanceMarker marker("/nonexistent-folder/Zavina is running");
    EXPECT_FALSE(marker.Held());
}

TEST(InstanceMarker, TheMarkersLiveInTheRuntimeAndTemporaryFolders)
{
    zavtest::TempDir dir;
    setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
    setenv("TMPDIR", dir.path().c_str(), 1);
    EXPECT_EQ(UserInstanceMarkerFile(), (dir.path() / "Zavina is running").string());
    EXPECT_EQ(GlobalInstanceMarkerFile(), (dir.path() / "Global\\Zavina is running").string());
    unsetenv("XDG_RUNTIME_DIR");
    unsetenv("TMPDIR");
}
