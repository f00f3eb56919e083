#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Exceptions.h"

namespace zav {

// Raised when the settings file cannot be written.
class ERegistryException : public Exception {
public:
    using Exception::Exception;
};

enum class TRegValueType { String, ExpandString, Integer, Binary };

struct TRegValue {
    TRegValueType Type = TRegValueType::String;
    std::string Text;           // String and ExpandString
    int32_t Number = 0;         // Integer
    std::vector<uint8_t> Bytes; // Binary

    static TRegValue FromString(const std::string &text);
    static TRegValue FromInteger(int32_t number);
    static TRegValue FromBinary(std::vector<uint8_t> bytes);
};

// The program's settings store: a tree of keys, addressed by paths with
// backslashes ("Software\Dravikon\Zavina\WindowsInfo"), each key holding
// named values of type string, integer or binary. Key and value names are
// matched without regard to case (ASCII letters) and keep the spelling
// they were created with; listings come in creation order.
//
// The whole tree lives in one text file. Every change rewrites the file
// through a temporary file and a rename, so a reader never sees half a
// file. What the store takes from the file is bounded: key names of 255
// bytes, value names of 16,383, values of 64 KiB, the file's first MiB;
// the rest is skipped, and writing past these bounds raises
// ERegistryException. All stores opened on one file inside the process share one tree,
// and every operation first takes up a newer file written by another
// process, so a write is seen by the next read anywhere.
class TRegistryStore {
public:
    // The store kept in the given file, shared with every other store
    // opened on the same file in this process. The file need not exist.
    static std::shared_ptr<TRegistryStore> Open(const std::filesystem::path &file);

    // $XDG_CONFIG_HOME/Dravikon/Zavina/settings.ini ($HOME/.config when
    // XDG_CONFIG_HOME is not set).
    static std::filesystem::path DefaultFile();

    const std::filesystem::path &File() const;

    bool KeyExists(const std::string &key) const;
    void CreateKey(const std::string &key);
    // Removes the key with its values and all keys below it; false when
    // there was no such key.
    bool DeleteKey(const std::string &key);
    std::vector<std::string> SubKeyNames(const std::string &key) const;

    std::vector<std::string> ValueNames(const std::string &key) const;
    bool ValueExists(const std::string &key, const std::string &name) const;
    std::optional<TRegValue> ReadValue(const std::string &key, const std::string &name) const;
    // Creates the key when absent.
    void WriteValue(const std::string &key, const std::string &name, const TRegValue &value);
    bool DeleteValue(const std::string &key, const std::string &name);

    ~TRegistryStore();
    TRegistryStore(const TRegistryStore &) = delete;
    TRegistryStore &operator=(const TRegistryStore &) = delete;

    struct Impl;

private:
    explicit TRegistryStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

} // namespace zav
