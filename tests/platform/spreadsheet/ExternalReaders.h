#pragma once

// Independent readers of the files we write: Debian's Python with openpyxl
// and xlrd (tests/support/Checkers.h says when a test may go without one;
// LibreOffice is in tests/support/LibreOffice.h).

#include "tests/support/Checkers.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace zavtest {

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

} // namespace zavtest
