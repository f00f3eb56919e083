#pragma once

// LibreOffice as an outside reader of the files we write: it converts
// them to a kind another checker reads (xlsx for openpyxl, csv, png).
// Starting it is what takes the time (a minute on a busy machine), so a
// test converts all its files in one call. A test program keeps one
// profile folder of its own for every call: made on the first, removed
// when the program ends, and never shared with a program running beside it.
//
//   ZAV_NEED_CHECKER(zavtest::HaveLibreOffice(), "LibreOffice (libreoffice-calc-nogui)");
//   ASSERT_TRUE(zavtest::LibreOfficeConvert({a, b}, "xlsx", outDir));

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace zavtest {

inline std::string SofficePath()
{
    for (const char *candidate : {"/usr/bin/soffice", "/usr/lib/libreoffice/program/soffice"})
        if (std::filesystem::exists(candidate))
            return candidate;
    return {};
}

inline bool HaveLibreOffice()
{
    return !SofficePath().empty();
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

// Writes each file into outDir under its own stem and the new kind's
// extension. inFilter, when given, names the import filter for every
// file ("dBase:1" reads dBase tables as Windows-1252). False when
// LibreOffice failed; a file it could not read is missing afterwards.
inline bool LibreOfficeConvert(const std::vector<std::filesystem::path> &files, const std::string &kind,
                               const std::filesystem::path &outDir, const std::string &inFilter = {})
{
    std::string command = SofficePath() + " -env:UserInstallation=file://" + LibreOfficeProfile().string() +
                          " --headless --norestore";
    if (!inFilter.empty())
        command += " --infilter='" + inFilter + "'";
    command += " --convert-to '" + kind + "' --outdir '" + outDir.string() + "'";
    for (const std::filesystem::path &file : files)
        command += " '" + file.string() + "'";
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

} // namespace zavtest
