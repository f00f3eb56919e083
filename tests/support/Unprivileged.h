#pragma once

// Checks that only bite without root's rights (root may write any file).
// CI and the set-up run the tests as root, so there such a test runs again
// in a copy of its program started as the unprivileged user nobody
// (setpriv, from util-linux): the copy runs that one test alone, in a
// folder of its own that nobody may write, and its outcome is the test's.
//   ZAV_RUN_UNPRIVILEGED();   // first in the test

#include "tests/support/Checkers.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <pwd.h>
#include <unistd.h>

namespace zavtest {

// True where the test goes on here: not root. As root, runs the current
// test as nobody and gives false (the caller ends the test); without
// setpriv the test is skipped, or failed in CI.
inline bool RunsUnprivileged()
{
    if (::geteuid() != 0)
        return true;
    const passwd *nobody = ::getpwnam("nobody");
    if (!NeedChecker(HaveProgram("setpriv") && nobody != nullptr, "setpriv (util-linux) and the user nobody"))
        return false;
    const ::testing::TestInfo &test = *::testing::UnitTest::GetInstance()->current_test_info();
    const TempDir dir;
    const std::filesystem::path program = dir.file("program");
    const std::filesystem::path output = dir.file("output.txt");
    std::filesystem::copy_file("/proc/self/exe", program);
    EXPECT_EQ(::chown(dir.path().c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    const std::string command = "cd '" + dir.path().string() + "' && env -u GTEST_OUTPUT -u XDG_RUNTIME_DIR TMPDIR=\"$PWD\" " +
                                "setpriv --reuid=" + std::to_string(nobody->pw_uid) +
                                " --regid=" + std::to_string(nobody->pw_gid) + " --clear-groups ./program" +
                                " --gtest_filter='" + test.test_suite_name() + "." + test.name() + "' > '" +
                                output.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    const std::string printed = readFileBytes(output);
    EXPECT_EQ(status, 0) << printed;
    EXPECT_NE(printed.find("[  PASSED  ] 1 test."), std::string::npos) << printed;
    EXPECT_EQ(printed.find("[  SKIPPED ]"), std::string::npos) << printed;
    return false;
}

} // namespace zavtest

#define ZAV_RUN_UNPRIVILEGED()                                                                             \
    do {                                                                                                   \
        if (!::zavtest::RunsUnprivileged())                                                                \
            return;                                                                                        \
    } while (false)
