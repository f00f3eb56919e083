// The desktop file as the program reads it: the desktop manager loads the
// input into the main window (offscreen), each window reading its own
// section through the desktop-section table (placements, printers,
// decimals, fonts, results pages, graph groups and pages, the notepad),
// with the data file the seeds name beside it. A desktop that loads is
// saved, loaded and saved again: the program must read what it wrote, and
// the second save must give the bytes of the first. A desktop that does
// not load leaves nothing open. The data file beside it is never changed.

#include "DesktopSupport.h"


#include <filesystem>

namespace {

namespace fs = std::filesystem;

fs::path FreshFolder()
{
    const fs::path folder = zavfuzz::Env().Folder.File("desk");
    fs::remove_all(folder);
    fs::create_directories(folder);
    zavfuzz::WriteDesktopDataFile(folder);
    return folder;
}

void RoundTrip(const fs::path &folder)
{
    using zavfuzz::DesktopProgram;
    const std::string saved = (folder / "saved.zdk").string();
    FUZZ_CHECK(DesktopProgram::Save(saved));
    const std::string first = zavfuzz::ReadScratch(saved);
    DesktopProgram::CloseEverything();
    FUZZ_CHECK(DesktopProgram::Load(saved));
    FUZZ_CHECK(DesktopProgram::Save(saved));
    FUZZ_CHECK(zavfuzz::ReadScratch(saved) == first);
}

} // namespace

// The font configuration library keeps caches the leak checker cannot see
// being freed; they are the system's, not the program's.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    zavfuzz::Program();
    const zavfuzz::GrowthLimit limit(size);
    const fs::path folder = FreshFolder();
    const std::string input = zavfuzz::WriteScratch("desk/input.zdk", zavfuzz::Bytes(data, size)).string();
    if (zavfuzz::DesktopProgram::Load(input))
        RoundTrip(folder);
    else
        FUZZ_CHECK(zavfuzz::DesktopProgram::NothingOpen());
    zavfuzz::DesktopProgram::CloseEverything();
    FUZZ_CHECK(zavfuzz::ReadScratch(folder / zavfuzz::DesktopDataFile) == zavfuzz::DesktopDataText());
    return 0;
}
