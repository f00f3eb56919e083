// The update runner: it waits while a program holds the instance marker,
// gives up after its limit, and hands the installer to the desktop opener
// found on PATH, never running it itself.
#include "platform/UpdateRunner.h"

#include "platform/InstanceMarker.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

#include <sys/stat.h>

using namespace zav;
using namespace std::chrono_literals;

namespace {

class UpdateRunnerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        remember("XDG_RUNTIME_DIR");
        remember("PATH");
        setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
        // A fake desktop opener that writes down what it was given.
        const auto bin = dir.file("bin");
        std::filesystem::create_directory(bin);
        zavtest::writeFileBytes(bin / "xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" > \"" + opened().string() + "\"\n");
        chmod((bin / "xdg-open").c_str(), 0755);
        setenv("PATH", (bin.string() + ":" + saved[1].second.value_or("/usr/bin:/bin")).c_str(), 1);
        zavtest::writeFileBytes(installer(), "MZ not to be run");
        chmod(installer().c_str(), 0755);
    }
    void TearDown() override
    {
        for (const auto &[name, value] : saved)
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    }
    void remember(const char *name)
    {
        const char *value = std::getenv(name);
        saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    std::filesystem::path opened() const { return dir.file("opened.txt"); }
    std::string installer() const { return dir.file("setup.exe").string(); }

    zavtest::TempDir dir;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

} // namespace

TEST_F(UpdateRunnerTest, OpensTheInstallerOnceTheProgramHasEnded)
{
    auto marker = std::make_unique<TInstanceMarker>(MarkerFileFor(InstanceMutexName));
    ASSERT_TRUE(marker->Held());
    EXPECT_FALSE(MarkerFree(MarkerFileFor(InstanceMutexName)));
    std::thread programEnds([&] {
        std::this_thread::sleep_for(300ms);
        marker.reset();
    });
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(RunUpdate(installer(), InstanceMutexName, 5s), ruStarted);
    programEnds.join();
    EXPECT_GE(std::chrono::steady_clock::now() - started, 250ms);
    EXPECT_EQ(zavtest::readFileBytes(opened()), installer());
}

TEST_F(UpdateRunnerTest, GivesUpWhileTheProgramStillRuns)
{
    const TInstanceMarker marker(MarkerFileFor(InstanceMutexName));
    EXPECT_EQ(RunUpdate(installer(), InstanceMutexName, 300ms), ruStillRunning);
    EXPECT_FALSE(std::filesystem::exists(opened()));
}

TEST_F(UpdateRunnerTest, RefusesWhatItCannotOpen)
{
    EXPECT_EQ(RunUpdate(dir.file("missing.exe").string(), InstanceMutexName, 1s), ruUsage);
    EXPECT_EQ(RunUpdate(installer(), "", 1s), ruUsage);
    EXPECT_EQ(RunUpdate(installer(), InstanceMutexName, 1s, "no-such-opener-here"), ruOpenFailed);
    EXPECT_FALSE(std::filesystem::exists(opened()));
}
