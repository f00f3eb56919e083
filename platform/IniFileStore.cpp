/*
 * Stores named values in sections of an INI file and keeps nothing but the path between calls.
 * Each read parses the whole file again; each change loads it, alters the list of sections and
 * writes the whole file back. Names match without regard to ASCII case, and the spelling and order
 * first found in the file are kept. Comments and lines that are not understood are skipped on
 * loading, so they do not come back on saving.
 */
#include "platform/IniFileStore.h"

#include "platform/AtomicFile.h"

#include <algorithm>
#include <fstream>
#include <unordered_map>
#include <unordered_set>

namespace zav {

namespace {

// Changes ASCII letters only, whatever the locale, so the bytes of UTF-8 characters stay as they
// are.
char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameName(const std::string &a, const std::string &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) { return lower(x) == lower(y); });
}

// Map key for a name. It has to fold just as sameName does, or load could keep two entries of
// which findByName reaches only the first.
std::string folded(std::string s)
{
    for (char &c : s)
        c = lower(c);
    return s;
}

std::string trimmed(const std::string &s)
{
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

// Serves sections and entries alike, as both have a Name; gives the first match or the end of the
// list.
template <typename List>
auto findByName(List &list, const std::string &name)
{
    return std::find_if(list.begin(), list.end(), [&](const auto &item) { return sameName(item.Name, name); });
}

} // namespace

TIniFileStore::TIniFileStore(std::filesystem::path file) : m_file(std::move(file)) {}

// Names are looked up through maps of their folded spelling, so that a file
// of many sections or values reads in time linear in its size.
std::vector<TIniFileStore::Section> TIniFileStore::load() const
{
    std::vector<Section> sections;
    // Binary mode gives the same bytes on every platform; the "\r" of a Windows line end is taken
    // off below.
    std::ifstream in(m_file, std::ios::binary);
    // A file that cannot be opened reads as an empty store, so a first Write needs no file to
    // exist.
    if (!in)
        return sections;
    std::unordered_map<std::string, std::size_t> sectionIndex;
    // Runs parallel to sections: the same index gives the names already seen in that section.
    std::vector<std::unordered_set<std::string>> entryNames;
    std::string line;
    std::size_t current = 0;
    bool inSection = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::string t = trimmed(line);
        if (t.empty() || t[0] == ';')
            continue;
        if (t[0] == '[') {
            const auto close = t.find(']');
            // "[ Main ] x" gives "Main": text after the bracket is ignored, and without a closing
            // bracket the rest of the line is the name.
            const std::string name = trimmed(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
            // A repeated header adds no section; its entries go on in the one already found.
            const auto [it, added] = sectionIndex.try_emplace(folded(name), sections.size());
            if (added) {
                sections.push_back(Section{name, {}});
                entryNames.emplace_back();
            }
            current = it->second;
            inSection = true;
            continue;
        }
        const auto eq = t.find('=');
        // Skips entries ahead of the first header and lines without "=".
        if (!inSection || eq == std::string::npos)
            continue;
        const std::string name = trimmed(t.substr(0, eq));
        // The first of several equal names wins. The split is at the first "=", so "Key = a=b"
        // gives the name "Key" and the value " a=b", whose leading space stays; trailing blanks
        // went with the trimming of the line.
        if (entryNames[current].insert(folded(name)).second)
            sections[current].Entries.push_back(Entry{name, t.substr(eq + 1)});
    }
    return sections;
}

void TIniFileStore::save(const std::vector<Section> &sections) const
{
    std::string out;
    for (const Section &s : sections) {
        // Puts an empty line between sections, but none before the first.
        if (!out.empty())
            out += "\r\n";
        out += "[" + s.Name + "]\r\n";
        for (const Entry &e : s.Entries)
            out += e.Name + "=" + e.Value + "\r\n";
    }
    WriteFileAtomically(m_file, out);
}

std::optional<std::string> TIniFileStore::Read(const std::string &section, const std::string &name) const
{
    // Held in a variable because the iterators below point into it.
    auto sections = load();
    auto s = findByName(sections, section);
    if (s == sections.end())
        return std::nullopt;
    auto e = findByName(s->Entries, name);
    if (e == s->Entries.end())
        return std::nullopt;
    return e->Value;
}

void TIniFileStore::Write(const std::string &section, const std::string &name, const std::string &value)
{
    // A line break inside a value would start a new line of the file.
    std::string clean = value;
    // Each character is replaced on its own, so "\r\n" becomes two spaces.
    std::replace(clean.begin(), clean.end(), '\r', ' ');
    std::replace(clean.begin(), clean.end(), '\n', ' ');
    auto sections = load();
    auto s = findByName(sections, section);
    if (s == sections.end()) {
        sections.push_back(Section{section, {}});
        // Taken anew, since push_back may move the elements and the old iterator no longer counts.
        s = sections.end() - 1;
    }
    auto e = findByName(s->Entries, name);
    if (e == s->Entries.end())
        s->Entries.push_back(Entry{name, clean});
    else
        e->Value = clean;
    // An existing entry keeps its place and the spelling of its name; a new one goes to the end of
    // its section.
    save(sections);
}

std::vector<std::string> TIniFileStore::SectionNames() const
{
    std::vector<std::string> names;
    for (const Section &s : load())
        names.push_back(s.Name);
    return names;
}

std::vector<std::string> TIniFileStore::ValueNames(const std::string &section) const
{
    std::vector<std::string> names;
    auto sections = load();
    auto s = findByName(sections, section);
    // An unknown section gives an empty list, the same as a section without entries.
    if (s != sections.end())
        for (const Entry &e : s->Entries)
            names.push_back(e.Name);
    return names;
}

bool TIniFileStore::SectionExists(const std::string &section) const
{
    auto sections = load();
    return findByName(sections, section) != sections.end();
}

void TIniFileStore::EraseSection(const std::string &section)
{
    auto sections = load();
    auto s = findByName(sections, section);
    // With nothing to erase, the file is not rewritten.
    if (s == sections.end())
        return;
    sections.erase(s);
    save(sections);
}

void TIniFileStore::DeleteValue(const std::string &section, const std::string &name)
{
    auto sections = load();
    auto s = findByName(sections, section);
    if (s == sections.end())
        return;
    auto e = findByName(s->Entries, name);
    if (e == s->Entries.end())
        return;
    // The section stays, even when this was its last entry.
    s->Entries.erase(e);
    save(sections);
}

} // namespace zav
