#pragma once

// What every fuzz target shares: messages answered silently with the
// default button, the English locale, a scratch folder for the readers
// that want a file, and the stop on a finding. A target catches the
// program's own exceptions (zav::Exception) and nothing else: anything
// else that escapes, and every broken promise it checks, is a finding.

#include "foundation/Locale.h"
#include "foundation/MessageSink.h"
#include "foundation/PlxIniFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace zavfuzz {

class QuietSink : public zav::MessageSink {
public:
    zav::MessageAnswer Show(const zav::MessageRequest &request) override
    {
        return {zav::DefaultButtonResult(request.buttons), false};
    }
};

// A folder of this process, removed when it ends; in memory where the
// system offers it, since the writers sync every file they finish.
class Scratch {
public:
    Scratch()
    {
        const std::filesystem::path base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
        std::string pattern = (base / "zavfuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        m_dir = pattern;
    }
    ~Scratch()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
    std::filesystem::path File(const std::string &name) const { return m_dir / name; }

private:
    std::filesystem::path m_dir;
};

// Set up once per process, before the first input.
struct Environment {
    QuietSink Sink;
    zav::ScopedMessageSink Messages{Sink};
    zav::TScopedLocale Locale{zav::EnglishLocale()};
    Scratch Folder;
};

inline Environment &Env()
{
    static Environment environment;
    return environment;
}

inline std::string Bytes(const std::uint8_t *data, std::size_t size)
{
    return size == 0 ? std::string() : std::string(reinterpret_cast<const char *>(data), size);
}

inline std::filesystem::path WriteScratch(const std::string &name, const std::string &bytes)
{
    const std::filesystem::path file = Env().Folder.File(name);
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
}

inline std::string ReadScratch(const std::filesystem::path &file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The program's settings in a store of the scratch folder, with the given
// preferences (section "ZavPreferences").
inline void UseSettings(const std::string &storeName, bool groupVersion1)
{
    const std::filesystem::path file = Env().Folder.File(storeName);
    const bool fresh = !std::filesystem::exists(file);
    zav::CreateAppSettings(file);
    if (fresh) {
        zav::AppSettings->WriteBool("ZavPreferences", "GroupVer1_Checked", groupVersion1);
        zav::AppSettings->WriteBool("ZavPreferences", "CreateBAKFiles_Checked", false);
    }
}

[[noreturn]] inline void Finding(const char *what, const char *file, int line)
{
    std::fprintf(stderr, "fuzz finding at %s:%d: %s\n", file, line, what);
    std::abort();
}

} // namespace zavfuzz

// Stops the run when a promise of the reader is broken.
#define FUZZ_CHECK(condition) \
    ((condition) ? static_cast<void>(0) : ::zavfuzz::Finding(#condition, __FILE__, __LINE__))
