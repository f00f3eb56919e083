#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zav {

// A plain ini file ("[Section]" lines followed by "Name=Value" lines) read
// and written at every call, as the settings store's file mode needs.
// Section and value names are matched without regard to case (ASCII
// letters); all values are text. Every write replaces the file atomically
// (CR LF line ends); a missing file reads as empty.
class TIniFileStore {
public:
    explicit TIniFileStore(std::filesystem::path file);

    const std::filesystem::path &File() const { return m_file; }

    std::optional<std::string> Read(const std::string &section, const std::string &name) const;
    void Write(const std::string &section, const std::string &name, const std::string &value);
    std::vector<std::string> SectionNames() const;
    std::vector<std::string> ValueNames(const std::string &section) const;
    bool SectionExists(const std::string &section) const;
    void EraseSection(const std::string &section);
    void DeleteValue(const std::string &section, const std::string &name);

private:
    struct Entry {
        std::string Name;
        std::string Value;
    };
    struct Section {
        std::string Name;
        std::vector<Entry> Entries;
    };

    std::vector<Section> load() const;
    void save(const std::vector<Section> &sections) const;

    std::filesystem::path m_file;
};

} // namespace zav
