#pragma once

#include "platform/Canvas.h"
#include "platform/IniFileStore.h"
#include "platform/RegistryStore.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace zav {

// The program's one door to its persistent settings: typed values grouped
// in sections, read and written at the point of use with no cache, so a
// value written anywhere is seen by the next read anywhere else.
//
// Registry mode (Mode 1) works on a key of the settings store; sections
// are subkeys of that key, the empty section is the key itself. Any other
// mode works on a plain ini file named by FileName.
class TPlxIniFile {
public:
    static constexpr uint8_t RegistryMode = 1;

    // Registry mode: FileName is the key path ("Software\Dravikon\Zavina"),
    // created when absent in the store kept in storeFile. Ini mode:
    // FileName is the ini file and storeFile is not used.
    TPlxIniFile(const std::string &FileName, uint8_t Mode,
                const std::filesystem::path &storeFile = TRegistryStore::DefaultFile());

    uint8_t Mode() const { return m_mode; }
    bool IsRegistryMode() const { return m_mode == RegistryMode; }
    // The key path in registry mode, the ini file's name otherwise. Units
    // that keep their own keys build them below this path.
    std::string GetFileName() const { return m_fileName; }
    // The store behind registry mode (null in ini mode), for units that
    // keep their own keys below GetFileName().
    std::shared_ptr<TRegistryStore> Store() const { return m_store; }

    std::string ReadString(const std::string &Section, const std::string &Ident, const std::string &Default) const;
    void WriteString(const std::string &Section, const std::string &Ident, const std::string &Value);
    // A value stored as a number is returned as it is; one stored as text
    // is converted from decimal and raises EConvertError ("'%s' is not a
    // valid integer value") when it is not a decimal integer.
    int32_t ReadInteger(const std::string &Section, const std::string &Ident, int32_t Default) const;
    void WriteInteger(const std::string &Section, const std::string &Ident, int32_t Value);
    bool ReadBool(const std::string &Section, const std::string &Ident, bool Default) const;
    void WriteBool(const std::string &Section, const std::string &Ident, bool Value);
    // Stored as "%s,%d,%d,%s": name, size, colour (signed) and the style
    // set in brackets ("[fsBold,fsItalic]"). An empty or absent value
    // leaves Font as it is.
    void ReadFont(const std::string &Section, const std::string &Ident, TFont &Font) const;
    void WriteFont(const std::string &Section, const std::string &Ident, const TFont &Font);

    std::vector<std::string> ReadSections() const;
    std::vector<std::string> ReadSection(const std::string &Section) const;
    // "name=value" lines for the text and integer values of a section in
    // listing order; empty texts and binary values give no line.
    std::vector<std::string> ReadSectionValues(const std::string &Section) const;

    bool SectionExists(const std::string &Section) const;
    bool ValueExists(const std::string &Section, const std::string &Ident) const;
    void EraseSection(const std::string &Section);
    void DeleteKey(const std::string &Section, const std::string &Ident);

private:
    std::string keyOf(const std::string &Section) const;

    uint8_t m_mode;
    std::string m_fileName;
    std::shared_ptr<TRegistryStore> m_store; // registry mode
    std::unique_ptr<TIniFileStore> m_ini;    // ini mode
};

// The key under which the program keeps its settings.
inline constexpr const char *AppSettingsKey = "Software\\Dravikon\\Zavina";

// The program's settings, null until start-up creates them.
extern std::unique_ptr<TPlxIniFile> AppSettings;

// Creates AppSettings in registry mode on AppSettingsKey in the given store
// file (the user's settings file by default), replacing any earlier one.
void CreateAppSettings(const std::filesystem::path &storeFile = TRegistryStore::DefaultFile());
void FreeAppSettings();

} // namespace zav
