// The native data file, versions 1 and 2, read with the grouped reading of
// version 1 off and on. A file that loads is saved, loaded again and saved
// again: the second load gives the same title and names, and the two saved
// files are the same bytes.

#include "FuzzSupport.h"

#include "base/Exceptions.h"
#include "datamodel/Zav2Dat.h"

namespace {

// Larger data sets are read but not saved and read again: under the
// sanitizers their round trip takes longer than one input may.
constexpr int64_t MaxRoundTripCells = 1 << 20;

std::vector<std::string> Names(const zav::TZav2Dat &data)
{
    std::vector<std::string> names;
    for (int32_t i = 1; i <= data.GetVariableCount(); ++i)
        names.push_back(data.GetVarName(i));
    return names;
}

// Saves a data set and returns the bytes written.
std::string Saved(zav::TZav2Dat &data, const std::string &name)
{
    const auto file = zavfuzz::Env().Folder.File(name);
    FUZZ_CHECK(data.WriteDataFile(file.string(), 2));
    data.UnlockFile();
    return zavfuzz::ReadScratch(file);
}

void LoadSaveLoad(const std::filesystem::path &input)
{
    zav::TZav2Dat first;
    first.ReadOnly = 1;
    try {
        first.LoadFromFile(input.string());
    } catch (const zav::Exception &) {
        FUZZ_CHECK(first.GetVariableCount() == 0);
        return;
    }
    if (first.GetVariableCount() == 0 ||
        static_cast<int64_t>(first.GetVariableCount()) * first.GetCaseCount() > MaxRoundTripCells)
        return;
    const std::string once = Saved(first, "once.zav");

    zav::TZav2Dat second;
    second.ReadOnly = 1;
    try {
        second.LoadFromFile(zavfuzz::Env().Folder.File("once.zav").string());
    } catch (const zav::Exception &) {
        FUZZ_CHECK(!"a file the program saved loads again");
    }
    FUZZ_CHECK(second.Title == first.Title);
    FUZZ_CHECK(Names(second) == Names(first));
    FUZZ_CHECK(Saved(second, "twice.zav") == once);
}

// The program's settings with the grouped reading of version 1 off or
// on, made once and lent to the program for each input: opening a store
// for every input took as long as reading most inputs.
class LentSettings {
public:
    explicit LentSettings(bool grouped) : m_store(Store(grouped)) { std::swap(zav::AppSettings, m_store); }
    ~LentSettings() { std::swap(zav::AppSettings, m_store); }
    LentSettings(const LentSettings &) = delete;
    LentSettings &operator=(const LentSettings &) = delete;

private:
    static std::unique_ptr<zav::TPlxIniFile> &Store(bool grouped)
    {
        static std::unique_ptr<zav::TPlxIniFile> stores[2];
        std::unique_ptr<zav::TPlxIniFile> &store = stores[grouped ? 1 : 0];
        if (!store) {
            zavfuzz::UseSettings(grouped ? "grouped.store" : "plain.store", grouped);
            store = std::move(zav::AppSettings);
        }
        return store;
    }

    std::unique_ptr<zav::TPlxIniFile> &m_store;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    zavfuzz::Env();
    const zavfuzz::GrowthLimit limit(size);
    const auto input = zavfuzz::WriteScratch("input.zav", zavfuzz::Bytes(data, size));
    for (const bool grouped : {false, true}) {
        const LentSettings settings(grouped);
        try {
            LoadSaveLoad(input);
        } catch (const zav::Exception &) {
        }
    }
    return 0;
}
