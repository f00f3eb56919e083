/*
 * Keeps typed settings in one of two back ends, a registry-like store or an ini file, chosen once
 * by the constructor. Only the matching one of m_store and m_ini is set, so each access first asks
 * IsRegistryMode. In registry mode keyOf turns a section into a key path below m_fileName.
 * Booleans travel as integers and fonts as one line of text, so their rules for absent or
 * malformed values come from ReadInteger and ReadString. The shared AppSettings object must be
 * made by CreateAppSettings before it is used.
 */
#include "foundation/PlxIniFile.h"

#include "base/Exceptions.h"
#include "base/StrFormat.h"
#include "foundation/PlxDLib.h"
#include "foundation/StrToInt.h"

#include <array>
#include <utility>

namespace zav {

std::unique_ptr<TPlxIniFile> AppSettings;

namespace {

struct StyleName {
    uint8_t Bit;
    const char *Name;
};

// The order here is the order of the names in the written text. Reading accepts them in any order.
constexpr std::array<StyleName, 4> styleNames{{
    {1, "fsBold"},
    {2, "fsItalic"},
    {4, "fsUnderline"},
    {8, "fsStrikeOut"},
}};

// Style 5 (1 + 4) gives "[fsBold,fsUnderline]" and 0 gives "[]". Bits outside the table are
// dropped.
std::string styleSetText(uint8_t style)
{
    std::string text = "[";
    for (const StyleName &s : styleNames) {
        if (!(style & s.Bit))
            continue;
        // More than the opening bracket means that a name is already there.
        if (text.size() > 1)
            text += ',';
        text += s.Name;
    }
    return text + "]";
}

// Reverses styleSetText. Blanks around names, empty items and repeated names are accepted, but an
// unknown name or a missing bracket raises EConvertError. Names must match in letter case.
uint8_t styleSetFromText(const std::string &text)
{
    const std::string t = TrimSpaces(text);
    if (t.size() < 2 || t.front() != '[' || t.back() != ']')
        throw EConvertError(Format("'%s' is not a valid font style set", text));
    uint8_t style = 0;
    std::string inner = t.substr(1, t.size() - 2);
    std::size_t start = 0;
    // start may equal the size, for "[]" or after a closing comma; the item is then empty and is
    // skipped.
    while (start <= inner.size()) {
        const auto comma = inner.find(',', start);
        const std::string name = TrimSpaces(inner.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (!name.empty()) {
            bool known = false;
            for (const StyleName &s : styleNames)
                if (name == s.Name) {
                    style |= s.Bit;
                    known = true;
                }
            if (!known)
                throw EConvertError(Format("'%s' is not a valid font style set", text));
        }
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return style;
}

// Splits the first comma-separated field off text.
std::string takeField(std::string &text)
{
    const auto comma = text.find(',');
    std::string field = text.substr(0, comma);
    // After the last field text is empty, so a further call returns an empty field and does not
    // fail by itself.
    text = comma == std::string::npos ? std::string() : text.substr(comma + 1);
    return field;
}

} // namespace

TPlxIniFile::TPlxIniFile(const std::string &FileName, uint8_t Mode, const std::filesystem::path &storeFile)
    : m_mode(Mode), m_fileName(FileName)
{
    if (IsRegistryMode()) {
        m_store = TRegistryStore::Open(storeFile);
        // Makes sure the base key exists before anything is read or written below it.
        m_store->CreateKey(m_fileName);
    } else {
        m_ini = std::make_unique<TIniFileStore>(FileName);
    }
}

std::string TPlxIniFile::keyOf(const std::string &Section) const
{
    return Section.empty() ? m_fileName : m_fileName + "\\" + Section;
}

// The default replaces an absent value and, in registry mode, a binary one. A stored empty text is
// a value and is returned as it is; a stored number comes back in decimal.
std::string TPlxIniFile::ReadString(const std::string &Section, const std::string &Ident, const std::string &Default) const
{
    if (!IsRegistryMode())
        return m_ini->Read(Section, Ident).value_or(Default);
    const auto value = m_store->ReadValue(keyOf(Section), Ident);
    if (!value)
        return Default;
    switch (value->Type) {
    case TRegValueType::String:
    case TRegValueType::ExpandString: return value->Text;
    case TRegValueType::Integer: return std::to_string(value->Number);
    case TRegValueType::Binary: break;
    }
    return Default;
}

void TPlxIniFile::WriteString(const std::string &Section, const std::string &Ident, const std::string &Value)
{
    if (IsRegistryMode())
        m_store->WriteValue(keyOf(Section), Ident, TRegValue::FromString(Value));
    else
        m_ini->Write(Section, Ident, Value);
}

int32_t TPlxIniFile::ReadInteger(const std::string &Section, const std::string &Ident, int32_t Default) const
{
    if (IsRegistryMode()) {
        const auto value = m_store->ReadValue(keyOf(Section), Ident);
        if (value && value->Type == TRegValueType::Integer)
            return value->Number;
    }
    // Reached in ini mode and for registry values that are not numbers. When nothing usable is
    // stored, Default goes through text and back and comes out unchanged.
    return StrToInt(ReadString(Section, Ident, std::to_string(Default)));
}

void TPlxIniFile::WriteInteger(const std::string &Section, const std::string &Ident, int32_t Value)
{
    if (IsRegistryMode())
        m_store->WriteValue(keyOf(Section), Ident, TRegValue::FromInteger(Value));
    else
        m_ini->Write(Section, Ident, std::to_string(Value));
}

bool TPlxIniFile::ReadBool(const std::string &Section, const std::string &Ident, bool Default) const
{
    // Any number except 0 counts as true. A stored word such as "yes" is no integer and raises
    // EConvertError.
    return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void TPlxIniFile::WriteBool(const std::string &Section, const std::string &Ident, bool Value)
{
    WriteInteger(Section, Ident, Value ? 1 : 0);
}

void TPlxIniFile::ReadFont(const std::string &Section, const std::string &Ident, TFont &Font) const
{
    std::string text = ReadString(Section, Ident, "");
    if (text.empty())
        return;
    // The three fields must be taken in this order, and the style last as the whole remainder,
    // because it contains commas itself. "Arial,10,255,[fsBold,fsItalic]" gives the name, 10, 255
    // and style 3.
    const std::string name = takeField(text);
    const int32_t size = StrToInt(takeField(text));
    const int32_t color = StrToInt(takeField(text));
    const uint8_t style = styleSetFromText(text);
    // Font is changed only after every part has been converted, so a malformed text raises without
    // leaving it half set.
    Font.name = name;
    Font.size = size;
    Font.color = static_cast<TColor>(color);
    Font.style = style;
}

void TPlxIniFile::WriteFont(const std::string &Section, const std::string &Ident, const TFont &Font)
{
    // The field order must match ReadFont. The colour is written as a signed 32-bit number, which
    // keeps it within the range StrToInt can return there.
    WriteString(Section, Ident,
                Format("%s,%d,%d,%s", Font.name, Font.size, static_cast<int32_t>(Font.color), styleSetText(Font.style)));
}

std::vector<std::string> TPlxIniFile::ReadSections() const
{
    return IsRegistryMode() ? m_store->SubKeyNames(m_fileName) : m_ini->SectionNames();
}

std::vector<std::string> TPlxIniFile::ReadSection(const std::string &Section) const
{
    return IsRegistryMode() ? m_store->ValueNames(keyOf(Section)) : m_ini->ValueNames(Section);
}

std::vector<std::string> TPlxIniFile::ReadSectionValues(const std::string &Section) const
{
    std::vector<std::string> lines;
    for (const std::string &name : ReadSection(Section)) {
        std::string text;
        if (IsRegistryMode()) {
            // The value is read here with its type, so that binary data can be left out. A number
            // 5 named Count gives "Count=5".
            const auto value = m_store->ReadValue(keyOf(Section), name);
            if (!value)
                continue;
            if (value->Type == TRegValueType::String || value->Type == TRegValueType::ExpandString)
                text = value->Text;
            else if (value->Type == TRegValueType::Integer)
                text = std::to_string(ReadInteger(Section, name, -1));
            else
                continue;
        } else {
            text = ReadString(Section, name, "");
        }
        // A name with an empty value has no line, as in a name=value list.
        if (!text.empty())
            lines.push_back(name + "=" + text);
    }
    return lines;
}

bool TPlxIniFile::SectionExists(const std::string &Section) const
{
    return IsRegistryMode() ? m_store->KeyExists(keyOf(Section)) : m_ini->SectionExists(Section);
}

bool TPlxIniFile::ValueExists(const std::string &Section, const std::string &Ident) const
{
    return IsRegistryMode() ? m_store->ValueExists(keyOf(Section), Ident) : m_ini->Read(Section, Ident).has_value();
}

// In registry mode the empty section stands for the base key, so an empty name here asks the store
// to delete the key of the whole object.
void TPlxIniFile::EraseSection(const std::string &Section)
{
    if (IsRegistryMode())
        m_store->DeleteKey(keyOf(Section));
    else
        m_ini->EraseSection(Section);
}

// Removes a single value and not a key of the store, whatever the name suggests; EraseSection is
// the one that removes a key.
void TPlxIniFile::DeleteKey(const std::string &Section, const std::string &Ident)
{
    if (IsRegistryMode())
        m_store->DeleteValue(keyOf(Section), Ident);
    else
        m_ini->DeleteValue(Section, Ident);
}

void CreateAppSettings(const std::filesystem::path &storeFile)
{
    // The new object is complete before the old one is released, so if the constructor raises, the
    // earlier AppSettings stays in place. Pointers to the earlier object are invalid after a
    // successful call.
    AppSettings = std::make_unique<TPlxIniFile>(AppSettingsKey, TPlxIniFile::RegistryMode, storeFile);
}

void FreeAppSettings()
{
    // AppSettings is null again afterwards. A store obtained through Store() lives on as long as
    // its holder keeps the shared pointer.
    AppSettings.reset();
}

} // namespace zav
