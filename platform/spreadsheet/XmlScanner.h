#pragma once

#include <string>
#include <string_view>

namespace zav {

// A small pull scanner over XML text held in memory, enough for the parts
// of a workbook: start and end tags with their attributes, and text.
// Comments, processing instructions, declarations and CDATA markers are
// passed over (CDATA content comes back as text). It never reads past the
// end: an unfinished tag ends the scan.
class TXmlScanner {
public:
    enum TToken { xtStart, xtEnd, xtText, xtEof };

    explicit TXmlScanner(std::string_view xml) : m_xml(xml) {}

    TToken Next();
    // The tag's name without its namespace prefix (start and end tags).
    std::string_view Name() const { return m_name; }
    // A start tag that closes itself (<c r="A1"/>).
    bool SelfClosing() const { return m_selfClosing; }
    // An attribute's raw value by its name without prefix; false when absent.
    bool Attribute(std::string_view name, std::string_view &value) const;
    // The raw text of a text token.
    std::string_view RawText() const { return m_text; }
    // Bytes scanned so far.
    size_t Position() const { return m_pos; }

    // Skips to the end tag that closes the start tag just read.
    void SkipElement();
    // The decoded text inside the start tag just read, up to its end tag.
    std::string ElementText();
    // The fast path of ElementText: when the element holds nothing but
    // text without entities, its raw text, and the scan moves past the
    // end tag; false (and no move) otherwise.
    bool SimpleText(std::string_view &raw);

private:
    std::string_view m_xml;
    size_t m_pos = 0;
    std::string_view m_name, m_attrs, m_text;
    bool m_selfClosing = false;
};

// Entities (&amp; &#10; &#x41;) and the _xHHHH_ escapes of workbook
// texts decoded into UTF-8.
std::string DecodeXmlText(std::string_view raw);
// Entities alone decoded into UTF-8, as in the values of attributes.
std::string DecodeXmlEntities(std::string_view raw);

} // namespace zav
