#include "platform/RegistryStore.h"

#include "base/StrFormat.h"
#include "platform/AtomicFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <map>
#include <unordered_map>
#include <mutex>

namespace zav {

TRegValue TRegValue::FromString(const std::string &text)
{
    TRegValue v;
    v.Type = TRegValueType::String;
    v.Text = text;
    return v;
}

TRegValue TRegValue::FromInteger(int32_t number)
{
    TRegValue v;
    v.Type = TRegValueType::Integer;
    v.Number = number;
    return v;
}

TRegValue TRegValue::FromBinary(std::vector<uint8_t> bytes)
{
    TRegValue v;
    v.Type = TRegValueType::Binary;
    v.Bytes = std::move(bytes);
    return v;
}

namespace {

// Bounds far above what the program writes (paths, placements, options:
// a few kilobytes each, tens of kilobytes in all), so that no file costs
// much more than the program's own: a key name of 255 bytes and a value
// name of 16,383, as the platform's registry has them, a value of 64 KiB,
// and the first MiB of the file. A name or value past them is skipped as
// the file is read, as is every line after its first MiB; a write past
// them fails as the registry's would.
constexpr std::size_t MaxKeyNameBytes = 255;
constexpr std::size_t MaxValueNameBytes = 16383;
constexpr std::size_t MaxValueBytes = std::size_t{64} << 10;
constexpr std::size_t MaxFileBytes = std::size_t{1} << 20;

std::string fold(const std::string &s)
{
    std::string r = s;
    for (char &c : r)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return r;
}

// "A\\B\" and "\A\B" both become "A\B"; control characters cannot be part
// of a key name because the file keeps one key header per line, and no name
// is longer than the registry's.
std::string normaliseKey(const std::string &key)
{
    std::string result;
    std::string part;
    auto flush = [&] {
        if (part.empty())
            return;
        if (part.size() > MaxKeyNameBytes)
            throw ERegistryException(Format("Invalid settings key name \"%s...\"", key.substr(0, 80)));
        if (!result.empty())
            result += '\\';
        result += part;
        part.clear();
    };
    for (char c : key) {
        if (static_cast<unsigned char>(c) < 0x20)
            throw ERegistryException(Format("Invalid settings key name \"%s\"", key));
        if (c == '\\')
            flush();
        else
            part += c;
    }
    flush();
    return result;
}

std::string parentOf(const std::string &key)
{
    const auto p = key.rfind('\\');
    return p == std::string::npos ? std::string() : key.substr(0, p);
}

const char hexDigits[] = "0123456789abcdef";

// Names and texts are written between double quotes with backslash
// escapes, so that any byte survives the line-based file.
std::string escape(const std::string &s)
{
    std::string r;
    r.reserve(s.size() + 2);
    for (char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        switch (ch) {
        case '\\': r += "\\\\"; break;
        case '"': r += "\\\""; break;
        case '\n': r += "\\n"; break;
        case '\r': r += "\\r"; break;
        case '\t': r += "\\t"; break;
        default:
            if (c < 0x20 || c == 0x7f) {
                r += "\\x";
                r += hexDigits[c >> 4];
                r += hexDigits[c & 15];
            } else {
                r += ch;
            }
        }
    }
    return r;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads a quoted text starting at pos (which must hold the opening quote);
// pos ends after the closing quote. False on a malformed text.
bool unquote(const std::string &line, std::size_t &pos, std::string &out)
{
    if (pos >= line.size() || line[pos] != '"')
        return false;
    ++pos;
    out.clear();
    while (pos < line.size()) {
        const char c = line[pos++];
        if (c == '"')
            return true;
        if (c != '\\') {
            out += c;
            continue;
        }
        if (pos >= line.size())
            return false;
        const char e = line[pos++];
        switch (e) {
        case '\\': out += '\\'; break;
        case '"': out += '"'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'x': {
            if (pos + 2 > line.size())
                return false;
            const int hi = hexValue(line[pos]);
            const int lo = hexValue(line[pos + 1]);
            if (hi < 0 || lo < 0)
                return false;
            out += static_cast<char>(hi * 16 + lo);
            pos += 2;
            break;
        }
        default: return false;
        }
    }
    return false;
}

bool fitsRegistry(const std::string &name, const TRegValue &value)
{
    return name.size() <= MaxValueNameBytes && value.Text.size() <= MaxValueBytes &&
           value.Bytes.size() <= MaxValueBytes;
}

struct StoredValue {
    std::string Name;
    TRegValue Value;
};

// One key of the tree. A key keeps only its own name, so a deep path costs
// its length once, not once per level; children and values are found
// through maps of their case-folded names.
struct KeyNode {
    std::string Name; // as first created; empty for the root
    std::vector<std::size_t> Children; // creation order
    std::unordered_map<std::string, std::size_t> ChildIndex;
    std::vector<StoredValue> Values; // creation order
    std::unordered_map<std::string, std::size_t> ValueIndex;
};

constexpr std::size_t RootNode = 0;
constexpr std::size_t NoNode = static_cast<std::size_t>(-1);

// Calls visit(part) for every backslash-separated part of a normalised path.
template <typename Visit>
void forEachPart(const std::string &path, Visit &&visit)
{
    std::size_t start = 0;
    while (start < path.size()) {
        std::size_t end = path.find('\\', start);
        if (end == std::string::npos)
            end = path.size();
        visit(path.substr(start, end - start));
        start = end + 1;
    }
}

struct FileSignature {
    bool Exists = false;
    dev_t Device = 0;
    ino_t Inode = 0;
    off_t Size = 0;
    long long ModifiedNs = 0;
    long long ChangedNs = 0;

    bool operator==(const FileSignature &) const = default;
};

FileSignature signatureOf(const std::filesystem::path &file)
{
    FileSignature sig;
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0)
        return sig;
    sig.Exists = true;
    sig.Device = st.st_dev;
    sig.Inode = st.st_ino;
    sig.Size = st.st_size;
    sig.ModifiedNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    sig.ChangedNs = static_cast<long long>(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec;
    return sig;
}

void appendValueLine(std::string &out, const StoredValue &v)
{
    out += '"' + escape(v.Name) + "\"=";
    switch (v.Value.Type) {
    case TRegValueType::String: out += "sz:\"" + escape(v.Value.Text) + '"'; break;
    case TRegValueType::ExpandString: out += "expand:\"" + escape(v.Value.Text) + '"'; break;
    case TRegValueType::Integer: out += "int:" + std::to_string(v.Value.Number); break;
    case TRegValueType::Binary:
        out += "hex:";
        for (uint8_t b : v.Value.Bytes) {
            out += hexDigits[b >> 4];
            out += hexDigits[b & 15];
        }
        break;
    }
    out += "\n";
}

} // namespace

// The tree in one arena: node 0 is the root, which exists as a key of its
// own only once something created it (values at the root, or CreateKey("")).
struct TRegistryStore::Impl {
    std::filesystem::path File;
    std::vector<KeyNode> Nodes = std::vector<KeyNode>(1);
    bool RootCreated = false;
    FileSignature Loaded;
    bool LoadedOnce = false;

    // Takes up a file written by someone else since the last look.
    void refresh()
    {
        const FileSignature now = signatureOf(File);
        if (LoadedOnce && now == Loaded)
            return;
        clear();
        if (now.Exists)
            parse(readFileStart(static_cast<std::size_t>(now.Size)));
        Loaded = now;
        LoadedOnce = true;
    }

    void clear()
    {
        Nodes.assign(1, KeyNode{});
        RootCreated = false;
    }

    // The whole lines of the file's first MaxFileBytes (of its size bytes).
    std::string readFileStart(std::size_t size) const
    {
        std::ifstream in(File, std::ios::binary);
        std::string text(std::min(size, MaxFileBytes), '\0');
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        text.resize(static_cast<std::size_t>(in.gcount()));
        if (text.size() == MaxFileBytes)
            text.resize(text.rfind('\n') + 1);
        return text;
    }

    // Lines that cannot be read are skipped: a damaged settings file loses
    // those values, never the program.
    void parse(const std::string &text)
    {
        std::size_t lineStart = 0;
        std::size_t current = NoNode;
        while (lineStart < text.size()) {
            std::size_t lineEnd = text.find('\n', lineStart);
            if (lineEnd == std::string::npos)
                lineEnd = text.size();
            std::string line = text.substr(lineStart, lineEnd - lineStart);
            lineStart = lineEnd + 1;
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (line.empty() || line[0] == ';')
                continue;
            if (line[0] == '[') {
                current = NoNode;
                const auto close = line.rfind(']');
                if (close == std::string::npos || close == 0)
                    continue;
                try {
                    current = ensureKey(normaliseKey(line.substr(1, close - 1)));
                } catch (const ERegistryException &) {
                }
                continue;
            }
            if (current != NoNode)
                parseValueLine(line, Nodes[current]);
        }
    }

    static void parseValueLine(const std::string &line, KeyNode &key)
    {
        std::size_t pos = 0;
        std::string name;
        if (!unquote(line, pos, name) || pos >= line.size() || line[pos] != '=')
            return;
        ++pos;
        const auto colon = line.find(':', pos);
        if (colon == std::string::npos)
            return;
        const std::string type = line.substr(pos, colon - pos);
        pos = colon + 1;
        TRegValue value;
        if (type == "sz" || type == "expand") {
            if (!unquote(line, pos, value.Text))
                return;
            value.Type = type == "sz" ? TRegValueType::String : TRegValueType::ExpandString;
        } else if (type == "int") {
            char *end = nullptr;
            errno = 0;
            const long long n = std::strtoll(line.c_str() + pos, &end, 10);
            if (errno != 0 || end == line.c_str() + pos || *end != '\0' || n < INT32_MIN || n > INT32_MAX)
                return;
            value = TRegValue::FromInteger(static_cast<int32_t>(n));
        } else if (type == "hex") {
            const std::string digits = line.substr(pos);
            if (digits.size() % 2 != 0)
                return;
            std::vector<uint8_t> bytes;
            for (std::size_t i = 0; i < digits.size(); i += 2) {
                const int hi = hexValue(digits[i]);
                const int lo = hexValue(digits[i + 1]);
                if (hi < 0 || lo < 0)
                    return;
                bytes.push_back(static_cast<uint8_t>(hi * 16 + lo));
            }
            value = TRegValue::FromBinary(std::move(bytes));
        } else {
            return;
        }
        if (fitsRegistry(name, value))
            setValue(key, name, value);
    }

    // Keys in depth-first order, children in creation order. A key without
    // values that has children needs no header of its own: its first
    // child's header, which follows at once, recreates it in the same place.
    // So a deep path is written once, not once per level.
    std::string serialise() const
    {
        std::string out = "; Zavina settings\n";
        if (RootCreated)
            appendKey(out, "", Nodes[RootNode]);
        struct Visit {
            std::size_t Node;
            std::size_t PathLength;
        };
        std::vector<Visit> pending;
        const auto pushChildren = [&](std::size_t node, std::size_t pathLength) {
            const auto &children = Nodes[node].Children;
            for (auto it = children.rbegin(); it != children.rend(); ++it)
                pending.push_back(Visit{*it, pathLength});
        };
        pushChildren(RootNode, 0);
        std::string path;
        while (!pending.empty()) {
            const Visit visit = pending.back();
            pending.pop_back();
            path.resize(visit.PathLength);
            if (!path.empty())
                path += '\\';
            const KeyNode &node = Nodes[visit.Node];
            path += node.Name;
            if (!node.Values.empty() || node.Children.empty())
                appendKey(out, path, node);
            pushChildren(visit.Node, path.size());
        }
        return out;
    }

    static void appendKey(std::string &out, const std::string &path, const KeyNode &node)
    {
        out += "\n[" + path + "]\n";
        for (const StoredValue &v : node.Values)
            appendValueLine(out, v);
    }

    void save()
    {
        try {
            WriteFileAtomically(File, serialise());
        } catch (const EInOutError &e) {
            throw ERegistryException(e.what());
        }
        Loaded = signatureOf(File);
    }

    // Runs a change and writes it; when writing fails the tree is put back
    // as it was.
    template <typename Change>
    auto change(Change &&apply)
    {
        refresh();
        const std::vector<KeyNode> before = Nodes;
        const bool rootBefore = RootCreated;
        auto result = apply();
        try {
            save();
        } catch (...) {
            Nodes = before;
            RootCreated = rootBefore;
            throw;
        }
        return result;
    }

    // The node of a normalised path, or NoNode.
    std::size_t findKey(const std::string &path) const
    {
        if (path.empty())
            return RootCreated ? RootNode : NoNode;
        std::size_t node = RootNode;
        forEachPart(path, [&](const std::string &part) {
            if (node == NoNode)
                return;
            const auto &index = Nodes[node].ChildIndex;
            const auto it = index.find(fold(part));
            node = it == index.end() ? NoNode : it->second;
        });
        return node;
    }

    // The node of a normalised path, created with its parents when absent.
    std::size_t ensureKey(const std::string &path)
    {
        if (path.empty()) {
            RootCreated = true;
            return RootNode;
        }
        std::size_t node = RootNode;
        forEachPart(path, [&](const std::string &part) {
            const auto [it, added] = Nodes[node].ChildIndex.try_emplace(fold(part), Nodes.size());
            if (added) {
                Nodes[node].Children.push_back(it->second);
                Nodes.push_back(KeyNode{part, {}, {}, {}, {}});
            }
            node = it->second;
        });
        return node;
    }

    // Removes a key below the root with everything under it; the arena is
    // rebuilt from the keys that remain.
    void removeKey(const std::string &path)
    {
        const std::size_t parent = findKey(parentOf(path));
        const std::size_t node = findKey(path);
        KeyNode &p = Nodes[parent == NoNode ? RootNode : parent];
        std::erase(p.Children, node);
        std::erase_if(p.ChildIndex, [&](const auto &entry) { return entry.second == node; });
        compact();
    }

    void compact()
    {
        std::vector<KeyNode> kept;
        kept.reserve(Nodes.size());
        kept.push_back(std::move(Nodes[RootNode]));
        for (std::size_t next = 0; next < kept.size(); ++next) {
            for (std::size_t i = 0; i < kept[next].Children.size(); ++i) {
                const std::size_t moved = kept.size();
                kept.push_back(std::move(Nodes[kept[next].Children[i]]));
                kept[next].ChildIndex[fold(kept[moved].Name)] = moved;
                kept[next].Children[i] = moved;
            }
        }
        Nodes = std::move(kept);
    }

    static StoredValue *findValue(KeyNode &key, const std::string &name)
    {
        const auto it = key.ValueIndex.find(fold(name));
        return it == key.ValueIndex.end() ? nullptr : &key.Values[it->second];
    }

    static void setValue(KeyNode &key, const std::string &name, const TRegValue &value)
    {
        const auto [it, added] = key.ValueIndex.try_emplace(fold(name), key.Values.size());
        if (added)
            key.Values.push_back(StoredValue{name, value});
        else
            key.Values[it->second].Value = value;
    }

    static void eraseValue(KeyNode &key, const std::string &name)
    {
        const auto it = key.ValueIndex.find(fold(name));
        if (it == key.ValueIndex.end())
            return;
        key.Values.erase(key.Values.begin() + static_cast<std::ptrdiff_t>(it->second));
        key.ValueIndex.clear();
        for (std::size_t i = 0; i < key.Values.size(); ++i)
            key.ValueIndex.emplace(fold(key.Values[i].Name), i);
    }
};

namespace {

std::mutex &registryMutex()
{
    static std::mutex m;
    return m;
}

std::map<std::string, std::weak_ptr<TRegistryStore>> &openStores()
{
    static std::map<std::string, std::weak_ptr<TRegistryStore>> stores;
    return stores;
}

} // namespace

TRegistryStore::TRegistryStore(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

TRegistryStore::~TRegistryStore() = default;

std::shared_ptr<TRegistryStore> TRegistryStore::Open(const std::filesystem::path &file)
{
    const std::filesystem::path absolute = std::filesystem::weakly_canonical(std::filesystem::absolute(file));
    std::lock_guard<std::mutex> lock(registryMutex());
    auto &slot = openStores()[absolute.string()];
    if (auto existing = slot.lock())
        return existing;
    auto impl = std::make_unique<Impl>();
    impl->File = absolute;
    std::shared_ptr<TRegistryStore> store(new TRegistryStore(std::move(impl)));
    slot = store;
    return store;
}

std::filesystem::path TRegistryStore::DefaultFile()
{
    std::filesystem::path base;
    if (const char *xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        base = xdg;
    else if (const char *home = std::getenv("HOME"); home && *home)
        base = std::filesystem::path(home) / ".config";
    else
        base = std::filesystem::current_path();
    return base / "Dravikon" / "Zavina" / "settings.ini";
}

const std::filesystem::path &TRegistryStore::File() const
{
    return m_impl->File;
}

bool TRegistryStore::KeyExists(const std::string &key) const
{
    m_impl->refresh();
    return m_impl->findKey(normaliseKey(key)) != NoNode;
}

void TRegistryStore::CreateKey(const std::string &key)
{
    const std::string path = normaliseKey(key);
    m_impl->refresh();
    if (m_impl->findKey(path) != NoNode)
        return;
    m_impl->change([&] {
        m_impl->ensureKey(path);
        return true;
    });
}

bool TRegistryStore::DeleteKey(const std::string &key)
{
    const std::string path = normaliseKey(key);
    m_impl->refresh();
    if (m_impl->findKey(path) == NoNode)
        return false;
    return m_impl->change([&] {
        if (path.empty())
            m_impl->clear();
        else
            m_impl->removeKey(path);
        return true;
    });
}

std::vector<std::string> TRegistryStore::SubKeyNames(const std::string &key) const
{
    const std::string path = normaliseKey(key);
    m_impl->refresh();
    const std::size_t node = path.empty() ? RootNode : m_impl->findKey(path);
    std::vector<std::string> names;
    if (node != NoNode)
        for (std::size_t child : m_impl->Nodes[node].Children)
            names.push_back(m_impl->Nodes[child].Name);
    return names;
}

std::vector<std::string> TRegistryStore::ValueNames(const std::string &key) const
{
    m_impl->refresh();
    std::vector<std::string> names;
    if (const std::size_t node = m_impl->findKey(normaliseKey(key)); node != NoNode)
        for (const StoredValue &v : m_impl->Nodes[node].Values)
            names.push_back(v.Name);
    return names;
}

bool TRegistryStore::ValueExists(const std::string &key, const std::string &name) const
{
    return ReadValue(key, name).has_value();
}

std::optional<TRegValue> TRegistryStore::ReadValue(const std::string &key, const std::string &name) const
{
    m_impl->refresh();
    const std::size_t node = m_impl->findKey(normaliseKey(key));
    if (node == NoNode)
        return std::nullopt;
    if (StoredValue *v = Impl::findValue(m_impl->Nodes[node], name))
        return v->Value;
    return std::nullopt;
}

void TRegistryStore::WriteValue(const std::string &key, const std::string &name, const TRegValue &value)
{
    const std::string path = normaliseKey(key);
    if (!fitsRegistry(name, value))
        throw ERegistryException(Format("The setting \"%s\" is too long to be stored", name.substr(0, 80)));
    m_impl->change([&] {
        Impl::setValue(m_impl->Nodes[m_impl->ensureKey(path)], name, value);
        return true;
    });
}

bool TRegistryStore::DeleteValue(const std::string &key, const std::string &name)
{
    const std::string path = normaliseKey(key);
    m_impl->refresh();
    const std::size_t node = m_impl->findKey(path);
    if (node == NoNode || !Impl::findValue(m_impl->Nodes[node], name))
        return false;
    return m_impl->change([&] {
        Impl::eraseValue(m_impl->Nodes[m_impl->findKey(path)], name);
        return true;
    });
}

} // namespace zav
