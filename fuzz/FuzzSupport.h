#pragma once

// What every fuzz target shares: messages answered silently with the
// default button, the English locale, a scratch folder for the readers
// that want a file, and the stop on a finding. A target catches the
// program's own exceptions (zav::Exception) and nothing else: anything
// else that escapes, and every broken promise it checks, is a finding.

#include "base/Locale.h"
#include "foundation/MessageSink.h"
#include "foundation/PlxIniFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <time.h>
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

// Stops the run where one input took more CPU time or memory than its
// size allows: past a floor, at most 50 ms and 1 MB for each kilobyte. So
// a reader whose cost grows faster than the bytes it reads (a few
// kilobytes that take minutes or gigabytes) is a finding like a crash.
// The time floor leaves room for the legal worst case of a small file: a
// sheet of a million cells, which the readers may build from a few bytes,
// takes 0.15 s plainly and about 4 s under the sanitizers and coverage.
// Made at the start of each input; it checks when the input is done.
class GrowthLimit {
public:
    explicit GrowthLimit(std::size_t size)
        : m_kilobytes(static_cast<double>(size) / 1024), m_cpu(CpuSeconds()), m_rss(ResidentMb()), m_peak(PeakMb())
    {
    }
    ~GrowthLimit()
    {
        if (CpuSeconds() - m_cpu > SecondsFloor + SecondsPerKb * m_kilobytes)
            Finding("the input took more CPU time than its size allows", __FILE__, __LINE__);
        const double peak = PeakMb();
        if (peak > m_peak && peak - m_rss > MbFloor + MbPerKb * m_kilobytes)
            Finding("the input took more memory than its size allows", __FILE__, __LINE__);
    }
    GrowthLimit(const GrowthLimit &) = delete;
    GrowthLimit &operator=(const GrowthLimit &) = delete;

private:
    static constexpr double SecondsFloor = 10, SecondsPerKb = 0.05, MbFloor = 300, MbPerKb = 1;

    static double CpuSeconds()
    {
        timespec now{};
        ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
    }
    static double PeakMb()
    {
        rusage usage{};
        ::getrusage(RUSAGE_SELF, &usage);
        return static_cast<double>(usage.ru_maxrss) / 1024;
    }
    static double ResidentMb()
    {
        long pages = 0, resident = 0;
        if (std::FILE *statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
                resident = 0;
            std::fclose(statm);
        }
        return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024 * 1024);
    }

    double m_kilobytes, m_cpu, m_rss, m_peak;
};

} // namespace zavfuzz

// Stops the run when a promise of the reader is broken.
#define FUZZ_CHECK(condition) \
    ((condition) ? static_cast<void>(0) : ::zavfuzz::Finding(#condition, __FILE__, __LINE__))
