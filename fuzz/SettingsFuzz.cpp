// The settings store: its file read in registry mode (every section and
// value listed, a value written, everything read again unchanged) and in
// ini-file mode; and, with the file as the program's settings, every kind
// of variable can still be made.

#include "FuzzSupport.h"

#include "base/Exceptions.h"
#include "base/Utf8.h"
#include "datamodel/Zav2Dat.h"
#include "datamodel/ZavVarType.h"
#include "platform/IniFileStore.h"

#include <map>

namespace {

using TListing = std::map<std::string, std::vector<std::string>>;

TListing Listing(const zav::TPlxIniFile &settings)
{
    TListing listing;
    for (const std::string &section : settings.ReadSections())
        listing[section] = settings.ReadSectionValues(section);
    return listing;
}

// The listing without the section the target writes to.
TListing ListingBeside(const zav::TPlxIniFile &settings, const std::string &written)
{
    TListing listing = Listing(settings);
    std::erase_if(listing, [&](const auto &entry) { return zav::SameTextIgnoreCase(entry.first, written); });
    return listing;
}

void RegistryMode(const std::filesystem::path &file)
{
    zav::TPlxIniFile settings(zav::AppSettingsKey, zav::TPlxIniFile::RegistryMode, file);
    const TListing before = ListingBeside(settings, "FuzzWritten");
    settings.WriteString("FuzzWritten", "Value", "x");
    FUZZ_CHECK(ListingBeside(settings, "FuzzWritten") == before);
    FUZZ_CHECK(settings.ReadString("fuzzwritten", "VALUE", "") == "x");
}

void IniMode(const std::filesystem::path &file)
{
    zav::TIniFileStore ini(file);
    for (const std::string &section : ini.SectionNames())
        for (const std::string &name : ini.ValueNames(section))
            FUZZ_CHECK(ini.Read(section, name).has_value());
    ini.Write("FuzzWritten", "Value", "x");
    FUZZ_CHECK(ini.Read("fuzzwritten", "VALUE") == std::optional<std::string>("x"));
}

// Variables read their decimals from the settings; a damaged value must
// not keep any of them from being made.
void EveryVariableType(const std::filesystem::path &file)
{
    try {
        zav::CreateAppSettings(file);
    } catch (const zav::Exception &) {
        return;
    }
    zav::TZav2Dat data;
    try {
        for (int type = zav::vtAngles; type <= zav::vtSubgroup; ++type)
            FUZZ_CHECK(data.AddVariable(type, "v") != nullptr);
    } catch (const zav::Exception &) {
        FUZZ_CHECK(!"every kind of variable can be made, whatever the settings hold");
    }
    zav::FreeAppSettings();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    zavfuzz::Env();
    const zavfuzz::GrowthLimit limit(size);
    const std::string bytes = zavfuzz::Bytes(data, size);
    try {
        RegistryMode(zavfuzz::WriteScratch("registry.ini", bytes));
    } catch (const zav::Exception &) {
    }
    EveryVariableType(zavfuzz::WriteScratch("registry.ini", bytes));
    try {
        IniMode(zavfuzz::WriteScratch("plain.ini", bytes));
    } catch (const zav::Exception &) {
    }
    return 0;
}
