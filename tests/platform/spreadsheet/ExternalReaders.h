#pragma once

// Independent readers of the files we write: Debian's Python with openpyxl
// and xlrd, and LibreOffice. Each is optional; tests skip without it.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace zavtest {

// Debian's interpreter, where the distribution's modules live (another
// python3 may come first on PATH).
inline const char *DebianPython = "/usr/bin/python3";

inline bool HasPythonModule(const std::string &module)
{
    const std::string command = std::string(DebianPython) + " -c 'import " + module + "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// What a Python script printed; nothing when it failed.
inline std::optional<std::string> RunPython(const std::string &script, const std::filesystem::path &file)
{
    const std::filesystem::path scriptFile = file.parent_path() / "check.py";
    if (FILE *out = std::fopen(scriptFile.c_str(), "w")) {
        std::fputs(script.c_str(), out);
        std::fclose(out);
    }
    const std::string command =
        std::string(DebianPython) + " '" + scriptFile.string() + "' '" + file.string() + "' 2>&1";
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe)
        return std::nullopt;
    std::string printed;
    char buffer[4096];
    while (const size_t got = std::fread(buffer, 1, sizeof buffer, pipe))
        printed.append(buffer, got);
    if (pclose(pipe) != 0) {
        std::fprintf(stderr, "%s\n", printed.c_str());
        return std::nullopt;
    }
    return printed;
}

inline std::optional<std::string> Soffice()
{
    for (const char *candidate : {"/usr/bin/soffice", "/usr/bin/libreoffice", "/usr/lib/libreoffice/program/soffice"})
        if (std::filesystem::exists(candidate))
            return std::string(candidate);
    return std::nullopt;
}

// LibreOffice converts file into outDir as the given kind ("xlsx");
// each call has a profile of its own so that tests may run side by side.
inline bool SofficeConvert(const std::filesystem::path &file, const std::string &kind,
                           const std::filesystem::path &outDir)
{
    const std::optional<std::string> soffice = Soffice();
    if (!soffice)
        return false;
    const std::string command = *soffice + " -env:UserInstallation=file://" + (outDir / "lo-profile").string() +
                                " --headless --convert-to " + kind + " --outdir '" + outDir.string() + "' '" +
                                file.string() + "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

} // namespace zavtest
