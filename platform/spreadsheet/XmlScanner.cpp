/*
 * Splits XML into start tags, end tags and text without building a tree, and decodes raw XML text
 * to UTF-8. Next moves through the input and keeps the latest tag's name and attributes, or the
 * latest text. The other scanner methods work from that state, so they are called while a start
 * tag is the latest token. Tag and attribute names lose their namespace prefix. Input that breaks
 * off ends the tokens with xtEof instead of raising an error.
 */
#include "platform/spreadsheet/XmlScanner.h"

#include "base/Utf8.h"

#include <charconv>

namespace zav {

namespace {

// Drops everything up to the first colon: x:row becomes row.
std::string_view LocalName(std::string_view name)
{
    const size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

void AppendCodePoint(std::string &out, uint32_t c)
{
    // Surrogates and values past the last code point are no characters, so U+FFFD stands in for
    // them.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        c = 0xFFFD;
    out += U32ToUtf8(std::u32string(1, static_cast<char32_t>(c)));
}

// True only if all of digits is hexadecimal: from_chars stops at the first other character, so 1G
// would otherwise pass as 1. The value may have been changed even when the result is false.
bool HexValue(std::string_view digits, uint32_t &value)
{
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    return ec == std::errc() && end == digits.data() + digits.size() && !digits.empty();
}

} // namespace

TXmlScanner::TToken TXmlScanner::Next()
{
    for (;;) {
        if (m_pos >= m_xml.size())
            return xtEof;
        // Blanks between tags come back as text too, so callers must expect such tokens.
        if (m_xml[m_pos] != '<') {
            const size_t end = m_xml.find('<', m_pos);
            m_text = m_xml.substr(m_pos, end == std::string_view::npos ? std::string_view::npos : end - m_pos);
            m_pos = end == std::string_view::npos ? m_xml.size() : end;
            return xtText;
        }
        const std::string_view rest = m_xml.substr(m_pos);
        if (rest.size() > 1 && rest[1] == '!' && rest.starts_with("<!--")) {
            // The search starts behind the four opening characters, so their dashes cannot count
            // as part of the comment's end.
            const size_t end = m_xml.find("-->", m_pos + 4);
            m_pos = end == std::string_view::npos ? m_xml.size() : end + 3;
            continue;
        }
        // Tested before ordinary tags, because the content may hold angle brackets that must not
        // end it.
        if (rest.size() > 1 && rest[1] == '!' && rest.starts_with("<![CDATA[")) {
            const size_t end = m_xml.find("]]>", m_pos + 9);
            if (end == std::string_view::npos) {
                m_pos = m_xml.size();
                return xtEof;
            }
            m_text = m_xml.substr(m_pos + 9, end - m_pos - 9);
            m_pos = end + 3;
            return xtText;
        }
        const size_t close = m_xml.find('>', m_pos);
        if (close == std::string_view::npos) {
            m_pos = m_xml.size();
            return xtEof;
        }
        std::string_view tag = m_xml.substr(m_pos + 1, close - m_pos - 1);
        m_pos = close + 1;
        if (tag.empty() || tag[0] == '?' || tag[0] == '!')
            continue;
        const bool end = tag[0] == '/';
        if (end)
            tag.remove_prefix(1);
        // An end tag may be empty by now, and back() needs a character, so the test of end comes
        // first. A self-closing tag yields one xtStart and no xtEnd, which depth counts have to
        // allow for.
        m_selfClosing = !end && tag.back() == '/';
        if (m_selfClosing)
            tag.remove_suffix(1);
        size_t nameEnd = 0;
        while (nameEnd < tag.size() && !IsBlank(tag[nameEnd]))
            ++nameEnd;
        m_name = LocalName(tag.substr(0, nameEnd));
        m_attrs = tag.substr(nameEnd);
        return end ? xtEnd : xtStart;
    }
}

// Finds an attribute of the latest tag by its name without prefix, so id also matches r:id; the
// first match wins. The value is raw, with entities still in it.
bool TXmlScanner::Attribute(std::string_view name, std::string_view &value) const
{
    size_t i = 0;
    const std::string_view a = m_attrs;
    while (i < a.size()) {
        while (i < a.size() && IsBlank(a[i]))
            ++i;
        const size_t nameStart = i;
        while (i < a.size() && a[i] != '=' && !IsBlank(a[i]))
            ++i;
        const std::string_view attrName = LocalName(a.substr(nameStart, i - nameStart));
        while (i < a.size() && (IsBlank(a[i]) || a[i] == '='))
            ++i;
        // A name without a quoted value ends the search, as do trailing blanks.
        if (i >= a.size() || (a[i] != '"' && a[i] != '\''))
            return false;
        const char quote = a[i];
        // Only the same kind of quote closes the value, so the other kind may occur inside it.
        const size_t close = a.find(quote, i + 1);
        if (close == std::string_view::npos)
            return false;
        if (attrName == name) {
            value = a.substr(i + 1, close - i - 1);
            return true;
        }
        i = close + 1;
    }
    return false;
}

// Moves past the end tag that matches the latest start tag. Next overwrites the name and
// attributes on the way, so read those first.
void TXmlScanner::SkipElement()
{
    // A self-closing element has no end tag of its own; reading on would swallow what follows it.
    if (m_selfClosing)
        return;
    // Counts open elements without comparing names: a nested start tag raises 1 to 2, its end tag
    // brings it back to 1, and the next end tag is the one sought.
    int depth = 1;
    for (TToken t = Next(); t != xtEof; t = Next()) {
        if (t == xtStart && !m_selfClosing)
            ++depth;
        else if (t == xtEnd && --depth == 0)
            return;
    }
}

// A shortcut for an element that holds nothing but plain text: raw points into the input and
// nothing is copied. When it returns false the position has not moved, so ElementText can still
// read the same element.
bool TXmlScanner::SimpleText(std::string_view &raw)
{
    if (m_selfClosing) {
        raw = {};
        return true;
    }
    const size_t end = m_xml.find('<', m_pos);
    // A child element, comment or CDATA section before the end tag fails here.
    if (end == std::string_view::npos || m_xml.compare(end, 2, "</") != 0)
        return false;
    raw = m_xml.substr(m_pos, end - m_pos);
    if (raw.find('&') != std::string_view::npos)
        return false;
    const size_t close = m_xml.find('>', end);
    if (close == std::string_view::npos)
        return false;
    m_pos = close + 1;
    return true;
}

// Joins the text at any depth inside the element, decoding each piece on its own. If the input
// ends early, the text gathered so far is returned.
std::string TXmlScanner::ElementText()
{
    std::string text;
    if (m_selfClosing)
        return text;
    int depth = 1;
    for (TToken t = Next(); t != xtEof; t = Next()) {
        if (t == xtText)
            text += DecodeXmlText(m_text);
        else if (t == xtStart && !m_selfClosing)
            ++depth;
        else if (t == xtEnd && --depth == 0)
            break;
    }
    return text;
}

namespace {

// Bytes that are no UTF-8 are taken as a text file's stray bytes are
// (each its Windows-1252 character), so every text read is UTF-8 and the
// .xlsx and .xls writers keep it alike.
std::string ValidUtf8(std::string text)
{
    return IsValidUtf8(text) ? text : Utf8WithStrayBytes(text);
}

// The text with its entities decoded, and with escapes too.
std::string DecodeXml(std::string_view raw, bool escapes)
{
    // With no character that could start an entity or escape, the loop is skipped and only the
    // encoding is checked.
    if (raw.find_first_of(escapes ? "&_" : "&") == std::string_view::npos)
        return ValidUtf8(std::string(raw));
    std::string out;
    out.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '&') {
            const size_t semi = raw.find(';', i + 1);
            // The longest reference to a valid code point, such as #x10FFFF, puts the semicolon 9
            // places after the ampersand. One farther off than 10 is not taken as the end of an
            // entity.
            if (semi != std::string_view::npos && semi - i <= 10) {
                const std::string_view entity = raw.substr(i + 1, semi - i - 1);
                uint32_t code = 0;
                bool known = true;
                if (entity == "lt")
                    out.push_back('<');
                else if (entity == "gt")
                    out.push_back('>');
                else if (entity == "amp")
                    out.push_back('&');
                else if (entity == "quot")
                    out.push_back('"');
                else if (entity == "apos")
                    out.push_back('\'');
                else if (entity.starts_with("#x") && HexValue(entity.substr(2), code))
                    AppendCodePoint(out, code);
                else if (entity.starts_with("#") && !entity.starts_with("#x") &&
                         std::from_chars(entity.data() + 1, entity.data() + entity.size(), code).ec == std::errc())
                    AppendCodePoint(out, code);
                else
                    known = false;
                if (known) {
                    // The loop's own step then moves past the semicolon.
                    i = semi;
                    continue;
                }
            }
        } else if (escapes && c == '_' && i + 6 < raw.size() && raw[i + 1] == 'x' && raw[i + 6] == '_') {
            uint32_t code = 0;
            // Example: _x005F_x0041_ decodes its first seven characters to an underscore and
            // resumes at x0041_, giving _x0041_ as text. Adding 6 here and 1 in the loop covers
            // those seven.
            if (HexValue(raw.substr(i + 2, 4), code)) {
                AppendCodePoint(out, code);
                i += 6;
                continue;
            }
        }
        // Unknown entities and incomplete escapes end up here and are kept as they stand.
        out.push_back(c);
    }
    return ValidUtf8(std::move(out));
}

} // namespace

// Also undoes the _xHHHH_ escapes that workbook cell text uses.
std::string DecodeXmlText(std::string_view raw)
{
    return DecodeXml(raw, true);
}

// Leaves _xHHHH_ untouched, for text where it has no special meaning.
std::string DecodeXmlEntities(std::string_view raw)
{
    return DecodeXml(raw, false);
}

} // namespace zav
