#pragma once

// The outside programs that tests compare our output with. scripts/deps.sh
// installs every one of them, so where it has run (CI set, to anything but
// false or 0: the one rule, shared with checkers.sh) a missing checker
// fails the test; on another machine the test skips. A checker
// that is there but fails is a failure everywhere: its test asserts on
// what it printed.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace zavtest {

inline bool InCi()
{
    const char *ci = std::getenv("CI");
    return ci != nullptr && std::string_view(ci) != "" && std::string_view(ci) != "false" && std::string_view(ci) != "0";
}

inline bool HaveProgram(const std::string &name)
{
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Debian's interpreter, where the distribution's modules live (another
// python3 may come first on PATH).
inline const char *const DebianPython = "/usr/bin/python3";

inline bool HavePythonModule(const std::string &module)
{
    const std::string command = std::string(DebianPython) + " -c 'import " + module + "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

inline bool HaveRPackage(const std::string &package)
{
    const std::string command = "Rscript -e 'library(" + package + ")' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// For an outside check within a test that checks more: false when the
// checker is missing, which in CI also fails the test.
inline bool CheckerPresent(bool present, const std::string &what)
{
    if (present)
        return true;
    if (InCi())
        ADD_FAILURE() << what << " is missing, although scripts/deps.sh installs it";
    else
        std::printf("%s is not installed: its check is passed over\n", what.c_str());
    return false;
}

// For a helper of a test that needs the checker: false when it is
// missing, the test then marked skipped (failed in CI) and left to the
// caller to end.
inline bool NeedChecker(bool present, const std::string &what)
{
    if (CheckerPresent(present, what))
        return true;
    if (!InCi())
        [&what] { GTEST_SKIP() << what << " is not installed"; }();
    return false;
}

} // namespace zavtest

// Ends the test when a checker is missing: a skip, or in CI a failure.
// `what` names it as the user would install it.
#define ZAV_NEED_CHECKER(present, what)                                                                    \
    do {                                                                                                   \
        if (!::zavtest::NeedChecker((present), (what)))                                                    \
            return;                                                                                        \
    } while (false)
