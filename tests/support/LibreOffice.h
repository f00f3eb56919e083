#pragma once

// LibreOffice as an outside reader of the files we write: it converts
// them to a kind another checker reads (xlsx for openpyxl, csv, png),
// through tests/support/libreoffice-convert.sh. Every start of it takes
// a second or more, so a test converts all its files in one call. A test
// program keeps one profile folder of its own for every call: made on the
// first, removed when the program ends, and never shared with a program
// running beside it.
//
//   ZAV_NEED_CHECKER(zavtest::HaveLibreOffice(), "LibreOffice (libreoffice-calc-nogui)");
//   ASSERT_TRUE(zavtest::LibreOfficeConvert({a, b}, "xlsx", outDir));

#include "tests/support/Checkers.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace zavtest {

inline bool HaveLibreOffice()
{
    return HaveProgram("soffice");
}

inline const std::filesystem::path &LibreOfficeProfile()
{
    struct Profile {
        std::filesystem::path folder;
        Profile()
        {
            std::string name = (std::filesystem::temp_directory_path() / "zavtest-lo-XXXXXX").string();
            if (mkdtemp(name.data()) != nullptr)
                folder = name;
        }
        ~Profile()
        {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    };
    static const Profile profile;
    return profile.folder;
}

// Writes each file into outDir under its own stem and the extension of
// `kind`. inFilter, when given, names the import filter for every file
// ("dBase:1" reads dBase tables as Windows-1252). Fails, with what
// LibreOffice printed, unless every file came out.
inline ::testing::AssertionResult LibreOfficeConvert(const std::vector<std::filesystem::path> &files,
                                                     const std::string &kind, const std::filesystem::path &outDir,
                                                     const std::string &inFilter = {})
{
    const std::filesystem::path log = LibreOfficeProfile() / "convert.log";
    std::string command = "'" ZAV_LIBREOFFICE_CONVERT "' '" + LibreOfficeProfile().string() +
                          "' '" + kind + "' '" + outDir.string() + "' '" + inFilter + "'";
    for (const std::filesystem::path &file : files)
        command += " '" + file.string() + "'";
    const bool ran = std::system((command + " >'" + log.string() + "' 2>&1").c_str()) == 0;
    const std::string extension = kind.substr(0, kind.find(':'));
    std::string missing;
    for (const std::filesystem::path &file : files)
        if (!std::filesystem::exists(outDir / (file.stem().string() + "." + extension)))
            missing += " " + file.filename().string();
    if (ran && missing.empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "LibreOffice " << (ran ? "ran" : "failed") << ", leaving out"
                                         << (missing.empty() ? " nothing" : missing) << ":\n"
                                         << readFileBytes(log);
}

} // namespace zavtest
